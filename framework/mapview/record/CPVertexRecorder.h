#pragma once

#include "framework/mapview/record/CPGisRecorder.h"
#include "kelvane_export.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/PosList.h"

#include <QDateTime>
#include <QMap>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

// What the line and the area recorder share: one object collected at a time from the fixes,
// its database row in the collecting state from initialisation on, vertices through the
// insertion mode, the geometry written in blocks of 50, the save, reset and delete protocol,
// naming, feature types, styles and photos. The two differ in their kind, texts, project calls
// and measures, given by the hooks below. GUI thread only.
class KELVANE_EXPORT CPVertexRecorder : public CPGisRecorder
{
    Q_OBJECT

public:
    // Vertices per geometry block.
    static constexpr int kBlockSize = 50;

    ~CPVertexRecorder() override;

    bool InitRecorder() override;
    void OnCurPrjChaged() override;
    ERR_THREAD Start() override;
    bool Stop() override;
    bool isStart() override;
    bool Save(bool final) override;
    bool Delete() override;
    bool SaveBaseInfo();

    bool IsRecording() const { return !m_fresh; }
    void SetProject(CPProject* project) { m_project = project; }
    CPProject* GetProject() const { return m_project; }
    int GetCurFeatureTypeID() { return Object().m_featureTypeId; }
    double GetCurSpeed() const { return m_curSpeed; }
    int PendingVertices() const { return static_cast<int>(m_pending.size()); }
    // Writes the pending vertices of a row that stays (a reset outside a save, a project
    // switch, the recorder's end); true when nothing was left to write.
    bool FlushPendingOfKeptRow();

    void ResetStatus();
    // The project was deleted: its pending vertices go with it, and the recorder goes on with
    // the replacement (reset it next).
    void ForgetProject(CPProject* replacement);
    void SetFeatureType(const QString& title);
    void UpdataFeatureTypeList();
    // The library's types were renamed (a language switch): the lists take the new titles, the
    // object keeps its type, name, values and style while its type is still there.
    void RetitleFeatureTypes();
    void UpdateStyleToMap() { emit StyleHasUpdate(Kind()); }
    // The name the page hands over; the object's collecting row takes it too.
    void KeepDataName(const QString& name);
    void SetDefaultAttriValue();
    void ClearAttrValue();
    void ClearAttach();
    bool HasPicAttach();
    void SendPicAttachToShow();

signals:
    void PictureStatus(bool hasPicture);

public slots:
    void OnGps(CPGpsInfo gpsInfo) override;
    void TimeUpdata() override;
    void RecorderDataAdded() override;
    void OnLstIndexChanged(int index) override;

protected slots:
    void OnCameraFinished(bool taken);

protected:
    // The style words of a feature type: line style, colour, width (and for areas fill style,
    // fill colour).
    using StyleWords = std::array<int32_t, 5>;

    explicit CPVertexRecorder(CGPSMan* gpsMan);

    // The object and its kind.
    virtual CPGpsLine& Object() = 0;
    virtual ThreadBelong Own() const = 0;
    int Kind() const { return static_cast<int>(Own()); }
    int TempId() const { return -Kind(); }

    // Project calls of the kind.
    virtual int CollectingId(CPProject& project) = 0;
    virtual bool ReadObject(CPProject& project, int id) = 0;
    virtual bool BeginCollect(CPProject& project) = 0;
    virtual bool WriteRow(CPProject& project) = 0;
    virtual bool FinishCollect(CPProject& project) = 0;
    virtual bool CancelCollect(CPProject& project) = 0;
    virtual bool InsertByMode(const PositionInfo& candidate) = 0;

    // Texts and settings of the kind.
    virtual QString NoFixText() const = 0;
    virtual QString NoProjectText() const = 0;
    virtual QString SameNameText() const = 0;
    // Fewest different vertices a finished object of the kind has, and the refusal below it.
    virtual int LeastVertices() const = 0;
    virtual QString TooFewVerticesText() const = 0;
    virtual QString DefaultWord() const = 0;
    virtual int RunningIndexSetting() const = 0;
    virtual int DefaultFeatureId() const = 0;
    virtual void ApplyStyle(const StyleWords* style) = 0;

    // Measures: the running length (area) after a vertex, after a restore, and cleared.
    virtual void MeasureVertex() = 0;
    virtual void MeasureRestored() = 0;
    virtual void ClearMeasures() = 0;
    // Whether a fix refused by the insertion mode is logged.
    virtual bool LogsRefusedFix() const { return true; }

    void Init();
    // A fix's position offered to the insertion mode.
    bool InsertFix(const PositionInfo& position, bool initialiseFirst);
    // A position taken as the next vertex without the insertion mode.
    bool InsertVertex(const PositionInfo& position);
    bool InsertStoredPoint(int dataId);
    bool AppendGeometryPt(const PositionInfo& position, int dataId, bool flush);
    bool SaveData(bool final);
    QString CreateNewName();
    void SetIconStyle();
    QDateTime m_startTime;
    int m_baseObserveTime = 0;
    CPProject* m_project = nullptr;
    bool m_fresh = true;
    QTimer m_timer;
    QMap<int, StyleWords> m_styles;
    int m_nameIndex = 0;
    double m_curSpeed = 0;
    int m_lastVertexIndex = -1;
    PosList m_pending;
    bool m_initialised = false;

private:
    void MoveTempAttachments(bool hadTempId);
    void UpdateBorder(const PositionInfo& position);
    void TakeCurrentProject();
    // The feature types of the object's kind in the current library, and their styles.
    void ReadFeatureTypes();
    // The object takes the types read: another type when its own is gone, that type's values
    // and style, and a new name.
    void TakeFeatureTypes();
    bool ListsOwnFeatureType();
    // Whether the stored object has LeastVertices different vertices.
    bool HasLeastVertices();
    void DropPending();
    int ObservedSeconds() const;
};

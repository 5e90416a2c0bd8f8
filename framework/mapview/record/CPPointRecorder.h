#pragma once

#include "framework/mapview/record/CPGisRecorder.h"
#include "projectdb/CPGpsPoint.h"

#include <QDateTime>
#include <QMap>
#include <QTimer>

// Collects one point feature at a time: averages every valid fix into one position (the height
// over the three-dimensional fixes only), writes the mean into the project every 30 averaged
// fixes, and on saving names it, stores its attributes and position and marks it finished. A
// point can also be stored at once from the current fix or from typed coordinates.
class KELVANE_EXPORT CPPointRecorder : public CPGisRecorder
{
    Q_OBJECT

public:
    // Averaged fixes between two writes of the mean into the project.
    static constexpr int kWriteEveryFixes = 30;

    explicit CPPointRecorder(CGPSMan* gpsMan);
    ~CPPointRecorder() override;

    bool InitRecorder() override;
    void OnCurPrjChaged() override;
    ERR_THREAD Start() override;
    bool Stop() override;
    bool isStart() override;
    bool Save(bool final) override;
    bool Delete() override;
    bool SaveBaseInfo();

    // The recorder goes on in another project: a write still due for the old one is dropped.
    void SetProject(CPProject* project);
    CPProject* GetProject() const { return m_project; }
    bool IsRecording() const { return !m_fresh; }
    bool IsRecordAsAverageMode() const { return m_averaging; }

    void OnInputPoint(double lon, double lat, double alt);
    void OnResetInputPoint();
    bool GetIfInputPoint() const { return m_manualInput; }
    double GetInputDbL() const { return m_inputLon; }
    double GetInputDbB() const { return m_inputLat; }
    double GetInputAlt() const { return m_inputAlt; }

    void SetFeatureType(const QString& title);
    void UpdataFeatureTypeList();
    // The library's types were renamed (a language switch): the lists take the new titles, the
    // point keeps its type, name, values and icon while its type is still there.
    void RetitleFeatureTypes();
    int GetCurFeatureTypeID() const { return m_point.m_featureTypeId; }
    int GetIconID() const { return m_point.m_style; }
    void UpdateStyleToMap() { emit StyleHasUpdate(kPoint); }
    void SetDefaultAttriValue();
    void ClearAttrValue() { m_point.m_attrValues.clear(); }
    bool HasPicAttach();
    void ClearAttach();
    void SendPicAttachToShow();
    void ResetStatus(bool unused);

    // The point being collected (the controller draws it; the pages read and edit its fields).
    CPGpsPoint& GetPoint() { return m_point; }
    int GetAveragedCount() const { return m_count; }
    // Averaged fixes since the mean was last written, shared by every point of the process.
    static int WriteCounter() { return s_writeCounter; }
    // Writes the mean taken for the periodic write if it still waits for its turn; whoever
    // closes or replaces the project calls it first.
    void WritePendingMean();
    // The row stays in the project while it is left or closed: the mean so far goes to it, with
    // the point's name and attributes (the periodic write may be up to 29 fixes behind).
    void WriteMeanOfKeptRow();

signals:
    void PictureStatus(bool hasPicture);
    void ptrecordStart(int kind);
    void ptrecordStop();

public slots:
    void OnGps(CPGpsInfo gpsInfo) override;
    void TimeUpdata() override;
    void OnLstIndexChanged(int index) override;
    void OnCameraFinished(bool taken) { Q_UNUSED(taken); }

private:
    void Init();
    // The point feature types of the current library and their icons; false without a project.
    bool ReadFeatureTypes();
    // The point takes the types read: another type when its own is gone, that type's values
    // and icon, and a new name.
    void TakeFeatureTypes();
    bool ListsOwnFeatureType() const;
    QString CreateNewPointName();
    void SetPointIconID(bool notify);
    bool SavePointData(bool final);
    // Says on screen that the project database refused the point.
    void ShowSaveFailed();
    int ObservedSeconds() const;
    void ZeroMeans();
    void ZeroInput();
    bool FillFromCurrentFix(bool needValid, bool& valid);
    void DropPendingMean();

    QDateTime m_startTime;
    int m_baseObserveTime = 0;
    CPGpsPoint m_point;
    CPProject* m_project = nullptr;
    bool m_fresh = true;
    bool m_averaging = false;
    QTimer m_timer;
    // The periodic write runs once the fix is handled (the commit waits for the disk), from
    // the mean of the fix that was due.
    QTimer m_writeTimer;
    PositionInfo m_pendingMean;
    int m_pendingId = 0;
    bool m_meanPending = false;
    QMap<int, int> m_iconList;
    double m_meanLat = 0;
    double m_meanLon = 0;
    double m_meanHeight = 0;
    int m_count = 0;
    // Three-dimensional fixes in the height mean.
    int m_heightCount = 0;
    int m_nameIndex = 0;
    bool m_initialised = false;
    bool m_manualInput = false;
    double m_inputLon = 0;
    double m_inputLat = 0;
    double m_inputAlt = 0;

    static int s_writeCounter;
};

#pragma once

#include "featurelib/AttrValue.h"
#include "gnss/CPGpsInfo.h"
#include "kelvane_export.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class CGPSMan;
class CPDocument;
class CPProject;
class PositionInfo;

// Which recorder owns the receiver feed for collecting; one object is collected at a time.
enum ThreadBelong : int32_t
{
    ThreadBelongNone = 0,
    ThreadBelongPoint = 1,
    ThreadBelongLine = 2,
    ThreadBelongPolygon = 3,
};

// Result of Start: 0 started (or already collecting), 1 refused.
enum ERR_THREAD : int32_t
{
    ERR_THREAD_OK = 0,
    ERR_THREAD_REFUSED = 1,
};

// The base of the point, line, area and track recorders: the interface the pages and the record
// controller drive them through, the signals they report with (the argument is the object kind:
// 1 point, 2 line, 3 area, 4 track), the process-wide collection state, the start and stop
// protocol, the naming rule and the default attribute values. GUI thread only.
class KELVANE_EXPORT CPGisRecorder : public QObject
{
    Q_OBJECT

public:
    using SendPicToShowFun = void (*)(int dataId, const QString& name, double lat, double lon);

    // Object kinds, as in the signals and the project database.
    static constexpr int kPoint = 1;
    static constexpr int kLine = 2;
    static constexpr int kPolygon = 3;
    static constexpr int kTrack = 4;

    CPGisRecorder();
    explicit CPGisRecorder(CGPSMan* gpsMan);
    ~CPGisRecorder() override;

    virtual bool InitRecorder();
    virtual void OnCurPrjChaged() = 0;
    virtual ERR_THREAD Start() = 0;
    virtual bool Stop() = 0;
    virtual bool isStart() = 0;
    virtual bool Save(bool final) = 0;
    virtual bool Delete() = 0;

    static ThreadBelong GetRecorderStatus() { return threadBelong; }
    const QMap<QString, int>& GetFeatureTypeList() const { return m_featureTypeList; }
    void StyleUpdated(int kind) { emit StyleHasUpdate(kind); }
    static void SetSendPicToShowCallFun(SendPicToShowFun fun) { s_sendPicToShow = fun; }
    static unsigned IconStyleTrans(unsigned style);

    // Default values of the feature type's attribute templates of one group (0: no group), with
    // the template ids in parallel; both lists empty without templates.
    static void SetAttriValueAsDefault(int featureTypeId, AttrValueList& values, QVector<int>& ids,
                                       int groupId);
    static void SetAttriValueAsDefault(int featureTypeId, AttrValueList& values, QVector<int>& ids);

    // The collection state, shared by every recorder of the process.
    static ThreadBelong threadBelong;

public slots:
    virtual void OnGps(CPGpsInfo gpsInfo) = 0;
    virtual void TimeUpdata() = 0;
    virtual void RecorderDataAdded() {}
    virtual void OnLstIndexChanged(int index) { Q_UNUSED(index); }

signals:
    void DataUpdated(int kind);
    // The argument is the observation time in seconds.
    void TimeUpdated(int seconds);
    void HasStart(int kind);
    void HasStop(int kind);
    void HasSave(int kind);
    void DataDeleted(int kind);
    void StyleHasUpdate(int kind);
    void ChangeOnSaveBtn();

protected:
    static double CalEnd2PtDisFromPtArr(const PositionInfo& a, const PositionInfo& b,
                                        unsigned count);
    static double CalDisBeginEndPtFromPtArr(const PositionInfo& a, const PositionInfo& b,
                                            unsigned count);

    // First half of the naming rule: the number to use, and the prefix before it.
    int GetNewPtNameLastIndex(const QString& defaultWord, int featureTypeId, int runningIndex,
                              const QString& lastName, QString& prefix) const;
    // The whole naming rule: the first name from prefix + number on that no finished object of
    // the kind bears in the project; runningIndex receives the number used.
    QString CreateNewName(const QString& defaultWord, int kind, int featureTypeId,
                          int& runningIndex, const QString& lastName, CPProject* project) const;

    // Steps 2 and 3 of the start protocol: the no-fix box with noFixText, then the collection
    // state (taken when free, a message when another kind holds it). True when Start may go on.
    bool TakeCollectionState(ThreadBelong own, const QString& noFixText);
    // The no-fix box: "Set GPS" opens the receiver settings page, "Cancel" stays.
    static void ShowNoFixBox(const QString& text);
    // The stop protocol's state change: false when own does not hold the state; otherwise the
    // feed is cut, the state freed and true returned (the caller stops its timer and signals).
    bool ReleaseCollectionState(ThreadBelong own);

    // Whether the receiver holds a fix now: observation time runs only while it does.
    bool HasLiveFix() const;

    // The receiver feed into OnGps: connected at most once, however often Start runs.
    void ConnectGpsFeed();
    void DisconnectGpsFeed();

    // Calls the picture-to-show callback when one is set.
    static void SendPicToShow(int dataId, const QString& name, double lat, double lon);

    // The main frame's document, its record controller's current project, and a message box
    // through the frame (the index of the pressed button, -1 for none).
    static CPDocument* Document();
    static CPProject* CurrentProject();
    static int ShowMessage(const QString& text, const QStringList& buttons = QStringList());

    CGPSMan* m_pGpsMan = nullptr;
    QMap<QString, int> m_featureTypeList;

private:
    static SendPicToShowFun s_sendPicToShow;
};

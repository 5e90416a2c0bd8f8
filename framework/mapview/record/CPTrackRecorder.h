#pragma once

#include "framework/core/SaveFailureNotice.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "kelvane_export.h"
#include "tracks/TckPt.h"

#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

struct TrackFileNotice;
enum class TrackLogState;
class CTrackMan;
class CTrackMangSet;
class CTrackProxy;
class CPMapUserLayer;

// Joins every valid fix to the track store as a track point, keeps the trip statistics (saved
// to "travel.ini" every 5 s) and keeps the temporary track on the map as slices split at gaps
// of half an hour, at most 10000 points in all. It never takes the collection state. GUI thread
// only: the track store runs its map callbacks there too.
class KELVANE_EXPORT CPTrackRecorder : public CPGisRecorder
{
    Q_OBJECT

public:
    static constexpr int kSaveIntervalMs = 5000;
    static constexpr int kSliceGapSeconds = 1800;
    static constexpr int kMaxTempPoints = 10000;
    static constexpr unsigned kFirstSliceId = 10203;

    explicit CPTrackRecorder(CGPSMan* gpsMan);
    ~CPTrackRecorder() override;

    void OnCurPrjChaged() override {}
    ERR_THREAD Start() override;
    bool Stop() override;
    bool isStart() override;
    bool Save(bool final) override;
    bool Delete() override;

    void Init() {}
    void RestartTrackRecord();
    bool insertPtToTrack(const CPGpsInfo& fix);

    // Callbacks of the track store.
    static void AddTmpTckPt(const TckPt& point);
    static void AddTempTrackInMap();
    static void AddTrackToMap(CTrackProxy* proxy);
    // Names the track files the scan could not list, or listed without some points, in the
    // start notice: the first few of each, and how many more.
    static void ReportTrackFiles(const std::vector<TrackFileNotice>& notices);
    // Tells, in a notice of the frame, that the temporary track's writing failed or goes on.
    static void ReportLogState(TrackLogState state);
    static QString LogStateText(TrackLogState state);
    static constexpr int kLogNoticeMs = 8000;

    void ReSetMapTrackLine();
    void UpdateTempTrackColor(uint32_t bgr);

    CTrackMan* GetTrackMan() const { return m_pTrackMan; }
    CTrackMangSet* GetTrackManSet() const { return m_pTrackManSet; }

    double& GetMaxSpeed() { return m_maxSpeed; }
    double& GetMoveAverageSpeed() { return m_moveAverageSpeed; }
    double& GetTotalSpeed() { return m_totalSpeed; }
    double& GetDbJourney() { return m_journey; }
    int& GetStillTime() { return m_stillTime; }
    int& GetMoveTime() { return m_moveTime; }

    void SetIfRecordTrack(bool on) { m_recordTrack = on; }
    bool GetIfRecordTrack() const { return m_recordTrack; }
    void SetIfRecover(bool on) { m_recover = on; }
    bool GetIfRecover() const { return m_recover; }
    void SetTrackColorIndex(int index) { m_colorIndex = index; }
    int GetTrackColorIndex() const { return m_colorIndex; }

    // The track point of a fix; the store fills the CRC.
    static TckPt ToTckPt(const CPGpsInfo& fix);

    static int m_iTrackID;
    static int32_t m_nLastTime;

public slots:
    void OnGps(CPGpsInfo gpsInfo) override;
    void TimeUpdata() override;

private:
    void InitSetting();
    void HandSettingsToStore();
    void HandFoldersToStore();
    void UpdateStillOrMoving(double speed);
    void UpdateJourney(double lat, double lon);
    // The trip statistics into "travel.ini".
    void StoreTrip(SaveFailureNotice::Origin origin);

    static CPMapUserLayer* TrackLayer();
    static CPTrackRecorder* ControllersRecorder();
    static void TrimTempTrack(CPMapUserLayer* layer);
    static void RenameSlices(CPMapUserLayer* layer);
    static QString SliceName(int number);
    // The first kNamedTrackFiles lines and how many more there are.
    static QString firstFew(const QStringList& lines);
    static constexpr int kNamedTrackFiles = 3;

    bool m_recordTrack = true;
    int m_colorIndex = 0;
    bool m_recover = true;
    QTimer m_timer;
    double m_lastLon = 0;
    double m_lastLat = 0;
    double m_moveAverageSpeed = 0;
    double m_totalSpeed = 0;
    double m_maxSpeed = 0;
    int m_stillTime = 0;
    int m_moveTime = 0;
    double m_journey = 0;
    int m_changeCount = 0;
    bool m_moving = false;
    CTrackMan* m_pTrackMan = nullptr;
    CTrackMangSet* m_pTrackManSet = nullptr;
};

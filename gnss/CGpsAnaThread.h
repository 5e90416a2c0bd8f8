#pragma once

#include "curvale_export.h"
#include "gnss/CCom.h"
#include "gnss/CNmeaBuffer.h"
#include "gnss/CPGpsInfo.h"
#include "gnss/CReadFailures.h"
#include "gnss/GnssRecords.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The receiver reader: owns the connection, cuts and checks frames, parses them into a working fix
// and publishes a copy of it by a queued signal when an epoch is complete.
class CURVALE_EXPORT CGpsAnaThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int32_t kStorageSize = 8192;

    // Waits that pace the loop for a 1 Hz receiver and make a replay run in real time: a pass with
    // a read lasts at least passMs, every pass ends with idleMs, every publication with publishMs.
    struct Pacing
    {
        int passMs = 500;
        int idleMs = 100;
        int publishMs = 500;
    };

    CGpsAnaThread();
    ~CGpsAnaThread() override;

    bool InitGPS(const QString& name, int baudRate, bool diskFile);
    bool Start();
    bool Stop();
    bool RequestExit();
    bool Write(const char* bytes, int count, int& written);
    void SetRecordGpsConfig(bool on, const QString& path);
    // Set while the reader is not running; tests and benchmarks drop the waits.
    void SetPacing(const Pacing& pacing);
    // Handles bytes as if the loop had read them (only while the reader is not running).
    void FeedBytes(const char* bytes, int count);

    // Frame checks.
    static bool CheckXOR(const char* text, int32_t len);
    static bool CheckSumOfBin(const char* bytes, int32_t len);
    static uint16_t CheckSum(const char* bytes, int32_t len);
    static uint16_t GetXorSum(const char* text, uint16_t count);
    // The check that belongs to a frame's type code.
    static bool CheckFrame(const char* text, int32_t len, int32_t type);

signals:
    void GPSUpdated(const CPGpsInfo& gpsInfo);
    void GPSStart();
    void GPSStop();
    void GPSFailed();
    void GpsNoData();
    void GPSBINUpdated(const QByteArray& bytes);

protected:
    void run() override;

private:
    // A satellite named by an active-satellites sentence of the current epoch.
    struct UsedSatellite
    {
        int32_t system = 0;
        int32_t number = 0;
    };
    static constexpr int kMaxUsedSatellites = 96; // 12 per sentence, one sentence per system

    void BeginRun();
    void CorrectWeekRollover(std::tm& utc);
    void ReadPass(CReadFailures& failures);
    bool HandleRead(const char* at, int32_t count);
    bool CutFrames();
    void OnGps(const NMEA_FRAME& frame);
    void Publish();
    void ParseFrame(const NMEA_FRAME& frame);
    void NoteEpochPosition(int32_t type);
    bool EpochHasFix() const;
    void ClearEpochPosition();
    void SendSetupCommands();
    void ParseActiveSatellites(const NMEA_FRAME& frame);
    void AddUsedSatellite(int32_t system, int32_t number);
    static void MergeUsedSatellites(uint8_t (&used)[32], const uint8_t (&earlier)[32]);
    void SetSatUsed(CPGpsInfo& info) const;
    static bool IsDayRollover(int32_t lastKey, int32_t newKey);
    // Sleeps the reader for ms, waking at once when an exit is asked for.
    void Pause(int ms);

    void OpenRecFile();
    void WriteRecFile(const char* bytes, int count);
    void CloseRecFile();

    CPGpsInfo m_workInfo;
    CPGpsInfo m_publishedInfo;
    char m_storage[kStorageSize] = {};
    CNmeaBuffer m_buffer;
    NMEA_FRAME m_frame;
    CCom m_com;
    std::atomic<bool> m_bExit{false};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;
    bool m_bGsaPending = false;
    bool m_bGgaPending = false;
    int32_t m_nGsvRun = 0;
    // What the epoch being assembled said of its own position. Only a GGA with a quality above 0,
    // or a valid RMC without a void sentence beside it, makes it a fix: the last position before a
    // receiver restart is never published again as valid.
    bool m_bEpochGoodGga = false;
    bool m_bEpochGoodRmc = false;
    bool m_bEpochVoid = false; // an RMC said "V" or a GGA had quality 0
    UsedSatellite m_usedSats[kMaxUsedSatellites];
    int m_nUsedSats = 0;
    Pacing m_pacing;
    // A receiver on a port reports the present, so its dates get the week rollover corrected; a
    // replayed recording keeps the dates it was made on.
    bool m_liveReceiver = false;
    bool m_rolloverLogged = false;

    // The record file is switched on the GUI thread and written on the reader thread.
    std::mutex m_recLock;
    QFile m_recFile;
    bool m_bRecord = false;
    QString m_recPath;
};

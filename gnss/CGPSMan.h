#pragma once

#include "curvale_export.h"
#include "gnss/CBaseCriticalSection.h"
#include "gnss/CGpsAnaThread.h"
#include "gnss/CPGpsInfo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <ctime>

class PositionInfo;

// The receiver's face to the rest of the program. Lives on the GUI thread, owns the reader,
// keeps the latest fix, corrects it through the functions the application registers (clock,
// course from the compass, height from the barometer, elevation type, antenna height) and
// re-emits the reader's signals. Other threads read the latest fix through the locked getters.
class CURVALE_EXPORT CGPSMan : public QObject
{
    Q_OBJECT

public:
    using CompassTimeDifAndSpdFun = void (*)(int& seconds, double& metresPerSecond);
    using CompassAzimuthFun = bool (*)(int16_t& degrees);
    using BaroMeterDataFun = bool (*)(float& height);
    using UseEleTypeFun = bool (*)();
    using SysCurTimeFun = bool (*)(const std::tm& utc);
    using TxHeightFun = double (*)();

    // Fixes between two offers of the clock once it has been set.
    static constexpr int kClockEveryFixes = 30;
    // A receiver that publishes nothing for this long while its port stays open has lost its
    // fix: three epochs of a 1 Hz receiver. The held fix is then dropped, as gpsd does.
    static constexpr int kStaleFixMs = 3000;

    CGPSMan();
    ~CGPSMan() override;

    bool InitGPS(const QString& name, int baudRate, bool diskFile);
    void SetRecordGpsConfig(bool on, const QString& path);
    bool RequestExit();
    bool isRunning() const;
    bool wait(unsigned long msecs);
    bool Stop();
    bool Write(const char* bytes, int count, int& written);

    bool GetGPSInfo(PositionInfo& pos);
    bool GetGPSInfo(CPGpsInfo& info);
    bool IsValidGpsData();
    static bool IsValidGpsData(const CPGpsInfo& info);
    static bool GpsInfoToPosInfo(const CPGpsInfo& info, PositionInfo& pos);
    bool IsGPSNormal();
    int16_t GetGpsAzimuth() const;
    bool isNoGpsData() const;

    // Null switches off the correction a function serves.
    void SetCompassTimeDifAndSpdCallFun(CompassTimeDifAndSpdFun fun);
    void SetCompassAzimuthCallFun(CompassAzimuthFun fun);
    void SetBaroMeterDataCallFun(BaroMeterDataFun fun);
    void SetUseEleTypeCallFun(UseEleTypeFun fun);
    void SetSysCurTimeCallFun(SysCurTimeFun fun);
    void SetTxHeightCallFun(TxHeightFun fun);

    // The reader, for settings that tests and tools give it before it starts.
    CGpsAnaThread& Reader() { return m_reader; }

signals:
    void GPSUpdated(const CPGpsInfo& gpsInfo);
    void GPSStart();
    void GPSStop();
    void GPSFailed();
    void GpsNoData();
    void GPSBINUpdated(const QByteArray& bytes);

public slots:
    void OnGpsRefresh(const CPGpsInfo& gpsInfo);
    void StartGPS();
    void StopGPS();
    void FailedGPS();
    void NoDataOfGps();
    void GPSbinUpdated(const QByteArray& bytes);

protected:
    void SetSystemTimeByGPSTime();
    void ReSetGpsAzimuth();
    void ReSetGpsHeight();

private slots:
    void CheckFeedAlive();

private:
    void DropStaleFix();

    CPGpsInfo m_gpsInfo;
    // Lock order: the fix lock is taken first. While it is held the slots call the registered
    // functions, the barometer function among them, which takes the barometer sampler's lock.
    // So the sampler must never ask for the position (which takes the fix lock) while it holds
    // its own lock: fix lock, then barometer lock, never the other way round. The raw lock is
    // never held together with another lock.
    mutable CriticalSection m_fixLock;
    mutable CriticalSection m_rawLock;
    CGpsAnaThread m_reader;
    std::atomic<bool> m_bNoData{true};
    QByteArray m_rawCopy;
    std::tm m_tmLastMoving{};
    int16_t m_nAzimuth = 0;
    // Started by every fix; when it runs out, the feed is checked after the fixes still queued.
    QTimer m_staleTimer;
    QElapsedTimer m_sinceFix;

    CompassTimeDifAndSpdFun m_pCompassTimeDifAndSpd = nullptr;
    CompassAzimuthFun m_pCompassAzimuth = nullptr;
    BaroMeterDataFun m_pBaroMeterData = nullptr;
    UseEleTypeFun m_pUseEleType = nullptr;
    SysCurTimeFun m_pSysCurTime = nullptr;
    TxHeightFun m_pTxHeight = nullptr;

    int m_nClockCount = 0;
    bool m_bClockNotSet = true;
    bool m_bFirstCourse = true;
};

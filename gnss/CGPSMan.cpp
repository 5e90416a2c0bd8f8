/*
 * Keeps the latest fix under m_fixLock and passes the reader's signals on. An incoming fix is
 * stored, offered to the clock, corrected in course and height, and only then emitted. It also
 * restarts a timer; if nothing follows in time while the reader still runs, an empty fix takes its
 * place and is emitted the same way.
 */
#include "gnss/CGPSMan.h"

#include "common/Globe.h"
#include "common/PositionInfo.h"

#include <QDateTime>
#include <QtDebug>

#include <cmath>

namespace {

// A receiver time the device clock may be set from: a real date of this century.
bool isPlausibleUtc(const std::tm& utc)
{
    // tm_year counts from 1900, so 100 to 199 stands for the years 2000 to 2099.
    const QDateTime time = Globe::UTCTmToQDateTime(utc);
    return time.isValid() && utc.tm_year >= 100 && utc.tm_year < 200;
}

// Seconds from one receiver time to another; 0 when either is not a real time.
qint64 secondsBetween(const std::tm& from, const std::tm& to)
{
    const QDateTime start = Globe::UTCTmToQDateTime(from);
    const QDateTime end = Globe::UTCTmToQDateTime(to);
    return start.isValid() && end.isValid() ? start.secsTo(end) : 0;
}

// Whole degrees towards zero, kept inside the 16-bit range.
int16_t wholeDegrees(double degrees)
{
    // Casting NaN or an out-of-range double to an integer is undefined, so these cases are caught
    // before the cast. 359.9 gives 359 and -0.5 gives 0.
    if (!std::isfinite(degrees))
        return 0;
    if (degrees >= 32767.0)
        return 32767;
    if (degrees <= -32768.0)
        return -32768;
    return static_cast<int16_t>(degrees);
}

} // namespace

CGPSMan::CGPSMan()
{
    // The reader's signals cross threads in queued calls, which need this type known to Qt's
    // meta-type system.
    qRegisterMetaType<CPGpsInfo>("CPGpsInfo");
    connect(&m_reader, &CGpsAnaThread::GPSUpdated, this, &CGPSMan::OnGpsRefresh);
    connect(&m_reader, &CGpsAnaThread::GPSStart, this, &CGPSMan::StartGPS);
    connect(&m_reader, &CGpsAnaThread::GPSStop, this, &CGPSMan::StopGPS);
    connect(&m_reader, &CGpsAnaThread::GPSFailed, this, &CGPSMan::FailedGPS);
    connect(&m_reader, &CGpsAnaThread::GpsNoData, this, &CGPSMan::NoDataOfGps);
    connect(&m_reader, &CGpsAnaThread::GPSBINUpdated, this, &CGPSMan::GPSbinUpdated);
    m_staleTimer.setSingleShot(true);
    m_staleTimer.setTimerType(Qt::PreciseTimer);
    m_staleTimer.setInterval(kStaleFixMs);
    // Queued: a fix the reader published before the timer ran out is handled before the check.
    connect(&m_staleTimer, &QTimer::timeout, this, &CGPSMan::CheckFeedAlive, Qt::QueuedConnection);
}

CGPSMan::~CGPSMan()
{
    // A QThread must not be destroyed while it runs, so this waits without a time limit for the
    // reader to end.
    if (m_reader.isRunning()) {
        m_reader.RequestExit();
        m_reader.wait();
    }
}

bool CGPSMan::InitGPS(const QString& name, int baudRate, bool diskFile)
{
    const bool ok = m_reader.InitGPS(name, baudRate, diskFile);
    // setPriority has no effect on a thread that is not running, so it comes after a successful
    // InitGPS.
    if (ok)
        m_reader.setPriority(QThread::LowPriority);
    return ok;
}

void CGPSMan::SetRecordGpsConfig(bool on, const QString& path)
{
    m_reader.SetRecordGpsConfig(on, path);
}

bool CGPSMan::RequestExit()
{
    return m_reader.RequestExit();
}

bool CGPSMan::isRunning() const
{
    return m_reader.isRunning();
}

bool CGPSMan::wait(unsigned long msecs)
{
    // Where unsigned long has 64 bits, ULONG_MAX becomes -1 here, which QDeadlineTimer takes as no
    // limit.
    return m_reader.wait(QDeadlineTimer(static_cast<qint64>(msecs)));
}

bool CGPSMan::Stop()
{
    return m_reader.Stop();
}

bool CGPSMan::Write(const char* bytes, int count, int& written)
{
    return m_reader.Write(bytes, count, written);
}

// Getters, callable from any thread -------------------------------------------------------------

bool CGPSMan::GetGPSInfo(PositionInfo& pos)
{
    // The position is filled in even when the fix is not valid, so callers must check the result
    // before using it.
    CBaseCriticalSection lock(&m_fixLock);
    m_gpsInfo.ToPostionInfo(pos);
    return m_gpsInfo.IsValidGpsData();
}

bool CGPSMan::GetGPSInfo(CPGpsInfo& info)
{
    CBaseCriticalSection lock(&m_fixLock);
    info = m_gpsInfo;
    return m_gpsInfo.IsValidGpsData();
}

bool CGPSMan::IsValidGpsData()
{
    CBaseCriticalSection lock(&m_fixLock);
    return m_gpsInfo.IsValidGpsData();
}

bool CGPSMan::IsValidGpsData(const CPGpsInfo& info)
{
    return info.IsValidGpsData();
}

bool CGPSMan::GpsInfoToPosInfo(const CPGpsInfo& info, PositionInfo& pos)
{
    info.ToPostionInfo(pos);
    return info.IsValidGpsData();
}

bool CGPSMan::IsGPSNormal()
{
    CBaseCriticalSection lock(&m_fixLock);
    return m_gpsInfo.nFixMode == 2 || m_gpsInfo.nFixMode == 3;
}

int16_t CGPSMan::GetGpsAzimuth() const
{
    CBaseCriticalSection lock(&m_fixLock);
    return m_nAzimuth;
}

bool CGPSMan::isNoGpsData() const
{
    // The flag alone is not enough: a reader that has ended counts as no data even if its last fix
    // cleared the flag.
    return m_bNoData || !m_reader.isRunning();
}

// Registered corrections ------------------------------------------------------------------------

void CGPSMan::SetCompassTimeDifAndSpdCallFun(CompassTimeDifAndSpdFun fun)
{
    m_pCompassTimeDifAndSpd = fun;
}

void CGPSMan::SetCompassAzimuthCallFun(CompassAzimuthFun fun)
{
    m_pCompassAzimuth = fun;
}

void CGPSMan::SetBaroMeterDataCallFun(BaroMeterDataFun fun)
{
    m_pBaroMeterData = fun;
}

void CGPSMan::SetUseEleTypeCallFun(UseEleTypeFun fun)
{
    m_pUseEleType = fun;
}

void CGPSMan::SetSysCurTimeCallFun(SysCurTimeFun fun)
{
    m_pSysCurTime = fun;
}

void CGPSMan::SetTxHeightCallFun(TxHeightFun fun)
{
    m_pTxHeight = fun;
}

// Slots on the GUI thread ---------------------------------------------------------------------

void CGPSMan::OnGpsRefresh(const CPGpsInfo& gpsInfo)
{
    // Held across all the corrections, so a getter on another thread cannot see a fix that is only
    // partly corrected.
    CBaseCriticalSection lock(&m_fixLock);
    m_gpsInfo = gpsInfo;
    SetSystemTimeByGPSTime();
    ReSetGpsAzimuth();
    ReSetGpsHeight();
    m_bNoData = false;
    // Any published fix counts as a sign of life, even one that is not valid.
    m_sinceFix.start();
    m_staleTimer.start(kStaleFixMs);
    // Emitted under the lock (it is re-entrant): slots connected directly may call the getters.
    emit GPSUpdated(CPGpsInfo(m_gpsInfo));
}

void CGPSMan::CheckFeedAlive()
{
    // The clock is invalid before the first fix and after a drop, so a late timeout does not drop
    // the fix twice.
    if (!m_sinceFix.isValid())
        return;
    const qint64 quiet = m_sinceFix.elapsed();
    // A fix handled after the timeout was queued has restarted the clock. With 500 ms of quiet,
    // the timer is set for the remaining 2500 ms.
    if (quiet < kStaleFixMs) {
        m_staleTimer.start(static_cast<int>(kStaleFixMs - quiet));
        return;
    }
    // Without a running reader the held fix is the empty one it published when it ended.
    if (m_reader.isRunning())
        DropStaleFix();
}

// The port is open but the receiver went silent: its last fix says nothing of where we are now.
void CGPSMan::DropStaleFix()
{
    // The elapsed time has to be logged before invalidate, after which it has no meaning.
    qInfo() << "no fix from the receiver for" << m_sinceFix.elapsed() << "ms: fix dropped";
    m_sinceFix.invalidate();
    CBaseCriticalSection lock(&m_fixLock);
    m_gpsInfo.GpsInfoInit();
    m_bNoData = true;
    // This bypasses OnGpsRefresh, so the empty fix is not corrected and does not restart the
    // timer.
    emit GPSUpdated(CPGpsInfo(m_gpsInfo));
}

void CGPSMan::SetSystemTimeByGPSTime()
{
    // The count stops at the limit, so an offer that finds no usable fix stays due.
    if (m_nClockCount < kClockEveryFixes)
        ++m_nClockCount;
    // Until the clock has been set once, every fix may be offered; after that, the thirtieth since
    // the last offer is the next one due.
    if (!m_bClockNotSet && m_nClockCount < kClockEveryFixes)
        return;
    // Only a real fix may move the clock, never the empty fix of a stopped receiver; the offer
    // stays due until one comes.
    if (!m_pSysCurTime || !m_gpsInfo.IsValidGpsData() || !isPlausibleUtc(m_gpsInfo.tmUtc))
        return;
    // Reset even if the function refuses: once the clock has been set, a refused offer waits
    // another thirty fixes.
    m_nClockCount = 0;
    if (m_pSysCurTime(m_gpsInfo.tmUtc))
        m_bClockNotSet = false;
}

void CGPSMan::ReSetGpsAzimuth()
{
    // Without the limits the received course is left as it is, and m_nAzimuth keeps its last
    // value.
    if (!m_pCompassTimeDifAndSpd)
        return;
    int stillLimit = 0;
    double speedLimit = 0;
    m_pCompassTimeDifAndSpd(stillLimit, speedLimit);
    // The still period needs a real starting time, so the first fix supplies it, and so does a
    // later one while the stored time is not valid.
    if (m_bFirstCourse || !Globe::UTCTmToQDateTime(m_tmLastMoving).isValid()) {
        m_tmLastMoving = m_gpsInfo.tmUtc;
        m_bFirstCourse = false;
    }
    if (m_gpsInfo.dSpeed > speedLimit)
        m_tmLastMoving = m_gpsInfo.tmUtc;
    // With limits of 5 seconds and 1 m/s, a receiver last faster than that at 12:00:00 keeps its
    // own course at 12:00:05 and takes the compass heading from 12:00:06. If the compass gives
    // none, the received course stands.
    const qint64 still = secondsBetween(m_tmLastMoving, m_gpsInfo.tmUtc);
    int16_t heading = 0;
    if (still > stillLimit && m_pCompassAzimuth && m_pCompassAzimuth(heading))
        m_gpsInfo.dCourse = heading;
    m_nAzimuth = wholeDegrees(m_gpsInfo.dCourse);
}

void CGPSMan::ReSetGpsHeight()
{
    // The barometer wins over both satellite heights. dAltitude is left untouched, so dHeight is
    // derived afresh for each fix.
    float baroHeight = 0;
    if (m_pBaroMeterData && m_pBaroMeterData(baroHeight))
        m_gpsInfo.dHeight = baroHeight;
    else if (m_pUseEleType && m_pUseEleType())
        m_gpsInfo.dHeight = m_gpsInfo.dAltitude + m_gpsInfo.dGeoidSep;
    else
        m_gpsInfo.dHeight = m_gpsInfo.dAltitude;
    // Applies to whichever height was chosen: altitude 100 plus separation 20 less 2 gives 118,
    // while a barometer height of 95 gives 93.
    if (m_pTxHeight)
        m_gpsInfo.dHeight -= m_pTxHeight();
}

void CGPSMan::StartGPS()
{
    emit GPSStart();
}

void CGPSMan::StopGPS()
{
    m_bNoData = true;
    emit GPSStop();
}

void CGPSMan::FailedGPS()
{
    emit GPSFailed();
}

void CGPSMan::NoDataOfGps()
{
    {
        // The inner block releases the lock before the signal goes out, so directly connected
        // slots do not run under it.
        CBaseCriticalSection lock(&m_fixLock);
        m_gpsInfo.GpsInfoInit();
        m_bNoData = true;
    }
    emit GpsNoData();
}

void CGPSMan::GPSbinUpdated(const QByteArray& bytes)
{
    // Directly connected slots run while the raw lock is held, so they must not call the getters
    // that take the fix lock.
    CBaseCriticalSection lock(&m_rawLock);
    m_rawCopy = bytes;
    emit GPSBINUpdated(m_rawCopy);
}

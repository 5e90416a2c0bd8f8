#include "barometer/CBarometer.h"

#include "barometer/FileTime.h"
#include "barometer/PressureHeight.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/SystemTime.h"
#include "platform/ThreadsAtExit.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <chrono>

namespace dunmere {
namespace {

// Driver requests: the first is read and ignored, the second answers the pressure in Pa.
constexpr uint32_t kRequestPrepare = 0x01014E24;
constexpr uint32_t kRequestPressure = 0x01014E28;
constexpr int32_t kLowestPressure = 1;
constexpr int32_t kHighestPressure = 199999;

constexpr int kFirstClockYear = 2012;
constexpr int kClockUnsetPauseMs = 500;
constexpr int kRetryPauseMs = 300;
constexpr int kSamplePauseMs = 100;
// Gaps of this many seconds are caught up 2 s per pass so the chart shows no hole.
constexpr int kCatchUpFrom = 3;
constexpr int kCatchUpTo = 20;
constexpr int kCatchUpStep = 2;
constexpr int kLevelCycle = 600;
constexpr int kTrimOnStart = 1200;
constexpr int kReopenLockedPasses = 10;
// The retries run under the state lock, which the chart's reads wait for.
constexpr int kReopenBusyWaitMs = 50;
constexpr int kTrimAfterCoarsest = 600;
constexpr float kSaneLow = -19999.0f;
constexpr float kSaneHigh = 39999.0f;
constexpr int kFixThreeD = 3;
// A clock this far behind the newest stored sample (a small step back) waits until it passes
// it, keeping id order time order; further behind (a clock once set wrong, a file from another
// device) recording goes on at once.
constexpr int64_t kWaitForClockSeconds = 60;

BaroDatabase::OpenOutcome outcomeOfWriteFault(BaroDatabase::WriteFault fault)
{
    switch (fault) {
    case BaroDatabase::WriteFault::Full:
        return BaroDatabase::OpenOutcome::Full;
    case BaroDatabase::WriteFault::Locked:
        return BaroDatabase::OpenOutcome::Locked;
    case BaroDatabase::WriteFault::ReadOnly:
        return BaroDatabase::OpenOutcome::ReadOnly;
    case BaroDatabase::WriteFault::None:
        break;
    }
    return BaroDatabase::OpenOutcome::Opened;
}

const char* writeFaultText(BaroDatabase::WriteFault fault)
{
    switch (fault) {
    case BaroDatabase::WriteFault::Full:
        return "no room on the store";
    case BaroDatabase::WriteFault::Locked:
        return "another program holds the file";
    case BaroDatabase::WriteFault::ReadOnly:
        return "the file can only be read";
    case BaroDatabase::WriteFault::None:
        break;
    }
    return "no fault";
}

std::mutex g_instanceMutex;
CBarometer* g_instance = nullptr;

bool isSane(float metres)
{
    return metres > kSaneLow && metres < kSaneHigh;
}

int levelOfStep(int step)
{
    if (step >= 600)
        return 600;
    if (step >= 60)
        return 60;
    if (step >= 10)
        return 10;
    return 1;
}

std::size_t cacheIndex(int level)
{
    return level == 600 ? 3 : level == 60 ? 2 : level == 10 ? 1 : 0;
}

// No zone's rules change the offset and change it back within this span (in tzdata the
// shortest such stretch is about four days), so two times this close with the same offset have
// that offset at every time between them.
constexpr int64_t kSteadyOffsetSeconds = 3600;

// Records in rising time order turned to local time with one zone look-up per steady stretch
// instead of one per record; records out of order are converted one by one.
void toLocalTimes(SampleRecords& records)
{
    const bool rising = std::is_sorted(
        records.begin(), records.end(),
        [](const BAROMETER_DATA& a, const BAROMETER_DATA& b) { return a.time < b.time; });
    std::size_t i = 0;
    while (i < records.size()) {
        const int64_t first = records[i].time;
        const int64_t offset = zoneOffsetSeconds(first);
        std::size_t last = i;
        if (rising) {
            const int64_t reach = shiftedBy(first, kSteadyOffsetSeconds);
            while (last + 1 < records.size() && records[last + 1].time <= reach)
                ++last;
            if (last > i && zoneOffsetSeconds(records[last].time) != offset)
                last = i; // the offset changes in between: take these one by one
        }
        for (std::size_t k = i; k <= last; ++k)
            records[k].time = shiftedBy(records[k].time, offset);
        i = last + 1;
    }
}

QString databasePath()
{
    const QString folder = platform::programFolder();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/barometer.db");
}

} // namespace

int stateNumber(BaroDatabase::OpenOutcome outcome)
{
    using Outcome = BaroDatabase::OpenOutcome;
    switch (outcome) {
    case Outcome::SetAside:
        return 1;
    case Outcome::Locked:
        return 2;
    case Outcome::Failed:
        return 3;
    case Outcome::Full:
        return 4;
    case Outcome::ReadOnly:
        return 5;
    case Outcome::Opened:
        break;
    }
    return 0;
}

CBarometer& CBarometer::instance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (!g_instance)
        g_instance = new CBarometer;
    return *g_instance;
}

void CBarometer::resetInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    delete g_instance;
    g_instance = new CBarometer;
}

CBarometer::CBarometer() = default;

CBarometer::~CBarometer()
{
    Stop();
}

void CBarometer::SetDeviceName(const QString& name)
{
    m_deviceName = name;
}

void CBarometer::RegisterGPSFunc(BarometerGpsFunc func)
{
    m_gpsFunc.store(func);
}

void CBarometer::RegisterStoreFunc(BarometerStoreFunc func)
{
    m_storeFunc.store(func);
}

void CBarometer::SetPause(Pause pause)
{
    m_pause = std::move(pause);
}

void CBarometer::SetCalibration(int on)
{
    const bool switchOn = on != 0;
    std::lock_guard<std::mutex> state(m_stateLock);
    std::lock_guard<std::mutex> sample(m_sampleLock);
    if (m_manualCalibrated || switchOn == m_autoSwitch)
        return;
    // Either way the next qualifying samples calibrate from scratch; off also drops the offset
    // so heights are no longer reported as calibrated.
    m_autoCalibrated = false;
    m_provisionalCount = 0;
    if (!switchOn)
        m_offset = 0;
    m_autoSwitch = switchOn;
}

void CBarometer::SetCalibrationData(float height)
{
    std::lock_guard<std::mutex> state(m_stateLock);
    std::lock_guard<std::mutex> sample(m_sampleLock);
    if (!m_currentValid)
        return; // no height to calibrate against yet
    m_manualCalibrated = true;
    m_offset = height - static_cast<float>(m_rawHeight);
}

int CBarometer::Start()
{
    if (m_threadId.load() != kNoThread)
        return m_threadId.load();
    m_stop.store(false);
    m_device = platform::DeviceDriver::open(m_deviceName);
    {
        std::lock_guard<std::mutex> state(m_stateLock);
        if (!m_db) {
            m_db = std::make_unique<BaroDatabase>(databasePath());
            m_dbResult = m_db->openOrSetAside();
            m_passesToReopen = kReopenLockedPasses;
            TellStoreState();
        }
    }
    if (!m_device.isOpen())
        return kNoThread;
    m_threadSerial = m_threadSerial == INT32_MAX ? 1 : m_threadSerial + 1;
    m_threadId.store(m_threadSerial);
    m_thread = std::thread(&CBarometer::ThreadMain, this);
    return m_threadSerial;
}

int CBarometer::Stop()
{
    {
        std::lock_guard<std::mutex> state(m_stateLock);
        if (!m_db && !m_thread.joinable())
            return 1;
        m_save.store(0);
    }
    {
        std::lock_guard<std::mutex> wake(m_wakeMutex);
        m_stop.store(true);
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_threadId.store(kNoThread);
    std::lock_guard<std::mutex> state(m_stateLock);
    m_db.reset();
    return 1;
}

void CBarometer::ThreadMain()
{
    platform::noteOwnThread();
    {
        std::lock_guard<std::mutex> state(m_stateLock);
        if (m_db) {
            m_db->begin();
            m_db->trim(kTrimOnStart);
            m_db->commit();
        }
        m_newestStored = m_db ? m_db->newestTime() : 0;
        m_levelCounter = 0;
        std::lock_guard<std::mutex> sample(m_sampleLock);
        m_autoCalibrated = false;
    }
    do {
        PauseFor(RunPass());
    } while (!m_stop.load());
    InvalidateCurrent();
}

void CBarometer::PauseFor(int milliseconds)
{
    if (m_pause) {
        m_pause(milliseconds);
        return;
    }
    std::unique_lock<std::mutex> wake(m_wakeMutex);
    m_wake.wait_for(wake, std::chrono::milliseconds(milliseconds),
                    [this] { return m_stop.load(); });
}

int CBarometer::RunPass()
{
    const int64_t now = fileTimeFromMSecs(platform::Clock::nowMSecs());
    SYSTEMTIME utc;
    if (!platform::fileTimeToSystemTime(now, utc) || utc.wYear < kFirstClockYear) {
        InvalidateCurrent();
        return kClockUnsetPauseMs;
    }
    const int64_t second = now - now % kTicksPerSecond;
    if (second == m_lastStoredTime)
        return kRetryPauseMs;
    // Only a forward gap is caught up; after a step back the time simply follows the clock.
    bool timeAdjusted = false;
    if (m_lastStoredTime != 0 && second > m_lastStoredTime) {
        const int gap = timeDistance(second, m_lastStoredTime);
        timeAdjusted = gap >= kCatchUpFrom && gap <= kCatchUpTo;
    }
    m_lastStoredTime = timeAdjusted ? addSeconds(m_lastStoredTime, kCatchUpStep) : second;

    // Asked before any lock of ours is taken: the provider takes the receiver's lock.
    BAROMETER_GPS gps{};
    if (const BarometerGpsFunc provider = m_gpsFunc.load())
        provider(&gps);

    std::lock_guard<std::mutex> state(m_stateLock);
    ReopenLockedDatabase();
    if (m_clearRequested)
        ClearTablesNow();
    int32_t pressure = 0;
    if (!ReadPressure(pressure) || pressure < kLowestPressure || pressure > kHighestPressure) {
        InvalidateCurrent();
        return kRetryPauseMs;
    }
    BAROMETER_DATA sample{};
    sample.time = localFromUtc(now);
    sample.pressure = pressure;
    sample.longitude = gps.longitude;
    sample.latitude = gps.latitude;
    sample.altitude = gps.altitude;
    const float raw = heightFromPressure(pressure);
    CalibrateAutomatically(gps, raw);
    sample.barometerheight = m_offset + raw;
    {
        std::lock_guard<std::mutex> lock(m_sampleLock);
        if (m_autoCalibrated || m_manualCalibrated)
            sample.altitude = sample.barometerheight;
        m_current = sample;
        m_currentValid = true;
        m_rawHeight = static_cast<int32_t>(raw);
    }
    if (m_save.load())
        Store(sample, now, timeAdjusted);
    else
        m_lastStoredTime = 0;
    if (++m_levelCounter > kLevelCycle)
        m_levelCounter = 1;
    return kSamplePauseMs;
}

bool CBarometer::ReadPressure(int32_t& pressure)
{
    uchar prepared[4] = {};
    uint32_t returned = 0;
    m_device.ioControl(kRequestPrepare, prepared, sizeof prepared, &returned);
    uchar bytes[4] = {};
    int error = platform::kDeviceErrorNone;
    if (!m_device.ioControl(kRequestPressure, bytes, sizeof bytes, &returned, &error) ||
        returned != sizeof bytes) {
        if (error == platform::kDeviceErrorNone)
            error = platform::kDeviceErrorReadFault;
        // A driver that stops answering fails every 300 ms: one line for the whole run.
        if (m_failedReads++ == 0)
            qWarning("Read baro erro %d", error);
        return false;
    }
    if (m_failedReads > 0)
        qWarning("barometer: reading again after %lld failed reads",
                 static_cast<long long>(m_failedReads));
    m_failedReads = 0;
    pressure = qFromLittleEndian<qint32>(bytes);
    return true;
}

void CBarometer::CalibrateAutomatically(const BAROMETER_GPS& gps, float rawHeight)
{
    std::lock_guard<std::mutex> lock(m_sampleLock);
    if (!m_autoSwitch || m_autoCalibrated || m_manualCalibrated || gps.fixType != kFixThreeD)
        return;
    // The first qualifying sample sets a provisional offset, the next sane one confirms it.
    if (m_provisionalCount == 0) {
        m_offset = gps.altitude - rawHeight;
        m_provisionalCount = 1;
    } else if (isSane(gps.altitude) && isSane(rawHeight)) {
        m_offset = gps.altitude - rawHeight;
        m_autoCalibrated = true;
        m_provisionalCount = 0;
    }
}

void CBarometer::Store(const BAROMETER_DATA& sample, int64_t utcTime, bool timeAdjusted)
{
    const int64_t time = timeAdjusted ? m_lastStoredTime : utcTime;
    // Id order should stay time order: after a small step back nothing is stored until the clock
    // passes the newest stored sample again.
    if (time <= m_newestStored) {
        const int64_t lead = (m_newestStored - time) / kTicksPerSecond;
        if (lead <= kWaitForClockSeconds) {
            if (!m_behindLogged)
                qWarning("barometer: the clock is behind the newest stored sample; storing "
                         "resumes when it passes it");
            m_behindLogged = true;
            return;
        }
        // Waiting for a clock that far behind would stop recording for as long; the samples
        // ahead stay as they are and new ones follow the clock.
        qWarning("barometer: stored samples lie %lld s ahead of the clock; recording goes on",
                 static_cast<long long>(lead));
        m_dataGeneration.fetch_add(1);
    }
    m_behindLogged = false;
    m_newestStored = time;
    if (!m_db)
        return;
    BAROMETER_DATA row = sample;
    row.time = time;
    m_db->begin();
    for (const int level : kLevels) {
        if (m_levelCounter % level != 0)
            continue;
        m_db->insert(level, row);
        if (level == kLevelCycle)
            m_db->trim(kTrimAfterCoarsest);
    }
    m_db->commit();
    NoteWriteFault();
}

// Samples that cannot be stored (no room on the store, another program holding the file, a file
// that can only be read) are lost; the page says why until one is stored again.
void CBarometer::NoteWriteFault()
{
    using Outcome = BaroDatabase::OpenOutcome;
    using Fault = BaroDatabase::WriteFault;
    const Fault fault = m_db->writeFault();
    const bool waiting =
        m_dbResult.outcome == Outcome::Full || m_dbResult.outcome == Outcome::Locked;
    if (fault != Fault::None && m_dbResult.outcome == Outcome::Opened) {
        m_dbResult.outcome = outcomeOfWriteFault(fault);
        qWarning("barometer: %s; samples are not stored", writeFaultText(fault));
    } else if (fault == Fault::None && m_db->isOpen() && waiting) {
        m_dbResult.outcome = Outcome::Opened;
    }
    TellStoreState();
}

// Once for each change, not for each sample that fails the same way.
void CBarometer::TellStoreState()
{
    const int state = stateNumber(m_dbResult.outcome);
    if (state == m_toldState)
        return;
    m_toldState = state;
    if (const BarometerStoreFunc tell = m_storeFunc.load())
        tell(state);
}

// A file another program held at start, or one a full store kept from opening, is opened again
// now and then; it is never replaced.
void CBarometer::ReopenLockedDatabase()
{
    using Outcome = BaroDatabase::OpenOutcome;
    const bool waiting =
        m_dbResult.outcome == Outcome::Locked || m_dbResult.outcome == Outcome::Full;
    if (!m_db || m_db->isOpen() || !waiting || --m_passesToReopen > 0)
        return;
    m_passesToReopen = kReopenLockedPasses;
    m_dbResult = m_db->openOrSetAside(kReopenBusyWaitMs);
    TellStoreState();
    if (m_db->isOpen())
        m_newestStored = std::max(m_newestStored, m_db->newestTime());
}

BaroDatabase::OpenResult CBarometer::GetDatabaseState()
{
    std::lock_guard<std::mutex> state(m_stateLock);
    return m_dbResult;
}

void CBarometer::ClearTablesNow()
{
    m_clearRequested = false;
    if (m_db)
        m_db->clear();
    m_levelCounter = 0;
    m_newestStored = 0;
    m_dataGeneration.fetch_add(1);
}

void CBarometer::InvalidateCurrent()
{
    std::lock_guard<std::mutex> lock(m_sampleLock);
    m_currentValid = false;
}

int CBarometer::GetCurrentData(BAROMETER_DATA* out)
{
    std::lock_guard<std::mutex> lock(m_sampleLock);
    if (!out || m_threadId.load() == kNoThread || !m_currentValid)
        return 0;
    *out = m_current;
    return 1;
}

int CBarometer::HasCalib()
{
    std::lock_guard<std::mutex> lock(m_sampleLock);
    return (m_manualCalibrated || m_autoCalibrated) ? 1 : 0;
}

void CBarometer::SetIsSaveData(int save)
{
    std::lock_guard<std::mutex> state(m_stateLock);
    m_save.store(save);
}

int CBarometer::GetGatherState() const
{
    return m_save.load();
}

int CBarometer::ClearBarometerData()
{
    std::lock_guard<std::mutex> state(m_stateLock);
    m_clearRequested = true;
    return 1;
}

bool CBarometer::Covers(const Cache& cache, int64_t start, int64_t end) const
{
    // Only a record at or after the end proves that nothing stored later belongs before it.
    return !cache.records.empty() && cache.generation == m_dataGeneration.load() &&
           cache.records.front().time <= start && cache.records.back().time >= end;
}

void CBarometer::Refill(Cache& cache, int64_t start, int64_t end, int level)
{
    cache.records.clear();
    std::lock_guard<std::mutex> state(m_stateLock);
    cache.generation = m_dataGeneration.load();
    if (!m_db)
        return;
    // One read transaction: the probes of the id search then lock the file once, not each.
    m_db->begin();
    const int64_t utcEnd = utcFromLocal(end);
    m_db->queryByTime(utcFromLocal(start), utcEnd, level, cache.records);
    m_db->commit();
    // The row read past the end bounds the cache only when every sample stored from now on
    // comes after it; a row ahead of the newest stored one (a clock set wrong) does not.
    if (!cache.records.empty() && cache.records.back().time >= utcEnd &&
        cache.records.back().time > m_newestStored)
        cache.records.pop_back();
    toLocalTimes(cache.records);
}

void CBarometer::GetSamples(int64_t start, int64_t end, int step, BarometerSampleList& list)
{
    list.samples.clear();
    step = std::max(step, 1); // a step of 0 would never advance
    const int level = levelOfStep(step);
    Cache& cache = m_caches[cacheIndex(level)];
    if (!Covers(cache, start, end))
        Refill(cache, start, end, level);
    const std::size_t stride = static_cast<std::size_t>(step / level);
    const BAROMETER_DATA* last = nullptr;
    for (std::size_t i = 0; i < cache.records.size(); i += stride) {
        BAROMETER_DATA& record = cache.records[i];
        if (record.time >= end)
            break;
        if ((last && record.time < last->time) || record.time < start || record.pressure == 0)
            continue;
        list.samples.push_back(&record);
        last = &record;
    }
}

} // namespace dunmere

#pragma once

#include "barometer/BaroDatabase.h"
#include "barometer/Barometer.h"
#include "platform/DeviceDriver.h"

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The entries of a list handed out by Barometer_GetData; they point into the sampler's cache.
struct BarometerSampleList
{
    std::vector<BAROMETER_DATA*> samples;
};

namespace dunmere {

// The number Barometer_GetDatabaseState gives for an outcome.
int stateNumber(BaroDatabase::OpenOutcome outcome);

// The barometer sampler: one per process, reached by the exports. A thread reads the driver
// about once a second, turns the pressure into a calibrated height, keeps the newest sample and
// stores samples at four time levels.
//
// Locks: the state lock (calibration, switches, device requests, every database use) is taken
// before the sample lock (the current sample, its raw height and the calibrated flags). No lock
// of the sampler is held while the GNSS provider runs: the provider takes the receiver's fix
// lock, and the receiver calls back into the sampler (sample lock) while holding that lock.
class CBarometer
{
public:
    // Waits between passes; tests and benchmarks replace it to step the thread.
    using Pause = std::function<void(int milliseconds)>;

    static constexpr int kNoThread = -1;

    // Created on first use, never destroyed while the process runs.
    static CBarometer& instance();
    // Stops and replaces the sampler with a new one in its initial state (tests).
    static void resetInstance();

    CBarometer();
    ~CBarometer();
    CBarometer(const CBarometer&) = delete;
    CBarometer& operator=(const CBarometer&) = delete;

    void SetDeviceName(const QString& name);
    void RegisterGPSFunc(BarometerGpsFunc func);
    void RegisterStoreFunc(BarometerStoreFunc func);
    void SetCalibration(int on);
    void SetCalibrationData(float height);
    int Start();
    int Stop();
    int GetCurrentData(BAROMETER_DATA* out);
    int HasCalib();
    void SetIsSaveData(int save);
    int GetGatherState() const;
    int ClearBarometerData();
    void GetSamples(int64_t start, int64_t end, int step, BarometerSampleList& list);
    // How the database opened at the last Start (or its last attempt while locked).
    BaroDatabase::OpenResult GetDatabaseState();

    // Set while no thread runs; an empty function restores the real waits, which Stop cuts short.
    void SetPause(Pause pause);
    // One pass of the sampling loop; the result is the pause in milliseconds before the next.
    int RunPass();

private:
    struct Cache
    {
        std::vector<BAROMETER_DATA> records; // local times
        uint64_t generation = 0;
    };

    void ThreadMain();
    void PauseFor(int milliseconds);
    bool ReadPressure(int32_t& pressure);
    void CalibrateAutomatically(const BAROMETER_GPS& gps, float rawHeight);
    void Store(const BAROMETER_DATA& sample, int64_t utcTime, bool timeAdjusted);
    void NoteWriteFault();
    // Tells the registered function when the record's state differs from the one last told.
    void TellStoreState();
    void ReopenLockedDatabase();
    void ClearTablesNow();
    void InvalidateCurrent();
    bool Covers(const Cache& cache, int64_t start, int64_t end) const;
    void Refill(Cache& cache, int64_t start, int64_t end, int level);

    QString m_deviceName = QStringLiteral("BMT1:");
    platform::DeviceDriver m_device;
    std::thread m_thread;
    std::atomic<int> m_threadId{kNoThread};
    int m_threadSerial = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    Pause m_pause;
    std::atomic<BarometerGpsFunc> m_gpsFunc{nullptr};
    std::atomic<BarometerStoreFunc> m_storeFunc{nullptr};

    // Guarded by the state lock.
    std::mutex m_stateLock;
    std::unique_ptr<BaroDatabase> m_db;
    BaroDatabase::OpenResult m_dbResult;
    int m_toldState = 0;
    int m_passesToReopen = 0;
    std::atomic<int> m_save{0};
    bool m_clearRequested = false;
    bool m_autoSwitch = true;
    int m_provisionalCount = 0;
    float m_offset = 0;
    int m_levelCounter = 0;
    int64_t m_newestStored = 0;
    bool m_behindLogged = false;
    // Bumped whenever rows may appear inside a range a cache already holds (clearing, a clock
    // far behind the stored samples); a cache of another generation covers nothing.
    std::atomic<uint64_t> m_dataGeneration{0};

    // Guarded by the sample lock (written under both locks where the state needs it).
    std::mutex m_sampleLock;
    bool m_autoCalibrated = false;
    bool m_manualCalibrated = false;
    BAROMETER_DATA m_current{};
    bool m_currentValid = false;
    // The newest sample's height from its pressure, before the offset, truncated toward zero:
    // a typed height is calibrated against these whole metres.
    int32_t m_rawHeight = 0;

    // The sampling thread's own.
    int64_t m_lastStoredTime = 0;
    int64_t m_failedReads = 0; // in the current run of failed driver requests

    // Used only by GetSamples on the caller's thread.
    std::array<Cache, 4> m_caches;
};

} // namespace dunmere

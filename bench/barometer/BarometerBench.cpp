// Barometer_GetData at the chart's eight scales over a week of one-second samples, with the
// cache missed and hit, beside one plain prepared SELECT of the same rows; and the sampling
// pass, which holds the state lock while it reads the driver and stores. --scale=N stores N
// weeks; the windows stay at the same place near the start.

#include "barometer/BaroDatabase.h"
#include "barometer/Barometer.h"
#include "barometer/CBarometer.h"
#include "bench/support/Scale.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int64_t kSecond = 10000000;
constexpr int64_t kWeekSeconds = 7 * 86400;
// The span held in the store: a week, times --scale=N.
int64_t storedSeconds()
{
    return kWeekSeconds * sondrix::bench::scale();
}
constexpr int64_t kStartMSecs = 1395568800000LL; // 2014-03-23 10:00:00 UTC
constexpr int64_t kT0 = kStartMSecs * 10000 + 116444736000000000LL;
constexpr int kPoints = 200;
constexpr int kScales[] = {1, 3, 10, 30, 60, 180, 600, 1800};

std::atomic<int64_t> g_nowMSecs{kStartMSecs};

// The sampler's thread parks in its pause until the benchmark ends.
struct Parking
{
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    bool parked = false;

    void park(int)
    {
        std::unique_lock<std::mutex> lock(mutex);
        parked = true;
        released.notify_all();
        released.wait(lock, [this] { return open; });
    }
    // Returns once the thread has finished its start and first pass.
    void waitParked()
    {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [this] { return parked || open; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        released.notify_all();
    }
};

// A device root with the driver and "barometer.db" holding a week at all four levels.
class Week
{
public:
    Week()
    {
        platform::setDeviceRoot(m_root.path());
        QDir().mkpath(m_root.path() + "/devices/BMT1");
        writeDevice("01014E24.bin", 0);
        writeDevice("01014E28.bin", 100000);
        QDir().mkpath(platform::programFolder());
        m_path = platform::programFolder() + "/barometer.db";
        {
            dunmere::BaroDatabase schema(m_path);
            schema.open();
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(m_path).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const int level : dunmere::kLevels)
            fill(db, level);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~Week() { platform::setDeviceRoot(QString()); }

    const QString& path() const { return m_path; }

private:
    void writeDevice(const char* name, int32_t value)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian<qint32>(value, bytes.data());
        QFile file(m_root.path() + "/devices/BMT1/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    static void fill(sqlite3* db, int level)
    {
        const std::string sql = std::string("INSERT INTO ") + dunmere::tableOfLevel(level) +
                                "(time,pressure,barometerheight,longitude,latitude,altitude) "
                                "VALUES (?,?,?,11.25,48.5,512.25)";
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
        for (int64_t s = 0; s < storedSeconds(); s += level) {
            sqlite3_bind_int64(insert, 1, kT0 + s * kSecond);
            sqlite3_bind_int64(insert, 2, 100000 + s % 500);
            sqlite3_bind_double(insert, 3, 110.5 + static_cast<double>(s % 500) / 10);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    QTemporaryDir m_root;
    QString m_path;
};

// The shared set-up: the week and the started sampler, parked.
struct Fixture
{
    Week week;
    Parking parking;

    Fixture()
    {
        platform::Clock::setSource([] { return g_nowMSecs.load(); });
        dunmere::CBarometer::instance().SetPause([this](int ms) { parking.park(ms); });
        Barometer_Start();
        parking.waitParked();
    }
};

Fixture& fixture()
{
    static Fixture* shared = new Fixture; // lives until the process ends
    return *shared;
}

int levelOf(int step)
{
    return step >= 600 ? 600 : step >= 60 ? 60 : step >= 10 ? 10 : 1;
}

// Two windows of the scale inside the week, half a window apart, so that neither covers the
// other: every request of the miss benchmark refills.
int64_t windowOffset(int step, int which)
{
    return kWeekSeconds / 24 + which * kPoints * step / 2;
}

// Local file time of a window's start.
int64_t windowStart(int step, int which)
{
    return SystemTimeToLocalTime(kT0 + windowOffset(step, which) * kSecond);
}

void countRows(benchmark::State& state, int64_t rows)
{
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_GetDataMiss(benchmark::State& state)
{
    fixture();
    const int step = static_cast<int>(state.range(0));
    int which = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const int64_t start = windowStart(step, which);
        HBAROMETERLIST list = Barometer_GetData(start, AddSubTime(start, kPoints * step, 1), step);
        rows = Barometer_GetDataCount(list);
        Barometer_ReleaseData(list);
        which ^= 1;
    }
    countRows(state, rows);
}

void BM_GetDataHit(benchmark::State& state)
{
    fixture();
    const int step = static_cast<int>(state.range(0));
    const int64_t start = windowStart(step, 0);
    const int64_t end = AddSubTime(start, kPoints * step, 1);
    Barometer_ReleaseData(Barometer_GetData(start, end, step)); // fills the cache
    int64_t rows = 0;
    for (auto _ : state) {
        HBAROMETERLIST list = Barometer_GetData(start, end, step);
        rows = Barometer_GetDataCount(list);
        Barometer_ReleaseData(list);
    }
    countRows(state, rows);
}

// The peer: one prepared SELECT on its own connection reading the rows a refill reads (the
// one-second level by its id range, the others by time, as the sampler does).
void BM_PlainSelect(benchmark::State& state)
{
    const QString path = fixture().week.path();
    const int step = static_cast<int>(state.range(0));
    const int level = levelOf(step);
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string columns =
        "SELECT time,pressure,barometerheight,longitude,latitude,altitude FROM ";
    const std::string sql = level == 1 ? columns + "barometer WHERE id>=? AND id<? ORDER BY id"
                                       : columns + dunmere::tableOfLevel(level) +
                                             " WHERE time>=? AND time<? "
                                             "ORDER BY time";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    int which = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const int64_t offset = windowOffset(step, which);
        if (level == 1) {
            // Id n holds second n - 1 of the week.
            sqlite3_bind_int64(select, 1, offset + 1);
            sqlite3_bind_int64(select, 2, offset + 1 + kPoints * step);
        } else {
            sqlite3_bind_int64(select, 1, kT0 + offset * kSecond);
            sqlite3_bind_int64(select, 2, kT0 + (offset + kPoints * step) * kSecond);
        }
        rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(select, 2));
            ++rows;
        }
        sqlite3_reset(select);
        which ^= 1;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    countRows(state, rows);
}

// One sampling pass that stores (a new second each time) on a second sampler over the same
// file; the pass holds the state lock from the driver read to the last insert.
void BM_Pass(benchmark::State& state)
{
    fixture();
    Parking parking;
    dunmere::CBarometer sampler;
    sampler.SetPause([&parking](int ms) { parking.park(ms); });
    // After the week, and past what an earlier repetition stored: nothing is stored at or
    // below the newest stored time.
    g_nowMSecs = std::max<int64_t>(g_nowMSecs.load(), kStartMSecs + (storedSeconds() + 10) * 1000);
    sampler.Start();
    parking.waitParked();
    sampler.SetIsSaveData(1);
    std::vector<double> millis;
    for (auto _ : state) {
        g_nowMSecs += 1000;
        const auto began = std::chrono::steady_clock::now();
        sampler.RunPass();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count());
    }
    parking.release();
    sampler.Stop();
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["p50_ms"] = millis[millis.size() / 2];
        state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
        state.counters["max_ms"] = millis.back();
    }
}

void scales(benchmark::internal::Benchmark* bench)
{
    for (const int step : kScales)
        bench->Arg(step);
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainSelect)->Apply(scales);
BENCHMARK(BM_GetDataMiss)->Apply(scales);
BENCHMARK(BM_GetDataHit)->Apply(scales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass)->Iterations(sondrix::bench::iterations(1200))->Unit(benchmark::kMillisecond);

} // namespace

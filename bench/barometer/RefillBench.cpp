// A refill of the chart's one-second level: Barometer_GetData for the newest 200 to 1200 s (the
// chart's 1 and 3 s per point at 240x320 and 480x640) over 100,000 stored seconds (--scale=N:
// N times as many), in two files of the same size: every row stored in time, and one where an
// hour was stored while the clock was an hour ahead and the rows stored after it was put right
// reach into the hour's times, 600 of its rows still lying ahead of the newest. Beside it, as
// whole processes on the same files: sqlite3 running the range query by time, and
// barometer_refill opening the store and listing the range once.

#include "barometer/BaroDatabase.h"
#include "barometer/Barometer.h"
#include "barometer/CBarometer.h"
#include "bench/support/ProcessBench.h"
#include "bench/support/Scale.h"
#include "platform/DevicePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace {

using sondrix::bench::findTool;
using sondrix::bench::ProcessRun;
using sondrix::bench::timeProcess;

constexpr int64_t kSecond = 10000000;
constexpr int64_t kT0 = 1395568800000LL * 10000 + 116444736000000000LL; // 2014-03-23 10:00 UTC
constexpr int64_t kRows = 100000;
constexpr int64_t kHourSeconds = 3600;
// Stored after the clock was put right: 3000 s, so the last 600 s of the hour ahead stay ahead.
constexpr int64_t kAfterSeconds = 3000;

int64_t rows()
{
    return kRows * sondrix::bench::scale();
}

// A device root whose "barometer.db" holds rows() one-second samples, with or without the hour
// stored ahead of the clock.
class SecondsStore
{
public:
    explicit SecondsStore(bool ahead)
    {
        const QString folder = m_root.path() + QStringLiteral("/Program Files/app");
        QDir().mkpath(folder);
        m_path = folder + QStringLiteral("/barometer.db");
        {
            dunmere::BaroDatabase schema(m_path);
            schema.open();
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(m_path).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const int64_t inTime = ahead ? rows() - kHourSeconds - kAfterSeconds : rows();
        fill(db, kT0, inTime);
        m_newest = kT0 + (inTime - 1) * kSecond;
        if (ahead) {
            const int64_t putRight = kT0 + inTime * kSecond;
            fill(db, putRight + kHourSeconds * kSecond + kSecond / 2, kHourSeconds);
            fill(db, putRight + kHourSeconds * kSecond, kAfterSeconds);
            m_newest = putRight + (kHourSeconds + kAfterSeconds - 1) * kSecond;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QString root() const { return m_root.path(); }
    const QString& path() const { return m_path; }
    // UTC time of the row stored last.
    int64_t newest() const { return m_newest; }

private:
    static void fill(sqlite3* db, int64_t first, int64_t count)
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO barometer(time,pressure,barometerheight,longitude,latitude,"
                           "altitude) VALUES (?,?,?,11.25,48.5,512.25)",
                           -1, &insert, nullptr);
        for (int64_t s = 0; s < count; ++s) {
            sqlite3_bind_int64(insert, 1, first + s * kSecond);
            sqlite3_bind_int64(insert, 2, 100000 + s % 500);
            sqlite3_bind_double(insert, 3, 110.5 + static_cast<double>(s % 500) / 10);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    QTemporaryDir m_root;
    QString m_path;
    int64_t m_newest = 0;
};

SecondsStore& store(bool ahead)
{
    static std::array<std::unique_ptr<SecondsStore>, 2> stores;
    auto& slot = stores[ahead ? 1 : 0];
    if (!slot)
        slot = std::make_unique<SecondsStore>(ahead);
    return *slot;
}

// The sampler over one of the stores. The first refill after the store opens reads the ids and
// times of the whole table once; its time in milliseconds is the result.
double openSampler(bool ahead, int64_t start, int64_t end, int step)
{
    static int open = -1;
    static double firstMs = 0;
    if (open == (ahead ? 1 : 0))
        return firstMs;
    Barometer_Stop();
    platform::setDeviceRoot(store(ahead).root());
    dunmere::CBarometer::resetInstance();
    // No "BMT1:" under the root: the store opens, no sampling thread starts.
    Barometer_Start();
    open = ahead ? 1 : 0;
    const auto began = std::chrono::steady_clock::now();
    Barometer_ReleaseData(Barometer_GetData(start, end, step));
    firstMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return firstMs;
}

// The newest range of the chart, ending a second after the newest row as the live chart does,
// and one half a range older: taken in turn, neither covers the other, so each call refills.
int64_t windowEnd(bool ahead, int seconds, int which)
{
    return store(ahead).newest() + kSecond - which * (seconds / 2) * kSecond;
}

void BM_Refill(benchmark::State& state)
{
    const bool ahead = state.range(0) != 0;
    const int points = static_cast<int>(state.range(1));
    const int step = static_cast<int>(state.range(2));
    const int seconds = points * step;
    const auto localRange = [&](int which) {
        const int64_t end = windowEnd(ahead, seconds, which);
        return std::make_pair(SystemTimeToLocalTime(end - seconds * kSecond),
                              SystemTimeToLocalTime(end));
    };
    const auto [firstStart, firstEnd] = localRange(1);
    const double firstMs = openSampler(ahead, firstStart, firstEnd, step);
    int which = 0;
    int listed = 0;
    for (auto _ : state) {
        const auto [start, end] = localRange(which);
        HBAROMETERLIST list = Barometer_GetData(start, end, step);
        listed = Barometer_GetDataCount(list);
        Barometer_ReleaseData(list);
        which ^= 1;
    }
    state.counters["listed"] = listed;
    state.counters["table_rows"] = static_cast<double>(rows());
    state.counters["first_after_open_ms"] = firstMs;
}

// The chart's newest 1200 s at 3 s per point (480x640), as one process from start to exit.
constexpr int kProcessStep = 3;
constexpr int kProcessSeconds = 400 * kProcessStep;

void BM_Process_BarometerRefill(benchmark::State& state)
{
    const bool ahead = state.range(0) != 0;
    const int64_t end = windowEnd(ahead, kProcessSeconds, 0);
    timeProcess(state,
                ProcessRun{QStringLiteral(BAROMETER_REFILL_PATH),
                           {store(ahead).root(), QString::number(end - kProcessSeconds * kSecond),
                            QString::number(end), QString::number(kProcessStep)},
                           {},
                           {}});
}

void BM_Process_Sqlite3(benchmark::State& state)
{
    const bool ahead = state.range(0) != 0;
    const int64_t end = windowEnd(ahead, kProcessSeconds, 0);
    const QString query =
        QStringLiteral("SELECT time,pressure,barometerheight,longitude,latitude,altitude FROM "
                       "barometer WHERE time>=%1 AND time<%2 ORDER BY time;")
            .arg(end - kProcessSeconds * kSecond)
            .arg(end);
    timeProcess(state, ProcessRun{findTool("sqlite3"), {store(ahead).path(), query}, {}, {}});
}

void processes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("ahead")->Arg(0)->Arg(1)->Iterations(sondrix::bench::iterations(5));
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Refill)
    ->ArgNames({"ahead", "points", "step"})
    ->ArgsProduct({{0, 1}, {200, 400}, {1, 3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Process_BarometerRefill)->Apply(processes);
BENCHMARK(BM_Process_Sqlite3)->Apply(processes);

// The sampling thread driven pass by pass: validation, calibration, clock gaps and lifecycle.

#include "barometer/BaroDatabase.h"
#include "barometer/CBarometer.h"
#include "barometer/PressureHeight.h"
#include "common/CPDebug.h"
#include "tests/barometer/BarometerFixture.h"
#include "tests/support/Patience.h"
#include "tests/support/ProgramLog.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace sondrix::test::SamplerTest_cpp {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
// NaN marks a cell that is not compared. It is unequal even to itself, so the rows are tested with
// std::isnan and not with ==.
const float kNoCheck = std::nanf("");

// The pressure whose raw height is nearest to the given height.
int32_t pressureForHeight(float metres)
{
    // The scan covers 99000 to 101999 Pa in steps of 1 Pa. A height outside that range would get a
    // poor match without any error, so the caller checks the result against 0.01 m.
    int32_t best = 100000;
    for (int32_t p = 99000; p < 102000; ++p)
        if (std::abs(dunmere::heightFromPressure(p) - metres) <
            std::abs(dunmere::heightFromPressure(best) - metres))
            best = p;
    return best;
}

// What a row does to the clock or the calibration before its pass runs.
enum class Action
{
    None,
    ClockBefore2012,
    ClockBack2014,
    AutoOff,
    AutoOn,
    Manual100,
};

// One pass of the sampler: what is set before it and what must hold after it. The calibration and
// the stored rows carry over from row to row, so a row inserted, removed or moved changes what the
// later ones must expect.
struct Row
{
    const char* what;
    Action action;
    int32_t pressure;
    int32_t fixType;
    float gpsAltitude;
    int current;    // Barometer_GetCurrentData
    int hasCalib;   // Barometer_HasCalib
    float height;   // the sample's barometric height, or kNoCheck
    float altitude; // the sample's altitude, or kNoCheck
    int stored;     // rows of the 1 s table afterwards, or -1
};

using BarometerSamplerTest = BarometerTest;

TEST_F(BarometerSamplerTest, EdgeCasesStepByStep)
{
    // 37.9 is picked because cutting it to 37 and rounding it to 38 give different offsets for a
    // typed 100 m: 63 against 62. Without any rounding it would be 62.1.
    const int32_t at37_9 = pressureForHeight(37.9f);
    const float raw37_9 = dunmere::heightFromPressure(at37_9);
    ASSERT_NEAR(raw37_9, 37.9f, 0.01f);
    const float raw1000 = dunmere::heightFromPressure(100000);
    // The stored counts follow from one sample a row: the first three rows store nothing and the
    // nine after them store one each, which gives the 9 in the last row. The offset of the second
    // sane fix is 450 - raw1000, so the next row expects that offset plus raw37_9.
    const Row rows[] = {
        {"clock before 2012: no sample", Action::ClockBefore2012, 100000, 0, 0, 0, 0, kNoCheck,
         kNoCheck, 0},
        {"0 Pa is rejected", Action::ClockBack2014, 0, 0, 0, 0, 0, kNoCheck, kNoCheck, 0},
        {"200000 Pa is rejected", Action::None, 200000, 0, 0, 0, 0, kNoCheck, kNoCheck, 0},
        {"199999 Pa is kept with raw height 0", Action::None, 199999, 0, 0, 1, 0, 0.0f, 0.0f, 1},
        {"1000 hPa", Action::None, 100000, 2, 77, 1, 0, raw1000, 77.0f, 2},
        {"first 3-D fix: provisional offset only", Action::None, 100000, 3, 500, 1, 0, 500.0f,
         500.0f, -1},
        {"insane altitude does not confirm; the offset stays", Action::None, 100000, 3, 40000, 1, 0,
         500.0f, 40000.0f, -1},
        {"second sane 3-D fix confirms", Action::None, 100000, 3, 450, 1, 1, 450.0f, 450.0f, -1},
        {"calibrated: altitude is the barometric height", Action::None, at37_9, 3, 999, 1, 1,
         450.0f - raw1000 + raw37_9, 450.0f - raw1000 + raw37_9, -1},
        {"automatic off: no offset and not calibrated", Action::AutoOff, at37_9, 3, 999, 1, 0,
         raw37_9, 999.0f, -1},
        // The typed height is set against the whole metres of the raw height: 100 - 37 = 63.
        {"100 m typed at 37.9 m: offset 63 m", Action::Manual100, at37_9, 3, 999, 1, 1,
         63.0f + raw37_9, 63.0f + raw37_9, -1},
        {"automatic switch is ignored after a manual calibration", Action::AutoOn, at37_9, 3, 5, 1,
         1, 63.0f + raw37_9, 63.0f + raw37_9, 9},
    };
    start();
    Barometer_SetIsSaveData(1); // one sample a second, so each row is exactly one sample
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        switch (row.action) {
        case Action::ClockBefore2012:
            // The 3LL makes the whole product 64-bit; 94608000000 ms would overflow an int.
            clock.set(kStartMSecs - 3LL * 365 * 86400 * 1000);
            break;
        case Action::ClockBack2014:
            clock.set(kStartMSecs);
            break;
        case Action::AutoOff:
            Barometer_SetCalibration(0);
            break;
        case Action::AutoOn:
            Barometer_SetCalibration(1);
            break;
        case Action::Manual100:
            // This runs before the row's own pass, so the raw height it is set against comes from
            // an earlier sample. The row before already measured at37_9, which is why the 37 in
            // 100 - 37 holds.
            Barometer_SetCalibrationData(100.0f);
            break;
        case Action::None:
            break;
        }
        // Pressure and fix are changed while the sampling thread waits in its pause, so the next
        // pass sees both new values together.
        setPressure(row.pressure);
        g_fix = {48.5, 11.25, row.gpsAltitude, row.fixType};
        ASSERT_TRUE(clock.stepToNextSecond());
        BAROMETER_DATA sample{};
        EXPECT_EQ(Barometer_GetCurrentData(&sample), row.current);
        EXPECT_EQ(Barometer_HasCalib(), row.hasCalib);
        if (!std::isnan(row.height)) {
            EXPECT_NEAR(sample.barometerheight, row.height, 1e-3);
        }
        if (!std::isnan(row.altitude)) {
            EXPECT_NEAR(sample.altitude, row.altitude, 1e-3);
        }
        if (row.action == Action::Manual100) {
            // Subtracting the raw height leaves the offset alone, which is held to a tighter
            // tolerance than the height: 62.1 or 62 would fail here.
            EXPECT_NEAR(sample.barometerheight - raw37_9, 63.0f, 1e-4); // the offset
        }
        if (row.stored >= 0) {
            EXPECT_EQ(countRows("barometer"), row.stored);
        }
    }
}

// With no sample there is no raw height to set the typed one against, so the call must leave no
// offset behind: the first sample still shows the plain raw height.
TEST_F(BarometerSamplerTest, ManualCalibrationBeforeAnySampleChangesNothing)
{
    Barometer_SetCalibrationData(100.0f);
    EXPECT_EQ(Barometer_HasCalib(), 0);
    start();
    BAROMETER_DATA sample{};
    ASSERT_EQ(Barometer_GetCurrentData(&sample), 1);
    EXPECT_FLOAT_EQ(sample.barometerheight, dunmere::heightFromPressure(100000));
}

TEST_F(BarometerSamplerTest, SavingStoresOnePerSecondAtFourLevels)
{
    // Saving is switched on before the thread starts, so the very first pass, at 10:00:00, is
    // stored too.
    Barometer_SetIsSaveData(1);
    EXPECT_EQ(Barometer_GetGatherState(), 1);
    start();
    ASSERT_TRUE(clock.stepFor(11000));
    const std::vector<int64_t> times = storedTimes();
    ASSERT_EQ(times.size(), 12u); // 10:00:00 to 10:00:11
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], kTicksPerSecond);
    EXPECT_EQ(times.front(), fileTimeOfMSecs(kStartMSecs)); // stored as UTC
    EXPECT_EQ(countRows("tenbarometer"), 2);                // counter 0 and 10
    // Twelve samples do not reach counter 60 or 600, so the two coarser tables hold just the row
    // of counter 0.
    EXPECT_EQ(countRows("minbarometer"), 1);
    EXPECT_EQ(countRows("tenminbarometer"), 1);
}

TEST_F(BarometerSamplerTest, ForwardJumpIsCaughtUpTwoSecondsAtATime)
{
    Barometer_SetIsSaveData(1);
    start();
    ASSERT_TRUE(clock.stepFor(3000)); // stored 10:00:00 to 10:00:03
    // This moves the clock without letting a pass run. The thread stays in its pause and meets the
    // whole ten seconds at once on its next pass.
    clock.advance(10000);
    ASSERT_TRUE(clock.stepFor(3000));
    const std::vector<int64_t> times = storedTimes();
    // Four rows from before the jump, four caught up and one after them: the checks below read up
    // to index 8.
    ASSERT_GE(times.size(), 9u);
    const int64_t base = fileTimeOfMSecs(kStartMSecs);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(times[static_cast<std::size_t>(i)], base + i * kTicksPerSecond);
    // 10:00:05, 07, 09, 11, then the clock's own second again.
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(times[static_cast<std::size_t>(i)] - times[static_cast<std::size_t>(i - 1)],
                  2 * kTicksPerSecond)
            << i;
    // The jump was ten seconds, so a gap below three shows that the catching up closed it and left
    // no hole.
    EXPECT_LT(times[8] - times[7], 3 * kTicksPerSecond);
}

TEST_F(BarometerSamplerTest, BackwardStepStoresNothingUntilTheClockPassesTheNewestRow)
{
    Barometer_SetIsSaveData(1);
    start();
    ASSERT_TRUE(clock.stepFor(5000));
    const std::vector<int64_t> before = storedTimes();
    const int64_t newest = before.back();
    // The newest row is at start + 5 s and the clock falls back to start - 25 s. Stepping 29 s
    // reaches start + 4 s, still before that row; the 3 s after that pass it.
    clock.advance(-30000);
    ASSERT_TRUE(clock.stepFor(29000));
    EXPECT_EQ(storedTimes(), before);
    ASSERT_TRUE(clock.stepFor(3000));
    const std::vector<int64_t> after = storedTimes();
    ASSERT_GT(after.size(), before.size());
    for (std::size_t i = 1; i < after.size(); ++i)
        EXPECT_GT(after[i], after[i - 1]) << i;
    EXPECT_GT(after[before.size()], newest);
}

TEST_F(BarometerSamplerTest, NewestStoredTimeIsReadFromTheDatabaseAtStart)
{
    createDatabase();
    const int64_t future = fileTimeOfMSecs(kStartMSecs + 20000);
    // The row lies 20 s ahead. After 15 s of stepping the clock has not reached it and nothing may
    // be added; after 8 more it stands at 23 s and recording resumes.
    seed("barometer", 1, future, 1);
    Barometer_SetIsSaveData(1);
    start();
    ASSERT_TRUE(clock.stepFor(15000));
    EXPECT_EQ(countRows("barometer"), 1);
    ASSERT_TRUE(clock.stepFor(8000));
    const std::vector<int64_t> times = storedTimes();
    ASSERT_GT(times.size(), 1u);
    EXPECT_GT(times[1], future);
}

// A clock once set two days ahead left rows at every level; recording goes on, and the chart of
// the present lists every new sample at each of its steps however many rows lie ahead (a large
// block of them once hid the new samples from the id search of the 1 s level).
TEST_F(BarometerSamplerTest, SamplesFarAheadOfTheClockDoNotStopRecording)
{
    struct ChartStep
    {
        int step;  // seconds per point
        int level; // the table read
    };
    // Each step is a multiple of its level, so step / level is the number of table rows per chart
    // point, such as 30 / 10 = 3.
    const ChartStep chartSteps[] = {{1, 1},   {3, 1},    {10, 10},   {30, 10},
                                    {60, 60}, {180, 60}, {600, 600}, {1800, 600}};
    for (const int rowsAhead : {30, 20000}) {
        SCOPED_TRACE(rowsAhead);
        // Each round needs a fresh database, so the thread is stopped before the file under it is
        // removed.
        stop();
        resetSampler();
        QFile::remove(databasePath());
        createDatabase();
        const int64_t ahead = fileTimeOfMSecs(clock.now() + 2 * 86400000LL);
        // The seeded rows thin out with the level but are never fewer than one: 30 gives 30, 3, 1
        // and 1, and 20000 gives 20000, 2000, 333 and 33.
        for (const int level : {1, 10, 60, 600})
            seed(dunmere::tableOfLevel(level), std::max(rowsAhead / level, 1), ahead, level);
        QStringList logged;
        {
            const sondrix::test::ProgramLog log;
            Barometer_SetIsSaveData(1);
            start();
            ASSERT_TRUE(clock.stepFor(10000));
            logged = log.lines();
        }

        // QString::arg fills the lowest marker first, so the first value given goes to the time
        // limit %1 and the second to the table name %2.
        const QString newRows = QStringLiteral("SELECT time FROM %2 WHERE time<%1 ORDER BY time");
        // Ten seconds of stepping make about eleven new rows; nine is a lower bound that still
        // proves recording went on.
        EXPECT_GE(storedTimes().size(), static_cast<std::size_t>(rowsAhead + 9));
        EXPECT_EQ(
            sql(QStringLiteral("SELECT count(*) FROM barometer WHERE time>=%1").arg(ahead)).toInt(),
            rowsAhead); // kept as they were
        // One warning for the whole run, not one for each sample stored while the rows lie ahead.
        const QStringList aheadLines =
            logged.filter(QStringLiteral("Warning: barometer: stored samples lie"));
        EXPECT_EQ(aheadLines.size(), 1) << logged.join('\n').toStdString();

        // The chart's window: 200 points ending now.
        const int64_t end = SystemTimeToLocalTime(fileTimeOfMSecs(clock.now()));
        // The expected points are rebuilt from the table itself. Rows hold UTC and the chart works
        // in local time, so both the window and the rows are converted.
        for (const auto [step, level] : chartSteps) {
            SCOPED_TRACE(step);
            const QStringList stored = sql(newRows.arg(ahead).arg(dunmere::tableOfLevel(level)))
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Ten seconds are enough even for the 600 s table, since the sample with counter 0
            // goes to every level.
            ASSERT_FALSE(stored.isEmpty());
            std::vector<int64_t> expected;
            // Points are counted from the oldest new row: step 3 on the 1 s table takes rows 0, 3,
            // 6 and 9.
            for (qsizetype i = 0; i < stored.size(); i += step / level)
                expected.push_back(SystemTimeToLocalTime(stored[i].toLongLong()));
            std::vector<int64_t> listed;
            // The window grows with the step, up to 200 * 1800 = 360000 s. It ends now, so the
            // rows two days ahead stay outside it.
            for (const BAROMETER_DATA& sample :
                 query(end - int64_t{200} * step * kTicksPerSecond, end, step))
                listed.push_back(sample.time);
            EXPECT_EQ(listed, expected);
        }
    }
}

TEST_F(BarometerSamplerTest, AnHourOfAFailingDriverLogsTwoLines)
{
    CPDebug::Close();
    // The message handler is one for the whole process, so the previous one is kept and put back
    // below.
    const QtMessageHandler previous = qInstallMessageHandler(CPDebug::MessageOutput);
    const QString log = root.filePath(QStringLiteral("Program Files/app/log.txt"));
    start();
    const auto lines = [&log] { return readFile(log).count('\n'); };
    const qsizetype before = lines();
    // Without this file every read fails; setPressure further down brings it back, and the
    // recovery gives the second line.
    QFile::remove(root.filePath("devices/BMT1/01014E28.bin"));
    ASSERT_TRUE(clock.stepFor(60000));
    const qsizetype afterAMinute = lines();
    ASSERT_TRUE(clock.stepFor(3600000));
    EXPECT_EQ(lines(), afterAMinute); // the count does not grow with the time it fails
    EXPECT_EQ(afterAMinute - before, 1);
    setPressure(100000);
    ASSERT_TRUE(clock.stepFor(5000));
    qInstallMessageHandler(previous);
    CPDebug::Close();
    // The number of lines from before is also the index of the first new one. The final newline
    // adds an empty last element, so the size is only a lower bound here and the exact count is
    // checked last.
    const QList<QByteArray> added = readFile(log).split('\n').mid(before);
    ASSERT_GE(added.size(), 2);
    EXPECT_TRUE(added[0].startsWith("Warning: Read baro erro ")) << added[0].constData();
    EXPECT_TRUE(added[1].startsWith("Warning: barometer: reading again after "))
        << added[1].constData();
    EXPECT_EQ(lines() - before, 2);
}

TEST_F(BarometerSamplerTest, MissingDeviceGivesMinusOneAndNoSample)
{
    QFile::remove(root.filePath("devices/BMT1/01014E28.bin"));
    QFile::remove(root.filePath("devices/BMT1/01014E24.bin"));
    QDir(root.filePath("devices/BMT1")).removeRecursively();
    EXPECT_EQ(Barometer_Start(), -1);
    BAROMETER_DATA sample{};
    EXPECT_EQ(Barometer_GetCurrentData(&sample), 0);
    // Stop returns 1 even though no thread was started.
    EXPECT_EQ(Barometer_Stop(), 1);
}

// A failed read withdraws the current sample instead of leaving the old one standing, and the
// thread lives on: the next good read gives a sample again.
TEST_F(BarometerSamplerTest, MissingOutputFileIsAFailedRequest)
{
    start();
    BAROMETER_DATA sample{};
    EXPECT_EQ(Barometer_GetCurrentData(&sample), 1);
    QFile::remove(root.filePath("devices/BMT1/01014E28.bin"));
    ASSERT_TRUE(clock.stepToNextSecond());
    EXPECT_EQ(Barometer_GetCurrentData(&sample), 0);
    setPressure(100000);
    ASSERT_TRUE(clock.stepToNextSecond());
    EXPECT_EQ(Barometer_GetCurrentData(&sample), 1);
}

TEST_F(BarometerSamplerTest, StartTwiceGivesOneThreadAndStopTwiceReturnsOne)
{
    std::set<std::thread::id> threads;
    std::mutex guard;
    // This replaces the fixture's pause, so it must pass the call on to the clock or stepping
    // would no longer work. A second thread would show as a second id in the set.
    dunmere::CBarometer::instance().SetPause([&](int ms) {
        {
            // The lock ends before clock.pause, which blocks; held any longer, it would keep a
            // second thread from being recorded.
            std::lock_guard<std::mutex> lock(guard);
            threads.insert(std::this_thread::get_id());
        }
        clock.pause(ms);
    });
    const int id = Barometer_Start();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(clock.waitFirstPass());
    EXPECT_EQ(Barometer_Start(), id);
    ASSERT_TRUE(clock.stepFor(2000));
    // Stop waits for the thread to end, and a thread held in the clock's pause would never get
    // there.
    clock.release();
    EXPECT_EQ(Barometer_Stop(), 1);
    EXPECT_EQ(Barometer_Stop(), 1);
    EXPECT_EQ(threads.size(), 1u);
    BAROMETER_DATA sample{};
    EXPECT_EQ(Barometer_GetCurrentData(&sample), 0);
    const int again = Barometer_Start(); // a new thread gets a new positive id
    EXPECT_GT(again, 0);
    EXPECT_NE(again, id);
    clock.release();
    Barometer_Stop(); // before the pause function's captures go
}

// A provider that dawdles, so Stop arrives while a pass runs.
std::atomic<int> g_providerCalls{0};
int slowProvider(BAROMETER_GPS* gps)
{
    // Counted before the sleep, so a count above zero tells the test that a call is under way.
    ++g_providerCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gps->fixType = 3;
    gps->altitude = 100;
    return 1;
}

TEST_F(BarometerSamplerTest, StopInTheMiddleOfAPassJoinsTheThread)
{
    // An empty function takes the stepped clock out of the loop, so the thread runs on its own
    // while Stop is called.
    dunmere::CBarometer::instance().SetPause({}); // real waits
    clock.release();
    Barometer_SetIsSaveData(1);
    Barometer_RegisterGPSFunc(&slowProvider);
    g_providerCalls = 0;
    ASSERT_GT(Barometer_Start(), 0);
    while (g_providerCalls.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Barometer_Stop(), 1); // while the provider still runs
    const int calls = g_providerCalls.load();
    // Long enough for about three more provider calls if the thread were still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g_providerCalls.load(), calls); // the thread is gone, not merely abandoned
    EXPECT_EQ(Barometer_GetGatherState(), 0); // Stop ends saving
}

} // namespace
} // namespace sondrix::test::SamplerTest_cpp

namespace sondrix::test::SamplerTest_cpp {
namespace {

// A provider that waits for the GUI thread to finish a query (which takes the sampler's state
// lock), as the receiver's lock would make it wait for a GUI thread inside the barometer
// callback. Asked under the state lock, it could only time out.
struct Handshake
{
    // Guards the three flags below. They record that the provider was entered, that the query has
    // returned, and that the provider gave up waiting for it.
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool queried = false;
    bool timedOut = false;
};
// The provider is a plain function without a context argument, so it finds the test's local object
// through this pointer. It is set before Start and cleared after Stop.
Handshake* g_handshake = nullptr;

int waitingProvider(BAROMETER_GPS* gps)
{
    std::unique_lock<std::mutex> lock(g_handshake->mutex);
    // Only the first call waits; later ones return at once, so they cannot hold up Stop.
    if (!g_handshake->inside) {
        g_handshake->inside = true;
        g_handshake->changed.notify_all();
        // wait_for gives the mutex back while it waits, which lets the test set queried, and
        // returns false only if the flag is still unset at the end of the time.
        g_handshake->timedOut = !g_handshake->changed.wait_for(
            lock, std::chrono::milliseconds(sondrix::test::kPatienceMs),
            [] { return g_handshake->queried; });
    }
    gps->fixType = 1;
    return 1;
}

TEST_F(BarometerSamplerTest, ProviderIsAskedOutsideTheStateLock)
{
    Handshake handshake;
    g_handshake = &handshake;
    dunmere::CBarometer::instance().SetPause({});
    clock.release();
    Barometer_RegisterGPSFunc(&waitingProvider);
    ASSERT_GT(Barometer_Start(), 0);
    {
        // The query must fall inside the provider's call, so the test first waits until the
        // provider has been entered.
        std::unique_lock<std::mutex> lock(handshake.mutex);
        ASSERT_TRUE(
            handshake.changed.wait_for(lock, std::chrono::milliseconds(sondrix::test::kPatienceMs),
                                       [&] { return handshake.inside; }));
    }
    // If the sampler held its state lock while asking the provider, this call would block until
    // the provider's wait ran out, and timedOut would be set.
    Barometer_ReleaseData(Barometer_GetData(0, 1, 1)); // takes the state lock
    {
        std::lock_guard<std::mutex> lock(handshake.mutex);
        handshake.queried = true;
        handshake.changed.notify_all();
    }
    EXPECT_EQ(Barometer_Stop(), 1);
    // Read without the mutex, because the thread that writes it has ended by the time Stop
    // returns.
    EXPECT_FALSE(handshake.timedOut);
    g_handshake = nullptr;
}

} // namespace
} // namespace sondrix::test::SamplerTest_cpp

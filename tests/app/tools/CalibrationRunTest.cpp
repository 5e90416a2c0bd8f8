// The calibration run that the page holds: the worker's reports come out on the GUI thread, and
// a stop leaves nothing of the run behind. Built into the small worker program so that it also
// runs under ThreadSanitizer (see README.md).

#include "app/tools/CompassCalibrationRun.h"
#include "platform/CompassDriver.h"
#include "platform/Registry.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CalibrationRunTest_cpp {

using sondrix::test::kPatienceMs;
using sondrix::test::TempDeviceRoot;

namespace {

using Entry = std::pair<unsigned long, unsigned long>;

// The run's signals fill this through watch(), and the tests read it on the GUI thread without a
// lock. That holds only as long as the reports arrive on that thread, which is what offThread
// checks.
struct Seen
{
    std::vector<Entry> reports;
    std::vector<Entry> valuesAt; // (x, reports seen before the values)
    bool offThread = false;
};

// The connections name no context object, so Qt calls each lambda in whichever thread emits the
// signal. With a context object Qt would queue the call to that object's thread, and the thread
// check could not fail.
void watch(CompassCalibrationRun& run, Seen& seen)
{
    QThread* gui = QThread::currentThread();
    QObject::connect(&run, &CompassCalibrationRun::stateChange,
                     [&seen, gui](unsigned long code, unsigned long value) {
                         // The |= keeps a single breach on record, even if later reports arrive on
                         // the right thread.
                         seen.offThread |= QThread::currentThread() != gui;
                         seen.reports.emplace_back(code, value);
                     });
    QObject::connect(&run, &CompassCalibrationRun::valuesRead,
                     [&seen, gui](const CompassCalibrationValues& values) {
                         seen.offThread |= QThread::currentThread() != gui;
                         seen.valuesAt.emplace_back(values.x, seen.reports.size());
                     });
}

// Runs the event loop until pred holds or the time passes.
bool spinUntil(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        // The predicate is asked before the clock, so a condition that already holds returns true
        // without running the event loop, even with ms at 0.
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

std::unique_ptr<platform::CompassDriver> driverWith(const TempDeviceRoot& root,
                                                    const QByteArray& ini)
{
    root.writeFile(QStringLiteral("devices/CPS1/calibration.ini"), ini);
    return platform::CompassDriver::open();
}

TEST(CalibrationRun, ReportsArriveOnTheGuiThreadInOrderWithTheValuesBeforeDone)
{
    TempDeviceRoot root;
    // With 250 and 150 samples and a step of 50, the driver takes five steps for the horizontal
    // phase and three for the vertical one, 1 ms apart.
    auto driver = driverWith(root, "[Calibration]\nStep=50\nIntervalMs=1\nX=7\nY=8\nZ=9\n");
    ASSERT_NE(driver, nullptr);
    CompassCalibrationRun run;
    Seen seen;
    watch(run, seen);
    run.start(driver.get(), 250, 150, kPatienceMs);
    EXPECT_TRUE(run.active());
    ASSERT_TRUE(spinUntil(
        [&] {
            return !seen.reports.empty() &&
                   seen.reports.back().first == CompassCalibrationWorker::Done;
        },
        kPatienceMs));
    run.stop();
    EXPECT_FALSE(seen.offThread);
    const auto vertical = std::find(seen.reports.begin(), seen.reports.end(),
                                    Entry(CompassCalibrationWorker::VerticalBegun, 1));
    ASSERT_NE(vertical, seen.reports.end());
    // The next check looks at the report before this one, so there must be one.
    ASSERT_NE(vertical, seen.reports.begin());
    // At the switch 250 of 400 samples are done: 250 * 100 / 400 = 62.5, rounded down to 62.
    EXPECT_EQ(*(vertical - 1), Entry(CompassCalibrationWorker::Progress, 62));
    ASSERT_EQ(seen.valuesAt.size(), 1u);
    EXPECT_EQ(seen.valuesAt[0].first, 7u);
    // With ten reports in all and Done the last, the values must have come when nine were listed.
    EXPECT_EQ(seen.valuesAt[0].second, seen.reports.size() - 1) << "values just before Done";
}

TEST(CalibrationRun, NothingOfAStoppedRunArrivesAndANewRunStartsClean)
{
    TempDeviceRoot root;
    // One sample every 20 ms makes the 400 samples last about 8 s, so each round is stopped well
    // before its end.
    auto driver = driverWith(root, "[Calibration]\nStep=1\nIntervalMs=20\nX=1\nY=2\nZ=3\n");
    ASSERT_NE(driver, nullptr);
    CompassCalibrationRun run;
    Seen seen;
    watch(run, seen);
    for (int round = 0; round < 3; ++round) {
        seen.reports.clear();
        run.start(driver.get(), 250, 150, kPatienceMs);
        ASSERT_TRUE(spinUntil([&] { return seen.reports.size() >= 3; }, kPatienceMs)) << round;
        // Reports may be queued while the worker is joined: none of them is delivered.
        QThread::msleep(10);
        run.stop();
        // Stopping the run does not stop the driver, so the test does that itself before the next
        // round starts on the same driver.
        driver->control(platform::CompassDriver::kStopCalibration);
        // Counted before the event loop runs again: a report still queued from the stopped run
        // would raise the number during the 40 ms below.
        const size_t stopped = seen.reports.size();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 40)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(seen.reports.size(), stopped) << round;
        EXPECT_FALSE(run.active());
    }
    // One code for each of the three rounds, sent by the test itself. If run.stop() sent one too,
    // there would be six.
    EXPECT_EQ(driver->stopCodes(), 3);
    EXPECT_TRUE(seen.valuesAt.empty());
    EXPECT_FALSE(seen.offThread);

    // A run still going when its owner goes is joined by the destructor.
    auto owner = std::make_unique<CompassCalibrationRun>();
    owner->start(driver.get(), 250, 150, kPatienceMs);
    QThread::msleep(5);
    owner.reset();
    driver->control(platform::CompassDriver::kStopCalibration);
}

} // namespace

} // namespace CalibrationRunTest_cpp

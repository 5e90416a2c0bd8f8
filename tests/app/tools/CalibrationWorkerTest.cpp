// The calibration worker against the simulated driver without a page: the order of reports, the
// stop, a silent driver and the named event. Built alone so that it also runs under
// ThreadSanitizer (see README.md).

#include "app/tools/CompassCalibrationWorker.h"
#include "platform/CompassDriver.h"
#include "platform/NamedEvent.h"
#include "platform/Registry.h"
#include "platform/ThreadsAtExit.h"
#include "tests/app/tools/RepeatAroundSwitch.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace CalibrationWorkerTest_cpp {

using sondrix::test::kPatienceMs;
using sondrix::test::RepeatAroundSwitch;
using sondrix::test::TempDeviceRoot;

namespace {

// Reports as the worker thread delivers them, handed over under a lock.
class Reports
{
public:
    // The callback holds a pointer to this object, so the object must outlive the worker that
    // calls it. The tests declare Reports before the worker, which destroys them in the right
    // order.
    CompassCalibrationWorker::Report report()
    {
        return [this](unsigned long code, unsigned long value) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_list.emplace_back(code, value);
            m_changed.notify_all();
        };
    }
    // Unlike report(), this wakes nobody: tests wait for a code, and the values are handed over
    // before Done is reported.
    CompassCalibrationWorker::Values values()
    {
        return [this](const CompassCalibrationValues& values) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_values = values;
            m_gotValues = true;
        };
    }
    // Searches the whole list, so a code that came before the call counts as well. The condition
    // is checked again at each wake-up, and false means that the time ran out first.
    bool waitForCode(unsigned long code, int ms)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::milliseconds(ms), [&] {
            for (const auto& entry : m_list)
                if (entry.first == code)
                    return true;
            return false;
        });
    }
    // Returns a copy taken under the lock, so the caller can walk through it without holding up
    // the worker.
    std::vector<std::pair<unsigned long, unsigned long>> list()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_list;
    }
    // The result tells whether values ever came. Without them, out is overwritten with a
    // default-constructed set, so check the result before using out.
    bool gotValues(CompassCalibrationValues& out)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        out = m_values;
        return m_gotValues;
    }

private:
    // Guards the list, the values and the flag, which the worker thread writes and the test thread
    // reads.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<unsigned long, unsigned long>> m_list;
    CompassCalibrationValues m_values;
    bool m_gotValues = false;
};

// The counts written here are the driver's side. The worker gets its own through its constructor,
// and the tests pass the same pair to both so that the two agree on where a phase ends.
void setUpDriver(const TempDeviceRoot& root, const QByteArray& ini, uint32_t h, uint32_t v)
{
    root.writeFile(QStringLiteral("devices/CPS1/calibration.ini"), ini);
    const QString key = platform::CompassDriver::registryKey();
    platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                 QStringLiteral("Calibration_Horizontal"), h);
    platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                 QStringLiteral("Calibration_Vertical"), v);
}

TEST(CalibrationWorker, ReportsProgressThenTheVerticalPhaseThenValuesAndDone)
{
    TempDeviceRoot root;
    setUpDriver(root, "[Calibration]\nStep=50\nIntervalMs=1\nX=4\nY=5\nZ=6\n", 250, 150);
    std::unique_ptr<platform::CompassDriver> driver = platform::CompassDriver::open();
    ASSERT_NE(driver, nullptr);
    Reports reports;
    // The worker gets a bare pointer, so the driver is declared first and outlives it.
    CompassCalibrationWorker worker(driver.get(), 250, 150, kPatienceMs, reports.report(),
                                    reports.values());
    worker.start();
    ASSERT_TRUE(reports.waitForCode(CompassCalibrationWorker::Done, kPatienceMs));
    worker.stop();
    // The event resets itself: steps that come faster than the worker wakes merge, but the
    // last sample of each phase is always seen, as the driver waits for the vertical code.
    const auto list = reports.list();
    using Entry = std::pair<unsigned long, unsigned long>;
    // 250 of 400 samples is 62.5 percent, rounded down.
    const Entry progress62{CompassCalibrationWorker::Progress, 62};
    const Entry vertical{CompassCalibrationWorker::VerticalBegun, 1};
    const auto at = std::find(list.begin(), list.end(), vertical);
    ASSERT_NE(at, list.end());
    ASSERT_NE(at, list.begin());
    EXPECT_EQ(*(at - 1), progress62);
    // Even if the steps merge as far as they can, four reports remain: Progress 62, VerticalBegun,
    // Progress 100 and Done.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[list.size() - 2], Entry(CompassCalibrationWorker::Progress, 100));
    EXPECT_EQ(list.back(), Entry(CompassCalibrationWorker::Done, 1));
    // Merged steps may leave out percentages, but what is reported must not fall, not even across
    // the switch of phases. The vertical samples are therefore counted on top of the 250
    // horizontal ones.
    unsigned long last = 0;
    for (const Entry& entry : list) {
        if (entry.first != CompassCalibrationWorker::Progress)
            continue;
        EXPECT_GE(entry.second, last);
        last = entry.second;
    }
    CompassCalibrationValues values;
    ASSERT_TRUE(reports.gotValues(values));
    EXPECT_TRUE(values.hasX && values.hasY && values.hasZ);
    EXPECT_EQ(values.x, 4u);
    EXPECT_EQ(values.z, 6u);
}

// The driver's last horizontal signal comes twice: before the worker has switched to the
// vertical phase, so that one is still pending when it switches, or after. Either way the worker
// never adds the horizontal count to itself: Done comes once, after the driver left its values.
TEST(CalibrationWorker, ASignalThatComesTwiceAroundTheSwitchIsNotCountedTwice)
{
    const struct
    {
        const char* what;
        RepeatAroundSwitch::After after;
    } cases[] = {
        {"again before the switch", RepeatAroundSwitch::After::CountRead},
        {"again after the switch", RepeatAroundSwitch::After::Switched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDeviceRoot root;
        setUpDriver(root, "[Calibration]\nStep=50\nIntervalMs=1\nX=4\nY=5\nZ=6\n", 250, 150);
        // Declared before the driver, whose thread calls into it until the driver is gone.
        RepeatAroundSwitch order(250, 150, c.after);
        std::unique_ptr<platform::CompassDriver> driver = platform::CompassDriver::open();
        ASSERT_NE(driver, nullptr);
        // Set before the worker starts, so that the hook is in place for the first signal of the
        // calibration.
        driver->setSignalHook(order.hook());
        Reports reports;
        const CompassCalibrationWorker::Report toReports = reports.report();
        CompassCalibrationWorker worker(
            driver.get(), 250, 150, kPatienceMs,
            [&](unsigned long code, unsigned long value) {
                // Recorded first and only then passed to order, so the list already holds a report
                // when order reacts to it. Both calls run on the worker's thread.
                toReports(code, value);
                order.seen(code, value);
            },
            reports.values());
        worker.start();
        ASSERT_TRUE(reports.waitForCode(CompassCalibrationWorker::Done, kPatienceMs));
        worker.stop();
        driver->control(platform::CompassDriver::kStopCalibration);
        // Shows that the repeat was really asked for. Without it the checks below would pass on an
        // ordinary run and prove nothing.
        EXPECT_TRUE(order.askedForRepeat());

        using Entry = std::pair<unsigned long, unsigned long>;
        const auto list = reports.list();
        // The repeated count of 250 is above the whole vertical count of 150. A worker that took
        // it for a vertical count would be finished at once, before the driver had left X, Y and
        // Z.
        EXPECT_EQ(std::count(list.begin(), list.end(), Entry(CompassCalibrationWorker::Done, 1)),
                  1);
        EXPECT_EQ(
            std::count(list.begin(), list.end(), Entry(CompassCalibrationWorker::VerticalBegun, 1)),
            1);
        EXPECT_EQ(list.back(), Entry(CompassCalibrationWorker::Done, 1));
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[list.size() - 2], Entry(CompassCalibrationWorker::Progress, 100));
        CompassCalibrationValues values;
        EXPECT_TRUE(reports.gotValues(values)) << "Done without the driver's values";
        EXPECT_TRUE(values.hasX && values.hasY && values.hasZ);
        EXPECT_EQ(values.x, 4u);
        EXPECT_EQ(values.y, 5u);
        EXPECT_EQ(values.z, 6u);
    }
}

TEST(CalibrationWorker, StopEndsTheWaitWithoutAReport)
{
    TempDeviceRoot root;
    // A silent driver sends no signal, so nothing but the stop or the deadline can end the wait.
    setUpDriver(root, "[Calibration]\nSilent=true\n", 250, 150);
    std::unique_ptr<platform::CompassDriver> driver = platform::CompassDriver::open();
    Reports reports;
    // Stopped long before its deadline: the stop, not the deadline, ends the wait.
    CompassCalibrationWorker worker(driver.get(), 250, 150, 2 * kPatienceMs, reports.report(),
                                    reports.values());
    worker.start();
    const auto begun = std::chrono::steady_clock::now();
    worker.stop();
    // The limit is half the worker's own deadline, so a stop that merely waited for the deadline
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(kPatienceMs));
    // A stopped run is not a failed one: no Failed report may come from it.
    EXPECT_TRUE(reports.list().empty());
    driver->control(platform::CompassDriver::kStopCalibration);
}

TEST(CalibrationWorker, ASilentOrAbsentDriverFailsAfterTheTimeOut)
{
    TempDeviceRoot root;
    Reports reports;
    // A null driver is allowed: the worker still starts, and reports Failed with NoSignal as its
    // value. The 100 ms deadline keeps the test short.
    CompassCalibrationWorker worker(nullptr, 250, 150, 100, reports.report(), reports.values());
    worker.start();
    ASSERT_TRUE(reports.waitForCode(CompassCalibrationWorker::Failed, kPatienceMs));
    worker.stop();
    const auto list = reports.list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].second, static_cast<unsigned long>(CompassCalibrationWorker::NoSignal));
}

TEST(CalibrationWorker, PercentNeverOverflows)
{
    EXPECT_EQ(CompassCalibrationWorker::Percent(250, 400), 62u);
    // 4294967295 * 100 does not fit in 32 bits, so the product needs the wider type. The exact
    // result lies just below 100 and is rounded down to 99.
    EXPECT_EQ(CompassCalibrationWorker::Percent(4294967295ull, 4294967296ull), 99u);
    // A total of 0 counts as finished, which also avoids a division by zero.
    EXPECT_EQ(CompassCalibrationWorker::Percent(1, 0), 100u);
    // The first argument tells whether a value was found, the last is the default. A found value
    // is cut to 100000, a found 0 gives the default, and a value not found is ignored, so the 7
    // below becomes 150.
    EXPECT_EQ(platform::CompassDriver::boundedCount(true, 4294967295u, 250), 100000u);
    EXPECT_EQ(platform::CompassDriver::boundedCount(true, 0, 250), 250u);
    EXPECT_EQ(platform::CompassDriver::boundedCount(false, 7, 150), 150u);
}

TEST(NamedEvent, SameNameSameEventAutoResetAndData)
{
    auto a = platform::NamedEvent::create(QStringLiteral("probe"));
    auto b = platform::NamedEvent::create(QStringLiteral("probe"));
    auto other = platform::NamedEvent::create();
    // Creating an event under a name already in use gives back the same object, while the unnamed
    // one is separate. What is set through b must therefore wake a waiter on a.
    EXPECT_EQ(a, b);
    // A timeout of 0 only looks and does not wait; -1 means that none of the events was set.
    EXPECT_EQ(platform::NamedEvent::waitAny({a.get(), other.get()}, 0), -1);
    std::thread setter([b] {
        platform::noteOwnThread();
        // The data goes in before set(), so that a waiter woken by the event finds 42 and not an
        // older value.
        b->setData(42);
        b->set();
    });
    // The result is the position in the list given, not the order of creation: a stands second
    // here, hence 1.
    EXPECT_EQ(platform::NamedEvent::waitAny({other.get(), a.get()}, kPatienceMs), 1);
    setter.join();
    EXPECT_EQ(a->data(), 42u);
    // The successful wait above used up the signal, so a second look finds nothing although nobody
    // reset the event.
    EXPECT_EQ(platform::NamedEvent::waitAny({a.get()}, 0), -1) << "auto-reset";
}

} // namespace

} // namespace CalibrationWorkerTest_cpp

/*
 * Runs the power monitor thread against a fake device root and checks which signals it sends when
 * the tests change files and folders. The fixture builds a card folder and a power-supply tree and
 * initialises g_SysFunc on them; a test then starts a monitor, changes something on disk and waits
 * on a signal spy. The last test needs no thread: it reads fake supply trees through g_SysFunc and
 * compares the status fields. The supply root and g_SysFunc are shared by the whole process, so
 * they are put back after use.
 */
#include "common/CPPowerManager.h"

#include "common/CPSystemFunc.h"
#include "platform/PowerStatus.h"
#include "tests/common/DeviceFiles.h"
#include "tests/support/Patience.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace CPPowerManagerTest_cpp {

namespace {

using sondrix::test::kPatienceMs;
using sondrix::test::TempDeviceRoot;

// True once the spy holds at least count signals; counts those that came before the call too.
bool waitForCount(QSignalSpy& spy, int count, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The spy waits for a new signal, so one that arrives between the count and the wait would go
    // unnoticed. Slices of 20 ms bring the loop back to the count soon.
    while (spy.count() < count && timer.elapsed() < milliseconds)
        spy.wait(20);
    return spy.count() >= count;
}

// A device root with a storage card, a fake power-supply tree and g_SysFunc initialised on it.
class CPPowerManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sondrix::test::writeDeviceInfo(m_root, sondrix::test::DeviceInfoBlock().bytes());
        m_root.makeFolder(QStringLiteral("Storage Card/Tervalink"));
        writeSupply(QStringLiteral("AC/type"), "Mains\n");
        writeSupply(QStringLiteral("AC/online"), "0\n");
        writeSupply(QStringLiteral("BAT0/type"), "Battery\n");
        writeSupply(QStringLiteral("BAT0/capacity"), "80\n");
        writeSupply(QStringLiteral("BAT0/status"), "Discharging\n");
        platform::setPowerSupplyRoot(m_root.filePath(QStringLiteral("sys")));
        // The card folder has to exist by now, because InitParams is what looks for it. If one of
        // these checks fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(g_SysFunc.InitParams());
        ASSERT_TRUE(g_SysFunc.hasSdCard());
    }
    void TearDown() override
    {
        // Both settings outlive the fixture; left alone, they would point later tests at a root
        // that is gone.
        platform::setPowerSupplyRoot(QString());
        g_SysFunc = CPSystemFunc();
    }
    void writeSupply(const QString& relative, const QByteArray& text)
    {
        m_root.writeFile(QStringLiteral("sys/") + relative, text);
    }
    static void stop(CPPowerManager& monitor)
    {
        // NeedExit only asks, so wait must follow: a QThread must not be destroyed while it runs.
        // A failed ASSERT_TRUE returns from this helper alone, and the calling test goes on.
        monitor.NeedExit();
        ASSERT_TRUE(monitor.wait(kPatienceMs));
    }

    TempDeviceRoot m_root;
};

TEST_F(CPPowerManagerTest, PullingTheCardIsReportedWithinASecondAndAHalf)
{
    CPPowerManager monitor;
    QSignalSpy removed(&monitor, &CPPowerManager::SDcardStateChange);
    monitor.start();
    // Gives the monitor time to see the card in place, so that its removal is a change. The clock
    // starts after the folder is gone.
    QThread::msleep(300);
    ASSERT_TRUE(QDir(m_root.filePath(QStringLiteral("Storage Card"))).removeRecursively());
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(waitForCount(removed, 1, kPatienceMs));
    EXPECT_LT(timer.elapsed(), 1500);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_FALSE(removed.at(0).at(0).toBool());
    EXPECT_TRUE(monitor.wait(kPatienceMs)); // the monitor ends by itself after the notice
}

TEST_F(CPPowerManagerTest, NoCardAtStartNeverReports)
{
    // SetUp has already found a card, so InitParams runs again to take note that it is gone before
    // the monitor starts.
    QDir(m_root.filePath(QStringLiteral("Storage Card"))).removeRecursively();
    ASSERT_TRUE(g_SysFunc.InitParams());
    ASSERT_FALSE(g_SysFunc.hasSdCard());
    CPPowerManager monitor;
    QSignalSpy removed(&monitor, &CPPowerManager::SDcardStateChange);
    monitor.start();
    EXPECT_FALSE(waitForCount(removed, 1, 700));
    stop(monitor);
}

TEST_F(CPPowerManagerTest, AnotherVolumeGoingAwayIsNotTheCard)
{
    m_root.makeFolder(QStringLiteral("USB Disk"));
    CPPowerManager monitor;
    QSignalSpy removed(&monitor, &CPPowerManager::SDcardStateChange);
    monitor.start();
    QDir(m_root.filePath(QStringLiteral("USB Disk"))).removeRecursively();
    EXPECT_FALSE(waitForCount(removed, 1, 700));
    // The monitor ends by itself once it reports the card, so a running thread also shows that it
    // did not mistake the other folder for it.
    EXPECT_TRUE(monitor.isRunning());
    stop(monitor);
}

TEST_F(CPPowerManagerTest, BatteryChangesAreSignalled)
{
    CPPowerManager monitor;
    QSignalSpy battery(&monitor, &CPPowerManager::BatteryStateChanged);
    monitor.start();
    EXPECT_FALSE(waitForCount(battery, 1, 600)); // nothing changed yet
    writeSupply(QStringLiteral("BAT0/capacity"), "79\n");
    EXPECT_TRUE(waitForCount(battery, 1, kPatienceMs));
    // waitForCount also counts signals that came before the call. Without clearing, the one for
    // the capacity would pass for the one for the mains.
    battery.clear();
    writeSupply(QStringLiteral("AC/online"), "1\n");
    EXPECT_TRUE(waitForCount(battery, 1, kPatienceMs));
    stop(monitor);
}

TEST_F(CPPowerManagerTest, PowerStateTransitions)
{
    CPPowerManager monitor;
    QSignalSpy states(&monitor, &CPPowerManager::PowerStateChange);
    m_root.writeFile(QStringLiteral("devices/power_state"), "on\n");
    monitor.start();
    // The monitor takes the first state as it stands; give it time to read it even on a busy
    // machine, or the first change would be taken for the starting state.
    QElapsedTimer started;
    started.start();
    while (!monitor.isRunning() && started.elapsed() < 5000)
        QThread::msleep(10);
    QThread::msleep(1000);
    EXPECT_EQ(states.count(), 0);
    const std::vector<std::pair<QByteArray, CPPowerManager::PowerState>> steps = {
        {"unattended", CPPowerManager::PowerUnattended},
        {"backlightoff", CPPowerManager::PowerBacklightOff},
        {"suspend", CPPowerManager::PowerBacklightOff}, // unknown name: the previous state again
        {"on", CPPowerManager::PowerOn},
    };
    for (const auto& [name, expected] : steps) {
        m_root.writeFile(QStringLiteral("devices/power_state"), name + '\n');
        ASSERT_TRUE(waitForCount(states, 1, kPatienceMs)) << name.constData();
        // Taking the signal out leaves the spy empty, so the next step waits for its own one. That
        // holds as long as each step sends a single signal. The unknown name sends one too, with
        // the state unchanged.
        EXPECT_EQ(states.takeLast().at(0).value<CPPowerManager::PowerState>(), expected)
            << name.constData();
        EXPECT_EQ(monitor.GetPowerState(), expected);
    }
    stop(monitor);
}

TEST_F(CPPowerManagerTest, StoppingAndRestarting)
{
    CPPowerManager idle;
    idle.NeedExit(); // not running: nothing happens
    EXPECT_FALSE(idle.isRunning());

    CPPowerManager monitor;
    monitor.start();
    QElapsedTimer timer;
    timer.start();
    stop(monitor);
    // The stop comes straight after the start, perhaps before the thread has got to its work, and
    // must still take effect within a second.
    EXPECT_LT(timer.elapsed(), 1000);
    monitor.start(); // the stop request is kept: it ends at once
    EXPECT_TRUE(monitor.wait(kPatienceMs));
}

TEST_F(CPPowerManagerTest, WindowActivityFollowsTheApplicationOnTheGuiThread)
{
    CPPowerManager monitor;
    monitor.start();
    std::vector<std::pair<bool, QThread*>> seen;
    // The monitor object lives in the thread that created it, not in the one it runs. A signal
    // sent from its own thread would be queued here, and no events are processed before the check
    // below, so the entries show a direct call.
    QObject::connect(&monitor, &CPPowerManager::WindowActiveChange, &monitor,
                     [&seen](bool active) { seen.emplace_back(active, QThread::currentThread()); });
    EXPECT_TRUE(monitor.GetWindowActiveState());
    const Qt::ApplicationState before = QGuiApplication::applicationState();
    // The signal is emitted by hand, four times. Inactive gives false, Hidden is still not active
    // and gives nothing, the first Active gives true and the second nothing.
    for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden,
                                       Qt::ApplicationActive, Qt::ApplicationActive})
        emit qGuiApp->applicationStateChanged(state);
    ASSERT_EQ(seen.size(), 2u); // only changes: to inactive, back to active
    EXPECT_FALSE(seen[0].first);
    EXPECT_TRUE(seen[1].first);
    for (const auto& entry : seen)
        EXPECT_EQ(entry.second, qGuiApp->thread()); // decided on the GUI thread
    EXPECT_TRUE(monitor.GetWindowActiveState());
    // Emitting did not change the application's real state, so the listeners are told that one
    // again.
    emit qGuiApp->applicationStateChanged(before);
    stop(monitor);
}

struct PowerCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    uint8_t acLine;
    uint8_t flag;
    uint8_t percent;
    uint32_t lifeTime;
};

TEST(PowerStatusTest, FakeSupplyTreesGiveTheBatteryStates)
{
    using namespace platform;
    // The battery flag follows the percentage: 81 is high, 20 low, and 3 both low and critical,
    // while charging at 50 sets the charging flag alone. A mains or USB supply decides the line
    // state; without one a discharging battery means offline, and otherwise it is unknown. A
    // battery with scope Device belongs to a peripheral and is not counted.
    const std::vector<PowerCase> cases = {
        {"on battery, high",
         {{"AC/type", "Mains"},
          {"AC/online", "0"},
          {"BAT0/type", "Battery"},
          {"BAT0/capacity", "81"},
          {"BAT0/status", "Discharging"},
          {"BAT0/time_to_empty_now", "5400"}},
         kAcLineOffline,
         kBatteryFlagHigh,
         81,
         5400},
        {"charging, middle",
         {{"AC/type", "Mains"},
          {"AC/online", "1"},
          {"BAT0/type", "Battery"},
          {"BAT0/capacity", "50"},
          {"BAT0/status", "Charging"}},
         kAcLineOnline,
         kBatteryFlagCharging,
         50,
         kBatteryLifeUnknown},
        {"low",
         {{"BAT1/type", "Battery"}, {"BAT1/capacity", "20"}, {"BAT1/status", "Discharging"}},
         kAcLineOffline,
         kBatteryFlagLow,
         20,
         kBatteryLifeUnknown},
        {"critical",
         {{"usb/type", "USB"},
          {"usb/online", "0"},
          {"BAT0/type", "Battery"},
          {"BAT0/capacity", "3"}},
         kAcLineOffline,
         kBatteryFlagLow | kBatteryFlagCritical,
         3,
         kBatteryLifeUnknown},
        {"over 100 clamps",
         {{"BAT0/type", "Battery"}, {"BAT0/capacity", "104"}},
         kAcLineUnknown,
         kBatteryFlagHigh,
         100,
         kBatteryLifeUnknown},
        {"no battery, mains",
         {{"AC/type", "Mains"}, {"AC/online", "1"}},
         kAcLineOnline,
         kBatteryFlagNoBattery,
         kBatteryPercentUnknown,
         kBatteryLifeUnknown},
        {"battery not present",
         {{"BAT0/type", "Battery"}, {"BAT0/present", "0"}, {"BAT0/capacity", "90"}},
         kAcLineUnknown,
         kBatteryFlagNoBattery,
         kBatteryPercentUnknown,
         kBatteryLifeUnknown},
        {"peripheral battery only",
         {{"hid-mouse/type", "Battery"},
          {"hid-mouse/scope", "Device"},
          {"hid-mouse/capacity", "40"}},
         kAcLineUnknown,
         kBatteryFlagNoBattery,
         kBatteryPercentUnknown,
         kBatteryLifeUnknown},
        {"no reading",
         {{"BAT0/type", "Battery"}, {"BAT0/capacity", "n/a"}, {"BAT0/status", "Unknown"}},
         kAcLineUnknown,
         kBatteryFlagUnknown,
         kBatteryPercentUnknown,
         kBatteryLifeUnknown},
        {"empty tree",
         {},
         kAcLineUnknown,
         kBatteryFlagNoBattery,
         kBatteryPercentUnknown,
         kBatteryLifeUnknown},
    };
    for (const PowerCase& c : cases) {
        TempDeviceRoot root;
        // Made even for the case without files: an empty folder is a valid tree with no battery,
        // unlike the missing folder tried at the end.
        root.makeFolder(QStringLiteral("sys"));
        for (const auto& [file, text] : c.files)
            root.writeFile(QStringLiteral("sys/") + QLatin1String(file), QByteArray(text) + '\n');
        setPowerSupplyRoot(root.filePath(QStringLiteral("sys")));
        // Zeroed for each case, so a field the call does not fill cannot keep the value of the
        // case before.
        SYSTEM_POWER_STATUS_EX status = {};
        // InitParams is not called in this test, so the function pointer has to be set from
        // construction on.
        ASSERT_EQ(g_SysFunc.m_pGetSystemPowerStatusEx(&status, 1), 1) << c.name;
        EXPECT_EQ(status.ACLineStatus, c.acLine) << c.name;
        EXPECT_EQ(status.BatteryFlag, c.flag) << c.name;
        EXPECT_EQ(status.BatteryLifePercent, c.percent) << c.name;
        EXPECT_EQ(status.BatteryLifeTime, c.lifeTime) << c.name;
    }
    // A missing supply folder makes the call itself fail with 0, instead of succeeding with
    // unknown values.
    setPowerSupplyRoot(QStringLiteral("/nonexistent/power_supply"));
    SYSTEM_POWER_STATUS_EX status = {};
    EXPECT_EQ(g_SysFunc.m_pGetSystemPowerStatusEx(&status, 1), 0);
    setPowerSupplyRoot(QString());
}

} // namespace

} // namespace CPPowerManagerTest_cpp

#include "platform/LazyModule.h"
#include "platform/ThreadsAtExit.h"
#include "tests/support/Patience.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace LazyModuleTest_cpp {

namespace {

TEST(LazyModuleTest, ModulesAreLookedForBesideTheProgramsLibraries)
{
    const QString folder = platform::moduleFolder();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/libSondrixPlatform.so")))
        << folder.toStdString();
}

// A module that is not there, or lacks the entry asked for, gives no address and says why; the
// program then reports the conversion or export as failed instead of ending.
TEST(LazyModuleTest, AMissingModuleOrEntryGivesNothingAndAReason)
{
    const struct
    {
        const char* module;
        const char* symbol;
        const char* reason;
    } cases[] = {
        {"libNoSuchModule.so", "entry", "libNoSuchModule.so"},
        {"libSondrixPlatform.so", "no_such_entry", "no_such_entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        QString error;
        EXPECT_EQ(platform::moduleSymbol(c.module, c.symbol, &error), nullptr);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

constexpr const char* kGated = "libSondrixGatedModule.so";

long threadId()
{
    return syscall(SYS_gettid);
}

// The gated module's two pipes: one it reports the start of its load on, one that holds the
// load until a byte comes or the test closes it (so a failed check never leaves it held).
class ModuleGate
{
public:
    ModuleGate()
    {
        m_ok = pipe(m_held) == 0 && pipe(m_begun) == 0;
        const QByteArray fds = QByteArray::number(m_held[0]) + ' ' + QByteArray::number(m_begun[1]);
        qputenv("SONDRIX_TEST_MODULE_GATE", fds);
    }
    ~ModuleGate()
    {
        open();
        qunsetenv("SONDRIX_TEST_MODULE_GATE");
        for (const int fd : {m_held[0], m_begun[0], m_begun[1]})
            close(fd);
    }
    ModuleGate(const ModuleGate&) = delete;
    ModuleGate& operator=(const ModuleGate&) = delete;

    bool ok() const { return m_ok; }
    bool loadBegun(int milliseconds)
    {
        pollfd begun = {m_begun[0], POLLIN, 0};
        char byte = 0;
        return poll(&begun, 1, milliseconds) == 1 && read(m_begun[0], &byte, 1) == 1;
    }
    void open()
    {
        if (m_held[1] >= 0)
            close(m_held[1]);
        m_held[1] = -1;
    }

private:
    int m_held[2] = {-1, -1};
    int m_begun[2] = {-1, -1};
    bool m_ok = false;
};

// The program loads the coordinate module in the background right after its home page shows;
// a page that converts meanwhile waits for that one load and gets the module it loaded.
TEST(LazyModuleTest, AFirstUseDuringTheBackgroundLoadWaitsForThatOneLoad)
{
    // Declared so that the gate opens first on the way out, then the users end, then the load.
    std::unique_ptr<platform::ModulePreload> preload;
    std::future<std::pair<void*, long>> firstUse;
    ModuleGate gate;
    ASSERT_TRUE(gate.ok());
    preload = std::make_unique<platform::ModulePreload>(kGated);
    ASSERT_TRUE(gate.loadBegun(sondrix::test::kPatienceMs)) << "the background load did not begin";

    firstUse = std::async(std::launch::async, [] {
        platform::noteOwnThread();
        return std::make_pair(platform::moduleSymbol(kGated, "gated_module_loads"), threadId());
    });
    // The gate holds the load, so the use may never end before it opens: the look is a window,
    // and a busy machine can only make it pass wrongly, never fail.
    EXPECT_EQ(firstUse.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the first use did not wait for the load under way";

    gate.open();
    ASSERT_EQ(firstUse.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto [loads, user] = firstUse.get();
    preload.reset();
    ASSERT_NE(loads, nullptr);
    EXPECT_EQ(*static_cast<int*>(loads), 1);
    const auto* loader = static_cast<long*>(platform::moduleSymbol(kGated, "gated_module_loader"));
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(*loader, user) << "the first use loaded the module itself";
    EXPECT_NE(*loader, threadId()) << "the load ran on the thread that asked for it";
}

// The program's quit does not wait for a load it cannot stop: left behind, the loader goes on
// alone, what was to run at its end no longer runs, and the process knows the load is under way
// until it ends.
TEST(LazyModuleTest, ALoadLeftBehindIsNotWaitedForAndReportsNothing)
{
    constexpr const char* kLeftBehind = "libSondrixGatedModuleLeftBehind.so";
    std::unique_ptr<platform::ModulePreload> preload;
    std::future<void> leaving;
    ModuleGate gate;
    ASSERT_TRUE(gate.ok());
    auto reported = std::make_shared<std::atomic<bool>>(false);
    preload =
        std::make_unique<platform::ModulePreload>(kLeftBehind, [reported] { *reported = true; });
    ASSERT_TRUE(gate.loadBegun(sondrix::test::kPatienceMs)) << "the background load did not begin";

    leaving = std::async(std::launch::async, [&preload] {
        platform::noteOwnThread();
        preload->leaveBehind();
        preload.reset();
    });
    const bool left = leaving.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    const bool underWay = platform::ModulePreload::loadLeftBehind();
    gate.open();
    ASSERT_TRUE(left) << "leaving the load behind waited for it";
    EXPECT_TRUE(underWay);

    QElapsedTimer clock;
    clock.start();
    while (platform::ModulePreload::loadLeftBehind() &&
           clock.elapsed() < sondrix::test::kPatienceMs)
        QThread::msleep(5);
    EXPECT_FALSE(platform::ModulePreload::loadLeftBehind()) << "the load left behind never ended";
    EXPECT_FALSE(*reported);
    const auto* loads =
        static_cast<int*>(platform::moduleSymbol(kLeftBehind, "gated_module_loads"));
    ASSERT_NE(loads, nullptr);
    EXPECT_EQ(*loads, 1) << "the module was loaded again";
}

} // namespace

} // namespace LazyModuleTest_cpp

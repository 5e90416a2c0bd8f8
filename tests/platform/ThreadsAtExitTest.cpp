// The end of a process waits for the threads it noted until they are gone from the process, and
// for no other: a thread it did not note (as Qt's own, which may end only after main) runs on.

#include "platform/ThreadsAtExit.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <unistd.h>

namespace ThreadsAtExitTest_cpp {

namespace {

bool inProcess(pid_t id)
{
    return QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(id));
}

// The noted threads already running: the test main's pool keeps its threads to the end.
int alreadyNoted()
{
    return static_cast<int>(platform::ownThreads().size());
}

} // namespace

TEST(ThreadsAtExitTest, AThreadNobodyNotedIsNotWaitedFor)
{
    const int before = alreadyNoted();
    std::promise<void> letGo;
    std::shared_future<void> go = letGo.get_future().share();
    std::thread stranger([go] { go.wait(); });

    EXPECT_TRUE(platform::waitForOwnThreads(QDeadlineTimer::Forever, before));
    EXPECT_EQ(alreadyNoted(), before);

    letGo.set_value();
    stranger.join();
}

TEST(ThreadsAtExitTest, ANotedThreadIsWaitedForUntilItIsGoneFromTheProcess)
{
    const int before = alreadyNoted();
    std::promise<pid_t> started;
    std::future<pid_t> startedId = started.get_future();
    std::atomic<bool> stop{false};
    // Qt starts its threads detached: wait() returns while the thread still leaves the C library.
    QThread* thread = QThread::create([&started, &stop] {
        platform::noteOwnThread();
        started.set_value(gettid());
        while (!stop)
            QThread::msleep(1);
    });
    thread->start();
    const pid_t id = startedId.get();

    // Running: a wait whose deadline has passed looks once, names it and says so.
    EXPECT_FALSE(platform::waitForOwnThreads(QDeadlineTimer(0), before));
    const QStringList running = platform::ownThreads();
    EXPECT_EQ(running.filter(QStringLiteral("(%1)").arg(id)).size(), 1)
        << running.join(", ").toStdString();

    stop = true;
    ASSERT_TRUE(thread->wait());
    delete thread;
    EXPECT_TRUE(platform::waitForOwnThreads(QDeadlineTimer::Forever, before));
    EXPECT_FALSE(inProcess(id));
    EXPECT_EQ(alreadyNoted(), before);
}

// A wait that takes long names the threads it waits for in the program's log, and names them
// again as a warning when its deadline passes with them still running.
TEST(ThreadsAtExitTest, ALongWaitNamesItsThreadsInTheLog)
{
    const sondrix::test::TempDeviceRoot root;
    const sondrix::test::ProgramLog log;
    const int before = alreadyNoted();
    std::promise<pid_t> started;
    std::future<pid_t> startedId = started.get_future();
    std::atomic<bool> stop{false};
    QThread* thread = QThread::create([&started, &stop] {
        platform::noteOwnThread();
        started.set_value(gettid());
        while (!stop)
            QThread::msleep(1);
    });
    thread->start();
    const QString named = QStringLiteral("(%1)").arg(startedId.get());

    // Twice the time after which a wait names what it waits for.
    EXPECT_FALSE(platform::waitForOwnThreads(QDeadlineTimer(4000), before));
    stop = true;
    ASSERT_TRUE(thread->wait());
    delete thread;
    EXPECT_TRUE(platform::waitForOwnThreads(QDeadlineTimer::Forever, before));

    const QStringList lines = log.lines();
    const QStringList waiting =
        lines.filter(QStringLiteral("Debug: waiting at exit for threads to end: "));
    ASSERT_EQ(waiting.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(waiting.first().contains(named)) << waiting.first().toStdString();
    const QStringList running =
        lines.filter(QStringLiteral("Warning: threads still running at exit: "));
    ASSERT_EQ(running.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(running.first().contains(named)) << running.first().toStdString();
}

} // namespace ThreadsAtExitTest_cpp

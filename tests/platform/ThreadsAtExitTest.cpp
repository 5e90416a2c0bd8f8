// The end of a process waits for the threads it noted until they are gone from the process, and
// for no other: a thread it did not note (as Qt's own, which may end only after main) runs on.

#include "platform/ThreadsAtExit.h"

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

} // namespace ThreadsAtExitTest_cpp

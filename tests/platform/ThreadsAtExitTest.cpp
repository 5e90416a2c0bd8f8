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
#include <memory>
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

// A thread of the program's own: it notes itself and runs until ended.
class NotedThread
{
public:
    NotedThread()
    {
        std::future<pid_t> started = m_started.get_future();
        // Qt starts its threads detached: wait() returns while the thread still leaves the C
        // library.
        m_thread.reset(QThread::create([this] {
            platform::noteOwnThread();
            m_started.set_value(gettid());
            while (!m_stop)
                QThread::msleep(1);
        }));
        m_thread->start();
        m_id = started.get();
    }
    ~NotedThread() { end(); }

    pid_t id() const { return m_id; }
    bool end()
    {
        m_stop = true;
        return m_thread->wait();
    }

private:
    std::promise<pid_t> m_started;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
    pid_t m_id = 0;
};

TEST(ThreadsAtExitTest, ANotedThreadIsWaitedForUntilItIsGoneFromTheProcess)
{
    const int before = alreadyNoted();
    NotedThread thread;
    const pid_t id = thread.id();

    // Running: a wait whose deadline has passed looks once, names it and says so.
    EXPECT_FALSE(platform::waitForOwnThreads(QDeadlineTimer(0), before));
    const QStringList running = platform::ownThreads();
    EXPECT_EQ(running.filter(QStringLiteral("(%1)").arg(id)).size(), 1)
        << running.join(", ").toStdString();

    ASSERT_TRUE(thread.end());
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
    NotedThread thread;
    const QString named = QStringLiteral("(%1)").arg(thread.id());

    // Twice the time after which a wait names what it waits for.
    EXPECT_FALSE(platform::waitForOwnThreads(QDeadlineTimer(4000), before));
    ASSERT_TRUE(thread.end());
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

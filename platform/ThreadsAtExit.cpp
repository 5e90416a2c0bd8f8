#include "platform/ThreadsAtExit.h"

#include <QFile>
#include <QThreadPool>
#include <QtDebug>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// How long a wait goes on before it names the threads it waits for; a diagnostic only, the
// wait itself goes on to its deadline.
constexpr std::chrono::seconds kNameAfter(2);

// A thread by its kernel id and its start time in clock ticks after boot: the kernel hands an
// id out again once its thread is gone, and the start time tells the new thread from the old.
struct NotedThread
{
    pid_t id = 0;
    unsigned long long start = 0;
};

std::mutex s_lock;

// The noted threads, those gone dropped at the next note or wait; s_lock held. Never destroyed:
// a thread may still note itself while the process's statics go.
std::vector<NotedThread>& noted()
{
    static auto* threads = new std::vector<NotedThread>;
    return *threads;
}

// The start time of the thread id of this process (the 22nd field of its stat file), 0 when
// the thread is gone.
unsigned long long startTime(pid_t id)
{
    const std::string path = "/proc/self/task/" + std::to_string(id) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char stat[1024];
    const ssize_t length = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (length <= 0)
        return 0;
    stat[length] = '\0';
    // The name (2nd field) may hold spaces and parentheses: the fields after it are counted from
    // its closing parenthesis, each after a space.
    const char* field = std::strrchr(stat, ')');
    for (int number = 2; field && number < 22; ++number)
        field = std::strchr(field + 1, ' ');
    if (!field)
        return 0;
    unsigned long long start = 0;
    const char* end = stat + length;
    return std::from_chars(field + 1, end, start).ec == std::errc() ? start : 0;
}

bool running(const NotedThread& thread)
{
    return thread.start != 0 && startTime(thread.id) == thread.start;
}

// The noted threads still running besides the calling one; s_lock held.
std::vector<NotedThread> runningOthers()
{
    std::vector<NotedThread>& threads = noted();
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [](const NotedThread& thread) { return !running(thread); }),
                  threads.end());
    const pid_t self = gettid();
    std::vector<NotedThread> others;
    std::copy_if(threads.begin(), threads.end(), std::back_inserter(others),
                 [self](const NotedThread& thread) { return thread.id != self; });
    return others;
}

QString threadName(pid_t id)
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
    return QStringLiteral("%1 (%2)").arg(name).arg(id);
}

QStringList names(const std::vector<NotedThread>& threads)
{
    QStringList names;
    for (const NotedThread& thread : threads)
        names.append(threadName(thread.id));
    return names;
}

} // namespace

void noteOwnThread()
{
    const pid_t id = gettid();
    const NotedThread self{id, startTime(id)};
    const std::lock_guard<std::mutex> guard(s_lock);
    runningOthers();
    noted().push_back(self);
}

QStringList ownThreads()
{
    const std::lock_guard<std::mutex> guard(s_lock);
    return names(runningOthers());
}

bool waitForOwnThreads(QDeadlineTimer deadline, int staying)
{
    const QDeadlineTimer nameAt(kNameAfter);
    bool named = false;
    for (;;) {
        std::vector<NotedThread> others;
        {
            const std::lock_guard<std::mutex> guard(s_lock);
            others = runningOthers();
        }
        if (others.size() <= static_cast<size_t>(std::max(staying, 0)))
            return true;
        if (deadline.hasExpired()) {
            qWarning().noquote() << "threads still running at exit:" << names(others).join(", ");
            return false;
        }
        if (!named && nameAt.hasExpired()) {
            qInfo().noquote() << "waiting at exit for threads to end:" << names(others).join(", ");
            named = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int startNotedPoolThreads()
{
    struct Started
    {
        std::mutex lock;
        std::condition_variable all;
        int count = 0;
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    auto started = std::make_shared<Started>();
    for (int i = 0; i < threads; ++i) {
        pool->start([started, threads] {
            noteOwnThread();
            std::unique_lock<std::mutex> lock(started->lock);
            ++started->count;
            started->all.notify_all();
            started->all.wait_for(lock, std::chrono::seconds(1),
                                  [&] { return started->count >= threads; });
        });
    }
    // Each thread is made at its task's start; a thread that could not be made would hold the
    // pool's end as much as this wait.
    std::unique_lock<std::mutex> lock(started->lock);
    started->all.wait(lock, [&] { return started->count >= threads; });
    return threads;
}

} // namespace platform

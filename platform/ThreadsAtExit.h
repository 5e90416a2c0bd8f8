#pragma once

#include <QDeadlineTimer>
#include <QStringList>

// The end of a process once every thread it started itself is gone, so that none of them ends
// while the leak check of a sanitizer build stops and scans every thread at exit: a thread still
// leaving the C library then can make that check fail. Threads that Qt or a library starts for
// itself are not waited for: some of them (a display's bus connection) end only after main.
namespace platform {

// How long a program's end waits for the threads it stopped to be gone: they take milliseconds;
// one that does not end must not keep the program open.
constexpr int kStoppedThreadsMs = 10000;

// Notes the calling thread as one this process started and stops: the end of the process waits
// until it is gone. Called first on every such thread: a std::thread's function, a QThread's
// run(), a task given to Qt's global pool.
void noteOwnThread();

// The noted threads still running, the calling one aside, each as "name (id)".
QStringList ownThreads();

// Waits until at most staying noted threads besides the calling one are left, or the deadline
// passes; whether that few are left. QThread::wait() returns while its thread is still leaving
// the C library (Qt starts its threads detached, so none can be joined): only here is it gone.
// Called last in main, once every thread has been stopped, and after the application object,
// whose destructor ends the threads of Qt's global pool.
bool waitForOwnThreads(QDeadlineTimer deadline, int staying = 0);

// Starts every thread of Qt's global pool now, each noted by the first task it runs, and keeps
// them until the application object ends them: a thread the pool made later for one of Qt's own
// tasks would be noted by nobody. Each task keeps its thread until all have one, so that none is
// reused for the next; returns once every thread runs and is noted. The number of threads.
int startNotedPoolThreads();

} // namespace platform

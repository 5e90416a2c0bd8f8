#pragma once

#include <QDeadlineTimer>
#include <QStringList>

// The end of a process with no thread but the caller's left, so that no thread ends while the
// leak check of a sanitizer build stops and scans every thread at exit: a thread still leaving
// the C library then can make that check fail.
namespace platform {

// How long a program's end waits for the threads it stopped to be gone: they take milliseconds,
// and a thread of a library that ends only with the library must not keep the program open.
constexpr int kStoppedThreadsMs = 10000;

// The process's threads other than the calling one, each as "name (id)".
QStringList otherThreads();

// Waits until at most others threads besides the calling one are left, or the deadline passes;
// whether that many are left. QThread::wait() returns while its thread is still leaving the C
// library (Qt starts its threads detached, so none can be joined): only here is it gone. Called
// last in main, once every thread has been stopped, and after the application object, whose
// destructor ends the threads of Qt's global pool.
bool waitForOtherThreads(int others, QDeadlineTimer deadline);

} // namespace platform

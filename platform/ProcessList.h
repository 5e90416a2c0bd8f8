#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <sys/types.h>

// The machine's processes as the /proc tree shows them, standing in for the handheld's
// tool-help process snapshot, and a handle that signals exactly the process it was opened on.
namespace platform {

// Owner of a process whose status could not be read; POSIX reserves (uid_t)-1.
constexpr uid_t kUnknownOwner = static_cast<uid_t>(-1);

struct ProcessEntry
{
    pid_t pid = 0;
    uid_t owner = kUnknownOwner; // real user id
    // Last path component of the executable ("Pentrell"), else the kernel's short name (comm).
    QString name;
};

// Real user id from the text of /proc/<pid>/status (its "Uid:" line: real, effective, saved,
// file-system ids); kUnknownOwner when the line is missing or malformed.
uid_t ownerFromStatus(const QByteArray& status);
// True when the status's "State:" line says the process has ended (zombie or dead): it runs no
// more, whatever its name, and signals to it do nothing.
bool endedFromStatus(const QByteArray& status);

class ProcessList
{
public:
    // root is "/proc" on a running system; tests point it at a tree of their own.
    explicit ProcessList(QString root = QStringLiteral("/proc"));

    // Every running process, ascending by pid; ended ones and those that end while being read
    // are left out.
    QVector<ProcessEntry> processes() const;
    // The entry of one process as it is now; false when it has ended or is gone.
    bool describe(pid_t pid, ProcessEntry& entry) const;

private:
    QString m_root;
};

// A process held through a pidfd: a pid reused after the process ended is never signalled.
class ProcessHandle
{
public:
    explicit ProcessHandle(pid_t pid);
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool isOpen() const;
    // True while the kernel still accepts signals for the process.
    bool isAlive() const;
    // SIGKILL; true when the kernel accepted it.
    bool kill() const;

private:
    bool sendSignal(int signal) const;

    int m_fd = -1;
};

} // namespace platform

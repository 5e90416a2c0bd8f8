/*
 * Lists the running processes from a /proc-like folder and signals single ones through process
 * file descriptors. Listing collects the numeric folder names, sorts them and describes each
 * process from its status text, its exe link and, failing that, its comm file. The list is a
 * passing picture, since processes may end while it is read. A handle, once opened, stays bound to
 * its process, so a pid reused later cannot redirect a signal.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr qint64 kStatusLimit = 64 * 1024; // a real status is under 2 KiB
constexpr qint64 kCommLimit = 256;

// Picks the process folders out of names such as "self" or "sys". Checking the digits first also
// turns away forms like "+12" that toLongLong would accept; the range check keeps the cast from
// truncating.
bool parsePid(const QString& text, pid_t& pid)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('0')) ||
        !std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return false;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value <= 0 || value > std::numeric_limits<pid_t>::max())
        return false;
    pid = static_cast<pid_t>(value);
    return true;
}

QByteArray readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The limit bounds the memory used, whatever the file turns out to hold.
    return file.read(limit);
}

// Target of the exe link; empty when it cannot be read (another user's process, a kernel
// thread, a process that just ended).
QString executablePath(const QString& link)
{
    const QByteArray encoded = QFile::encodeName(link);
    char buffer[4096];
    const ssize_t length = ::readlink(encoded.constData(), buffer, sizeof buffer);
    // readlink adds no terminating zero, so the length is needed below. A completely filled buffer
    // may hold a cut path and counts as unreadable.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer))
        return {};
    return QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
}

// Value of a "Key:" line of a status text, without the key; empty when absent.
QByteArray statusField(const QByteArray& status, const char* key)
{
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).simplified();
    return {};
}

} // namespace

// The state begins with its letter, as in "Z (zombie)": Z has ended but is not yet reaped, X is
// dead. An empty text does not count as ended, so describe tests for that first.
bool endedFromStatus(const QByteArray& status)
{
    const QByteArray state = statusField(status, "State:");
    return state.startsWith('Z') || state.startsWith('X');
}

// "Uid:\t1000\t1001\t1000\t1000" gives 1000: the first number is the real user, the next the
// effective one. A missing or malformed line gives kUnknownOwner.
uid_t ownerFromStatus(const QByteArray& status)
{
    const QList<QByteArray> ids = statusField(status, "Uid:").split(' ');
    bool ok = false;
    const qulonglong value = ids.value(0).toULongLong(&ok);
    if (!ok || value >= kUnknownOwner)
        return kUnknownOwner;
    return static_cast<uid_t>(value);
}

ProcessList::ProcessList(QString root) : m_root(std::move(root)) {}

QVector<ProcessEntry> ProcessList::processes() const
{
    QVector<pid_t> pids;
    for (const QString& name : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        pid_t pid = 0;
        if (parsePid(name, pid))
            pids.append(pid);
    }
    // The folder lists names as text, where "10" comes before "9".
    std::sort(pids.begin(), pids.end());
    QVector<ProcessEntry> entries;
    for (pid_t pid : pids) {
        ProcessEntry entry;
        // A process that ended since the listing has no status left and is dropped.
        if (describe(pid, entry))
            entries.append(entry);
    }
    return entries;
}

// The entry is filled only when the result is true.
bool ProcessList::describe(pid_t pid, ProcessEntry& entry) const
{
    const QString folder = m_root + QLatin1Char('/') + QString::number(pid);
    const QByteArray status = readSmallFile(folder + QStringLiteral("/status"), kStatusLimit);
    if (status.isEmpty() || endedFromStatus(status))
        return false;
    entry.pid = pid;
    entry.owner = ownerFromStatus(status);
    const QString exe = executablePath(folder + QStringLiteral("/exe"));
    if (!exe.isEmpty()) {
        entry.name = exe.section(QLatin1Char('/'), -1);
    } else {
        // The kernel cuts this name to 15 characters, so the exe link is preferred.
        entry.name = QString::fromUtf8(
            readSmallFile(folder + QStringLiteral("/comm"), kCommLimit).trimmed());
    }
    return true;
}

// When the process does not exist or the kernel lacks the call, the handle stays closed and every
// later signal reports false.
ProcessHandle::ProcessHandle(pid_t pid)
{
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0)
        m_fd = static_cast<int>(fd);
}

ProcessHandle::~ProcessHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProcessHandle::isOpen() const
{
    return m_fd >= 0;
}

bool ProcessHandle::isAlive() const
{
    // Signal 0 delivers nothing; the kernel only checks whether a signal could be sent.
    return sendSignal(0);
}

// True means that the signal was sent; the process may take a moment to disappear.
bool ProcessHandle::kill() const
{
    return sendSignal(SIGKILL);
}

bool ProcessHandle::sendSignal(int signal) const
{
    if (m_fd < 0)
        return false;
    return ::syscall(SYS_pidfd_send_signal, m_fd, signal, nullptr, 0) == 0;
}

} // namespace platform

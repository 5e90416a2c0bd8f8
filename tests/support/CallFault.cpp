/*
 * Defines rename() and fsync() in the program itself, ahead of the C library's, and passes each
 * call on unless the armed fault picks it. The fault lives in process-wide globals that a
 * CallFault object fills and clears, so only one can be set at a time. A hooked call turns its
 * argument into an absolute path, and failsNow() matches and counts it under the lock.
 */
#include "tests/support/CallFault.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex g_lock;
// Read without the lock, so that calls made while no fault is set skip the path work.
std::atomic<bool> g_armed{false};
QByteArray g_call; // empty when no fault is set
QString g_target;  // a file, or a folder with its closing '/'
int g_left = 0;    // chosen calls until the failed one
int g_error = 0;   // 0: kill
bool g_hit = false;

// True only for direct entries: with folder "/c/", "/c/a" matches and "/c/d/a" does not.
bool inFolder(const QString& path, const QString& folder)
{
    return path.startsWith(folder) && path.indexOf(QLatin1Char('/'), folder.size()) < 0;
}

// True when a file at path is written to replace the target: beside it and named after it.
bool replaces(const QString& path)
{
    if (g_target.endsWith(QLatin1Char('/')))
        return inFolder(path, g_target);
    // For target "/c/a.db", both "/c/.a.db.x" and "/c/a.db.tmp" match, but "/c/a.db" itself and
    // "/c/b.db" do not.
    const QFileInfo target(g_target);
    const QFileInfo file(path);
    const QString name = file.fileName();
    return file.absolutePath() == target.absolutePath() && name != target.fileName() &&
           (name.startsWith(QLatin1Char('.') + target.fileName() + QLatin1Char('.')) ||
            name.startsWith(target.fileName() + QLatin1Char('.')));
}

// The caller holds g_lock. After a hit nothing more is chosen, so a retry of the failed call goes
// through.
bool chosen(const char* call, const QString& path)
{
    if (g_call != call || g_hit)
        return false;
    return call == QByteArrayLiteral("rename")
               ? (g_target.endsWith(QLatin1Char('/')) ? inFolder(path, g_target) : path == g_target)
               : replaces(path);
}

// True when this call onto path is the one to fail; kills the process for a kill.
bool failsNow(const char* call, const QString& path)
{
    int error = 0;
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        // The count drops only for chosen calls: with n = 2 the first goes from 2 to 1 and passes,
        // the second reaches 0 and fails.
        if (!chosen(call, path) || --g_left != 0)
            return false;
        g_hit = true;
        error = g_error;
    }
    if (error == 0)
        ::raise(SIGKILL);
    // Set last, after the lock is released, so nothing in between can overwrite what the caller
    // reads.
    errno = error;
    return true;
}

QString fdPath(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // readlink() does not end the text with a zero, so the length bounds it. A failure gives an
    // empty path, which matches no target.
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT skips this program's own definition; finding that one again would recurse without
    // end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (g_armed && to && failsNow("rename", QFileInfo(QFile::decodeName(to)).absoluteFilePath()))
        return -1;
    return real(from, to);
}

extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (g_armed && failsNow("fsync", fdPath(fd)))
        return -1;
    return real(fd);
}

namespace sondrix::test {

CallFault::CallFault(const QString& call, const QString& target, int n, int error)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_call = call.toLatin1();
    // With a closing '/', absolutePath() returns the folder itself without the slash, which is put
    // back because the matching relies on it.
    g_target = target.endsWith(QLatin1Char('/'))
                   ? QFileInfo(target).absolutePath() + QLatin1Char('/')
                   : QFileInfo(target).absoluteFilePath();
    g_left = n;
    g_error = error;
    g_hit = false;
    // Armed only once all the other fields are set.
    g_armed = true;
}

CallFault::~CallFault()
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_armed = false;
    g_call.clear();
}

bool CallFault::hit() const
{
    const std::lock_guard<std::mutex> lock(g_lock);
    return g_hit;
}

// The caller owns the result. The target may hold colons, since the parts after the third are
// joined again: "rename:1:5:/c/a:b" gives n 1, error 5 and target "/c/a:b".
CallFault* CallFault::fromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 4)
        return nullptr;
    bool countOk = false;
    bool errorOk = false;
    const int n = parts.at(1).toInt(&countOk);
    const int error = parts.at(2).toInt(&errorOk);
    const QString target = parts.mid(3).join(QLatin1Char(':'));
    if (!countOk || !errorOk || n < 1 || target.isEmpty())
        return nullptr;
    return new CallFault(parts.at(0), target, n, error);
}

} // namespace sondrix::test

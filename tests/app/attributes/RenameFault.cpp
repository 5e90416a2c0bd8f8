#include "RenameFault.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

namespace {

std::mutex g_lock;
QByteArray g_folder; // with its closing '/'; empty when no fault is set
int g_left = 0;      // renames onto the folder until the failed one
int g_error = 0;
bool g_hit = false;

// True when this rename onto to is the one to fail.
bool failsNow(const char* to)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    if (g_folder.isEmpty() || g_hit || !to ||
        std::strncmp(to, g_folder.constData(), size_t(g_folder.size())) != 0 ||
        std::strchr(to + g_folder.size(), '/'))
        return false;
    g_hit = --g_left == 0;
    return g_hit;
}

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (failsNow(to)) {
        errno = g_error;
        return -1;
    }
    return real(from, to);
}

namespace sondrix::test {

RenameFault::RenameFault(const QString& folder, int n, int error)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_folder = QFile::encodeName(folder) + '/';
    g_left = n;
    g_error = error;
    g_hit = false;
}

RenameFault::~RenameFault()
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_folder.clear();
}

bool RenameFault::hit() const
{
    const std::lock_guard<std::mutex> lock(g_lock);
    return g_hit;
}

} // namespace sondrix::test

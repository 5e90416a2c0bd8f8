#include "platform/LazyModule.h"

#include "platform/ThreadsAtExit.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SONDRIX_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SONDRIX_LEAK_CHECK 1
#endif
#endif
#ifdef SONDRIX_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// Held while a module loads, so that a second user waits for that load instead of starting
// its own. The dynamic loader takes its own lock for every load anyway.
std::mutex s_lock;

// Loads left behind whose loader has not finished; lowered only under s_endGate.
std::atomic<int> s_leftBehind{0};

// Held from the leak check of a process that ends with a load left behind to its end: a loader
// that finishes meanwhile waits here instead of ending while the check stops every thread.
std::mutex s_endGate;

// Handles of the modules loaded so far, by file name; never closed (their code may be running).
std::map<std::string, void*>& loaded()
{
    static std::map<std::string, void*> handles;
    return handles;
}

// The module's handle, loading it when it is not yet; s_lock held.
void* loadedModule(const char* module, QString* error)
{
    void*& handle = loaded()[module];
    if (!handle) {
        const QString path = moduleFolder() + QLatin1Char('/') + QLatin1String(module);
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const QString reason = QString::fromLocal8Bit(dlerror());
            qWarning().noquote() << "module" << path << "could not be loaded:" << reason;
            if (error)
                *error = reason;
        }
    }
    return handle;
}

} // namespace

QString moduleFolder()
{
    Dl_info info = {};
    if (dladdr(reinterpret_cast<const void*>(&moduleFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

void* moduleSymbol(const char* module, const char* symbol, QString* error)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    void* handle = loadedModule(module, error);
    if (!handle)
        return nullptr;
    dlerror();
    void* address = dlsym(handle, symbol);
    if (!address) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        qWarning().noquote() << "module" << module << "lacks" << symbol << reason;
        if (error)
            *error = reason;
    }
    return address;
}

// What the loader shares with its owner; the loader's last step under lock is to set finished.
struct ModulePreload::State
{
    std::mutex lock;
    std::function<void()> loaded;
    bool leftBehind = false;
    bool finished = false;
};

ModulePreload::ModulePreload(const char* module, std::function<void()> loaded)
    : m_state(std::make_shared<State>())
{
    m_state->loaded = std::move(loaded);
    m_loader = std::thread([name = std::string(module), state = m_state] {
        noteOwnThread();
        qDebug().noquote() << "module" << QString::fromStdString(name)
                           << "loading in the background";
        QElapsedTimer clock;
        clock.start();
        bool in = false;
        {
            const std::lock_guard<std::mutex> guard(s_lock);
            in = loadedModule(name.c_str(), nullptr) != nullptr;
        }
        if (in)
            qDebug().noquote() << "module" << QString::fromStdString(name) << "loaded in"
                               << clock.elapsed() << "ms";
        const std::lock_guard<std::mutex> guard(state->lock);
        if (in && !state->leftBehind && state->loaded)
            state->loaded();
        state->finished = true;
        if (state->leftBehind) {
            const std::lock_guard<std::mutex> gate(s_endGate);
            --s_leftBehind;
        }
    });
}

ModulePreload::~ModulePreload()
{
    if (m_loader.joinable())
        m_loader.join();
}

void ModulePreload::leaveBehind()
{
    if (!m_loader.joinable())
        return;
    bool finished = false;
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        finished = m_state->finished;
        if (!finished) {
            m_state->leftBehind = true;
            ++s_leftBehind;
        }
    }
    if (finished)
        m_loader.join();
    else
        m_loader.detach();
}

bool ModulePreload::loadLeftBehind()
{
    return s_leftBehind.load() > 0;
}

void endProcessIfLoadLeftBehind(int code)
{
    std::unique_lock<std::mutex> gate(s_endGate);
    if (!ModulePreload::loadLeftBehind())
        return;
    qDebug("a module still loads: the process ends without waiting for it");
    // The loaders left behind stay (loading, or at the gate); every other thread of ours goes
    // first.
    waitForOwnThreads(QDeadlineTimer(kStoppedThreadsMs), s_leftBehind.load());
    std::fflush(nullptr);
#ifdef SONDRIX_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    _exit(code);
}

} // namespace platform

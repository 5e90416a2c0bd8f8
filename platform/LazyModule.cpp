#include "platform/LazyModule.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

// One module: its lock is held while it loads, so that a second user waits for that load
// instead of starting its own. The handle is never closed (the module's code may be running).
struct Module
{
    std::mutex lock;
    void* handle = nullptr;
};

// Guards the table only, never held while a module loads: a module asked for while another
// loads does not wait for it. Taken before a module's lock, never inside it.
std::mutex s_tableLock;

Module& moduleNamed(const char* module)
{
    static std::map<std::string, Module> modules; // nodes stay where they are
    const std::lock_guard<std::mutex> guard(s_tableLock);
    return modules[module];
}

void* loadedModule(const char* module, QString* error)
{
    Module& entry = moduleNamed(module);
    const std::lock_guard<std::mutex> guard(entry.lock);
    if (!entry.handle) {
        const QString path = moduleFolder() + QLatin1Char('/') + QLatin1String(module);
        entry.handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!entry.handle) {
            const QString reason = QString::fromLocal8Bit(dlerror());
            qWarning().noquote() << "module" << path << "could not be loaded:" << reason;
            if (error)
                *error = reason;
        }
    }
    return entry.handle;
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

ModulePreload::ModulePreload(const char* module)
    : m_loader([name = std::string(module)] {
          qDebug().noquote() << "module" << QString::fromStdString(name)
                             << "loading in the background";
          QElapsedTimer clock;
          clock.start();
          if (loadedModule(name.c_str(), nullptr))
              qDebug().noquote() << "module" << QString::fromStdString(name) << "loaded in"
                                 << clock.elapsed() << "ms";
      })
{}

ModulePreload::~ModulePreload()
{
    m_loader.join();
}

} // namespace platform

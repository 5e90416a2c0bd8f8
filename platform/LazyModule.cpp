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

// Held while a module loads, so that a second user waits for that load instead of starting
// its own. The dynamic loader takes its own lock for every load anyway.
std::mutex s_lock;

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

ModulePreload::ModulePreload(const char* module, std::function<void()> loaded)
    : m_loader([name = std::string(module), loaded = std::move(loaded)] {
          qDebug().noquote() << "module" << QString::fromStdString(name)
                             << "loading in the background";
          QElapsedTimer clock;
          clock.start();
          {
              const std::lock_guard<std::mutex> guard(s_lock);
              if (!loadedModule(name.c_str(), nullptr))
                  return;
          }
          qDebug().noquote() << "module" << QString::fromStdString(name) << "loaded in"
                             << clock.elapsed() << "ms";
          if (loaded)
              loaded();
      })
{}

ModulePreload::~ModulePreload()
{
    m_loader.join();
}

} // namespace platform

#include "platform/LazyModule.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex s_lock;

// Handles of the modules loaded so far, by file name; never closed (their code may be running).
std::map<std::string, void*>& loaded()
{
    static std::map<std::string, void*> handles;
    return handles;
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
    void*& handle = loaded()[module];
    if (!handle) {
        const QString path = moduleFolder() + QLatin1Char('/') + QLatin1String(module);
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const QString reason = QString::fromLocal8Bit(dlerror());
            qWarning().noquote() << "module" << path << "could not be loaded:" << reason;
            if (error)
                *error = reason;
            return nullptr;
        }
    }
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

} // namespace platform

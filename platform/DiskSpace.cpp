#include "platform/DiskSpace.h"

#include <QFile>

#include <sys/statvfs.h>

namespace platform {

bool freeBytes(const QString& nativePath, quint64& bytes)
{
    struct statvfs info = {};
    if (::statvfs(QFile::encodeName(nativePath).constData(), &info) != 0)
        return false;
    bytes = static_cast<quint64>(info.f_bavail) * static_cast<quint64>(info.f_frsize);
    return true;
}

} // namespace platform

#pragma once

#include <QString>
#include <QtGlobal>

// Free space of the volume that holds a native path (statvfs).
namespace platform {

// Bytes available to this user; false when the query fails (e.g. the path does not exist).
bool freeBytes(const QString& nativePath, quint64& bytes);

} // namespace platform

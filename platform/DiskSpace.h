#pragma once

#include <QString>
#include <QtGlobal>

// Free space of the volume that holds a native path (statvfs).
namespace platform {

// Bytes available to this user; false when the query fails (e.g. the path does not exist).
// The file "<root>/devices/freespace" overrides the answer for folders it names, so that a test
// can make one folder short of space: one entry a line, "<native folder><TAB><bytes>"; the
// longest folder that holds the path wins. Lines that do not parse are ignored.
bool freeBytes(const QString& nativePath, quint64& bytes);

// Name of the override file inside the devices folder.
QString freeSpaceOverrideFile();

} // namespace platform

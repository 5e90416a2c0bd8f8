#pragma once

#include <QString>

// Names that come from a user or a file become paths only here.
namespace platform {

// A single file-name component: not empty, no '/' or '\', not "." or "..", no control characters.
bool isSafeFileName(const QString& name);

// Joins a safe name under base; returns an empty text when the name is not safe.
QString joinSafe(const QString& base, const QString& name);

// Removes a file or a folder tree that lies under base. Symbolic links are removed themselves,
// never followed. Returns false when path is not strictly under base or anything stays.
bool removeUnder(const QString& base, const QString& path);

} // namespace platform

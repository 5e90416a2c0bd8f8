#pragma once

#include <QString>

// Names that come from a user or a file become paths only here.
namespace platform {

// A single file-name component: not empty, no '/' or '\', not "." or "..", no control characters.
bool isSafeFileName(const QString& name);

// Joins a safe name under base; returns an empty text when the name is not safe.
QString joinSafe(const QString& base, const QString& name);

// True when path is empty, is a symbolic link itself, or lies outside base once the links in its
// folders are resolved: nothing is written or moved there. Its folder must exist.
bool isLinkOrOutside(const QString& path, const QString& base);

// Removes a file or a folder tree that lies under base. Symbolic links are removed themselves,
// never followed. Returns false when path is not strictly under base or anything stays.
bool removeUnder(const QString& base, const QString& path);

// A name beside path, not yet taken, under which a file that does not open is kept:
// "<path>.<yyyyMMdd-HHmmss>.bad" (UTC of the program's clock), "-1", "-2"... before ".bad" for a
// second one within the same second; empty when a hundred of this second are taken.
QString keptAsideName(const QString& path);

} // namespace platform

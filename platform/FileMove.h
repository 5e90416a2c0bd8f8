#pragma once

#include <QString>

// Moving a file never replaces another: Linux rename() silently does, the device's move did not.
namespace platform {

// Moves a file (or folder) to a new name on the same file system, never by a copy. False, errno
// set and both names as they were, when the target exists or the move fails (EXDEV: another file
// system).
bool moveNoReplace(const QString& from, const QString& to);

} // namespace platform

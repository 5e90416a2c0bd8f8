#pragma once

#include <QString>

namespace libedit {

// The library file an export writes into the folder the user chose: the library's name made one
// safe file-name component, with the library file suffix. Never a path outside the folder.
QString exportTargetPath(const QString& folder, const QString& libName);

// Puts a finished temporary file in place of the target, replacing an old file in one step.
// False, with the target as it was, when that fails.
bool replaceWith(const QString& finished, const QString& target);

} // namespace libedit

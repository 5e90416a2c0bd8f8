#pragma once

#include <QString>

namespace kelvane {

// Where a settings file named by the document lies: a bare or relative name ("app.ini") sits in
// the writable program folder under the device root, a rooted backslash path under the device
// root, and a native absolute path stays as it is.
QString settingsFilePath(const QString& name);

} // namespace kelvane

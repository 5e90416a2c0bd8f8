#include "framework/core/SettingsFile.h"

#include "platform/DevicePaths.h"

#include <QDir>

namespace kelvane {

QString settingsFilePath(const QString& name)
{
    if (name.startsWith(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
        return platform::resolvePath(name);
    return QDir(platform::programFolder()).filePath(name);
}

} // namespace kelvane

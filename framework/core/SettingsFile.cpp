#include "framework/core/SettingsFile.h"

#include "platform/DevicePaths.h"

#include <QDir>
#include <QSettings>

namespace kelvane {

QString settingsFilePath(const QString& name)
{
    if (name.startsWith(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
        return platform::resolvePath(name);
    return QDir(platform::programFolder()).filePath(name);
}

void readSetting(const QSettings& settings, const QString& key, QString& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toString();
}

void readSetting(const QSettings& settings, const QString& key, double& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toDouble();
}

void readSetting(const QSettings& settings, const QString& key, float& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toFloat();
}

void readSetting(const QSettings& settings, const QString& key, int& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toInt();
}

void readSetting(const QSettings& settings, const QString& key, unsigned& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toUInt();
}

void readSetting(const QSettings& settings, const QString& key, bool& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toBool();
}

} // namespace kelvane

#include "framework/core/SettingsFile.h"

#include "platform/DevicePaths.h"

#include <QDir>
#include <QSettings>

#include <cmath>

namespace kelvane {
namespace {

// QVariant converts a text as the C locale writes numbers, whatever the user's locale.
bool toNumber(const QVariant& stored, double& number)
{
    bool converted = false;
    number = stored.toDouble(&converted);
    return converted;
}

bool toNumber(const QVariant& stored, int& number)
{
    bool converted = false;
    number = stored.toInt(&converted);
    return converted;
}

template <typename Number>
bool readMeasureAs(const QSettings& settings, const QString& key, Number& value)
{
    if (!settings.contains(key))
        return true;
    Number number = 0;
    if (!toNumber(settings.value(key), number) || !std::isfinite(double(number)) || number < 0)
        return false;
    value = number;
    return true;
}

} // namespace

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

bool readMeasure(const QSettings& settings, const QString& key, double& value)
{
    return readMeasureAs(settings, key, value);
}

bool readMeasure(const QSettings& settings, const QString& key, int& value)
{
    return readMeasureAs(settings, key, value);
}

} // namespace kelvane

/*
 * Locates settings files and reads typed values from them. The readSetting overloads convert
 * leniently, while readMeasure goes through a shared template that checks the number before it
 * touches the caller's variable. The toNumber overloads let that template apply stricter rules to
 * an int than to a double.
 */
#include "framework/core/SettingsFile.h"

#include "platform/DevicePaths.h"

#include <QDir>
#include <QSettings>

#include <cmath>
#include <limits>

namespace kelvane {
namespace {

// QVariant converts a text as the C locale writes numbers, whatever the user's locale.
bool toNumber(const QVariant& stored, double& number)
{
    bool converted = false;
    number = stored.toDouble(&converted);
    return converted;
}

// Only a whole number within an int's range converts: QVariant would wrap a text or a qlonglong
// of 2^32 + 5 to 5, and round a double.
bool toNumber(const QVariant& stored, int& number)
{
    bool converted = false;
    // Text is parsed directly as an int, so "5" converts but "5.0" and "5000000000" do not.
    if (stored.typeId() == QMetaType::QString) {
        number = stored.toString().toInt(&converted);
        return converted;
    }
    // Other types pass through double, which holds each int exactly. A stored double 5.0 is
    // accepted and 5.5 is refused.
    const double exact = stored.toDouble(&converted);
    // Written as negated comparisons so that NaN fails too. The range must be checked before the
    // cast below, which is undefined for a double outside int's range.
    if (!converted || !(exact >= std::numeric_limits<int>::min()) ||
        !(exact <= std::numeric_limits<int>::max()) || exact != std::trunc(exact))
        return false;
    number = static_cast<int>(exact);
    return true;
}

// Converts into a local first, so a refused entry leaves the caller's value untouched.
template <typename Number>
bool readMeasureAs(const QSettings& settings, const QString& key, Number& value)
{
    if (!settings.contains(key))
        return true;
    Number number = 0;
    // The finite test is needed because Qt converts the texts "inf" and "nan" to doubles
    // successfully.
    if (!toNumber(settings.value(key), number) || !std::isfinite(double(number)) || number < 0)
        return false;
    value = number;
    return true;
}

} // namespace

QString settingsFilePath(const QString& name)
{
    // The backslash is tested separately because Qt on Linux does not count such a path as
    // absolute.
    if (name.startsWith(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
        return platform::resolvePath(name);
    return QDir(platform::programFolder()).filePath(name);
}

void readSetting(const QSettings& settings, const QString& key, QString& value)
{
    if (settings.contains(key))
        value = settings.value(key, value).toString();
}

// A present text that does not convert becomes 0 here and in the other numeric overloads;
// readMeasure reports it instead.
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

// QVariant reads an empty text, "0" and "false" as false, and other texts as true.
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

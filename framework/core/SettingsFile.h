#pragma once

#include <QString>

class QSettings;

namespace kelvane {

// Where a settings file named by the document lies: a bare or relative name ("app.ini") sits in
// the writable program folder under the device root, a rooted backslash path under the device
// root, and a native absolute path stays as it is.
QString settingsFilePath(const QString& name);

// Each reads a key only when the file holds it, converted to the value's type; an absent key
// keeps the value.
void readSetting(const QSettings& settings, const QString& key, QString& value);
void readSetting(const QSettings& settings, const QString& key, double& value);
void readSetting(const QSettings& settings, const QString& key, float& value);
void readSetting(const QSettings& settings, const QString& key, int& value);
void readSetting(const QSettings& settings, const QString& key, unsigned& value);
void readSetting(const QSettings& settings, const QString& key, bool& value);

// Each reads a key that holds a measure (a distance, a speed, a count of seconds), converted as
// readSetting converts it. False, the value kept, when the file holds the key with anything that
// is not a finite number of zero or more: a text that does not convert (empty, "5x10", a decimal
// comma), or a negative or not finite number; into an int, a number that is not whole or lies
// beyond an int's range too. An absent key keeps the value and is true.
bool readMeasure(const QSettings& settings, const QString& key, double& value);
bool readMeasure(const QSettings& settings, const QString& key, int& value);

template <typename Enum>
void readSettingEnum(const QSettings& settings, const QString& key, Enum& value)
{
    int number = value;
    readSetting(settings, key, number);
    value = static_cast<Enum>(number);
}

} // namespace kelvane

/*
 * Reads and writes registry values in one INI file, turning root, key path and value name into a
 * single settings key. Reads go through a screened lookup that leaves out values of unsupported
 * types. Writes first have such values set aside, then change one value through the file writer
 * and commit it. Nothing is cached here, so each call goes back to the file functions.
 */
#include "platform/Registry.h"

#include "platform/DevicePaths.h"
#include "platform/IniFileWriter.h"
#include "platform/StoredVariantScreen.h"

#include <QDir>
#include <QSettings>

namespace platform {
namespace {

QString rootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

// QSettings separates groups by '/', and reads a backslash in a key the same way.
QString settingsKey(RegistryRoot root, const QString& keyPath, const QString& name = QString())
{
    // LocalMachine with "Drivers\BuiltIn" and "Index" gives
    // "HKEY_LOCAL_MACHINE/Drivers/BuiltIn/Index". The replacement runs over the finished key, so a
    // backslash inside the name also becomes a group separator.
    QString key = rootName(root) + QLatin1Char('/') + keyPath;
    if (!name.isEmpty())
        key += QLatin1Char('/') + name;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key;
}

QVariant read(const QString& key)
{
    return screenedSettingValue(registryFile(), key);
}

bool write(const QString& key, const QVariant& value)
{
    // The device root may not exist yet at the first write, and the file needs a folder to go
    // into.
    QDir().mkpath(deviceRoot());
    // The writer reads the whole file before it writes one value.
    bool readable = true;
    setAsideUnsafeVariants(registryFile(), readable, nullptr, UnkeptFile::ReadWithout);
    if (!readable) {
        qWarning("registry: %s is not written: %s holds values of a type the registry does not "
                 "hold that could not be set aside; reads go on without them",
                 qPrintable(key), qPrintable(registryFile()));
        return false;
    }
    IniFileWriter settings(registryFile());
    settings.setValue(key, value);
    return settings.commit();
}

} // namespace

QString registryFile()
{
    return deviceRoot() + QStringLiteral("/registry.ini");
}

bool registryKeyExists(RegistryRoot root, const QString& keyPath)
{
    // Stays false unless the callback runs and finds a value or subkey.
    bool exists = false;
    readScreenedSettings(registryFile(), [&](QSettings& settings) {
        settings.beginGroup(settingsKey(root, keyPath));
        exists = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    });
    return exists;
}

QStringList screenRegistry(bool& readable, QString* keptAs, QStringList* rejectedPaths)
{
    const QStringList rejected = setAsideUnsafeVariants(registryFile(), readable, keptAs,
                                                        UnkeptFile::ReadWithout, rejectedPaths);
    // The file and the device name a registry key with backslashes; '/' reads as one there.
    if (rejectedPaths) {
        for (QString& path : *rejectedPaths)
            path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    return rejected;
}

bool readRegistryDword(RegistryRoot root, const QString& keyPath, const QString& name,
                       uint32_t& value)
{
    const QVariant stored = read(settingsKey(root, keyPath, name));
    if (!stored.isValid())
        return false;
    // Base 0 lets the text choose its base: "16" and "0x10" both give 16, while "010" is read as
    // octal 8. Parsing in 64 bits lets 4294967296 be seen as too large and refused instead of
    // wrapping to 0.
    bool ok = false;
    const qulonglong number = stored.toString().trimmed().toULongLong(&ok, 0);
    if (!ok || number > 0xFFFFFFFFull)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool readRegistryString(RegistryRoot root, const QString& keyPath, const QString& name,
                        QString& value, int maxChars)
{
    const QVariant stored = read(settingsKey(root, keyPath, name));
    // The limit counts UTF-16 units and is inclusive: with 260, a text of 260 units is accepted
    // and one of 261 is refused, not cut.
    if (!stored.isValid() || stored.toString().size() > maxChars)
        return false;
    value = stored.toString();
    return true;
}

bool writeRegistryDword(RegistryRoot root, const QString& keyPath, const QString& name,
                        uint32_t value)
{
    // Stored as decimal text, which has no leading zero, so the base detection in
    // readRegistryDword() gives the same number back.
    return write(settingsKey(root, keyPath, name), QString::number(value));
}

bool writeRegistryString(RegistryRoot root, const QString& keyPath, const QString& name,
                         const QString& value)
{
    return write(settingsKey(root, keyPath, name), value);
}

} // namespace platform

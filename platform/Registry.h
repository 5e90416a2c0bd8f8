#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The device's registry as one INI file under the device root ("<root>/registry.ini"). A value is
// found under the root key's name followed by the key path, backslashes as on the device:
//   [HKEY_LOCAL_MACHINE]
//   Software\Microsoft\Pictures\Camera\OEM\PictureResolution\OptionNum=3
// Names are matched exactly, as written.
namespace platform {

enum class RegistryRoot
{
    LocalMachine,
    CurrentUser,
};

QString registryFile();

// Every read leaves out values that name a type the registry does not hold (a huge container
// costs gigabytes), and a write first sets them aside. The registry's owner screens it here
// before use: the file as it was is kept under its dated name and the rejected keys are
// returned; readable is false when it could not be kept or rewritten, keptAs (when given) says
// where it was kept, rejectedPaths (when given) receives the rejected keys with their sections
// as the file holds them ("HKEY_LOCAL_MACHINE\Drivers\BuiltIn\...").
QStringList screenRegistry(bool& readable, QString* keptAs = nullptr,
                           QStringList* rejectedPaths = nullptr);

// True when a value or a subkey exists below the key.
bool registryKeyExists(RegistryRoot root, const QString& keyPath);
// False (value untouched) when the value is missing or is not a 32-bit unsigned number.
bool readRegistryDword(RegistryRoot root, const QString& keyPath, const QString& name,
                       uint32_t& value);
// False (value untouched) when the value is missing or longer than maxChars.
bool readRegistryString(RegistryRoot root, const QString& keyPath, const QString& name,
                        QString& value, int maxChars = 260);
bool writeRegistryDword(RegistryRoot root, const QString& keyPath, const QString& name,
                        uint32_t value);
bool writeRegistryString(RegistryRoot root, const QString& keyPath, const QString& name,
                         const QString& value);

} // namespace platform

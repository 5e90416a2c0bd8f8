/*
 * Reads the scripted camera answer from the settings file in the devices folder, trimmed. A file
 * that is missing or turned down by screenSettingsFile gives an empty answer before QSettings
 * opens it.
 */
#include "platform/CameraScript.h"

#include "platform/DevicePaths.h"
#include "platform/StoredVariantScreen.h"

#include <QFile>
#include <QSettings>

namespace platform {

QString simulatedCameraFile()
{
    return devicesFolder() + QStringLiteral("/camera.ini");
}

QString scriptedCameraAnswer()
{
    if (!QFile::exists(simulatedCameraFile()) || !screenSettingsFile(simulatedCameraFile()))
        return QString();
    const QSettings settings(simulatedCameraFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("camera/dialog")).toString().trimmed();
}

} // namespace platform

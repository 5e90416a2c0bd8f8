/*
 * Answers a device control code with the bytes of a file: a driver's name leads to a folder, and
 * ioControl copies the code's file there into the caller's buffer. An empty folder is the closed
 * state, which open also returns for a device that is not present.
 */
#include "platform/DeviceDriver.h"

#include "platform/DevicePaths.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace platform {
namespace {

bool fail(int code, int* error)
{
    if (error)
        *error = code;
    return false;
}

} // namespace

QString DeviceDriver::folderOf(const QString& name)
{
    QString bare = name;
    if (bare.endsWith(QLatin1Char(':')))
        bare.chop(1);
    return joinSafe(devicesFolder(), bare);
}

QString DeviceDriver::outputFileName(uint32_t code)
{
    return QString::asprintf("%08X.bin", code);
}

DeviceDriver DeviceDriver::open(const QString& name)
{
    DeviceDriver driver;
    const QString folder = folderOf(name);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        driver.m_folder = folder;
    return driver;
}

bool DeviceDriver::ioControl(uint32_t code, void* out, uint32_t outSize, uint32_t* returned,
                             int* error) const
{
    // Zeroed before the checks, so a failed call leaves no old count behind.
    if (returned)
        *returned = 0;
    if (!isOpen())
        return fail(kDeviceErrorNotOpen, error);
    QFile file(m_folder + QLatin1Char('/') + outputFileName(code));
    if (!file.open(QIODevice::ReadOnly))
        return fail(kDeviceErrorNotSupported, error);
    // Checked first because the read below stops at outSize and would cut a larger output short;
    // exactly outSize bytes still fit.
    if (file.size() > static_cast<qint64>(outSize))
        return fail(kDeviceErrorBufferTooSmall, error);
    const QByteArray bytes = file.read(outSize);
    if (bytes.size() != file.size())
        return fail(kDeviceErrorReadFault, error);
    // An empty file succeeds with 0 bytes and leaves out alone.
    if (!bytes.isEmpty())
        std::memcpy(out, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (returned)
        *returned = static_cast<uint32_t>(bytes.size());
    if (error)
        *error = kDeviceErrorNone;
    return true;
}

} // namespace platform

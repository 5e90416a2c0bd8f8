#include "tools/demoroot/DemoDevices.h"

#include "platform/FileCommit.h"
#include "tools/demoroot/DemoWalk.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>

namespace demoroot {

namespace {

// Device record of "BKL1:" (60 bytes, little-endian): name (32 bytes, zero-padded), receiver
// type, port and baud rate (uint32 at 32, 36, 40), barometer and compass present (uint32 at 44
// and 48, non-zero when present), 4 bytes unused, board code (uint32 at 56).
constexpr int kDeviceRecordSize = 60;
constexpr int kBaudRateOffset = 40;
constexpr int kBarometerPresentOffset = 44;
constexpr int kCompassPresentOffset = 48;
constexpr int kBoardCodeOffset = 56;
constexpr quint32 kBoardCode = 8;
// The rate a receiver plugged in is opened at until another is chosen: the common NMEA default.
constexpr quint32 kReceiverBaudRate = 9600;
// Pressure in Pa at the receiver's height (about 1110 m).
constexpr qint32 kPressurePa = 88790;
constexpr qint16 kHeadingDegrees = 35;

bool save(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           platform::commitSaveFile(file);
}

template <typename T>
QByteArray littleEndian(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

} // namespace

bool writeDevices(const QString& root)
{
    const QString devices = root + QStringLiteral("/devices/");
    QByteArray record(kDeviceRecordSize, '\0');
    const QByteArray name = "BKL1";
    record.replace(0, name.size(), name);
    qToLittleEndian(kReceiverBaudRate, record.data() + kBaudRateOffset);
    // The root holds both drivers below, so the record says they are there.
    qToLittleEndian<quint32>(1, record.data() + kBarometerPresentOffset);
    qToLittleEndian<quint32>(1, record.data() + kCompassPresentOffset);
    qToLittleEndian(kBoardCode, record.data() + kBoardCodeOffset);
    const QByteArray camera = "[camera]\n"
                              "stills=1600x1200, 640x480\n"
                              "previews=640x480, 320x240\n"
                              "zoom=10, 100, 10, 10\n"
                              "focus=0\n";
    // The barometer's first request is read and ignored; the second answers the pressure.
    return save(devices + QStringLiteral("BKL1/01049C3C.bin"), record) &&
           save(devices + QStringLiteral("CPS1/01014E24.bin"), littleEndian(kHeadingDegrees)) &&
           save(devices + QStringLiteral("BMT1/01014E24.bin"), littleEndian<qint32>(0)) &&
           save(devices + QStringLiteral("BMT1/01014E28.bin"), littleEndian(kPressurePa)) &&
           save(devices + QStringLiteral("camera.ini"), camera);
}

bool writeAppIni(const QString& root, const QString& replayCePath, const QString& projectName)
{
    // Written by hand rather than by QSettings so that the backslash paths stay readable.
    const QByteArray ini = "[gps]\n"
                           "Machine=1\n"
                           "opened=true\n"
                           "is_diskfile=true\n"
                           "diskfile=" +
                           replayCePath.toUtf8().replace('\\', "\\\\") +
                           "\n\n"
                           "[map]\n"
                           "filename=\\\\storage card\\\\map.img\n"
                           "center_x=" +
                           QByteArray::number(kCentreLon, 'f', 5) +
                           "\n"
                           "center_y=" +
                           QByteArray::number(kCentreLat, 'f', 5) +
                           "\n\n"
                           "[Screen]\n"
                           "size=480x640\n\n"
                           // The barometer records from the start, so the altimeter has a history.
                           "[Barometer]\n"
                           "AutoRecord=true\n\n"
                           "[DataBase]\n"
                           "curproname=" +
                           projectName.toUtf8() + "\n";
    return save(root + QStringLiteral("/Program Files/app/app.ini"), ini);
}

} // namespace demoroot

/*
 * Builds the binary files that tests place in a temporary device root: a device-information block
 * and a compass heading. Numbers go out little-endian whatever the host's byte order.
 */
#pragma once

#include "tests/support/TempDeviceRoot.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace sondrix::test {

// The 60-byte device-information block of "BKL1:", written field by field.
struct DeviceInfoBlock
{
    QByteArray identification = "R317-TEST";
    uint32_t gpsType = 3;
    uint32_t gpsPort = 5;
    uint32_t baudRate = 115200;
    uint32_t barometer = 1;
    uint32_t compass = 1;

    QByteArray bytes() const
    {
        QByteArray block(60, '\0');
        // The name is cut at 32 bytes so that it cannot run into gpsType. Replacing equal lengths
        // keeps the block at 60 bytes, with zeros after a shorter name.
        block.replace(0, qMin<qsizetype>(identification.size(), 32), identification.left(32));
        qToLittleEndian(gpsType, block.data() + 32);
        qToLittleEndian(gpsPort, block.data() + 36);
        qToLittleEndian(baudRate, block.data() + 40);
        qToLittleEndian(barometer, block.data() + 44);
        qToLittleEndian(compass, block.data() + 48);
        return block;
    }
};

inline void writeDeviceInfo(const TempDeviceRoot& root, const QByteArray& block)
{
    root.writeFile(QStringLiteral("devices/BKL1/01049C3C.bin"), block);
}

inline void writeCompassHeading(const TempDeviceRoot& root, int16_t heading)
{
    // Signed, two bytes: a heading of -2 is stored as FE FF.
    QByteArray bytes(2, '\0');
    qToLittleEndian(heading, bytes.data());
    root.writeFile(QStringLiteral("devices/CPS1/01014E24.bin"), bytes);
}

} // namespace sondrix::test

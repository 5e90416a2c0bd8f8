#include "framework/core/Platform.h"

#include "platform/DeviceDriver.h"

#include <QString>
#include <QtEndian>

#include <cstring>

namespace {

// Device record of "BKL1:" (60 bytes, little-endian): device name (32 bytes, zero-terminated
// when shorter), 24 bytes of the backlight driver, board code (uint32 at 56).
constexpr uint32_t kDeviceInfoCode = 0x01049C3C;
constexpr size_t kRecordSize = 60;
constexpr size_t kBoardCodeOffset = 56;

// The board family of a board code; -1 keeps the previous family.
int32_t platformTypeOf(uint32_t boardCode)
{
    switch (boardCode) {
    case 8:
        return 0;
    case 16:
    case 19:
        return 1;
    case 9:
    case 20:
    case 21:
        return 2;
    case 10:
    case 17:
        return 3;
    case 12:
        return 4;
    case 11:
    case 18:
        return -1;
    default:
        return 0;
    }
}

} // namespace

int Platform::Init()
{
    return 1;
}

int Platform::GetPlatformDeviceInfo()
{
    unsigned char record[kRecordSize] = {};
    platform::DeviceDriver driver = platform::DeviceDriver::open(QStringLiteral("BKL1:"));
    uint32_t returned = 0;
    driver.ioControl(kDeviceInfoCode, record, sizeof record, &returned);

    // The name ends at its zero byte, looked for no further than the record.
    const size_t nameLength = strnlen(reinterpret_cast<const char*>(record), kRecordSize);
    if (nameLength >= 1 && nameLength <= size_t(kDeviceNameSize))
        std::memcpy(m_deviceName, record, nameLength);

    const int32_t type = platformTypeOf(qFromLittleEndian<uint32_t>(record + kBoardCodeOffset));
    if (type >= 0)
        m_platformType = type;
    driver.close();
    return 1;
}

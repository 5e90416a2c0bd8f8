#pragma once

#include "kelvane_export.h"

#include <cstdint>

// The receiver board family and device name, read from the device record of "BKL1:".
class KELVANE_EXPORT Platform
{
public:
    static constexpr int kDeviceNameSize = 32;

    Platform() = default;

    // No socket layer to start on Linux: always 1.
    int Init();
    // Reads the device record; always 1. Without the driver the type becomes 0 and the name
    // stays as it was.
    int GetPlatformDeviceInfo();

    int32_t m_reserved1 = 0;
    int32_t m_reserved2 = 0;
    int32_t m_platformType = 0;              // 0 to 4, the board family
    char m_deviceName[kDeviceNameSize] = {}; // not zero-terminated when all 32 bytes are used
};

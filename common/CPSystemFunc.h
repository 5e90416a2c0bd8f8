#pragma once

#include "common_export.h"

#include "platform/DeviceDriver.h"
#include "platform/PowerStatus.h"

#include <QString>

#include <cstdint>
#include <ctime>

// The single door to the handheld's hardware: the device-information block of "BKL1:", the
// compass "CPS1:", the barometer "BMT1:", the storage card, the power status and the clock.
class COMMON_EXPORT CPSystemFunc
{
public:
    using GetSystemPowerStatusExProc = int (*)(SYSTEM_POWER_STATUS_EX*, int);
    using PlatformProc = void (*)(); // a platform function this system never calls

    // Control codes of the drivers.
    static constexpr uint32_t kDeviceInfoCode = 0x01049C3C;
    static constexpr uint32_t kCompassHeadingCode = 0x01014E24;
    static constexpr uint32_t kDeviceInfoSize = 60;

    CPSystemFunc();
    ~CPSystemFunc();
    CPSystemFunc(const CPSystemFunc& other) = default;
    CPSystemFunc& operator=(const CPSystemFunc& other) = default;

    // Reads the device-information block, opens the barometer and compass drivers and looks
    // for the storage card. False when "BKL1:" cannot be opened.
    bool InitParams();

    bool CanGetGpsInfo() const { return m_bGpsInfoValid; }
    // Each writes its value and returns true when the block was read; otherwise false and the
    // output untouched.
    bool GetGpsType(uint32_t& type) const;
    bool GetGpsPort(uint32_t& port) const;
    bool GetGpsBuandRate(uint32_t& baudRate) const;

    bool HasBarometer() const { return m_bHasBarometer; }
    bool HasCompass() const { return m_bHasCompass; }
    bool HasiPPP() const { return m_bHasiPPP; }
    bool GetCompassData(int16_t& heading) const;

    // Moves the program's clock (never the host's) to the given UTC time unless it already
    // shows that second. False when the time is not a valid date.
    bool SetSystemTimeByGPSTime(struct tm utc);

    bool CheckSdCard();
    bool hasSdCard() const { return m_bHasSdCard; }
    QString GetSdCardPth() const { return m_sdCardPath; }

    // Logs the request and ends the program; the host is never restarted.
    [[noreturn]] void ReStartMachine();

    // Bound at construction; null where the platform has no such function.
    GetSystemPowerStatusExProc m_pGetSystemPowerStatusEx;
    PlatformProc m_pSipSetInfo;
    PlatformProc m_pSipGetInfo;
    PlatformProc m_pSipEnumIM;
    PlatformProc m_pSipSetCurrentIM;
    PlatformProc m_pSipGetCurrentIM;
    PlatformProc m_pSipShowIM;
    PlatformProc m_pSHCameraCapture;

private:
    void ReadDeviceInfo(const platform::DeviceDriver& deviceInfo);

    platform::DeviceDriver m_barometer;
    platform::DeviceDriver m_compass;
    bool m_bGpsInfoValid;
    uint32_t m_gpsType;
    uint32_t m_gpsPort;
    uint32_t m_gpsBaudRate;
    bool m_bHasBarometer;
    bool m_bHasCompass;
    bool m_bHasiPPP;
    bool m_bHasSdCard;
    QString m_sdCardPath;
};

COMMON_EXPORT extern CPSystemFunc g_SysFunc;

// The device-model probe: true when the device identification (the first 32 bytes of the
// "BKL1:" block, up to the first zero byte) starts with "PX523K".
COMMON_EXPORT bool IsPX523KHardWare();

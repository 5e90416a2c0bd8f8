#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The device's power-status record, filled from the kernel's power-supply class
// (/sys/class/power_supply, or $SONDRIX_POWER_SUPPLY_ROOT, or the root a test sets).
struct SYSTEM_POWER_STATUS_EX
{
    uint8_t ACLineStatus; // 0 offline, 1 online, 255 unknown
    uint8_t BatteryFlag;  // bits: 1 high, 2 low, 4 critical, 8 charging; 128 none; 255 unknown
    uint8_t BatteryLifePercent; // 0-100, 255 unknown
    uint8_t Reserved1;
    uint32_t BatteryLifeTime; // seconds left, 0xFFFFFFFF unknown
    uint32_t BatteryFullLifeTime;
    uint8_t Reserved2;
    uint8_t BackupBatteryFlag;
    uint8_t BackupBatteryLifePercent;
    uint8_t Reserved3;
    uint32_t BackupBatteryLifeTime;
    uint32_t BackupBatteryFullLifeTime;
};

namespace platform {

constexpr uint8_t kAcLineOffline = 0;
constexpr uint8_t kAcLineOnline = 1;
constexpr uint8_t kAcLineUnknown = 0xFF;
constexpr uint8_t kBatteryFlagHigh = 0x01;
constexpr uint8_t kBatteryFlagLow = 0x02;
constexpr uint8_t kBatteryFlagCritical = 0x04;
constexpr uint8_t kBatteryFlagCharging = 0x08;
constexpr uint8_t kBatteryFlagNoBattery = 0x80;
constexpr uint8_t kBatteryFlagUnknown = 0xFF;
constexpr uint8_t kBatteryPercentUnknown = 0xFF;
constexpr uint32_t kBatteryLifeUnknown = 0xFFFFFFFFu;

QString powerSupplyRoot();
// Overrides the root for this process (tests); an empty text goes back to the environment.
void setPowerSupplyRoot(const QString& root);

// False (record untouched) when the power-supply root cannot be read.
bool readPowerStatus(SYSTEM_POWER_STATUS_EX& status);

// The status function in the device's calling form: non-zero on success. The refresh flag is
// accepted for the callers' sake; every call reads the current state.
int GetSystemPowerStatusEx(SYSTEM_POWER_STATUS_EX* status, int update);

// A digest of the supplies' state; it changes whenever the battery or the supply does.
QByteArray powerSupplySnapshot();

} // namespace platform

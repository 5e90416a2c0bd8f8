/*
 * Builds the device's power record from the kernel's power-supply folders, one folder per supply
 * and one small text file per attribute. A reading lists the supplies, picks the first system
 * battery, derives the line state from all supplies and the charge from that battery. Nothing is
 * kept between calls but the root override, which a mutex guards. The snapshot reads the same
 * folders but returns raw text, so that two readings can be compared.
 */
#include "platform/PowerStatus.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace platform {
namespace {

constexpr qint64 kMaxAttributeBytes = 256;

QMutex g_rootMutex;
QString g_rootOverride;

// One supply's attributes, each a short text file of the supply's folder.
struct Supply
{
    QString folder;

    // Empty when the file is missing or unreadable. Trimming removes the newline that ends the
    // kernel's text, without which the comparisons below would fail.
    QByteArray attribute(const char* name) const
    {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.read(kMaxAttributeBytes).trimmed();
    }
    // The prefix also covers variants such as "USB_PD".
    bool isExternal() const
    {
        const QByteArray type = attribute("type");
        return type == "Mains" || type.startsWith("USB") || type == "Wireless";
    }
    // Written as "not 0" and "not Device" so that a battery without these files still counts.
    bool isSystemBattery() const
    {
        return attribute("type") == "Battery" && attribute("present") != "0" &&
               attribute("scope") != "Device"; // a mouse's or a headset's battery
    }
};

QList<Supply> supplies()
{
    QList<Supply> list;
    const QDir root(powerSupplyRoot());
    // Sorted by name, so that with several batteries the same one is chosen on each reading.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        list.append(Supply{root.filePath(name)});
    return list;
}

// One supply online is enough for online; offline needs at least one external supply and none
// online. The battery is asked only when there is no external supply at all.
uint8_t acLineStatus(const QList<Supply>& all, const Supply* battery)
{
    bool anyExternal = false;
    for (const Supply& supply : all) {
        if (!supply.isExternal())
            continue;
        anyExternal = true;
        if (supply.attribute("online") == "1")
            return kAcLineOnline;
    }
    if (anyExternal)
        return kAcLineOffline;
    if (battery) { // no supply entry of its own: the battery's status tells
        const QByteArray status = battery->attribute("status");
        if (status == "Charging" || status == "Full")
            return kAcLineOnline;
        if (status == "Discharging")
            return kAcLineOffline;
    }
    // Reached without a battery too, and with a status such as "Not charging", which settles
    // neither case.
    return kAcLineUnknown;
}

// Starts from unknown times and overwrites only what the battery really reports; the full life
// time stays unknown.
void fillBattery(const Supply* battery, SYSTEM_POWER_STATUS_EX& status)
{
    status.BatteryLifeTime = kBatteryLifeUnknown;
    status.BatteryFullLifeTime = kBatteryLifeUnknown;
    if (!battery) {
        status.BatteryFlag = kBatteryFlagNoBattery;
        status.BatteryLifePercent = kBatteryPercentUnknown;
        return;
    }
    bool ok = false;
    const int capacity = battery->attribute("capacity").toInt(&ok);
    const bool charging = battery->attribute("status") == "Charging";
    if (!ok) {
        status.BatteryFlag = charging ? kBatteryFlagCharging : kBatteryFlagUnknown;
        status.BatteryLifePercent = kBatteryPercentUnknown;
    } else {
        // The level bits add up: 4 percent while discharging gives low and critical, 2 + 4 = 6; 80
        // percent while charging gives high and charging, 1 + 8 = 9. From 33 to 66 no level bit is
        // set.
        const int percent = qBound(0, capacity, 100);
        uint8_t flag = 0;
        if (percent > 66)
            flag |= kBatteryFlagHigh;
        if (percent < 33)
            flag |= kBatteryFlagLow;
        if (percent < 5)
            flag |= kBatteryFlagCritical;
        if (charging)
            flag |= kBatteryFlagCharging;
        status.BatteryFlag = flag;
        status.BatteryLifePercent = static_cast<uint8_t>(percent);
    }
    const qlonglong secondsLeft = battery->attribute("time_to_empty_now").toLongLong(&ok);
    // The upper bound keeps the cast from truncating and the value for unknown from passing as a
    // time.
    if (ok && secondsLeft >= 0 && secondsLeft < kBatteryLifeUnknown)
        status.BatteryLifeTime = static_cast<uint32_t>(secondsLeft);
}

} // namespace

// The override comes first, then the environment variable, then the kernel's folder.
QString powerSupplyRoot()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_rootOverride.isEmpty())
            return g_rootOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("SONDRIX_POWER_SUPPLY_ROOT");
    return fromEnvironment.isEmpty() ? QStringLiteral("/sys/class/power_supply") : fromEnvironment;
}

void setPowerSupplyRoot(const QString& root)
{
    QMutexLocker lock(&g_rootMutex);
    g_rootOverride = root;
}

bool readPowerStatus(SYSTEM_POWER_STATUS_EX& status)
{
    if (!QDir(powerSupplyRoot()).exists())
        return false;
    const QList<Supply> all = supplies();
    // Points into the list above, which must stay alive and unchanged until the record is filled.
    const Supply* battery = nullptr;
    for (const Supply& supply : all) {
        if (supply.isSystemBattery()) {
            battery = &supply;
            break;
        }
    }
    // Also zeroes the reserved fields, so nothing of the caller's old record remains.
    status = SYSTEM_POWER_STATUS_EX{};
    status.ACLineStatus = acLineStatus(all, battery);
    fillBattery(battery, status);
    status.BackupBatteryFlag = kBatteryFlagUnknown;
    status.BackupBatteryLifePercent = kBatteryPercentUnknown;
    status.BackupBatteryLifeTime = kBatteryLifeUnknown;
    status.BackupBatteryFullLifeTime = kBatteryLifeUnknown;
    return true;
}

int GetSystemPowerStatusEx(SYSTEM_POWER_STATUS_EX* status, int)
{
    return status && readPowerStatus(*status) ? 1 : 0;
}

// One line per supply, such as "/sys/class/power_supply/BAT0|Battery||1|Discharging|80". A missing
// attribute leaves its field empty, so the others keep their places.
QByteArray powerSupplySnapshot()
{
    QByteArray snapshot;
    for (const Supply& supply : supplies()) {
        snapshot += supply.folder.toUtf8();
        for (const char* name : {"type", "online", "present", "status", "capacity"})
            snapshot += '|' + supply.attribute(name);
        snapshot += '\n';
    }
    return snapshot;
}

} // namespace platform

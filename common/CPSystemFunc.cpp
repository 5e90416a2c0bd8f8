/*
 * Gathers what the program knows of the device through the platform layer and keeps it in a
 * CPSystemFunc, of which g_SysFunc is the shared one. InitParams lowers the flags, reads the
 * device-information block, opens the barometer and compass drivers and looks for the card. The
 * GPS, barometer and compass getters then answer from stored values, while GetCompassData asks its
 * driver on each call. IsPX523KHardWare stands apart: it opens the driver itself and needs no
 * InitParams.
 */
#include "common/CPSystemFunc.h"

#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/StorageCards.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QtEndian>

#include <cstdlib>

namespace {

const QString kDeviceInfoDriver = QStringLiteral("BKL1:");
const QString kBarometerDriver = QStringLiteral("BMT1:");
const QString kCompassDriver = QStringLiteral("CPS1:");
const QString kStorageCardPath = QStringLiteral("\\Storage Card");

// The device-information block of "BKL1:", 60 bytes, little-endian:
//    0 identification  32 bytes, 8-bit text
//   32 receiver type    uint32
//   36 receiver port    uint32  COM port number
//   40 baud rate        uint32
//   44 barometer        uint32  non-zero = present
//   48 compass          uint32  non-zero = present
//   52 unused           8 bytes
struct DeviceInfo
{
    QByteArray identification;
    uint32_t gpsType = 0;
    uint32_t gpsPort = 0;
    uint32_t gpsBaudRate = 0;
    bool hasBarometer = false;
    bool hasCompass = false;
};

// The block must hold at least 52 bytes, since the last field read covers bytes 48 to 51.
DeviceInfo decodeDeviceInfo(const unsigned char* block)
{
    DeviceInfo info;
    const auto* text = reinterpret_cast<const char*>(block);
    // The length stops at the first zero byte or at 32, so a text that fills its field without a
    // terminator does not run on into the receiver type.
    info.identification = QByteArray(text, static_cast<int>(qstrnlen(text, 32)));
    info.gpsType = qFromLittleEndian<uint32_t>(block + 32);
    info.gpsPort = qFromLittleEndian<uint32_t>(block + 36);
    info.gpsBaudRate = qFromLittleEndian<uint32_t>(block + 40);
    info.hasBarometer = qFromLittleEndian<uint32_t>(block + 44) != 0;
    info.hasCompass = qFromLittleEndian<uint32_t>(block + 48) != 0;
    return info;
}

// Reads the whole block; false unless the driver reports exactly 60 bytes.
bool readDeviceInfo(const platform::DeviceDriver& driver, DeviceInfo& info)
{
    unsigned char block[CPSystemFunc::kDeviceInfoSize] = {};
    uint32_t returned = 0;
    if (!driver.ioControl(CPSystemFunc::kDeviceInfoCode, block, sizeof(block), &returned) ||
        returned != CPSystemFunc::kDeviceInfoSize)
        return false;
    // info is written only after both checks, so a failed or short read leaves the caller's values
    // as they were.
    info = decodeDeviceInfo(block);
    return true;
}

const char* yesNo(bool value)
{
    return value ? "true" : "false";
}

} // namespace

CPSystemFunc g_SysFunc;

// Only the power status function is bound; the other pointers are null and must be tested before a
// call.
CPSystemFunc::CPSystemFunc()
    : m_pGetSystemPowerStatusEx(&platform::GetSystemPowerStatusEx), m_pSipSetInfo(nullptr),
      m_pSipGetInfo(nullptr), m_pSipEnumIM(nullptr), m_pSipSetCurrentIM(nullptr),
      m_pSipGetCurrentIM(nullptr), m_pSipShowIM(nullptr), m_pSHCameraCapture(nullptr),
      m_bGpsInfoValid(false), m_gpsType(0), m_gpsPort(0), m_gpsBaudRate(0), m_bHasBarometer(false),
      m_bHasCompass(false), m_bHasiPPP(false), m_bHasSdCard(false)
{}

CPSystemFunc::~CPSystemFunc()
{
    m_barometer.close();
    m_compass.close();
}

bool CPSystemFunc::InitParams()
{
    m_barometer.close();
    // The flags go down before anything can fail, so a repeated call that cannot open "BKL1:" does
    // not go on reporting the earlier findings.
    m_bGpsInfoValid = false;
    m_bHasBarometer = false;
    m_bHasCompass = false;
    m_bHasiPPP = false;
    m_bHasSdCard = false;

    platform::DeviceDriver deviceInfo = platform::DeviceDriver::open(kDeviceInfoDriver);
    if (!deviceInfo.isOpen()) {
        qDebug("BKL1: file open failed.");
        return false;
    }
    // Must come before the two drivers are opened, because those steps can only lower a flag. If
    // the block names a compass but "CPS1:" does not open, HasCompass ends as false; in the other
    // order the block would raise it again. An unreadable block does not stop the start: the GPS
    // values stay invalid and the card is still looked for.
    ReadDeviceInfo(deviceInfo);

    m_barometer = platform::DeviceDriver::open(kBarometerDriver);
    if (!m_barometer.isOpen())
        m_bHasBarometer = false;
    m_compass = platform::DeviceDriver::open(kCompassDriver);
    if (!m_compass.isOpen())
        m_bHasCompass = false;

    deviceInfo.close();
    CheckSdCard();
    return true;
}

void CPSystemFunc::ReadDeviceInfo(const platform::DeviceDriver& deviceInfo)
{
    qDebug("Reading DeviceInfo...");
    DeviceInfo info;
    if (!readDeviceInfo(deviceInfo, info))
        return;
    m_bGpsInfoValid = true;
    qDebug("Gps Type: %u", info.gpsType);
    qDebug("Gps Port: %u", info.gpsPort);
    qDebug("Gps BaudRate: %u", info.gpsBaudRate);
    qDebug("Barometer exist? %s", yesNo(info.hasBarometer));
    qDebug("Compass exist? %s", yesNo(info.hasCompass));
    m_gpsType = info.gpsType;
    m_gpsPort = info.gpsPort;
    m_gpsBaudRate = info.gpsBaudRate;
    m_bHasBarometer = info.hasBarometer;
    m_bHasCompass = info.hasCompass;
}

bool CPSystemFunc::GetGpsType(uint32_t& type) const
{
    if (m_bGpsInfoValid)
        type = m_gpsType;
    return m_bGpsInfoValid;
}

bool CPSystemFunc::GetGpsPort(uint32_t& port) const
{
    if (m_bGpsInfoValid)
        port = m_gpsPort;
    return m_bGpsInfoValid;
}

bool CPSystemFunc::GetGpsBuandRate(uint32_t& baudRate) const
{
    if (m_bGpsInfoValid)
        baudRate = m_gpsBaudRate;
    return m_bGpsInfoValid;
}

bool CPSystemFunc::GetCompassData(int16_t& heading) const
{
    // InitParams opens this driver, so until it has run there is no reading. heading keeps its
    // value on each failure.
    if (!m_compass.isOpen())
        return false;
    unsigned char bytes[2] = {};
    uint32_t returned = 0;
    // The heading is the driver's signed 16-bit word; a shorter answer is not a reading.
    if (!m_compass.ioControl(kCompassHeadingCode, bytes, sizeof(bytes), &returned) ||
        returned != sizeof(bytes))
        return false;
    // Low byte first: 0x2C 0x01 is 0x012C, a heading of 300, and 0xFF 0xFF is -1.
    heading = qFromLittleEndian<int16_t>(bytes);
    return true;
}

bool CPSystemFunc::SetSystemTimeByGPSTime(struct tm utc)
{
    const QDateTime now = platform::Clock::nowUtc();
    const QDate date = now.date();
    const QTime time = now.time();
    // struct tm counts months from 0 and years from 1900, so March 2024 arrives as month 2 and
    // year 124. Milliseconds are left out of the comparison: a clock already within the right
    // second is not moved.
    if (time.second() == utc.tm_sec && time.minute() == utc.tm_min && time.hour() == utc.tm_hour &&
        date.day() == utc.tm_mday && date.month() == utc.tm_mon + 1 &&
        date.year() == utc.tm_year + 1900)
        return true;
    const QDateTime target(QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday),
                           QTime(utc.tm_hour, utc.tm_min, utc.tm_sec, 0), Qt::UTC);
    // A date such as 30 February stops here, before the clock is touched.
    if (!target.isValid())
        return false;
    platform::Clock::setUtc(target);
    qDebug() << "Clock set from GNSS time:" << target.toString(Qt::ISODate)
             << "offset ms:" << platform::Clock::offsetMSecs();
    return true;
}

// Prefers the card named "Storage Card", in any letter case, and otherwise takes the first listed
// card whose folder exists. With "Card A" and "Storage Card" both present, the first is only
// remembered and the second is chosen; without the second, the result is "\Card A". The path is
// kept in backslash form, so it needs nativePath before any file access.
bool CPSystemFunc::CheckSdCard()
{
    const QStringList cards = platform::storageCardNames();
    if (cards.isEmpty()) {
        m_bHasSdCard = false;
        return false;
    }
    QString firstExisting;
    for (const QString& name : cards) {
        const QString cePath = QLatin1Char('\\') + name;
        // A listed name counts only while its folder is there.
        if (!QFileInfo(platform::nativePath(cePath)).isDir())
            continue;
        if (firstExisting.isEmpty())
            firstExisting = cePath;
        if (cePath.compare(kStorageCardPath, Qt::CaseInsensitive) == 0) {
            m_sdCardPath = cePath;
            m_bHasSdCard = true;
            return true;
        }
    }
    if (!firstExisting.isEmpty()) {
        m_sdCardPath = firstExisting;
        m_bHasSdCard = true;
    }
    return m_bHasSdCard;
}

void CPSystemFunc::ReStartMachine()
{
    qWarning("Restart requested: the program ends instead of restarting the device.");
    // std::exit destroys static objects, g_SysFunc among them, but not the local objects of the
    // functions still on the call stack.
    std::exit(EXIT_SUCCESS);
}

bool IsPX523KHardWare()
{
    const platform::DeviceDriver driver = platform::DeviceDriver::open(kDeviceInfoDriver);
    DeviceInfo info;
    // The prefix has six letters, so an identification of five bytes or fewer cannot match; a
    // failed read also answers false.
    if (!readDeviceInfo(driver, info) || info.identification.size() <= 5)
        return false;
    return info.identification.startsWith("PX523K");
}

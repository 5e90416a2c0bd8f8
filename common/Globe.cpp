/*
 * Static helpers for sphere geometry, UTC time, colours, files and 8-bit text. CalDistance takes
 * degrees, lets GreatCircle work in radians, and hands back metres and degrees. The file helpers
 * pass each path through localPath before touching the disk, and report failure by returning false
 * or 0.0. The one value kept between calls is m_bScreen320240, which IsScreen320240 refreshes.
 */
#include "common/Globe.h"

#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/DiskSpace.h"
#include "platform/FileNames.h"
#include "platform/ScreenSize.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

// The truncated constants the distances have always been computed with.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kMetresPerArcMinute = 1852.0;

double toRadians(double degrees)
{
    return degrees / 180.0 * kPi;
}

// Rooted device paths resolve under the device root; deletion never leaves it.
QString localPath(const QString& path)
{
    return platform::resolvePath(path);
}

// DelFile and DeleteDirOrFile both end here, so DelFile given a folder acts on it just as
// DeleteDirOrFile does.
bool removeInsideDeviceRoot(const QString& path)
{
    return platform::removeUnder(platform::deviceRoot(), localPath(path));
}

// Length of the 8-bit character that starts at index: a lead byte of 0x80 or above starts two
// bytes when a second follows, or four when that second is a digit (GB18030's four-byte form, in
// which a name from the device can hold what GB2312 has not) and two more follow.
std::size_t charLength(const std::string& text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    // The bytes left settle the answer near the end: a lone lead byte counts as 1 and the long
    // form needs all four, so a step never runs past the text.
    const std::size_t left = text.size() - index;
    if (lead < 0x80 || left < 2)
        return 1;
    const auto second = static_cast<unsigned char>(text[index + 1]);
    // For the bytes 81 30 81 30 the second is the digit '0', giving 4; for B0 A1 it is no digit,
    // giving 2.
    return left >= 4 && second >= '0' && second <= '9' ? 4 : 2;
}

} // namespace

bool Globe::m_bScreen320240 = false;

// Works in radians. x and y are the north and east parts of the direction from point 1 to point 2;
// s and c are the sine and cosine of the central angle. Using atan2 keeps very small angles
// precise, where an arc cosine would lose digits.
void Globe::GreatCircle(double lat1, double lon1, double lat2, double lon2, double& centralAngle,
                        double& course)
{
    const double dLon = lon2 - lon1;
    const double cosLat2SinDLon = std::cos(lat2) * std::sin(dLon);
    const double x =
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    const double s = std::fabs(std::sqrt(std::fabs(cosLat2SinDLon * cosLat2SinDLon + x * x)));
    const double c =
        std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
    // For finite input the squares of s and c add up to 1, so 0.0 is chosen only when the input is
    // not a number.
    centralAngle = (std::fabs(s) > 1e-7 || std::fabs(c) > 1e-7) ? std::atan2(s, c) : 0.0;

    const double y = std::sin(dLon) * std::cos(lat2);
    // Coinciding or opposite points have no direction; the course is then 0 instead of rounding
    // noise. 1e-8 radian is about 6 cm here.
    if (std::fabs(y) > 1e-8 || std::fabs(x) > 1e-8) {
        course = std::atan2(y, x);
        // atan2 can return a negative angle: due west comes as -pi/2 and leaves as 3/2 pi.
        while (course < 0.0)
            course += kTwoPi;
    } else {
        course = 0.0;
    }
}

// From (0, 0) to (0, 1) the central angle is one degree, or 60 arc minutes, so distance is 111120
// m and bearing is 90 plus the offset.
void Globe::CalDistance(double lat1, double lon1, double lat2, double lon2, double angleOffset,
                        double& distance, double& bearing)
{
    double centralAngle = 0.0;
    double course = 0.0;
    GreatCircle(toRadians(lat1), toRadians(lon1), toRadians(lat2), toRadians(lon2), centralAngle,
                course);
    distance = centralAngle * 180.0 * 60.0 / kPi * kMetresPerArcMinute;
    bearing = course * 180.0 / kPi + angleOffset;
}

// The sum is narrowed to float before the root, so the result carries about seven significant
// digits.
double Globe::CalLens3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const double sum = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
    return static_cast<double>(std::sqrt(static_cast<float>(sum)));
}

// struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
QDateTime Globe::UTCTmToQDateTime(const struct tm& utc)
{
    return QDateTime(QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday),
                     QTime(utc.tm_hour, utc.tm_min, utc.tm_sec, 0), Qt::UTC);
}

QDateTime Globe::GetCurrentUTCTime()
{
    return QDateTime::fromSecsSinceEpoch(platform::Clock::nowSecs(), Qt::UTC);
}

void Globe::TimetToSystemTime(int64_t secs, SYSTEMTIME& time)
{
    // All 64 bits of the seconds count, so dates after 2038 convert too.
    constexpr int64_t kTicksPerSecond = 10000000;
    // The upper limit keeps the multiplication and addition from overflowing, the lower one keeps
    // the tick count from going negative. Outside them, time is left untouched.
    constexpr int64_t kLimit = (INT64_MAX - platform::kUnixEpochFileTime) / kTicksPerSecond;
    if (secs > kLimit || secs < -platform::kUnixEpochFileTime / kTicksPerSecond)
        return;
    platform::fileTimeToSystemTime(secs * kTicksPerSecond + platform::kUnixEpochFileTime, time);
}

// Hours are not wrapped into days: 3661 gives 01:01:01 and 90000 gives 25:00:00.
QString Globe::SecsToQTime(int32_t secs)
{
    return QString::asprintf("%02d:%02d:%02d", secs / 3600, secs % 3600 / 60, secs % 60);
}

void Globe::PrintCurTime(const char* prefix)
{
    const QDateTime now = GetCurrentUTCTime();
    char buffer[256];
    if (prefix)
        std::snprintf(
            buffer, sizeof(buffer), "%s cur time day is %d,hour is %d,min is %d,seconds is %d\n",
            prefix, now.date().day(), now.time().hour(), now.time().minute(), now.time().second());
    else
        std::snprintf(buffer, sizeof(buffer),
                      "cur time day is %d,hour is %d,min is %d,seconds is %d\n", now.date().day(),
                      now.time().hour(), now.time().minute(), now.time().second());
}

void Globe::OutPutCurMem() {}

// Red sits in the lowest byte, so 0x0000FF is pure red. The top byte is ignored and the colour is
// opaque.
QColor Globe::RGBToQColor(uint32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 255);
}

// Inverse of RGBToQColor for the low 24 bits; alpha is dropped.
uint32_t Globe::QColorToRGB(const QColor& color)
{
    return (static_cast<uint32_t>(color.blue()) << 16) |
           (static_cast<uint32_t>(color.green()) << 8) | static_cast<uint32_t>(color.red());
}

// The result fits inside size and may be smaller on one side: 200x100 scaled to 100x100 becomes
// 100x50.
bool Globe::ZoomForQPixmap(QPixmap& target, const QPixmap& source, const QSize& size)
{
    target = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return true;
}

// True only for 240 wide by 320 high; a screen 320 wide by 240 high gives false.
bool Globe::IsScreen320240()
{
    // The device's screen is the program's one window, whatever the desktop under it.
    m_bScreen320240 = platform::screenSize() == QSize(240, 320);
    return m_bScreen320240;
}

// In units of 1024 * 1024 bytes. A failed query gives 0.0, the same as a full disk.
double Globe::GetFreeSpace(const QString& path)
{
    quint64 bytes = 0;
    if (!platform::freeBytes(localPath(path), bytes))
        return 0.0;
    return static_cast<double>(bytes) / 1024.0 / 1024.0;
}

// In units of 1024 bytes, so 1536 bytes give 1.5. A file that cannot be opened gives 0.0, like an
// empty one.
double Globe::getfilesize(const QString& path)
{
    QFile file(localPath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) {
        // Saved at once, before the logging can change errno.
        const int error = errno;
        qDebug() << "read file erroe" << error;
        return 0.0;
    }
    return static_cast<double>(file.size()) / 1024.0;
}

bool Globe::DelFile(const QString& path)
{
    return removeInsideDeviceRoot(path);
}

bool Globe::DeleteDirOrFile(const QString& path)
{
    // Entries go one by one in listing order; the first failure stops the walk and leaves the
    // rest in place. Links are removed themselves, never followed.
    return removeInsideDeviceRoot(path);
}

// Stops at the first failure and leaves what was already copied. Each recursive call resolves its
// paths again, so localPath must leave an already resolved path unchanged.
bool Globe::qCopyDirectory(const QDir& source, const QDir& target, bool overwrite)
{
    const QDir from(localPath(source.path()));
    const QDir to(localPath(target.path()));
    if (!to.exists() && !QDir().mkpath(to.absolutePath()))
        return false;
    const QFileInfoList entries = from.entryInfoList();
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // The listing includes these two; following "." would recurse into the same folder without
        // end.
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString destination = to.filePath(name);
        if (entry.isDir()) {
            // The overwrite flag covers only the files directly inside the folder it names.
            if (!qCopyDirectory(QDir(entry.filePath()), QDir(destination), false))
                return false;
            continue;
        }
        // QFile::copy refuses to replace an existing file, so the old one has to go first.
        if (overwrite && to.exists(name))
            QFile::remove(destination);
        if (!QFile::copy(entry.filePath(), destination))
            return false;
    }
    return true;
}

// Strips spaces only, not tabs. The tail goes first: "  ab " becomes "  ab", then "ab". Text of
// spaces alone is cleared early, so the last search always finds a character.
void Globe::Trim(std::string& text)
{
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(end + 1);
    text.erase(0, text.find_first_not_of(' '));
}

// Keeps the end of source, at most n bytes, dropping whole characters from the front: "abcdef"
// with 4 gives "cdef". Two two-byte characters with 3 give only the last one, since none is split.
// Zero or negative n gives an empty string.
void Globe::GetLeftStr(const std::string& source, std::string& target, int n)
{
    const std::size_t limit = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t start = 0;
    while (start < source.size() && source.size() - start > limit)
        start += charLength(source, start);
    target = source.substr(std::min(start, source.size()));
}

/*
 * Converts text, times, paths and positions from one form to another for the track code. Text
 * passes through QString on its way between the device's 8-bit code page, UTF-8 and UTF-16, and
 * the conversion of calendar fields to and from UTC seconds goes through the platform's file time.
 * CalDistance does the spherical geometry, and the length of a point list is summed from it, while
 * the area is worked out on flat degrees. Nothing is kept between calls, so no order of calls is
 * needed.
 */
#include "tracks/TrackHelpers.h"

#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>

const char* const g_strInvalidNameChars = "\\/:*?\"<>|";
const char16_t* const g_strStorageCardRoot = u"\\SDMMC";

namespace {

constexpr double kDegToRad = 0.017453292519943278;
constexpr double kRadToArcMin = 3437.7467707849432;
constexpr double kRadToDeg = 57.29577951308239;
constexpr double kFullTurn = 6.28318530717958;
constexpr double kTolerance = 1e-7;
constexpr double kSquareDegree = 12392029030.466246;
constexpr int64_t kUnitsPerSecond = 10000000LL;
// The program folder of the device; the platform maps it under the device root.
const char16_t* const kProgramFolder = u"\\Program Files\\app";

// Length in bytes of the double-byte character starting at p (GB18030 four-byte forms included).
int gbCharLength(const unsigned char* p, std::size_t remaining)
{
    if (p[0] < 0x80)
        return 1;
    // The length is tested first, so p[1] is read only when it is there. A second byte from 0x30
    // to 0x39 marks the four-byte form.
    if (remaining >= 4 && p[1] >= 0x30 && p[1] <= 0x39)
        return 4;
    return 2;
}

// How many leading bytes of gb fit into maxBytes without splitting a character.
std::size_t gbCut(const QByteArray& gb, std::size_t maxBytes)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(gb.constData());
    const std::size_t size = static_cast<std::size_t>(gb.size());
    std::size_t used = 0;
    while (used < size) {
        const std::size_t step = static_cast<std::size_t>(gbCharLength(bytes + used, size - used));
        // With three double-byte characters and maxBytes 5, used goes 0, 2, 4; the third would
        // need 6, so 4 is returned.
        if (used + step > maxBytes)
            break;
        used += step;
    }
    return used;
}

// atoi without its undefined overflow: leading blanks, a sign, digits.
long long leadingInteger(const char* text, const char* end)
{
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r'))
        ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-'))
        negative = *text++ == '-';
    long long value = 0;
    while (text < end && *text >= '0' && *text <= '9') {
        // Digits are taken in only while the value is below a billion and skipped after that, so
        // the result stays under ten billion. field() then turns such a number into 0 instead of a
        // wrapped one.
        if (value < 1000000000LL)
            value = value * 10 + (*text - '0');
        ++text;
    }
    return negative ? -value : value;
}

// A calendar field out of the record's range is no date at all.
uint16_t field(long long value)
{
    return value < 0 || value > 65535 ? 0 : static_cast<uint16_t>(value);
}

// Splits "a<sep>b<sep>c" the way the device did: a missing separator leaves the field unset and
// hands the whole rest on.
void parseTriple(const char* begin, const char* end, char separator, uint16_t& first,
                 uint16_t& second, uint16_t& third)
{
    const char* rest = begin;
    const char* cut = static_cast<const char*>(std::memchr(rest, separator, end - rest));
    // "2024-05-06" gives 2024, 5, 6. "10:20" gives first 10, leaves second as it was and puts 20
    // into third. Text behind the digits, such as the "Z" of "08:09:10Z", ends the number.
    if (cut) {
        first = field(leadingInteger(rest, cut));
        rest = cut + 1;
    }
    cut = static_cast<const char*>(std::memchr(rest, separator, end - rest));
    if (cut) {
        second = field(leadingInteger(rest, cut));
        rest = cut + 1;
    }
    third = field(leadingInteger(rest, end));
}

// Takes radians. The arc is the angle between the two points seen from the sphere's centre; the
// azimuth runs clockwise from north at the first point, from 0 up to a full turn.
void calArcAndAzimuth(double phi1, double lambda1, double phi2, double lambda2, double* arc,
                      double* azimuth)
{
    const double dLambda = lambda2 - lambda1;
    const double c =
        std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(dLambda);
    const double y = std::cos(phi2) * std::sin(dLambda);
    const double x =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    // s and c are the sine and cosine of the arc. atan2 of both stays exact for points close
    // together, where an arc cosine of c alone would lose most of its digits.
    const double s = std::sqrt(std::fabs(x * x + y * y));
    *arc = (std::fabs(s) <= kTolerance && std::fabs(c) <= kTolerance) ? 0.0 : std::atan2(s, c);
    double a = 0.0;
    // Points that coincide have no direction between them, so the azimuth stays 0. Otherwise atan2
    // answers from minus half a turn to half a turn, and the loop lifts negative angles by a full
    // turn.
    if (!(std::fabs(y) <= kTolerance && std::fabs(x) <= kTolerance)) {
        a = std::atan2(y, x);
        while (a < 0.0)
            a += kFullTurn;
    }
    *azimuth = a;
}

} // namespace

// Returns the number of UTF-16 units plus one, not the bytes written: three Chinese characters
// give 4, though their UTF-8 takes nine bytes. The answer is the same when out is null or too
// short.
int AnsicToUTF_8(const char* ansi, char* out, int outSize)
{
    if (!ansi)
        return -1;
    const QString text = platform::fromGb(ansi);
    const int units = static_cast<int>(text.size()) + 1;
    if (units < 1)
        return -1;
    if (out && outSize > 0) {
        const QByteArray utf8 = text.toUtf8();
        // Cut on a character boundary so that a short buffer still holds valid UTF-8.
        qsizetype length = std::min<qsizetype>(utf8.size(), outSize - 1);
        // With two three-byte characters and outSize 6, length starts at 5, inside the second
        // character, and steps back to 3, its first byte.
        while (length > 0 && length < utf8.size() && (utf8[length] & 0xC0) == 0x80)
            --length;
        std::memcpy(out, utf8.constData(), static_cast<std::size_t>(length));
        out[length] = '\0';
    }
    return units;
}

int UTF_8ToAnsic(const char* utf8, char* out, int maxBytes)
{
    if (!utf8)
        return -1;
    const QString text = QString::fromUtf8(utf8);
    const int units = static_cast<int>(text.size()) + 1;
    if (out)
        WcharToChar(out, reinterpret_cast<const char16_t*>(text.utf16()), maxBytes);
    return units;
}

// Copies at most maxChars units and writes no terminating zero; the end of the text has to be
// marked by the caller.
void AnsciToWchar(const char* ansi, char16_t* out, int maxChars)
{
    if (!ansi || !out || maxChars <= 0)
        return;
    const QString text = platform::fromGb(ansi);
    const qsizetype count = std::min<qsizetype>(text.size(), maxChars);
    std::memcpy(out, text.utf16(), static_cast<std::size_t>(count) * sizeof(char16_t));
}

// out needs maxBytes + 1 bytes, because the terminator comes after up to maxBytes bytes of text.
// If the text fits, the rest of the maxBytes is zeroed too; if it has to be cut, nothing behind
// the terminator is touched.
void WcharToChar(char* out, const char16_t* wide, int maxBytes)
{
    if (!out || !wide || maxBytes < 0)
        return;
    const QByteArray gb = platform::toGb(QString::fromUtf16(wide));
    const std::size_t limit = static_cast<std::size_t>(maxBytes);
    if (static_cast<std::size_t>(gb.size()) <= limit) {
        std::memset(out, 0, limit);
        std::memcpy(out, gb.constData(), static_cast<std::size_t>(gb.size()));
        out[gb.size()] = '\0';
        return;
    }
    const std::size_t used = gbCut(gb, limit);
    std::memcpy(out, gb.constData(), used);
    out[used] = '\0';
}

void ChangeStringToWString(std::u16string& out, const std::string& ansi)
{
    // Keeps at most 260 UTF-16 units. A std::string may carry zero bytes inside, so the result is
    // also ended at the first zero, as a C string would be.
    std::u16string wide = platform::fromGb(ansi).left(260).toStdU16String();
    const std::size_t zero = wide.find(u'\0');
    if (zero != std::u16string::npos)
        wide.resize(zero);
    out = wide;
}

void UpString(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void UpWString(std::u16string& text)
{
    // Each UTF-16 unit is mapped by itself under the C library's current locale, unlike UpString,
    // which changes only a to z.
    for (char16_t& c : text)
        c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
}

uint32_t ChangeSYSTIMEToTime_T(SYSTEMTIME time)
{
    // Dates the device could not convert (month 13, 31 February, 25 o'clock) give 0.
    int64_t fileTime = 0;
    if (!platform::systemTimeToFileTime(time, fileTime))
        return 0;
    // File time counts units of 100 ns, so one second past the 1970 epoch is 10000000 / 10000000 =
    // 1. The epoch itself also gives 0, the answer for a date that could not be converted.
    return static_cast<uint32_t>((fileTime - platform::kUnixEpochFileTime) / kUnitsPerSecond);
}

void TimetToSystemTime(int32_t seconds, SYSTEMTIME* time)
{
    if (time)
        platform::fileTimeToSystemTime(
            static_cast<int64_t>(seconds) * kUnitsPerSecond + platform::kUnixEpochFileTime, *time);
}

// Local time to the second, without colons, which a file name may not hold.
std::string GetLocalTimeStr()
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform::Clock::nowMSecs());
    return now.toString(QStringLiteral("yyyy-MM-dd HHmmss")).toStdString();
}

// Expects "date T time". Without a 'T' the record is left untouched, and fields not found in the
// text keep what the caller put there, so it should be filled before the call.
void DTSTR2SYS(const char* text, SYSTEMTIME& time)
{
    if (!text)
        return;
    const char* end = text + std::strlen(text);
    const char* t = std::strchr(text, 'T');
    if (!t)
        return;
    parseTriple(text, t, '-', time.wYear, time.wMonth, time.wDay);
    parseTriple(t + 1, end, ':', time.wHour, time.wMinute, time.wSecond);
}

int32_t CurrentUtcSeconds()
{
    return static_cast<int32_t>(platform::Clock::nowSecs());
}

std::string FormatGpxTime(int32_t seconds)
{
    SYSTEMTIME st;
    TimetToSystemTime(seconds, &st);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02dZ", st.wYear, st.wMonth, st.wDay,
                  st.wHour, st.wMinute, st.wSecond);
    return text;
}

std::u16string GetInitGlobalPath()
{
    return kProgramFolder;
}

bool GetFileSuffixName(const std::u16string& path, std::u16string& suffix)
{
    // The suffix comes without its dot: "a.gpx" gives "gpx". A path without any dot leaves suffix
    // unchanged.
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos)
        return false;
    suffix = path.substr(dot + 1);
    return true;
}

QString HarnexNativePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    return platform::nativePath(path);
}

QString HarnexNativePath(const std::string& ansiPath)
{
    return HarnexNativePath(platform::fromGb(ansiPath));
}

bool CheckDirectoryExist(const std::u16string& path)
{
    if (path.empty() || path.size() >= 260)
        return false;
    return QFileInfo(HarnexNativePath(QString::fromStdU16String(path))).isDir();
}

bool CreateDir(const char* path)
{
    if (!path || !*path)
        return false;
    const QString native = HarnexNativePath(std::string(path));
    if (QFileInfo(native).isDir())
        return true;
    // mkdir makes the last folder only, so the parent must exist already. A folder that is already
    // there was answered with success above.
    return QDir().mkdir(native);
}

void FileAbsolutPath(char* out, const char* fileName, int outSize, bool card)
{
    if (!out || !fileName)
        return;
    const int nameLength = static_cast<int>(std::strlen(fileName));
    // A name that does not fit with its terminator leaves out as it was, so the caller should set
    // it beforehand.
    if (nameLength + 1 >= outSize)
        return;
    const std::u16string folder = card ? std::u16string(g_strStorageCardRoot) : GetInitGlobalPath();
    // The folder buffer is one byte longer than the limit given to WcharToChar, which may put its
    // terminator just behind that limit.
    std::string folderBytes(static_cast<std::size_t>(outSize - nameLength), '\0');
    WcharToChar(folderBytes.data(), folder.c_str(), outSize - nameLength - 1);
    std::snprintf(out, static_cast<std::size_t>(outSize), "%s\\%s", folderBytes.c_str(), fileName);
}

std::string PathFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathBaseName(const std::string& path)
{
    const std::string name = PathFileName(path);
    // The dot is sought in the file name alone, so one in a folder name does not count; "a.b.gpx"
    // gives "a.b".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Takes degrees and gives metres and degrees. Either result pointer may be null. The offset is
// simply added, so the azimuth can leave the range 0 to 360.
void CalDistance(double lat1, double lon1, double lat2, double lon2, double azimuthOffset,
                 double* distance, double* azimuth)
{
    double arc = 0.0;
    double az = 0.0;
    calArcAndAzimuth(lat1 * kDegToRad, lon1 * kDegToRad, lat2 * kDegToRad, lon2 * kDegToRad, &arc,
                     &az);
    // An arc minute is one nautical mile of 1852 m: one degree of latitude is 60 minutes, hence
    // 111120 m.
    if (distance)
        *distance = arc * kRadToArcMin * 1.852 * 1000.0;
    if (azimuth)
        *azimuth = az * kRadToDeg + azimuthOffset;
}

double AidCalLength(const TckPtList& points)
{
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        double d = 0.0;
        double az = 0.0;
        CalDistance(points[i + 1].dLat, points[i + 1].dLon, points[i].dLat, points[i].dLon, 0.0, &d,
                    &az);
        length += d;
    }
    return length;
}

// The sign tells the direction of travel: positive for a counterclockwise outline with longitude
// to the right and latitude up, negative for a clockwise one.
double AidCalArea(const TckPtList& points)
{
    const std::size_t n = points.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        sum += points[i].dLon * points[i + 1].dLat - points[i].dLat * points[i + 1].dLon;
    // The last point is joined to the first, so the list need not repeat its start. For the
    // corners (0,0), (1,0), (1,1), (0,1) as longitude and latitude, sum is 2 and its half is one
    // square degree.
    sum += points[n - 1].dLon * points[0].dLat - points[0].dLon * points[n - 1].dLat;
    // A degree of longitude shrinks with the cosine of the latitude. One latitude, that of the
    // first point, serves for the whole outline, which suits small areas.
    return sum * 0.5 * kSquareDegree * std::cos(points[0].dLat * kDegToRad);
}

void GetString_1(const char* text, std::string& out, int maxBytes, bool replace)
{
    out.clear();
    if (!text || maxBytes <= 0)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t used = 0;
    const std::size_t limit = static_cast<std::size_t>(maxBytes);
    while (bytes[used] != 0) {
        std::size_t step = bytes[used] >= 128 ? 2 : 1;
        if (step == 2 && bytes[used + 1] == 0)
            break; // a lead byte without its second byte is not a character
        // With "a" and three double-byte characters and maxBytes 6, used goes 1, 3, 5; the next
        // step would reach 7, so five bytes are kept.
        if (used + step > limit)
            break;
        used += step;
    }
    out.assign(text, used);
    if (replace)
        for (char& c : out)
            if (std::strchr(g_strInvalidNameChars, c) && c != '\0')
                c = '_';
}

#include "gnss/CNmeaParse.h"

#include "gnss/CPGpsInfo.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Knots to metres per second with the factor 1.85 (not 1.852): the speeds of every track and
// record already stored were taken with it.
constexpr double kKnotFactor = 1.85;

const char* skipSpace(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    return p;
}

// Steps over a leading '+'; false when another sign follows it ("+-5"): a number has one sign.
bool skipPlusSign(const char*& p)
{
    if (*p != '+')
        return true;
    ++p;
    return *p != '+' && *p != '-';
}

// Leading integer of a zero-terminated text in the C locale; 0 when there is none. Clamped to the
// 32-bit range instead of overflowing.
int32_t leadingInt(const char* text)
{
    const char* p = skipSpace(text);
    if (!skipPlusSign(p))
        return 0;
    long long value = 0;
    const auto result = std::from_chars(p, p + std::strlen(p), value);
    if (result.ec == std::errc::result_out_of_range)
        return *p == '-' ? INT32_MIN : INT32_MAX;
    if (result.ec != std::errc())
        return 0;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Leading decimal number of a zero-terminated text in the C locale, whatever the process locale;
// 0 when there is none. Only finite numbers are taken.
double leadingNumber(const char* text)
{
    const char* p = skipSpace(text);
    if (!skipPlusSign(p))
        return 0;
    const char* digits = *p == '-' ? p + 1 : p;
    if (!((*digits >= '0' && *digits <= '9') || *digits == '.'))
        return 0;
    double value = 0;
    const auto result = std::from_chars(p, p + std::strlen(p), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

// Whole part of a number, kept inside the 32-bit range.
int32_t truncated(double value)
{
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t twoDigits(const char* field, int k)
{
    return CNmeaParse::ParseInt(field + k, 2);
}

// hhmmss[.ss] into a time; a leap second 60 is kept as 59.
void parseTimeOfDay(const char* field, std::tm& tm)
{
    tm.tm_hour = twoDigits(field, 0);
    tm.tm_min = twoDigits(field, 2);
    tm.tm_sec = twoDigits(field, 4);
    if (tm.tm_sec == 60)
        tm.tm_sec = 59;
}

// A one-letter field; the last field of a sentence keeps its "*hh", which does not count.
bool isLetter(const char* field, char letter)
{
    return field[0] == letter && (field[1] == '\0' || field[1] == '*');
}

struct TalkerSystem
{
    const char* talker;
    int32_t system;
};

// Talkers that name one constellation; GN (combined) and others leave it to the number.
constexpr TalkerSystem kTalkerSystems[] = {
    {"GP", kSystemGps},    {"GL", kSystemGlonass}, {"GA", kSystemGalileo}, {"GB", kSystemBeidou},
    {"BD", kSystemBeidou}, {"GQ", kSystemQzss},    {"GI", kSystemNavic},
};

} // namespace

void CNmeaParse::Begin(const char* text, int32_t len)
{
    m_pText = text;
    m_nLen = text && len > 0 ? len : 0;
    m_nPos = 0;
}

bool CNmeaParse::GetNextField(char* field, int32_t fieldSize, int32_t& fieldLen)
{
    fieldLen = 0;
    if (!m_pText || m_nLen <= 0 || m_nPos >= m_nLen || !field || fieldSize <= 0)
        return false;
    std::memset(field, 0, static_cast<size_t>(fieldSize));
    const char* start = m_pText + m_nPos;
    const void* comma = std::memchr(start, ',', static_cast<size_t>(m_nLen - m_nPos));
    const int32_t length =
        comma ? static_cast<int32_t>(static_cast<const char*>(comma) - start) : m_nLen - m_nPos;
    if (length >= fieldSize)
        return false;
    std::memcpy(field, start, static_cast<size_t>(length));
    fieldLen = length;
    m_nPos += length + 1;
    return true;
}

int32_t CNmeaParse::ParseInt(const char* chars, int32_t count)
{
    if (!chars || count <= 0 || count >= 33)
        return 0;
    char copy[33] = {};
    std::memcpy(copy, chars, static_cast<size_t>(count));
    copy[count] = '\0';
    return leadingInt(copy);
}

int32_t CNmeaParse::SystemOfTalker(const char* text, int32_t len)
{
    if (!text || len < 3 || text[0] != '$')
        return kSystemUnknown;
    for (const TalkerSystem& entry : kTalkerSystems) {
        if (std::memcmp(text + 1, entry.talker, 2) == 0)
            return entry.system;
    }
    return kSystemUnknown;
}

int32_t CNmeaParse::SystemOfNumber(int32_t number)
{
    if (number >= 1 && number <= 32)
        return kSystemGps;
    if (number >= 65 && number <= 96)
        return kSystemGlonass;
    return kSystemUnknown;
}

int32_t CNmeaParse::SystemOfSatellite(int32_t sentenceSystem, int32_t number)
{
    return sentenceSystem != kSystemUnknown ? sentenceSystem : SystemOfNumber(number);
}

int32_t CNmeaParse::GetGsaSystem(const char* text, int32_t len)
{
    const int32_t talker = SystemOfTalker(text, len);
    if (talker != kSystemUnknown)
        return talker;
    // A combined GSA of NMEA 4.10 names its system in field 18.
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    for (int index = 0; GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (index == 18) {
            const int32_t id = leadingInt(field);
            return id >= kSystemGps && id <= kSystemNavic ? id : kSystemUnknown;
        }
    }
    return kSystemUnknown;
}

double CNmeaParse::ParseLatitude(const char* field)
{
    const size_t length = field ? std::strlen(field) : 0;
    if (length < 3 || length > 30)
        return 0;
    return ParseInt(field, 2) + leadingNumber(field + 2) / 60.0;
}

double CNmeaParse::ParseLongitude(const char* field)
{
    const size_t length = field ? std::strlen(field) : 0;
    if (length < 4 || length > 30)
        return 0;
    return ParseInt(field, 3) + leadingNumber(field + 3) / 60.0;
}

bool CNmeaParse::GetTimeKey(const char* text, int32_t len, int32_t& key)
{
    key = 0;
    if (!text || len < 20 || text[0] != '$')
        return false;
    static const char* const kTimed[] = {"GGA", "RMC", "GST", "ZDA"};
    for (const char* sentence : kTimed) {
        if (std::memcmp(text + 3, sentence, 3) == 0) {
            key = ParseInt(text + 7, 6);
            return key != 0;
        }
    }
    return false;
}

// GGA: 1 time, 2 latitude, 3 N/S, 4 longitude, 5 E/W, 6 quality, 7 satellites used, 8 HDOP,
// 9 altitude, 10 its unit, 11 geoid separation.
void CNmeaParse::ParseGGA(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    double lat = 0;
    double lon = 0;
    bool ended = false;
    for (int index = 0; !ended && GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (fieldLen == 0)
            continue;
        switch (index) {
        case 2:
            lat = ParseLatitude(field);
            break;
        case 3:
            if (isLetter(field, 'S'))
                lat = -lat;
            else if (!isLetter(field, 'N'))
                ended = true;
            break;
        case 4:
            lon = ParseLongitude(field);
            break;
        case 5:
            if (isLetter(field, 'W'))
                lon = -lon;
            else if (!isLetter(field, 'E'))
                ended = true;
            break;
        case 6:
            info.nQuality = leadingInt(field);
            if (info.nQuality == 1 || info.nQuality == 2)
                info.nFixMode = 3;
            else if (info.nQuality == 0)
                info.nFixMode = 1; // a lost fix must not keep publishing the last position
            break;
        case 7:
            info.nSatUsed = truncated(leadingNumber(field));
            if (info.nQuality == 0)
                return;
            break;
        case 8:
            info.dHdop = leadingNumber(field);
            break;
        case 9:
            info.dAltitude = leadingNumber(field);
            break;
        case 11:
            info.dGeoidSep = leadingNumber(field);
            ended = true;
            break;
        default:
            break;
        }
    }
    info.dLat = lat;
    info.dLon = lon;
}

// GSA: 1 selection mode, 2 fix mode, 3-14 satellite numbers used, 15 PDOP, 16 HDOP, 17 VDOP.
void CNmeaParse::ParseGSA(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    for (int index = 0; GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (fieldLen == 0)
            continue;
        if (index == 2) {
            if (fieldLen != 1)
                return;
            info.nFixMode = leadingInt(field);
        } else if (index >= 3 && index <= 14) {
            info.ucUsedSat[index - 3] = fieldLen == 2 ? static_cast<uint8_t>(leadingInt(field)) : 0;
        } else if (index == 15) {
            info.dPdop = leadingNumber(field);
        } else if (index == 16) {
            info.dHdop = leadingNumber(field);
        } else if (index == 17) {
            info.dVdop = leadingNumber(field);
        }
    }
}

// GSV: 1 sentences in the group, 2 this sentence's number, 3 satellites in view, then per
// satellite: number, elevation, azimuth, signal-to-noise ratio. Empty fields read as 0.
void CNmeaParse::ParseGSV(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    PLANET_INFO planet;
    const int32_t talkerSystem = SystemOfTalker(text, len);
    long long sentences = 0;
    long long sentence = 0;
    long long inView = 0;
    long long lastField = 3;
    for (long long index = 0; GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (index == 0) {
            continue;
        } else if (index == 1) {
            sentences = leadingInt(field);
        } else if (index == 2) {
            sentence = leadingInt(field);
        } else if (index == 3) {
            inView = leadingInt(field);
            const long long count = sentence == sentences ? inView - 4 * (sentence - 1) : 4;
            lastField = 4 * count + 3;
        } else if (index > lastField) {
            return;
        } else {
            switch (index % 4) {
            case 0:
                planet.nSatNum = leadingInt(field);
                planet.nSystem = SystemOfSatellite(talkerSystem, planet.nSatNum);
                break;
            case 1:
                planet.dElevation = leadingNumber(field);
                break;
            case 2:
                planet.dAzimuth = leadingNumber(field);
                break;
            default:
                planet.nSnr = leadingInt(field);
                info.AddPlante(planet);
                break;
            }
        }
    }
}

// GST: 1 time, 2 RMS, 3-5 error ellipse, 6 latitude, 7 longitude and 8 altitude standard
// deviations in metres.
void CNmeaParse::ParseGST(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    double latDev = 0;
    double lonDev = 0;
    double altDev = 0;
    for (int index = 0; GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (fieldLen == 0)
            continue;
        if (index == 6)
            latDev = leadingNumber(field);
        else if (index == 7)
            lonDev = leadingNumber(field);
        else if (index == 8)
            altDev = leadingNumber(field);
    }
    info.dHError = std::hypot(latDev, lonDev);
    info.dVError = altDev;
}

// RMC: 1 time, 2 status A/V, 3 latitude, 4 N/S, 5 longitude, 6 E/W, 7 speed in knots, 8 course,
// 9 date ddmmyy, 10 magnetic variation, 11 its direction E/W.
void CNmeaParse::ParseRMC(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    std::tm utc{};
    bool ended = false;
    for (int index = 0; !ended && GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (fieldLen == 0)
            continue;
        switch (index) {
        case 1:
            parseTimeOfDay(field, utc);
            break;
        case 2:
            info.bRmcValid = !isLetter(field, 'V');
            if (!info.bRmcValid)
                return;
            break;
        case 3:
            info.dLat = ParseLatitude(field);
            break;
        case 4:
            if (isLetter(field, 'S'))
                info.dLat = -info.dLat;
            else if (!isLetter(field, 'N'))
                ended = true;
            break;
        case 5:
            info.dLon = ParseLongitude(field);
            break;
        case 6:
            if (isLetter(field, 'W'))
                info.dLon = -info.dLon;
            else if (!isLetter(field, 'E'))
                ended = true;
            break;
        case 7:
            info.dSpeed = leadingNumber(field) * (kKnotFactor / 3.6);
            break;
        case 8:
            info.dCourse = leadingNumber(field);
            break;
        case 9:
            utc.tm_mday = twoDigits(field, 0);
            utc.tm_mon = twoDigits(field, 2) - 1;
            utc.tm_year = twoDigits(field, 4) + 100;
            info.tmUtc = utc;
            break;
        case 10:
            info.dMagVar = leadingNumber(field);
            break;
        case 11:
            if (isLetter(field, 'W'))
                info.dMagVar = -info.dMagVar;
            ended = true;
            break;
        default:
            break;
        }
    }
}

// RRE: 1 number of satellites n, then n pairs of satellite number and range residual, then the
// horizontal and the vertical position error in metres.
void CNmeaParse::ParseRRE(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    long long count = -1;
    for (long long index = 0; GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (fieldLen == 0)
            continue;
        if (index == 1) {
            count = leadingInt(field);
        } else if (count >= 0 && index == 2 * count + 2) {
            info.dHError = leadingNumber(field);
        } else if (count >= 0 && index == 2 * count + 3) {
            info.dVError = leadingNumber(field);
            return;
        }
    }
}

// ZDA: 1 time, 2 day, 3 month, 4 four-digit year, 5-6 local zone.
void CNmeaParse::ParseZDA(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    char field[kFieldSize];
    int32_t fieldLen = 0;
    std::tm utc{};
    for (int index = 0; GetNextField(field, kFieldSize, fieldLen); ++index) {
        if (fieldLen == 0)
            continue;
        if (index == 1) {
            parseTimeOfDay(field, utc);
        } else if (index == 2) {
            utc.tm_mday = twoDigits(field, 0);
        } else if (index == 3) {
            utc.tm_mon = twoDigits(field, 0) - 1;
        } else if (index == 4) {
            utc.tm_year = ParseInt(field, 4) - 1900;
            break;
        }
    }
    info.tmUtc = utc;
}

void CNmeaParse::ParseBIN(const char* text, int32_t len, CPGpsInfo& info)
{
    Begin(text, len);
    (void)info; // binary frames carry nothing the fix keeps
}

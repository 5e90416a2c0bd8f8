#include "common/TimeCe.h"

#include "platform/SystemTime.h"

#include <QDateTime>

#include <climits>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysPer400Years = 146097;

// Month 0-11 of a calendar year.
int64_t monthLength(int64_t month, int64_t year)
{
    return platform::daysInMonth(year, static_cast<unsigned>(month + 1));
}

// Leap days in the years 1 .. year (Gregorian rule).
int64_t leapDaysThrough(int64_t year)
{
    return year / 4 - year / 100 + year / 400;
}

int64_t floorDiv(int64_t value, int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Carries a field that may be negative or too large into the next larger one.
void carry(int64_t& field, int64_t& next, int64_t base)
{
    const int64_t whole = floorDiv(field, base);
    next += whole;
    field -= whole * base;
}

// The zone's bias in seconds, positive west of Greenwich, as the range check wants it.
int64_t zoneBiasSeconds()
{
    return -static_cast<int64_t>(QDateTime::currentDateTime().offsetFromUtc());
}

struct Fields
{
    int64_t sec, min, hour, mday, mon, year; // year since 1900
};

// Seconds, minutes, hours and months carried upwards; the days then walk month by month.
void normalise(Fields& f)
{
    carry(f.sec, f.min, 60);
    carry(f.min, f.hour, 60);
    int64_t extraDays = 0;
    carry(f.hour, extraDays, 24);
    f.year += f.mon / 12;
    f.mon %= 12;
    if (f.mon < 0) {
        f.mon += 12;
        f.year -= 1;
    }
    int64_t d = extraDays + f.mday - 1;
    if (d >= kDaysPer400Years) { // whole 400-year cycles have a fixed length
        f.year += 400 * (d / kDaysPer400Years);
        d %= kDaysPer400Years;
    }
    while (d >= monthLength(f.mon, f.year + 1900)) {
        d -= monthLength(f.mon, f.year + 1900);
        if (++f.mon == 12) {
            f.mon = 0;
            ++f.year;
        }
    }
    f.mday = d + 1;
}

bool fitsInt(const Fields& f)
{
    for (int64_t value : {f.sec, f.min, f.hour, f.mday, f.mon, f.year})
        if (value < INT_MIN || value > INT_MAX)
            return false;
    return true;
}

} // namespace

int64_t mktime_ce(struct tm* time)
{
    if (!time)
        return -1;
    const int64_t bias = zoneBiasSeconds();
    Fields f{time->tm_sec, time->tm_min, time->tm_hour, time->tm_mday, time->tm_mon, time->tm_year};
    normalise(f);
    if (!fitsInt(f))
        return -1;
    time->tm_sec = static_cast<int>(f.sec);
    time->tm_min = static_cast<int>(f.min);
    time->tm_hour = static_cast<int>(f.hour);
    time->tm_mday = static_cast<int>(f.mday);
    time->tm_mon = static_cast<int>(f.mon);
    time->tm_year = static_cast<int>(f.year);
    if (f.year <= 69)
        return -1;

    const int64_t year = f.year + 1900;
    int64_t days = 365 * (year - 1970) + leapDaysThrough(year - 1) - leapDaysThrough(1969);
    int64_t yday = f.mday - 1;
    for (int64_t month = 0; month < f.mon; ++month)
        yday += monthLength(month, year);
    days += yday;
    time->tm_yday = static_cast<int>(yday);
    time->tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday

    const int64_t secs = f.hour * 3600 + f.min * 60 + f.sec;
    if ((INT64_MAX - secs) / kSecondsPerDay < days)
        return -1;
    const int64_t result = days * kSecondsPerDay + secs;
    if ((bias > 0 && INT64_MAX - bias < result) || (bias < 0 && result < -bias))
        return -1;
    return result;
}

double difftime_ce(int64_t a, int64_t b)
{
    const uint64_t difference = a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                                       : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    return static_cast<double>(difference);
}

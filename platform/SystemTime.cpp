/*
 * Converts between file times, broken-down records and calendar dates. Both record conversions go
 * through a day count: days since 1601 are shifted to days since 1970, where daysFromCivil and
 * civilFromDays do the calendar work in 400-year eras of 146097 days whose years begin on 1 March.
 */
#include "platform/SystemTime.h"

namespace platform {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
constexpr int64_t kEpochDays1601 = kUnixEpochFileTime / kTicksPerDay; // 134774

} // namespace

bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysInMonth(int64_t year, unsigned month)
{
    static const unsigned lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Howard Hinnant's civil-date algorithms.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yoe 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // Counted from 1 March, so that a leap day comes last in its year: 1 January is month 10 and
    // day 306.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 306 gives mp 10, which is January of the next civil year.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

bool fileTimeToSystemTime(int64_t fileTime, SYSTEMTIME& time)
{
    if (fileTime < 0)
        return false;
    const int64_t days1601 = fileTime / kTicksPerDay;
    const int64_t ticksOfDay = fileTime % kTicksPerDay;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days1601 - kEpochDays1601, year, month, day);
    if (year > 30827)
        return false;
    // Ticks below a millisecond are dropped, so a round trip can come back up to 9999 ticks
    // earlier.
    const int64_t milliseconds = ticksOfDay / 10000;
    time.wYear = static_cast<uint16_t>(year);
    time.wMonth = static_cast<uint16_t>(month);
    time.wDay = static_cast<uint16_t>(day);
    time.wDayOfWeek = static_cast<uint16_t>((days1601 + 1) % 7); // 1601-01-01 was a Monday
    time.wHour = static_cast<uint16_t>(milliseconds / 3600000);
    time.wMinute = static_cast<uint16_t>(milliseconds / 60000 % 60);
    time.wSecond = static_cast<uint16_t>(milliseconds / 1000 % 60);
    time.wMilliseconds = static_cast<uint16_t>(milliseconds % 1000);
    return true;
}

bool systemTimeToFileTime(const SYSTEMTIME& time, int64_t& fileTime)
{
    // The month is tested before daysInMonth, which indexes its table with it; wDayOfWeek is not
    // looked at.
    if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 ||
        time.wDay < 1 || time.wDay > daysInMonth(time.wYear, time.wMonth) || time.wHour > 23 ||
        time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999)
        return false;
    const int64_t days = daysFromCivil(time.wYear, time.wMonth, time.wDay) + kEpochDays1601;
    const int64_t milliseconds =
        ((time.wHour * 60 + time.wMinute) * 60 + time.wSecond) * int64_t{1000} + time.wMilliseconds;
    // The year limit keeps this sum within 64 bits.
    fileTime = days * kTicksPerDay + milliseconds * 10000;
    return true;
}

} // namespace platform

#pragma once

#include <cstdint>

// The device's broken-down time record and its 64-bit file time (100 ns units since
// 1601-01-01 UTC), as the track files and several libraries exchange them.
#ifndef SONDRIX_SYSTEMTIME_DEFINED
#define SONDRIX_SYSTEMTIME_DEFINED
struct SYSTEMTIME
{
    uint16_t wYear = 0;
    uint16_t wMonth = 0;     // 1-12
    uint16_t wDayOfWeek = 0; // 0 Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};
#endif

namespace platform {

// File time of 1970-01-01 00:00:00 UTC.
constexpr int64_t kUnixEpochFileTime = 116444736000000000LL;

// False (record untouched) for a negative file time or a year past 30827.
bool fileTimeToSystemTime(int64_t fileTime, SYSTEMTIME& time);
// False for fields out of range (year 1601-30827, month 1-12, valid day, hour < 24, ...).
bool systemTimeToFileTime(const SYSTEMTIME& time, int64_t& fileTime);

// Gregorian calendar: leap years and the length of month 1-12.
bool isLeapYear(int64_t year);
unsigned daysInMonth(int64_t year, unsigned month);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);
void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

} // namespace platform

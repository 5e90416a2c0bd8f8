#pragma once

#include <cstdint>

// The calendar record the track store exchanges with its time helpers (the Windows layout).
#ifndef SONDRIX_SYSTEMTIME_DEFINED
#define SONDRIX_SYSTEMTIME_DEFINED
struct SYSTEMTIME
{
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};
#endif

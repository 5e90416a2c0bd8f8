#pragma once

#include "common_export.h"

#include <cstdint>
#include <ctime>

// mktime and difftime as the track recorder relies on them: the broken-down time is read as UTC
// (the time zone is never applied) and the difference is unsigned. 64-bit throughout, so dates
// after 2038 work.

// Normalises *time in place and returns its seconds since 1970-01-01 UTC; -1 for a year before
// 1970 or a null pointer. A day of month that normalises below 1 is not borrowed from earlier
// months: it stays as it is and the result still counts it.
COMMON_EXPORT int64_t mktime_ce(struct tm* time);

// |a - b| in seconds, whichever is later.
COMMON_EXPORT double difftime_ce(int64_t a, int64_t b);

#pragma once

#include "curvale_export.h"

#include <QDate>

#include <ctime>

// Receivers count GPS weeks in 10 bits. Past a rollover some report dates 1024 weeks early
// (a no-fix epoch after 2019 dated 1999, for one). A live receiver cannot report a date from
// before this program was built, so such a date moves on by 1024 weeks until it is not.
namespace gnss {

constexpr int kDaysPerRollover = 1024 * 7;

// The UTC day this program was built on.
CURVALE_EXPORT QDate programBuildDate();

// Moves a whole date (day, month and a year from 1980, when GPS time began) that lies before
// notBefore on by 1024 weeks as often as needed; the time of day stays. True when it moved.
CURVALE_EXPORT bool correctWeekRollover(std::tm& utc, const QDate& notBefore);

} // namespace gnss

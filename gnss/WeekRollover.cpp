/*
 * Moves a date that lies too early forward by whole rollover periods, with QDate doing the
 * calendar arithmetic between two std::tm conversions.
 */
#include "gnss/WeekRollover.h"

namespace gnss {
namespace {

constexpr int kFirstGpsYear = 1980;

} // namespace

QDate programBuildDate()
{
    static const QDate built = QDate::fromString(QStringLiteral(SONDRIX_BUILD_DATE), Qt::ISODate);
    return built;
}

bool correctWeekRollover(std::tm& utc, const QDate& notBefore)
{
    const QDate reported(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    if (!notBefore.isValid() || !reported.isValid() || reported.year() < kFirstGpsYear ||
        reported >= notBefore)
        return false;
    const qint64 behind = reported.daysTo(notBefore);
    // Rounds up to the fewest periods that suffice: 7168 days behind needs one, 7169 needs two.
    const qint64 rollovers = (behind + kDaysPerRollover - 1) / kDaysPerRollover;
    const QDate corrected = reported.addDays(rollovers * kDaysPerRollover);
    utc.tm_year = corrected.year() - 1900;
    utc.tm_mon = corrected.month() - 1;
    utc.tm_mday = corrected.day();
    // QDate numbers Sunday 7, std::tm numbers it 0.
    utc.tm_wday = corrected.dayOfWeek() % 7;
    utc.tm_yday = corrected.dayOfYear() - 1;
    return true;
}

} // namespace gnss

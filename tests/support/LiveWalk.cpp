/*
 * Joins the host's current UTC date with the given time.
 */
#include "tests/support/LiveWalk.h"

namespace sondrix::test {

QDateTime liveWalkStart(const QTime& time)
{
    return QDateTime(QDateTime::currentDateTimeUtc().date(), time, Qt::UTC);
}

} // namespace sondrix::test

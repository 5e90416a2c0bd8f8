#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <functional>

// The program's one notion of "now". The host clock is never set: setting the time from the
// receiver moves an offset kept here instead. Tests fix the time with setSource.
namespace platform {

class Clock
{
public:
    using Source = std::function<qint64()>; // milliseconds since 1970-01-01 UTC

    static qint64 nowMSecs();
    static qint64 nowSecs();
    static QDateTime nowUtc();

    // Moves "now" by the difference between the given UTC time and the current one.
    static void setUtc(const QDateTime& utc);
    static qint64 offsetMSecs();
    static void resetOffset();

    // Replaces the host clock as the base of "now"; an empty source restores the host clock.
    static void setSource(Source source);
};

} // namespace platform

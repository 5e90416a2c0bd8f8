#pragma once

#include "kelvane_export.h"

#include <QElapsedTimer>

#include <functional>

// The millisecond clock of the kinetic scrollers. By default a monotonic QElapsedTimer; tests put
// in their own so recorded timings replay exactly.
class KELVANE_EXPORT FlickClock
{
public:
    using Source = std::function<qint64()>;

    FlickClock();

    void setSource(Source source);
    qint64 now() const;

private:
    QElapsedTimer m_elapsed;
    Source m_source;
};

// A stopwatch over a FlickClock, standing where a QTime measured "time since restart".
class KELVANE_EXPORT FlickStopwatch
{
public:
    void restart(const FlickClock& clock) { m_start = clock.now(); }
    int elapsed(const FlickClock& clock) const { return static_cast<int>(clock.now() - m_start); }

private:
    qint64 m_start = 0;
};

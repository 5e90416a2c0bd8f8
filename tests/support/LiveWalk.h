#pragma once

#include <QDateTime>
#include <QTime>

namespace sondrix::test {

// Where a walk sent by a live receiver (a pseudo-terminal) starts: today, UTC, at the time given.
// A live receiver's date before the program's build day is taken as a GPS week rollover and
// moved on by 1024 weeks, so a fixed day would read twenty years later once builds pass it.
QDateTime liveWalkStart(const QTime& time);

} // namespace sondrix::test

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace sondrix::test {

// Two readings of the program's clock around an action: whatever the action took from that clock
// lies between them, however long a busy machine kept the action waiting. A check against each
// second in between is exact, and the clock of the code under test runs on as the host's does.
class ClockBracket
{
public:
    ClockBracket(); // the first reading
    // The last reading; a later call moves it on.
    void close();

    qint64 firstSecs() const;
    qint64 lastSecs() const;
    // Whole seconds of the clock from the first reading to the last, as a reader of seconds
    // could have seen them pass.
    qint64 secondsBetween() const { return lastSecs() - firstSecs(); }

    // Whether pred holds for some second the clock showed between the two readings.
    bool anySecond(const std::function<bool(qint64 secs)>& pred) const;
    // The local time of each second between the two readings, in that format.
    QStringList localTexts(const QString& format) const;

private:
    qint64 m_firstMSecs;
    qint64 m_lastMSecs;
};

} // namespace sondrix::test

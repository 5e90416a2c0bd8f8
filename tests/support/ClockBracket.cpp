/*
 * Holds two readings of platform::Clock and answers questions about the whole seconds they span.
 * The constructor makes both readings the same instant, so the bracket covers one second until
 * close() moves its end. The searches walk from the first second to the last with both ends
 * included.
 */
#include "tests/support/ClockBracket.h"

#include "platform/Clock.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace sondrix::test {

namespace {

// Whole seconds as the clock hands them out: rounded down, before 1970 too.
qint64 secondOf(qint64 msecs)
{
    // Plain division would round towards zero before 1970: -1 ms belongs to second -1, and -((1 +
    // 999) / 1000) gives that, while -1000 ms stays -1.
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

} // namespace

ClockBracket::ClockBracket() : m_firstMSecs(platform::Clock::nowMSecs()), m_lastMSecs(m_firstMSecs)
{}

void ClockBracket::close()
{
    m_lastMSecs = platform::Clock::nowMSecs();
    EXPECT_GE(m_lastMSecs, m_firstMSecs) << "the clock went back inside the bracket";
}

qint64 ClockBracket::firstSecs() const
{
    return secondOf(m_firstMSecs);
}

qint64 ClockBracket::lastSecs() const
{
    return secondOf(m_lastMSecs);
}

bool ClockBracket::anySecond(const std::function<bool(qint64 secs)>& pred) const
{
    for (qint64 secs = firstSecs(); secs <= lastSecs(); ++secs) {
        if (pred(secs))
            return true;
    }
    return false;
}

QStringList ClockBracket::localTexts(const QString& format) const
{
    QStringList texts;
    for (qint64 secs = firstSecs(); secs <= lastSecs(); ++secs)
        texts << QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toLocalTime().toString(format);
    return texts;
}

} // namespace sondrix::test

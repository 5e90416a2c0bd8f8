/*
 * Checks the program clock, which adds a settable offset to a replaceable time source. Source and
 * offset are shared by the whole process, so the fixture puts both back after each test.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace ClockTest_cpp {

namespace {

class ClockTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // An empty source brings the host's clock back, which HostClockByDefault relies on.
        platform::Clock::setSource({});
        platform::Clock::resetOffset();
    }
};

TEST_F(ClockTest, FixedSourceAndOffsetAfter2038)
{
    // The source counts milliseconds, so this one stands still at second 1000 and the comparisons
    // below can be exact.
    platform::Clock::setSource([] { return qint64{1000} * 1000; });
    EXPECT_EQ(platform::Clock::nowSecs(), 1000);

    const QDateTime future(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC);
    platform::Clock::setUtc(future);
    EXPECT_EQ(platform::Clock::nowUtc(), future);
    EXPECT_EQ(platform::Clock::nowSecs(), future.toSecsSinceEpoch());
    // 0x7FFFFFFF is the last second a signed 32-bit count can hold, in January 2038.
    EXPECT_GT(platform::Clock::nowSecs(), qint64{0x7FFFFFFF});
    platform::Clock::resetOffset();
    EXPECT_EQ(platform::Clock::nowSecs(), 1000);
}

TEST_F(ClockTest, HostClockByDefault)
{
    // The host's clock read on both sides: the program's reading lies between them.
    const qint64 hostBefore = QDateTime::currentSecsSinceEpoch();
    const qint64 program = platform::Clock::nowSecs();
    const qint64 hostAfter = QDateTime::currentSecsSinceEpoch();
    EXPECT_LE(hostBefore, program);
    EXPECT_LE(program, hostAfter);
}

} // namespace

} // namespace ClockTest_cpp

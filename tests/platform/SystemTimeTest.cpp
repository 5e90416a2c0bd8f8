/*
 * Converts dates from 1601 to 9999 to file times and back, with Qt's calendar as the independent
 * reference. Each date must survive both directions exactly, and input that is no valid time must
 * be refused, not normalised.
 */
#include "platform/SystemTime.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <vector>

namespace SystemTimeTest_cpp {

namespace {

QDateTime toDateTime(const SYSTEMTIME& t)
{
    return QDateTime(QDate(t.wYear, t.wMonth, t.wDay),
                     QTime(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds), Qt::UTC);
}

TEST(SystemTimeTest, FileTimesAgreeWithQt)
{
    const std::vector<QDateTime> times = {
        QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2000, 2, 29), QTime(12, 34, 56, 789), Qt::UTC),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC),
        QDateTime(QDate(2100, 3, 1), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC),
    };
    for (const QDateTime& expected : times) {
        // File times count units of 100 ns, 10000 to a millisecond; dates before 1970 have
        // negative milliseconds, which the added epoch offset lifts to 0 for 1601.
        const int64_t fileTime =
            (expected.toMSecsSinceEpoch() * 10000) + platform::kUnixEpochFileTime;
        SYSTEMTIME t;
        ASSERT_TRUE(platform::fileTimeToSystemTime(fileTime, t))
            << expected.toString().toStdString();
        EXPECT_EQ(toDateTime(t), expected);
        // Qt numbers Sunday 7 where SYSTEMTIME has 0; Monday to Saturday are 1 to 6 in both.
        EXPECT_EQ(t.wDayOfWeek, expected.date().dayOfWeek() % 7);
        int64_t back = 0;
        ASSERT_TRUE(platform::systemTimeToFileTime(t, back));
        EXPECT_EQ(back, fileTime);
    }
}

TEST(SystemTimeTest, RefusesWhatIsNoTime)
{
    SYSTEMTIME untouched;
    untouched.wYear = 1234;
    EXPECT_FALSE(platform::fileTimeToSystemTime(-1, untouched));
    EXPECT_EQ(untouched.wYear, 1234);
    int64_t fileTime = 0;
    // The vector zeroes its elements, so each is midnight on a valid date until one field is
    // spoilt below.
    std::vector<SYSTEMTIME> bad(5);
    for (SYSTEMTIME& t : bad) {
        t.wYear = 2013;
        t.wMonth = 2;
        t.wDay = 28;
    }
    bad[0].wDay = 29; // not a leap year
    bad[1].wMonth = 13;
    bad[2].wYear = 1600;
    bad[3].wHour = 24;
    bad[4].wMilliseconds = 1000;
    for (const SYSTEMTIME& t : bad)
        EXPECT_FALSE(platform::systemTimeToFileTime(t, fileTime));
}

} // namespace

} // namespace SystemTimeTest_cpp

/*
 * Checks mktime_ce and difftime_ce, which work on 64-bit seconds since 1970. A table of normal and
 * out-of-range dates goes through both mktime_ce and the C library's timegm, and the results are
 * compared along with the normalised fields. ScopedZone changes the time zone of the whole process
 * while a test body runs, to show that the zone has no effect on the result, so such tests must
 * not run in parallel threads.
 */
#include "common/TimeCe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace TimeCeTest_cpp {

namespace {

// Runs a test body under a given TZ and puts the previous one back.
class ScopedZone
{
public:
    explicit ScopedZone(const char* zone)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        m_hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ here; the destructor does the same after restoring
        // it.
        tzset();
    }
    ~ScopedZone()
    {
        if (m_hadZone)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_previous;
    // Kept apart from the text, because a TZ that is set but empty is not the same as no TZ at
    // all.
    bool m_hadZone = false;
};

// Takes raw struct tm values: years from 1900 and months from 0, so 114, 6, 24 is 24 July 2014.
// Nothing is normalised here, which lets the cases pass values out of range.
struct tm makeTm(int year, int mon, int mday, int hour, int min, int sec)
{
    struct tm t = {};
    t.tm_year = year;
    t.tm_mon = mon;
    t.tm_mday = mday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = 0;
    return t;
}

struct Case
{
    const char* name;
    struct tm input;
    bool sameFieldsAsTimegm; // false where a day below 1 stays unborrowed
};

// Fields out of range carry into the next one. Hour 49 on 31 December 2014 is 01:00 on 2 January
// 2015, month -13 of 2014 is December 2012, and day 400 of 2015 is 4 February 2016.
const std::vector<Case> kCases = {
    {"epoch", makeTm(70, 0, 1, 0, 0, 0), true},
    {"known fix", makeTm(114, 6, 24, 9, 57, 44), true},
    {"seconds 75", makeTm(114, 6, 24, 9, 57, 75), true},
    {"negative seconds", makeTm(114, 6, 24, 9, 0, -1), true},
    {"hour -1 on day 5", makeTm(114, 6, 5, -1, 0, 0), true},
    {"hour 49", makeTm(114, 11, 31, 49, 0, 0), true},
    {"month 13", makeTm(114, 13, 1, 0, 0, 0), true},
    {"month -1", makeTm(114, -1, 15, 0, 0, 0), true},
    {"month -13", makeTm(114, -13, 15, 0, 0, 0), true},
    {"leap 2012-02-30", makeTm(112, 1, 30, 0, 0, 0), true},
    {"common 2013-02-29", makeTm(113, 1, 29, 0, 0, 0), true},
    {"day 400", makeTm(115, 0, 400, 12, 0, 0), true},
    {"last 32-bit second", makeTm(138, 0, 19, 3, 14, 7), true},
    {"first second after", makeTm(138, 0, 19, 3, 14, 8), true},
    {"2040 leap day", makeTm(140, 1, 29, 23, 59, 59), true},
    {"2100 not leap", makeTm(200, 1, 29, 0, 0, 0), true},
    {"2400 leap", makeTm(500, 1, 29, 6, 30, 0), true},
    {"year 3000", makeTm(1100, 11, 31, 23, 59, 59), true},
    {"many days after 2038", makeTm(138, 0, 200000, 0, 0, 0), true},
    {"day 0", makeTm(114, 2, 0, 0, 0, 0), false},
    {"day -3", makeTm(150, 0, -3, 8, 0, 0), false},
};

TEST(TimeCeTest, AgreesWithTimegm)
{
    ScopedZone zone("UTC");
    for (const Case& c : kCases) {
        struct tm ours = c.input;
        // Both functions rewrite their argument, so each needs its own copy of the input.
        struct tm reference = c.input;
        const int64_t expected = static_cast<int64_t>(timegm(&reference));
        // The seconds must agree even where the day is below 1; in those cases just the field
        // comparison is left out.
        EXPECT_EQ(mktime_ce(&ours), expected) << c.name;
        if (!c.sameFieldsAsTimegm)
            continue;
        EXPECT_EQ(ours.tm_year, reference.tm_year) << c.name;
        EXPECT_EQ(ours.tm_mon, reference.tm_mon) << c.name;
        EXPECT_EQ(ours.tm_mday, reference.tm_mday) << c.name;
        EXPECT_EQ(ours.tm_hour, reference.tm_hour) << c.name;
        EXPECT_EQ(ours.tm_min, reference.tm_min) << c.name;
        EXPECT_EQ(ours.tm_sec, reference.tm_sec) << c.name;
        EXPECT_EQ(ours.tm_wday, reference.tm_wday) << c.name;
        EXPECT_EQ(ours.tm_yday, reference.tm_yday) << c.name;
    }
}

TEST(TimeCeTest, UnborrowedDayKeepsItsValue)
{
    struct tm t = makeTm(114, 2, 0, 0, 0, 0);
    mktime_ce(&t);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 0);
    // 1 March has day-of-year 59 in a common year counted from 0, so day 0 of March gives 58. The
    // day of year is right although month and day stay as they were passed.
    EXPECT_EQ(t.tm_yday, 58);
}

TEST(TimeCeTest, KnownValuesWhateverTheZone)
{
    for (const char* zoneName : {"UTC", "America/New_York"}) {
        ScopedZone zone(zoneName);
        // In July New York is four hours behind UTC, so a conversion that used the local zone
        // would be off by 14400 seconds.
        struct tm fix = makeTm(114, 6, 24, 9, 57, 44);
        EXPECT_EQ(mktime_ce(&fix), 1406195864) << zoneName;
        struct tm epoch = makeTm(70, 0, 1, 0, 0, 0);
        EXPECT_EQ(mktime_ce(&epoch), 0) << zoneName;
        // 1 January 1970 was a Thursday, with Sunday as 0.
        EXPECT_EQ(epoch.tm_wday, 4);
        EXPECT_EQ(epoch.tm_yday, 0);
        struct tm later = makeTm(300, 0, 1, 0, 0, 0); // 2200-01-01
        EXPECT_EQ(mktime_ce(&later), 7258118400LL) << zoneName;
    }
}

TEST(TimeCeTest, RefusedTimes)
{
    struct tm before = makeTm(69, 11, 31, 23, 59, 59);
    EXPECT_EQ(mktime_ce(&before), -1);
    // Month -1 of 1970 is December 1969. The true count would be -86400, so the -1 here is clearly
    // the refusal; one second before the epoch could not show that.
    struct tm borrowsInto1969 = makeTm(70, -1, 31, 0, 0, 0);
    EXPECT_EQ(mktime_ce(&borrowsInto1969), -1);
    EXPECT_EQ(borrowsInto1969.tm_year, 69); // the normalised fields stay
    EXPECT_EQ(borrowsInto1969.tm_mon, 11);
    EXPECT_EQ(mktime_ce(nullptr), -1);
}

TEST(TimeCeTest, DifferenceIsUnsigned)
{
    EXPECT_EQ(difftime_ce(10, 25), 15.0);
    EXPECT_EQ(difftime_ce(25, 10), 15.0);
    EXPECT_EQ(difftime_ce(0x80000000LL, 0), 2147483648.0);
    // The true difference is 2^64 - 1, too large for a signed 64-bit subtraction. As a double,
    // both sides round to 2^64.
    EXPECT_EQ(difftime_ce(INT64_MIN, INT64_MAX), 18446744073709551615.0);
}

} // namespace

} // namespace TimeCeTest_cpp

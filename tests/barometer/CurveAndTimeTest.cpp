// The height curve and the 64-bit time helpers.

#include "barometer/Barometer.h"
#include "barometer/PressureHeight.h"
#include "tests/barometer/BarometerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace CurveAndTimeTest_cpp {

namespace {

using dunmere::heightFromPressure;

// The standard atmosphere, computed independently of the band table.
double standardAtmosphere(double hpa)
{
    // Gives 0 m at 1013.25 hPa, positive heights below that pressure and negative ones above. At
    // 1000 hPa it yields about 110.9 m, close to the 110.72 m expected of the band table.
    return 44330.8 * (1.0 - std::pow(hpa / 1013.25, 0.190263));
}

TEST(PressureHeight, FixedPointsAndLimits)
{
    struct Case
    {
        int32_t pascals;
        float metres;
        float tolerance;
    };
    // A tolerance of 0 demands exactly 0 m, the answer for pressures outside the table. That
    // includes zero and negative input, so a result of 0 alone does not tell a valid height from a
    // refused one.
    const Case cases[] = {
        {100000, 110.72f, 0.005f},                      // 1000 hPa
        {105000, -301.0f, 0.5f},                        // 1050 hPa
        {120000, 0.0f, 0.0f},                           // 1200 hPa: beyond the table
        {199999, 0.0f, 0.0f},      {29999, 0.0f, 0.0f}, // just below 300 hPa
        {0, 0.0f, 0.0f},           {-5, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(heightFromPressure(c.pascals), c.metres, c.tolerance) << c.pascals;
}

TEST(PressureHeight, ThreeHundredHectopascalsIsBandZero)
{
    // Band 0's quadratic at exactly 300 hPa, in the same single-precision steps.
    const float hpa = 300.0f;
    // Worked through: 0.026061 * 300 - 37.833 is about -30.015, times 300 about -9004.4, plus
    // 18155.35 about 9150.9 m.
    const float bandZero = (0.026061f * hpa + -37.833f) * hpa + 18155.35f;
    EXPECT_FLOAT_EQ(heightFromPressure(30000), bandZero);
    // Rules out the 0 m that 29999 Pa gives, so the lower limit itself belongs to the table.
    EXPECT_GT(heightFromPressure(30000), 9000.0f);
}

TEST(PressureHeight, FollowsTheStandardAtmosphereFrom700To1100Hectopascals)
{
    double worst = 0;
    // Steps of 25 Pa give 1601 pressures. Keeping the largest error makes a failure report the
    // worst deviation and not the first.
    for (int32_t pascals = 70000; pascals <= 110000; pascals += 25) {
        const double error =
            std::abs(heightFromPressure(pascals) - standardAtmosphere(pascals / 100.0));
        worst = std::max(worst, error);
    }
    EXPECT_LT(worst, 5.0);
}

TEST(BarometerTime, AddSubTimeAndDistance)
{
    const int64_t t = 130000000000000000LL;
    // Times count 100 ns units, so 5 s are 50000000. A flag of 0 subtracts and the nonzero flags 1
    // and 7 add, which is why -5 with 7 goes back.
    EXPECT_EQ(AddSubTime(t, 5, 1), t + 50000000);
    EXPECT_EQ(AddSubTime(t, 5, 0), t - 50000000);
    EXPECT_EQ(AddSubTime(t, -5, 7), t - 50000000);
    struct Case
    {
        int64_t a;
        int64_t b;
        int seconds;
    };
    // 29999999 units are 2.9999999 s and count as 2. The last pair lies further apart than int64_t
    // can hold, and its distance in seconds exceeds int as well.
    const Case cases[] = {
        {t, t, 0},
        {t + 29999999, t, 2}, // truncated toward zero
        {t, t + 29999999, 2}, // whatever the order
        {t - 10000000, t, 1},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
         std::numeric_limits<int>::max()}, // saturated, never wrapped to a small gap
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTimeDistance(c.a, c.b), c.seconds) << c.a << " " << c.b;
}

TEST(BarometerTime, SystemTimeRoundTripAndLocalZone)
{
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up the changed TZ here, before the conversions below use it.
    tzset();
    SYSTEMTIME st;
    st.wYear = 2014;
    st.wMonth = 7;
    st.wDay = 1;
    st.wHour = 12;
    st.wMilliseconds = 250;
    const int64_t utc = SystemTimetoINT64Time(&st);
    SYSTEMTIME back;
    ASSERT_EQ(INT64TimeToSystemTime(utc, &back), 1);
    EXPECT_EQ(back.wHour, 12);
    EXPECT_EQ(back.wMilliseconds, 250);
    EXPECT_EQ(back.wDayOfWeek, 2); // a Tuesday
    // Summer and winter offsets of the zone, each by the rules of its own instant.
    const int64_t hour = 36000000000LL;
    // In July Berlin is two hours ahead of UTC, in January one. Converting back must find the same
    // offset from the local time alone.
    EXPECT_EQ(SystemTimeToLocalTime(utc), utc + 2 * hour);
    EXPECT_EQ(LocalTimeToSystemTime(utc + 2 * hour), utc);
    st.wMonth = 1;
    const int64_t winter = SystemTimetoINT64Time(&st);
    EXPECT_EQ(SystemTimeToLocalTime(winter), winter + hour);
    EXPECT_EQ(LocalTimeToSystemTime(winter + hour), winter);
    // A negative time is refused with 0, and a null pointer gives time 0.
    EXPECT_EQ(INT64TimeToSystemTime(-1, &back), 0);
    EXPECT_EQ(SystemTimetoINT64Time(nullptr), 0);
}

TEST(BarometerTime, NowComesFromThePlatformClock)
{
    // The extra 123 ms show that the time is not cut to whole seconds. The clock stands still
    // between the reads below, so they can be compared exactly, and the round trip holds in
    // whatever zone is set.
    sondrix::test::SteppedClock clock(sondrix::test::kStartMSecs + 123);
    EXPECT_EQ(GetSysTime64(), sondrix::test::fileTimeOfMSecs(sondrix::test::kStartMSecs + 123));
    EXPECT_EQ(LocalTimeToSystemTime(GetLocalTime64()), GetSysTime64());
}

} // namespace

} // namespace CurveAndTimeTest_cpp

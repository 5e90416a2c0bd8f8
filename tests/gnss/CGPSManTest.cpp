/*
 * Tests what CGPSMan does to a fix between receiving and publishing it: height correction, compass
 * course, clock offers and the reset when data stops. The registered callbacks are plain functions
 * without a context, so their answers and recorded calls live in the global g, which the fixture
 * resets for each test. A test registers the functions it needs, sets g and calls refresh, which
 * hands in a fix and returns the one published. Time is the fix's own UTC, moved on with addSecs,
 * so no test waits for real seconds.
 */
#include "gnss/CGPSMan.h"
#include "common/PositionInfo.h"
#include "platform/ThreadsAtExit.h"

#include <QDate>
#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace CGPSManTest_cpp {

namespace {

// State behind the registered functions; reset by the fixture.
struct Registered
{
    bool eleType = false;
    double antenna = 0;
    bool baroOk = false;
    float baro = 0;
    bool clockResult = false;
    std::vector<std::tm> clockCalls;
    int stillSeconds = 10;
    double speedLimit = 0.5;
    // Differs from the default course of 45 in fixAt, so a test can tell which source a published
    // course came from.
    int16_t heading = 77;
};
Registered g;

bool useEleType()
{
    return g.eleType;
}
double txHeight()
{
    return g.antenna;
}
bool baroData(float& height)
{
    // The output stays untouched on failure, so the caller has to go by the return value.
    if (g.baroOk)
        height = g.baro;
    return g.baroOk;
}
bool setClock(const std::tm& utc)
{
    g.clockCalls.push_back(utc);
    return g.clockResult;
}
void compassLimits(int& seconds, double& speed)
{
    seconds = g.stillSeconds;
    speed = g.speedLimit;
}
bool compassHeading(int16_t& degrees)
{
    degrees = g.heading;
    return true;
}

// Builds a valid 3D fix. Altitude 100 and geoid separation -5 make the two height types differ
// (100 against 95), and the std::tm fields count years from 1900 and months from 0.
CPGpsInfo fixAt(const QDateTime& utc, double speed = 0, double course = 45)
{
    CPGpsInfo info;
    info.nFixMode = 3;
    info.dLat = 48;
    info.dLon = 11;
    info.dAltitude = 100;
    info.dGeoidSep = -5;
    info.dSpeed = speed;
    info.dCourse = course;
    info.tmUtc.tm_year = utc.date().year() - 1900;
    info.tmUtc.tm_mon = utc.date().month() - 1;
    info.tmUtc.tm_mday = utc.date().day();
    info.tmUtc.tm_hour = utc.time().hour();
    info.tmUtc.tm_min = utc.time().minute();
    info.tmUtc.tm_sec = utc.time().second();
    return info;
}

const QDateTime kStart(QDate(2014, 3, 23), QTime(12, 0, 0), Qt::UTC);

class CGPSManTest : public ::testing::Test
{
protected:
    CGPSManTest()
    {
        g = Registered();
        QObject::connect(&man, &CGPSMan::GPSUpdated, &man,
                         [this](const CPGpsInfo& info) { published.push_back(info); });
    }

    CPGpsInfo refresh(const CPGpsInfo& info)
    {
        man.OnGpsRefresh(info);
        // Relies on OnGpsRefresh emitting GPSUpdated before it returns, for invalid fixes too;
        // otherwise this would be the fix of an earlier call.
        return published.back();
    }

    CGPSMan man;
    std::vector<CPGpsInfo> published;
};

TEST_F(CGPSManTest, WithoutFunctionsTheFixPassesUncorrected)
{
    const CPGpsInfo out = refresh(fixAt(kStart, 3, 123.4));
    EXPECT_EQ(out.dHeight, 100);
    EXPECT_EQ(out.dCourse, 123.4);
    EXPECT_EQ(man.GetGpsAzimuth(), 0); // the azimuth follows only with the compass functions
    EXPECT_FALSE(man.isNoGpsData() && man.isRunning());
}

TEST_F(CGPSManTest, HeightFromBarometerElevationTypeAndAntenna)
{
    struct Case
    {
        bool eleType;
        bool baroOk;
        float baro;
        double antenna;
        double height;
    };
    // With the values of fixAt the rows work out as 100 - 5 - 2 = 93, 100 - 2 = 98 and 120 - 2 =
    // 118. The third row has the ellipsoidal type on, which shows that the geoid separation is not
    // applied to a barometer height, while the antenna height still is.
    const Case cases[] = {
        {true, false, 0, 2, 93},   // ellipsoidal: altitude + geoid separation - antenna
        {false, false, 0, 2, 98},  // altitude - antenna
        {true, true, 120, 2, 118}, // barometer wins
        {false, true, 120.5f, 0, 120.5},
    };
    man.SetUseEleTypeCallFun(&useEleType);
    man.SetBaroMeterDataCallFun(&baroData);
    man.SetTxHeightCallFun(&txHeight);
    for (const Case& c : cases) {
        g.eleType = c.eleType;
        g.baroOk = c.baroOk;
        g.baro = c.baro;
        g.antenna = c.antenna;
        EXPECT_DOUBLE_EQ(refresh(fixAt(kStart)).dHeight, c.height) << c.eleType << c.baroOk;
    }
    // g.baro still holds 120.5 from the last row, so a height of 100 below proves that the
    // function is no longer asked.
    man.SetBaroMeterDataCallFun(nullptr); // null switches the barometer off again
    g.baroOk = true;
    g.eleType = false;
    g.antenna = 0;
    EXPECT_DOUBLE_EQ(refresh(fixAt(kStart)).dHeight, 100);
}

// The fixes at seconds 0 to 2 are refused and the one at 3 is accepted, which makes four calls.
// The 29 fixes at seconds 4 to 32 cause none, and the thirtieth, at 33, causes the fifth.
TEST_F(CGPSManTest, ClockIsOfferedEveryFixUntilSetThenEveryThirtieth)
{
    man.SetSysCurTimeCallFun(&setClock);
    for (int i = 0; i < 3; ++i)
        refresh(fixAt(kStart.addSecs(i)));
    EXPECT_EQ(g.clockCalls.size(), 3u);
    g.clockResult = true;
    refresh(fixAt(kStart.addSecs(3)));
    EXPECT_EQ(g.clockCalls.size(), 4u);
    for (int i = 1; i <= 29; ++i)
        refresh(fixAt(kStart.addSecs(3 + i)));
    EXPECT_EQ(g.clockCalls.size(), 4u);
    refresh(fixAt(kStart.addSecs(33)));
    ASSERT_EQ(g.clockCalls.size(), 5u);
    EXPECT_EQ(g.clockCalls.back().tm_min, 0);
    EXPECT_EQ(g.clockCalls.back().tm_sec, 33);
    EXPECT_EQ(g.clockCalls.back().tm_year, 114);
}

TEST_F(CGPSManTest, ClockIsNeverSetFromAnInvalidOrUndatedFix)
{
    man.SetSysCurTimeCallFun(&setClock);
    CPGpsInfo noFix = fixAt(kStart);
    noFix.nFixMode = 1;
    CPGpsInfo badDate = fixAt(kStart);
    // Months run from 0 to 11 in std::tm, so 13 makes no date.
    badDate.tmUtc.tm_mon = 13;
    refresh(noFix);
    refresh(CPGpsInfo()); // the empty fix of a stopped reader
    refresh(badDate);
    EXPECT_TRUE(g.clockCalls.empty());
    // A good fix still reaches the function, so the empty list above is not due to a missing
    // registration.
    refresh(fixAt(kStart));
    EXPECT_EQ(g.clockCalls.size(), 1u);
}

// The course switches when the still time exceeds 10 s, not when it reaches it. The fix at 12 s
// moves at 0.6, above the limit of 0.5, and restarts the count from its own time: 22 s is exactly
// 10 s later and keeps 45, 23 s is 11 s later and gives 77.
TEST_F(CGPSManTest, CompassCourseAfterStandingStill)
{
    man.SetCompassTimeDifAndSpdCallFun(&compassLimits);
    man.SetCompassAzimuthCallFun(&compassHeading);
    EXPECT_EQ(refresh(fixAt(kStart, 0, 45)).dCourse, 45);             // first fix: still 0
    EXPECT_EQ(refresh(fixAt(kStart.addSecs(10), 0, 45)).dCourse, 45); // exactly 10 s
    EXPECT_EQ(refresh(fixAt(kStart.addSecs(11), 0, 45)).dCourse, 77); // 11 s still
    EXPECT_EQ(man.GetGpsAzimuth(), 77);
    EXPECT_EQ(refresh(fixAt(kStart.addSecs(12), 0.6, 45)).dCourse, 45); // moving again
    EXPECT_EQ(refresh(fixAt(kStart.addSecs(22), 0, 45)).dCourse, 45);
    EXPECT_EQ(refresh(fixAt(kStart.addSecs(23), 0, 45)).dCourse, 77);
}

TEST_F(CGPSManTest, StillTimeCountsAcrossMonthsAndYears)
{
    man.SetCompassTimeDifAndSpdCallFun(&compassLimits);
    man.SetCompassAzimuthCallFun(&compassHeading);
    // Eleven seconds later it is 00:00:06 on 1 January, so day, month and year all change; a
    // difference taken from the time of day alone would be negative.
    const QDateTime newYear(QDate(2014, 12, 31), QTime(23, 59, 55), Qt::UTC);
    refresh(fixAt(newYear, 0, 45));
    EXPECT_EQ(refresh(fixAt(newYear.addSecs(11), 0, 45)).dCourse, 77);
}

// 359.9 is cut to 359 rather than rounded to 360, and a course too large for the type ends at
// 32767, the int16_t maximum. Registering the limits function alone is enough for the azimuth to
// follow the course.
TEST_F(CGPSManTest, AzimuthIsTheWholeCourseTowardsZero)
{
    man.SetCompassTimeDifAndSpdCallFun(&compassLimits);
    refresh(fixAt(kStart, 0, 359.9));
    EXPECT_EQ(man.GetGpsAzimuth(), 359);
    refresh(fixAt(kStart, 0, 1e300));
    EXPECT_EQ(man.GetGpsAzimuth(), 32767);
}

TEST_F(CGPSManTest, NoDataResetsTheHeldFix)
{
    refresh(fixAt(kStart));
    EXPECT_TRUE(man.IsValidGpsData());
    int noData = 0;
    QObject::connect(&man, &CGPSMan::GpsNoData, [&noData] { ++noData; });
    man.NoDataOfGps();
    EXPECT_EQ(noData, 1);
    // Starts out as a valid fix to show that GetGPSInfo overwrites its argument even when it
    // returns false.
    CPGpsInfo held = fixAt(kStart);
    EXPECT_FALSE(man.GetGPSInfo(held));
    EXPECT_EQ(held.nFixMode, 1);
    EXPECT_EQ(held.dLat, 0);
    PositionInfo pos;
    EXPECT_FALSE(man.GetGPSInfo(pos));
    EXPECT_TRUE(man.isNoGpsData());
}

TEST_F(CGPSManTest, ConsumersMayReadTheFixInsideTheSignalWhileOtherThreadsRead)
{
    bool sawValid = false;
    // Reads back from inside the emission, which would hang if CGPSMan held a non-recursive lock
    // while signalling.
    QObject::connect(&man, &CGPSMan::GPSUpdated, &man, [this, &sawValid](const CPGpsInfo&) {
        PositionInfo pos;
        sawValid = man.GetGPSInfo(pos) && pos.dLat == 48;
    });
    std::atomic<bool> stop{false};
    std::thread reader([this, &stop] {
        platform::noteOwnThread();
        while (!stop) {
            CPGpsInfo info;
            man.GetGPSInfo(info);
            man.IsGPSNormal();
        }
    });
    for (int i = 0; i < 200; ++i)
        refresh(fixAt(kStart.addSecs(i)));
    stop = true;
    // The thread uses man and stop by reference, so it has to end before either goes out of scope.
    reader.join();
    EXPECT_TRUE(sawValid);
}

TEST_F(CGPSManTest, RawBytesAreHandedOnAsTheirOwnCopy)
{
    QByteArray received;
    QObject::connect(&man, &CGPSMan::GPSBINUpdated, &man,
                     [&received](const QByteArray& bytes) { received = bytes; });
    QByteArray raw("$GPGGA,1\r\n");
    man.GPSbinUpdated(raw);
    // Overwrites the caller's buffer after the call; the bytes the consumer kept must not change
    // with it.
    raw.fill('x');
    EXPECT_EQ(received, QByteArray("$GPGGA,1\r\n"));
}

} // namespace

} // namespace CGPSManTest_cpp

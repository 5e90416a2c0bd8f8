/*
 * Covers the fix record itself: its initial state, the rule for a valid fix, the satellite list,
 * copying and the conversion to PositionInfo. planet() builds list entries, and checkFunction()
 * answers with g_checkResult, so a table row can choose what the registered check says. That check
 * is shared by all CPGpsInfo objects, so the fixture clears it after a test.
 */
#include "gnss/CPGpsInfo.h"
#include "common/PositionInfo.h"

#include <gtest/gtest.h>

namespace CPGpsInfoTest_cpp {

namespace {

PLANET_INFO planet(int number, bool used, int snr = 40)
{
    PLANET_INFO p;
    p.nSatNum = number;
    p.bUsed = used;
    p.nSnr = snr;
    p.nSystem = 1;
    return p;
}

// The check is registered as a plain function pointer and can capture nothing, so its answer comes
// from this global.
bool g_checkResult = false;
bool checkFunction()
{
    return g_checkResult;
}

class CPGpsInfoTest : public ::testing::Test
{
protected:
    // Runs even when an assertion ended the test early, so no check leaks into the next one.
    ~CPGpsInfoTest() override { CPGpsInfo::SetNeedCheckValidCallFun(nullptr); }
};

TEST_F(CPGpsInfoTest, NewFixIsEmptyAndInvalid)
{
    const CPGpsInfo info;
    EXPECT_FALSE(info.IsValidGpsData());
    // Mode 1 makes the new fix invalid even though bRmcValid starts out true.
    EXPECT_EQ(info.nFixMode, 1);
    EXPECT_TRUE(info.bRmcValid);
    EXPECT_TRUE(info.lstPlanet.isEmpty());
    EXPECT_EQ(info.dLat, 0);
    EXPECT_EQ(info.tmUtc.tm_year, 0);
    EXPECT_EQ(info.nTimeKey, 0);
}

TEST_F(CPGpsInfoTest, ValidityFollowsFixModeAndTheRegisteredCheck)
{
    struct Case
    {
        int fixMode;
        bool rmcValid;
        bool hasCheck;
        bool checkSays;
        bool valid;
    };
    // Modes 2 and 3 can be valid, 1 and 4 are not. bRmcValid matters just when a check is
    // registered and returns true: the fourth row fails for that reason, while the third passes
    // because its check says false.
    const Case cases[] = {
        {1, true, false, false, false}, {2, false, false, false, true},
        {3, false, true, false, true},  {2, false, true, true, false},
        {3, true, true, true, true},    {4, true, false, false, false},
    };
    for (const Case& c : cases) {
        CPGpsInfo info;
        info.nFixMode = c.fixMode;
        info.bRmcValid = c.rmcValid;
        g_checkResult = c.checkSays;
        CPGpsInfo::SetNeedCheckValidCallFun(c.hasCheck ? &checkFunction : nullptr);
        EXPECT_EQ(info.IsValidGpsData(), c.valid)
            << c.fixMode << " " << c.rmcValid << " " << c.hasCheck << " " << c.checkSays;
    }
}

TEST_F(CPGpsInfoTest, SatellitesKeepTheirFirstPlace)
{
    CPGpsInfo info;
    EXPECT_TRUE(info.AddPlante(planet(5, false)));
    info.AddPlante(planet(70, false));
    info.AddPlante(planet(12, false, 30));
    // A known satellite is updated where it stands. The order is that of first arrival, 5, 70, 12,
    // and not sorted by number.
    info.AddPlante(planet(12, true, 45));
    ASSERT_EQ(info.lstPlanet.size(), 3);
    EXPECT_EQ(info.lstPlanet[0].nSatNum, 5);
    EXPECT_EQ(info.lstPlanet[1].nSatNum, 70);
    EXPECT_EQ(info.lstPlanet[2].nSatNum, 12);
    EXPECT_EQ(info.lstPlanet[2].nSnr, 45);
    EXPECT_TRUE(info.lstPlanet[2].bUsed);
}

TEST_F(CPGpsInfoTest, SatellitesAreKeyedBySystemAndNumber)
{
    CPGpsInfo info;
    PLANET_INFO gps = planet(5, false, 40);
    PLANET_INFO galileo = gps;
    // The same number 5 in another system is a separate entry, so the later update must not touch
    // the first one.
    galileo.nSystem = kSystemGalileo;
    galileo.nSnr = 30;
    info.AddPlante(gps);
    info.AddPlante(galileo);
    galileo.bUsed = true;
    info.AddPlante(galileo);
    ASSERT_EQ(info.lstPlanet.size(), 2);
    EXPECT_EQ(info.lstPlanet[0].nSnr, 40);
    EXPECT_FALSE(info.lstPlanet[0].bUsed);
    EXPECT_EQ(info.lstPlanet[1].nSystem, kSystemGalileo);
    EXPECT_TRUE(info.lstPlanet[1].bUsed);
}

TEST_F(CPGpsInfoTest, CopiesOwnTheirSatellites)
{
    CPGpsInfo source;
    source.AddPlante(planet(1, true));
    source.AddPlante(planet(2, true));
    const CPGpsInfo copied(source);
    CPGpsInfo assigned;
    // Assignment has to replace this satellite, not append to it; the size of 2 below shows that.
    assigned.AddPlante(planet(9, false));
    assigned = source;
    // Clears the source, so copies that shared its list would come out empty.
    source.GpsInfoInit();
    EXPECT_EQ(copied.lstPlanet.size(), 2);
    ASSERT_EQ(assigned.lstPlanet.size(), 2);
    EXPECT_EQ(assigned.lstPlanet[1].nSatNum, 2);
}

TEST_F(CPGpsInfoTest, ConvertsToAPositionRecord)
{
    CPGpsInfo info;
    info.dLat = 48.1;
    info.dLon = 11.5;
    info.dAltitude = 500;
    // Differs from dAltitude so that the test shows which of the two becomes the record's height.
    info.dHeight = 545.25;
    info.dPdop = 2.5;
    info.dHdop = 1.25;
    info.dSpeed = 3.5;
    info.dGeoidSep = 46.9;
    info.nSatUsed = 9;
    info.tmUtc.tm_year = 114;
    info.tmUtc.tm_mon = 2;
    info.tmUtc.tm_mday = 23;
    info.tmUtc.tm_hour = 12;
    info.tmUtc.tm_min = 35;
    info.tmUtc.tm_sec = 19;
    info.AddPlante(planet(1, true));
    info.AddPlante(planet(2, false));
    info.AddPlante(planet(3, true));
    info.AddPlante(planet(4, false));

    PositionInfo pos;
    pos.dReserved1 = 7; // fields the conversion does not write keep their values
    info.ToPostionInfo(pos);
    EXPECT_EQ(pos.dLat, 48.1);
    EXPECT_EQ(pos.dLon, 11.5);
    EXPECT_EQ(pos.dHeight, 545.25);
    // 16152 days of 86400 seconds, plus 45319 seconds for 12:35:19.
    EXPECT_EQ(pos.uUtcTime, 1395578119u); // 2014-03-23 12:35:19 UTC
    EXPECT_EQ(pos.dPdop, 2.5);
    EXPECT_EQ(pos.dDop2, 2.5);
    EXPECT_EQ(pos.dHdop, 1.25);
    EXPECT_EQ(pos.dSpeed, 3.5);
    // Counts the list entries marked as used, satellites 1 and 3, and not nSatUsed, which is 9.
    EXPECT_EQ(pos.usSatNum, 2);
    // The value is rounded to float, so comparing it with the double 46.9 would fail.
    EXPECT_EQ(pos.fGeoidSep, 46.9f);
    EXPECT_EQ(pos.dReserved1, 7);
}

TEST_F(CPGpsInfoTest, FixWithoutDateConvertsToTimeZero)
{
    const CPGpsInfo info;
    PositionInfo pos;
    // A nonzero start shows that the conversion writes the 0 and does not skip the field.
    pos.uUtcTime = 99;
    info.ToPostionInfo(pos);
    EXPECT_EQ(pos.uUtcTime, 0u);
}

} // namespace

} // namespace CPGpsInfoTest_cpp

/*
 * Pins the exact texts and numbers that the frameGlobal functions give for lengths, areas, speeds,
 * heights and coordinates. These functions take no unit argument, so a test first writes unit
 * codes or a coordinate slot into the settings of the harness's document and only then calls them.
 * One test walks a table of unit codes, one converts heights between metres and feet in both
 * directions, and one varies the fix mode over a geographic and a plane coordinate slot.
 */
#include "framework/core/frameGlobal.h"

#include "framework/core/CPDocument.h"
#include "gnss/CPGpsInfo.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

namespace FrameGlobalUnitsTest_cpp {

namespace {

using sondrix::test::PageHarness;

class FrameGlobalUnitsTest : public ::testing::Test
{
protected:
    CPAppSettings& settings() { return m_harness.document().GetSettings(); }
    // Plain ints are cast to the enum types so that codes outside the unit tables, such as 7, can
    // be set too. Setting all three units together leaves nothing over from the previous table
    // row.
    void units(int height, int distance, int area)
    {
        settings().SetHeightUnit(enumHeightUnit(height));
        settings().SetDisUnit(enumDisUnit(distance));
        settings().SetAreaUnit(enumAreaFormat(area));
    }

    PageHarness m_harness;
};

TEST_F(FrameGlobalUnitsTest, TextsByUnit)
{
    // Units: height, distance, area; a code outside the table gives empty texts. Numbers are C
    // locale whatever the tests' locale (de_DE) says.
    struct Case
    {
        int height, distance, area;
        const char* length;     // of 1234.5 m
        const char* nullLength; //
        const char* areaText;   // of 999999.94 m2 | of 1000000 m2
        const char* speed;      // of 1 m/s, both forms
        const char* heightText; // of 100.25 m
        const char* nullHeight;
    };
    const Case cases[] = {
        {0, 0, 0, "1234.500m", "___m", "999999.9m2|1000000m2", "3.60|km/h|3.60km/h", "100.25m",
         "___m"},
        {1, 1, 1, "0.6661NM", "___NM", "1500.0mu|1500.0mu", "1.943|NM/h|1.943NM/h", "328.9ft",
         "___ft"},
        {0, 2, 0, "4050.185ft", "___ft", "999999.9m2|1000000m2", "2.24|mile/h|2.24mile/h",
         "100.25m", "___m"},
        {7, 3, 2, "", "", "|", "|kept|", "", ""},
    };
    for (const Case& c : cases) {
        units(c.height, c.distance, c.area);
        const std::string where = std::to_string(c.height) + "/" + std::to_string(c.distance) +
                                  "/" + std::to_string(c.area);
        EXPECT_EQ(frameGlobal::GetStrForLength(1234.5), QLatin1String(c.length)) << where;
        EXPECT_EQ(frameGlobal::GetStrForNullLength(), QLatin1String(c.nullLength)) << where;
        // The two areas lie either side of the point where square metres lose their decimal. In mu
        // both are multiplied by 0.0015 and keep it, so 1499.99991 is shown as 1500.0.
        EXPECT_EQ(frameGlobal::GetStrForArea(999999.94) + '|' + frameGlobal::GetStrForArea(1e6),
                  QLatin1String(c.areaText))
            << where;
        // The marker shows whether the call writes to unit: a known code replaces it, while code 7
        // leaves it alone and returns an empty number, hence |kept|.
        QString unit = QStringLiteral("kept");
        const QString number = frameGlobal::GetStrForSpeed(1.0, unit);
        EXPECT_EQ(number + '|' + unit + '|' + frameGlobal::GetStrForSpeed(1.0),
                  QLatin1String(c.speed))
            << where;
        EXPECT_EQ(frameGlobal::GetStrForHeight(100.25), QLatin1String(c.heightText)) << where;
        EXPECT_EQ(frameGlobal::GetStrForNullHeight(), QLatin1String(c.nullHeight)) << where;
    }
    // The area text follows the area code alone, here with metres as distance unit: 1000 * 0.0015
    // = 1.5.
    units(0, 0, 1);
    EXPECT_EQ(frameGlobal::GetStrForArea(1000.0), QStringLiteral("1.5mu"));
}

TEST_F(FrameGlobalUnitsTest, HeightsBetweenMetresAndFeet)
{
    units(1, 0, 0);
    EXPECT_DOUBLE_EQ(frameGlobal::GetHeight(100.0), 328.083);
    // The way back uses 1 / 3.28083, not the 0.3048 of the international foot; both directions
    // need the same factor to cancel out.
    EXPECT_DOUBLE_EQ(frameGlobal::GetHeightToSave(328.083), 328.083 * 0.30480091927957254);
    // The two factors are each other's reciprocal: a height survives the round trip.
    EXPECT_NEAR(frameGlobal::GetHeightToSave(frameGlobal::GetHeight(1234.5678)), 1234.5678, 1e-9);
    EXPECT_EQ(frameGlobal::GetStrForHeightNumber(100.0), QStringLiteral("328.1"));
    units(0, 0, 0);
    EXPECT_EQ(frameGlobal::GetHeight(100.0), 100.0);
    EXPECT_EQ(frameGlobal::GetHeightToSave(100.0), 100.0);
    // With an unknown height code the number passes through unconverted, but its text is empty.
    units(5, 0, 0);
    EXPECT_EQ(frameGlobal::GetHeight(100.0), 100.0);
    EXPECT_EQ(frameGlobal::GetStrForHeightNumber(100.0), QString());
}

TEST_F(FrameGlobalUnitsTest, CoordTextsByFixModeAndSystem)
{
    units(0, 0, 0);
    settings().GetCoordParam()->SetDatumNo(0); // WGS84, geographic, decimal degrees
    ASSERT_EQ(settings().GetCoordParam()->GetPoiFormat(), PoiDegree);
    CPGpsInfo fix;
    fix.dLat = -33.5;
    fix.dLon = -70.25;
    fix.dHeight = 512.3456;
    struct Case
    {
        int mode;
        const char* texts; // first title, first value, second title, second value, height
    };
    // Mode 3 shows position and height, mode 2 the position only, mode 1 neither. The titles
    // follow the signs of dLat and dLon even when the values are blank, and the values drop the
    // sign: -33.5 becomes S and 33.5000000DD.
    for (const Case& c :
         {Case{3, "S|33.5000000DD|W|70.2500000DD|512.35m"},
          Case{2, "S|33.5000000DD|W|70.2500000DD|___m"}, Case{1, "S|___DD|W|___DD|___m"}}) {
        fix.nFixMode = c.mode;
        QString t1, v1, t2, v2, h;
        frameGlobal::GetStrForCoord(fix, t1, v1, t2, v2, h);
        EXPECT_EQ(QStringList({t1, v1, t2, v2, h}).join('|'), QLatin1String(c.texts)) << c.mode;
    }

    // A plane slot: northing and easting as lengths; the metre texts of the distance unit.
    ST_COORSYSPARA slot = defaultCoordSystem();
    slot.coordType = CoordPlane;
    slot.nationProj = projectionTableEntry(ProjUTM);
    slot.nationProj.zone = 50.0;
    settings().GetCoordParam()->ModifyCoordPorject(2, slot);
    settings().GetCoordParam()->SetDatumNo(2);
    // 118 degrees east lies one degree east of the central meridian of zone 50, so the easting is
    // the 500000 m offset plus about 85360 m.
    fix.dLat = 40.0;
    fix.dLon = 118.0;
    fix.dHeight = 10.0;
    for (const Case& c :
         {Case{3, "x|4428236.065m|y|585360.462m|10.00m"}, Case{1, "x|___m|y|___m|___m"}}) {
        fix.nFixMode = c.mode;
        QString t1, v1, t2, v2, h;
        frameGlobal::GetStrForCoord(fix, t1, v1, t2, v2, h);
        EXPECT_EQ(QStringList({t1, v1, t2, v2, h}).join('|'), QLatin1String(c.texts)) << c.mode;
    }
    settings().GetCoordParam()->SetDatumNo(0);
}

} // namespace

} // namespace FrameGlobalUnitsTest_cpp

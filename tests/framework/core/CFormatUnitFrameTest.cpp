/*
 * Checks that the CFormatUnit calls which take no coordinate record convert through the slot
 * selected in the open document's settings. One unit goes through three states in order: no
 * document, slot 2 set to a UTM zone 50 plane system, then slot 0, whose geographic system returns
 * the input angles.
 */
#include "framework/core/CFormatUnit.h"

#include "framework/core/CPDocument.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace CFormatUnitFrameTest_cpp {

namespace {

using sondrix::test::PageHarness;

TEST(CFormatUnitFrameTest, CurrentSlotOfTheDocument)
{
    CFormatUnit unit;
    double first = -1, second = -1, h = -1;
    bool converted = true;
    unit.GetPosDsp(40.0, 118.0, 10.0, first, second, h, &converted);
    EXPECT_FALSE(converted); // no frame, no slot
    EXPECT_EQ(first, -1.0);
    EXPECT_FALSE(unit.GetPosSave(4428236.0, 585360.0, 0.0, first, second, h));

    // The same unit is used before and after the document appears, so it has to look the current
    // slot up at call time, not in its constructor.
    PageHarness harness;
    CSetCoord& coord = *harness.document().GetSettings().GetCoordParam();
    ST_COORSYSPARA slot = defaultCoordSystem();
    slot.coordType = CoordPlane;
    slot.nationProj = projectionTableEntry(ProjUTM);
    slot.nationProj.zone = 50.0;
    coord.ModifyCoordPorject(2, slot);
    coord.SetDatumNo(2);

    EXPECT_EQ(unit.GetPosDsp(40.0, 118.0, 10.0, first, second, h, &converted), CoordPlane);
    EXPECT_TRUE(converted);
    EXPECT_NEAR(first, 4428236.065, 1e-3); // northing first
    EXPECT_NEAR(second, 585360.462, 1e-3);
    EXPECT_EQ(h, 10.0);

    double lat = 0, lon = 0, height = 0;
    ASSERT_TRUE(unit.GetPosSave(first, second, 10.0, lat, lon, height));
    EXPECT_NEAR(lat, 40.0, 1e-9);
    EXPECT_NEAR(lon, 118.0, 1e-9);
    EXPECT_EQ(height, 10.0);

    // A position GDAL cannot take is refused; nothing is written.
    lat = -5;
    EXPECT_FALSE(
        unit.GetPosSave(std::numeric_limits<double>::infinity(), 500000.0, 0.0, lat, lon, height));
    EXPECT_EQ(lat, -5.0);
    // Latitude 91 is refused in the same way, so first still holds the northing of the earlier
    // call.
    unit.GetPosDsp(91.0, 118.0, 10.0, first, second, h, &converted);
    EXPECT_FALSE(converted);
    EXPECT_NEAR(first, 4428236.065, 1e-3);

    coord.SetDatumNo(0);
    EXPECT_EQ(unit.GetPosDsp(40.0, 118.0, 10.0, first, second, h), CoordGeographic);
    EXPECT_NEAR(first, 40.0, 1e-9);
    EXPECT_NEAR(second, 118.0, 1e-9);
}

} // namespace

} // namespace CFormatUnitFrameTest_cpp

/*
 * Pins the degree-based sine and cosine tables, the mapping from POI codes to classes, and the
 * icon of each class. A class from GetPOIClass is also the index GetPOIIcon takes, so the two
 * tables here have to agree on the numbering.
 */
#include "mapengine/DegreeTrig.h"
#include "mapengine/PoiClass.h"

#include <gtest/gtest.h>

namespace TrigPoiTest_cpp {

TEST(DegreeTrig, TableValues)
{
    struct Case
    {
        double angle, sine, cosine;
    };
    // The rows fit adding 0.5 and truncating toward zero: 89.6 becomes 90 and -0.7 becomes 0, but
    // -90 becomes -89.5 and then -89, hence -0.999848. The f suffixes matter, since the comparison
    // is too tight for the same digits written as a double.
    const Case cases[] = {
        {90.0, 1.0, 0.0},
        {89.6, 1.0, 0.0},
        {270.0, -1.0, -0.0},
        {-90.0, -0.999848f, 0.017452f},
        {360.0, 0.0, 1.0},
        {-0.7, 0.0, 1.0},
        {38.0, 0.615662f, 0.788011f},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TableSin(c.angle), c.sine) << c.angle;
        EXPECT_DOUBLE_EQ(TableCos(c.angle), c.cosine) << c.angle;
    }
    int d = -725;
    // Changes its argument in place: -725 + 3 * 360 = 355.
    NormalizeDegree(d);
    EXPECT_EQ(d, 355);
}

TEST(PoiClass, CodesToClasses)
{
    // Pairs of code and class, with -1 for a code that has none. Neighbouring codes can differ
    // widely: 0x2080, 0x2081 and 0x2082 give 0, 16 and 3.
    const int cases[][2] = {
        {0x2082, 3},  {0x5301, 6},  {0x5304, 13}, {0xB840, 5},  {0xFF8F, -1}, {0x2080, 0},
        {0x2081, 16}, {0x38A0, 1},  {0x3800, 20}, {0x4010, 2},  {0x5300, 10}, {0x5303, 4},
        {0x5380, 17}, {0x5280, 11}, {0xB010, 7},  {0xB011, 8},  {0xB900, 19}, {0xFF80, 24},
        {0xFF86, 30}, {0xFF91, 19}, {0x0123, -1}, {0xD000, -1}, {0x1000, 23}, {0xC000, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPOIClass(c[0]), c[1]) << std::hex << c[0];
}

TEST(PoiClass, IconsHaveTheirSizesAndDepths)
{
    // Width, height and bits per pixel, indexed by class; a new class needs its row at the
    // matching position.
    const int sizes[kPoiClassCount][3] = {
        {16, 16, 4}, {16, 16, 4}, {11, 11, 4}, {9, 11, 4},  {14, 8, 4},  {9, 9, 4},   {12, 12, 4},
        {11, 11, 4}, {9, 14, 4},  {11, 11, 4}, {16, 16, 4}, {9, 10, 4},  {9, 13, 4},  {16, 16, 2},
        {16, 16, 4}, {16, 16, 4}, {16, 16, 4}, {12, 10, 4}, {10, 10, 4}, {12, 11, 4}, {10, 10, 4},
        {13, 13, 4}, {16, 16, 4}, {14, 13, 4}, {15, 15, 2}, {8, 8, 4},   {9, 9, 4},   {7, 7, 4},
        {5, 5, 4},   {15, 15, 4}, {16, 16, 4},
    };
    for (int c = 0; c < kPoiClassCount; ++c) {
        const MAP_BITMAP* icon = GetPOIIcon(static_cast<unsigned>(c));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, sizes[c][0]) << c;
        EXPECT_EQ(icon->height, sizes[c][1]) << c;
        EXPECT_EQ(icon->bitsPerPixel, sizes[c][2]) << c;
        // A row must hold all its pixels: 9 pixels of 4 bits are 36 bits, so at least 5 bytes.
        EXPECT_GE(icon->bytesPerRow * 8, icon->width * icon->bitsPerPixel);
    }
    // The -1 of an unknown code turns into a huge unsigned index, and like 31, the first index
    // past the end, it gets the icon of class 19.
    EXPECT_EQ(GetPOIIcon(static_cast<unsigned>(-1)), GetPOIIcon(19));
    EXPECT_EQ(GetPOIIcon(31), GetPOIIcon(19));
}

} // namespace TrigPoiTest_cpp

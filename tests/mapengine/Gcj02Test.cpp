/*
 * Checks the shift from WGS-84 to GCJ-02 coordinates through its integer form, its pointer form
 * and its reference form, and the sine approximation GcjSine. Points inside a box are moved, and
 * points outside come back unchanged from the two forms in degrees. Those forms must agree bit for
 * bit and allow the same variables as input and output.
 */
#include "mapengine/Gcj02.h"
#include "tests/support/Gcj02Reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace Gcj02Test_cpp {

namespace {

// Comparing bytes lets a NaN equal itself and tells 0.0 from -0.0, which == would not.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Gcj02, BeijingExampleGivesTheKnownUnits)
{
    uint32_t lng = 0, lat = 0;
    // The integer form takes longitude first, in units of 1/3686400 degree: 116 * 3686400 =
    // 427622400. The shift here is 22638 units, about 0.0061 degree.
    EXPECT_EQ(OffsetWgs84ToGcj02(427622400u, 147456000u, &lng, &lat), 0);
    EXPECT_EQ(lng, 427645038u);
    EXPECT_EQ(lat, 147460474u);

    double outLat = 0, outLon = 0;
    const double inLat = 40.0, inLon = 116.0;
    // Latitude comes first in this form. The tolerance of 2.8e-7 degree is just over one unit.
    ConvertWgs84ToGcj02(&inLat, &inLon, &outLat, &outLon);
    EXPECT_NEAR(outLon, 427645038 * 2.712673611111111e-07, 2.8e-7);
    EXPECT_NEAR(outLat, 147460474 * 2.712673611111111e-07, 2.8e-7);
}

TEST(Gcj02, OutsideTheBoxComesBackBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each pair is latitude, longitude. The first two lie on the box's limits, which count as
    // outside; NaN and 1e20 have no uint32_t value, so they must be turned away before any
    // conversion to units.
    const double cases[][2] = {
        {30.0, 72.0},    {55.83, 110.0}, {-33.9, 151.2}, {40.0, -74.0},
        {-1e300, 1e300}, {nan, 116.0},   {40.0, 5000.0}, {1e20, 1e20},
    };
    for (const auto& c : cases) {
        double outLat = 1, outLon = 1;
        ConvertWgs84ToGcj02(&c[0], &c[1], &outLat, &outLon);
        EXPECT_TRUE(sameBits(outLat, c[0])) << c[0] << "," << c[1];
        EXPECT_TRUE(sameBits(outLon, c[1])) << c[0] << "," << c[1];
    }
    uint32_t lng = 7, lat = 7;
    // Outside the box the integer form returns a non-zero code and still writes both outputs,
    // preset here to 7.
    EXPECT_EQ(OffsetWgs84ToGcj02(0, 0, &lng, &lat), -27137);
    EXPECT_EQ(lng, 0u);
    EXPECT_EQ(lat, 0u);
}

TEST(Gcj02, OutputsMayAliasTheInputs)
{
    double lat = 40.0, lon = 116.0;
    // Both inputs must be read before either output is written, or the shifted latitude would feed
    // into the longitude.
    ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    EXPECT_NEAR(lon, 427645038 * 2.712673611111111e-07, 2.8e-7);
    EXPECT_NEAR(lat, 147460474 * 2.712673611111111e-07, 2.8e-7);
}

TEST(Gcj02, OffsetWgsPosShiftsInsideTheBoxOnlyAndMayWorkInPlace)
{
    struct Case
    {
        double lat, lon;
        bool shifted;
    };
    const Case cases[] = {
        {40.0, 116.0, true}, {31.2, 121.5, true}, {52.5, 13.4, false}, {-33.9, 151.2, false}};
    for (const Case& c : cases) {
        double outLat = 0, outLon = 0;
        OffsetWgsPos(c.lat, c.lon, outLat, outLon);
        double refLat = 0, refLon = 0;
        ConvertWgs84ToGcj02(&c.lat, &c.lon, &refLat, &refLon);
        EXPECT_TRUE(sameBits(outLat, refLat) && sameBits(outLon, refLon)) << c.lat << "," << c.lon;
        // Inside the box the shift is some hundred metres; outside, none at all.
        EXPECT_EQ(outLat != c.lat || outLon != c.lon, c.shifted) << c.lat << "," << c.lon;
        double lat = c.lat, lon = c.lon;
        OffsetWgsPos(lat, lon, lat, lon);
        EXPECT_TRUE(sameBits(lat, refLat) && sameBits(lon, refLon)) << c.lat << "," << c.lon;
    }
    double lat = 40.0, lon = 116.0;
    OffsetWgsPos(lat, lon, lat, lon);
    EXPECT_NEAR(lon, 427645038 * 2.712673611111111e-07, 2.8e-7);
    EXPECT_NEAR(lat, 147460474 * 2.712673611111111e-07, 2.8e-7);
}

TEST(Gcj02, AgreesWithThePublishedFormulaInsideTheBox)
{
    // The fixed seed repeats the same sequence, and the ranges stay just inside the box so that
    // each point is shifted.
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> lonDist(72.1, 137.7);
    std::uniform_real_distribution<double> latDist(0.9, 55.8);
    double worst = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double lat = latDist(rng), lon = lonDist(rng);
        double ours[2] = {0, 0};
        ConvertWgs84ToGcj02(&lat, &lon, &ours[0], &ours[1]);
        double ref[2] = {0, 0};
        Gcj02Reference::shift(lat, lon, ref[0], ref[1]);
        // Degrees become metres at 111320 per degree, with the east part shrunk by the cosine of
        // the latitude.
        const double north = (ours[0] - ref[0]) * 111320.0;
        const double east = (ours[1] - ref[1]) * 111320.0 * std::cos(lat * M_PI / 180.0);
        worst = std::max(worst, std::hypot(north, east));
    }
    EXPECT_LT(worst, 0.2);
}

TEST(Gcj02, SeriesSine)
{
    EXPECT_NEAR(GcjSine(-M_PI / 2), -0.99999994, 5e-8);
    // Angles past a full turn are reduced with this same rounded 2 * pi, so the results are
    // exactly equal.
    EXPECT_EQ(GcjSine(7.0), GcjSine(7.0 - 6.28318530717959));
    EXPECT_EQ(GcjSine(0.0), 0.0);
}

} // namespace Gcj02Test_cpp

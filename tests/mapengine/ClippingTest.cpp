/*
 * Runs the line, polyline and polygon clippers against one window of 100 by 100 points whose
 * edges, 0 and 99, belong to it. Segments must come out in the direction they went in. The
 * polyline and polygon clippers fill a vector sized by the call itself, which the last test pushes
 * past 100000 points.
 */
#include "mapengine/Clipping.h"

#include <gtest/gtest.h>

#include <vector>

namespace ClippingTest_cpp {

namespace {
const MAP_RECT kWin = {0, 0, 99, 99};
}

TEST(Clipping, LineKeepsDirectionAndLandsOnTheEdge)
{
    MAP_POINT out[2];
    // Both ends lie left of x = 0, so no part remains and the result is 0.
    EXPECT_EQ(ClipLine(kWin, {-50, 10}, {-10, 20}, out), 0);

    ASSERT_EQ(ClipLine(kWin, {-50, 50}, {50, 50}, out), 2);
    EXPECT_EQ(out[0], (MAP_POINT{0, 50}));
    EXPECT_EQ(out[1], (MAP_POINT{50, 50}));

    ASSERT_EQ(ClipLine(kWin, {50, 50}, {-50, 50}, out), 2);
    EXPECT_EQ(out[0], (MAP_POINT{50, 50}));
    EXPECT_EQ(out[1], (MAP_POINT{0, 50}));

    // A vertex on the edge is inside for segments.
    ASSERT_EQ(ClipLine(kWin, {0, 0}, {99, 99}, out), 2);
    EXPECT_EQ(out[0], (MAP_POINT{0, 0}));
}

TEST(Clipping, PolylineLeavingAndReturningGetsABreak)
{
    // The path leaves at (99, 10) and returns at (99, 50): two points, a marker and two points
    // make 5.
    const MAP_POINT pts[] = {{10, 10}, {150, 10}, {150, 50}, {10, 50}};
    std::vector<MAP_POINT> out;
    const int n = ClipPolyLine(kWin, pts, 4, out);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(out[0], (MAP_POINT{10, 10}));
    EXPECT_EQ(out[1], (MAP_POINT{99, 10}));
    EXPECT_EQ(out[2].x, kBreakMarker);
    EXPECT_EQ(out[3], (MAP_POINT{99, 50}));
    EXPECT_EQ(out[4], (MAP_POINT{10, 50}));

    // With a parts vector the run lengths are reported instead, 2 and 2, and the marker counts in
    // neither.
    std::vector<int> parts;
    ClipPolyLine(kWin, pts, 4, out, parts);
    EXPECT_EQ(parts, (std::vector<int>{2, 2}));
}

TEST(Clipping, PolygonVertexOnTheEdgeCountsAsOutside)
{
    const MAP_POINT square[] = {{-20, -20}, {50, -20}, {50, 50}, {-20, 50}};
    std::vector<MAP_POINT> out;
    const int n = ClipPolygon(kWin, square, 4, out);
    ASSERT_GE(n, 4);
    for (const MAP_POINT& p : out) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x, 50);
        EXPECT_LE(p.y, 50);
    }
    const MAP_POINT outside[] = {{200, 200}, {300, 200}, {300, 300}};
    EXPECT_EQ(ClipPolygon(kWin, outside, 3, out), 0);
}

TEST(Clipping, HugeZigzagClipsWithoutOverrun)
{
    // Every vertex alternates far outside above and below, so each pass emits about twice the
    // points it reads.
    std::vector<MAP_POINT> zig;
    for (int i = 0; i < 100000; ++i)
        zig.push_back({i % 200 - 50, (i % 2) ? -1000000 : 1000000});
    std::vector<MAP_POINT> out;
    const int n = ClipPolygon(kWin, zig.data(), static_cast<int>(zig.size()), out);
    EXPECT_GT(n, 100000);
    for (const MAP_POINT& p : out) {
        ASSERT_GE(p.x, 0);
        ASSERT_LE(p.x, 99);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.y, 99);
    }
    // About half of the 99999 segments cross the window, each giving two points and a break, so
    // roughly 150000 entries come out.
    const int m = ClipPolyLine(kWin, zig.data(), static_cast<int>(zig.size()), out);
    EXPECT_GT(m, 100000);
}

} // namespace ClippingTest_cpp

/*
 * Pins down the exact pixels and rounding of the software drawing routines. Many tests draw on a
 * small in-memory canvas and compare it with a written-out set of pixels or with single values;
 * the others call the geometry, rectangle and buffer helpers directly. The expected values fix
 * which borders count as inside, and these differ between routines that look alike, so one changed
 * comparison can fail a test by a single pixel.
 */
#include "mapengine/Colour.h"
#include "mapengine/DrawPtMgr.h"
#include "mapengine/Geometry.h"
#include "mapengine/RasterDraw.h"
#include "mapengine/RectOps.h"
#include "tests/mapengine/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace RasterTest_cpp {

using sondrix::test::Canvas;
using Pixels = std::set<std::pair<int, int>>;

TEST(Raster, SquaresLeanUpAndLeftAndStopAtTheBorder)
{
    struct Case
    {
        int x, y, width;
        Pixels expected;
    };
    // The square starts at x - width / 2, so width 2 at 5 covers 4 and 5, and width 3 covers 4 to
    // 6. At (9, 9) the third column and row would be 10, off the canvas, and are dropped.
    const Case cases[] = {
        {5, 5, 1, {{5, 5}}},
        {5, 5, 2, {{4, 4}, {5, 4}, {4, 5}, {5, 5}}},
        {5, 5, 3, {{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}},
        {9, 9, 3, {{8, 8}, {9, 8}, {8, 9}, {9, 9}}},
        {5, 5, 0, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(10, 10);
        SetPixel(canvas.mem(), c.x, c.y, c.width, 0xFFFF);
        EXPECT_EQ(canvas.painted(), c.expected) << c.width;
    }
}

TEST(Raster, LinesBetweenEqualPointsDrawNothing)
{
    Canvas canvas(10, 10);
    DrawLine(canvas.mem(), 3, 3, 3, 3, 0xFFFF);
    DrawLine(canvas.mem(), 3, 3, 3, 3, 4, 0xFFFF);
    EXPECT_TRUE(canvas.painted().empty());
    // With dx = 4 and dy = 2 the error starts at 0, so y steps at once to 1 and the error falls to
    // -4. The next column adds 4 and stays in its row, which gives the pairs of equal y in the
    // result.
    DrawLine(canvas.mem(), 0, 0, 4, 2, 0xFFFF);
    // The error term starts at 2|dy| - |dx| and steps while it is not negative.
    EXPECT_EQ(canvas.painted(), (Pixels{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
}

TEST(Raster, BlendTruncatesEachChannel)
{
    EXPECT_EQ(BlendColor(0x1234, 0xABCD, 255), 0x1234);
    EXPECT_EQ(BlendColor(0x1234, 0xABCD, 0), 0xABCD);
    // White mixed with white loses one step in each channel, from 31, 63, 31 to 30, 62, 30,
    // because fractions are cut off. The weights 255 and 0 above return a colour unchanged.
    EXPECT_EQ(BlendColor(0xFFFF, 0xFFFF, 150), 0xF7DE);
    EXPECT_EQ(COLOR24ToCOLOR16(0x000000FF), 0xF800);
    EXPECT_EQ(COLOR24ToCOLOR16(0x0000FF00), 0x07E0);
    EXPECT_EQ(COLOR24ToCOLOR16(0x00FF0000), 0x001F);
}

TEST(Raster, PatternsFollowTheirPixelCounts)
{
    // Along a horizontal line of 48 pixels starting at x = 0, pixel k (1-based) is at x = k - 1.
    struct Case
    {
        int style;
        bool (*on)(int k);
    };
    // Style 2 is off for k 1 to 7, on for 8 to 15 and off again for 16 to 23, so a line starts
    // with a gap of 7 pixels and not 8.
    const Case cases[] = {
        {1, [](int k) { return k % 6 == 0; }},
        {2, [](int k) { return (k / 8) % 2 == 0; }},
        {4, [](int k) { return k % 24 == 0 || (k % 24 >= 5 && k % 24 <= 18); }},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 3);
        const MAP_POINT line[] = {{0, 1}, {47, 1}};
        DrawPolyLineByStyle(canvas.mem(), line, 2, 1, 0xFFFF, c.style);
        for (int k = 1; k <= 48; ++k)
            EXPECT_EQ(canvas.at(k - 1, 1) == 0xFFFF, c.on(k)) << "style " << c.style << " k " << k;
    }
}

TEST(Raster, PolylineSkipsBreaksAndShowsLoneVertices)
{
    Canvas canvas(20, 20);
    const MAP_POINT pts[] = {{1, 1}, {5, 1}, {kBreakMarker, 0}, {10, 10}, {kBreakMarker, 0}};
    DrawPolyLine(canvas.mem(), pts, 5, 1, 0xFFFF);
    Pixels expected = {{10, 10}};
    for (int x = 1; x <= 5; ++x)
        expected.insert({x, 1});
    EXPECT_EQ(canvas.painted(), expected);
}

TEST(Raster, FillOfTheTestSquareAndAHole)
{
    Canvas canvas(20, 20);
    std::vector<EdgeState> edges(16);
    const MAP_POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const int one[] = {4};
    ASSERT_TRUE(FillPolygon(canvas.mem(), square, one, 1, 0xFFFF, edges.data(), FillSolid));
    Pixels expected;
    // Row 10 is missing because the bottom edge is left out, while both ends of a span are
    // painted: 10 rows of 11 pixels.
    for (int y = 0; y <= 9; ++y)
        for (int x = 0; x <= 10; ++x)
            expected.insert({x, y});
    EXPECT_EQ(canvas.painted(), expected);

    Canvas holed(20, 20);
    // Both rings run the same way round, so the hole comes from counting crossings and not from
    // ring direction. Row 5 is crossed at 0, 4, 6 and 10, which gives spans 0-4 and 6-10 and
    // leaves only column 5 bare.
    const MAP_POINT rings[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {6, 4}, {6, 6}, {4, 6}};
    const int two[] = {4, 4};
    FillPolygon(holed.mem(), rings, two, 2, 0xFFFF, edges.data(), FillSolid);
    EXPECT_EQ(holed.at(5, 5), 0);
    EXPECT_EQ(holed.at(2, 5), 0xFFFF);
    EXPECT_EQ(holed.at(4, 5), 0xFFFF); // span ends are included
    EXPECT_EQ(holed.at(5, 7), 0xFFFF);
    EXPECT_FALSE(FillPolygon(holed.mem(), rings, two, 2, 0xFFFF, nullptr, FillSolid));
}

TEST(Raster, FillReachingFarOutsideStaysInside)
{
    Canvas canvas(50, 40);
    std::vector<EdgeState> edges(8);
    // Differences between these corners reach 4000000000, more than a signed 32-bit integer can
    // hold, so the edge arithmetic needs a wider type.
    const MAP_POINT tri[] = {{-2000000000, -2000000000}, {2000000000, 20}, {25, 2000000000}};
    const int one[] = {3};
    FillPolygon(canvas.mem(), tri, one, 1, 0xFFFF, edges.data(), FillBlend);
    EXPECT_FALSE(canvas.painted().empty());
    DrawLine(canvas.mem(), -2000000000, 5, 2000000000, 5, 3, 0x1234);
    EXPECT_EQ(canvas.at(25, 5), 0x1234);
}

TEST(Raster, InsideTestOnTheSquare)
{
    const MAP_POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const int one[] = {4};
    struct Case
    {
        MAP_POINT p;
        bool inside;
    };
    // In y the borders count the other way round from FillPolygon: here row 0 is outside and row
    // 10 is inside.
    const Case cases[] = {{{0, 5}, false}, {{5, 0}, false}, {{10, 5}, true}, {{5, 10}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(PtInPolygon(square, one, 1, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Raster, NearnessSievingAndDistances)
{
    // The nearest point is the end (100, 0), and offsets of 3 and 4 make the distance exactly 5,
    // so the tolerance is inclusive.
    EXPECT_TRUE(IsPtNearSegment({0, 0}, {100, 0}, {103, 4}, 5));
    EXPECT_FALSE(IsPtNearSegment({0, 0}, {100, 0}, {50, 6}, 5));
    EXPECT_TRUE(IsPtNearSegment({0, 0}, {100, 0}, {50, 4}, 5));

    MAP_POINT vee[] = {{0, 0}, {5, 10}, {10, 0}};
    int kept = 0;
    EXPECT_EQ(SieveLinePt(vee, 3, kept, 1), 3);
    MAP_POINT flat[] = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(SieveLinePt(flat, 3, kept, 1), 2);
    EXPECT_EQ(flat[1], (MAP_POINT{2, 0}));

    EXPECT_EQ(map_sqrt(15), 3u);
    EXPECT_EQ(map_sqrt(16), 4u);
    EXPECT_EQ(map_sqrt(0xFFFFFFFFu), 65535u);
    const MAP_POINT run[] = {{0, 0}, {3, 4}, {3, 4}};
    EXPECT_EQ(CalcAllDistance(run, 3), 5);

    MAP_POINT out{};
    EXPECT_FALSE(CalcPoint({1, 1}, {1, 1}, 3, out));
    // The result is halfway, with |dx| + |dy| equal to 10. A straight-line distance of 10 would
    // give about (-7, 7).
    ASSERT_TRUE(CalcPoint({0, 0}, {-10, 10}, 10, out));
    EXPECT_EQ(out, (MAP_POINT{-5, 5}));
    ASSERT_TRUE(CalcYCrossedPt({0, 0}, {100, 50}, 40, out, 0));
    EXPECT_EQ(out.x, 40);
}

TEST(Raster, BitmapsOfEachDepth)
{
    const uint32_t colours[] = {0x00FF00FF, 0x000000FF, 0x0000FF00, 0x00FF0000};
    const MAP_PALETTE palette = {4, 1, colours};
    // 3 x 2 at 4 bits: odd width, two bytes a row.
    const uint8_t four[] = {0x12, 0x30, 0x01, 0x20};
    const MAP_BITMAP b4 = {3, 2, 2, 4, four, &palette, 0};
    Canvas canvas(8, 4);
    DrawBitmap(canvas.mem(), &b4, 1, 1);
    EXPECT_EQ(canvas.at(1, 1), 0xF800);
    EXPECT_EQ(canvas.at(2, 1), 0x07E0);
    EXPECT_EQ(canvas.at(3, 1), 0x001F);
    EXPECT_EQ(canvas.at(1, 2), 0); // index 0 is the transparent key
    EXPECT_EQ(canvas.at(4, 1), 0);
    EXPECT_EQ(canvas.painted().size(), 5u);

    // 0x1B is 00 01 10 11 in binary, read from the high bits, so the four pixels use palette
    // entries 0 to 3.
    const uint8_t two[] = {0x1B};
    const MAP_BITMAP b2 = {4, 1, 1, 2, two, &palette, 0};
    Canvas c2(4, 1);
    DrawBitmap(c2.mem(), &b2, 0, 0);
    EXPECT_EQ(c2.at(0, 0), 0);
    EXPECT_EQ(c2.at(1, 0), 0xF800);
    EXPECT_EQ(c2.at(3, 0), 0x001F);

    const uint8_t eight[] = {1, 9, 3};
    const MAP_BITMAP b8 = {3, 1, 3, 8, eight, &palette, 0};
    Canvas c8(3, 1);
    DrawBitmap(c8.mem(), &b8, 0, 0);
    EXPECT_EQ(c8.at(1, 0), 0); // index past the palette
    EXPECT_EQ(c8.at(2, 0), 0x001F);

    // Nine pixels of 4 bits need five bytes, but a row holds one, so nothing is drawn.
    const MAP_BITMAP shortRows = {9, 1, 1, 4, four, &palette, 0};
    Canvas c9(9, 1);
    DrawBitmap(c9.mem(), &shortRows, 0, 0);
    EXPECT_TRUE(c9.painted().empty());
}

TEST(Raster, SharedBuffersAreHandedOutInOrder)
{
    CDrawPtMgr mgr;
    MAP_POINT* a = CDrawPtMgr::GetDrawPtBuf(10);
    MAP_POINT* b = CDrawPtMgr::GetDrawPtBuf(10);
    MAP_POINT* c = CDrawPtMgr::GetDrawPtBuf(10);
    MAP_POINT* d = CDrawPtMgr::GetDrawPtBuf(10);
    EXPECT_EQ(a, CDrawPtMgr::m_pDrawPtBuf1);
    EXPECT_EQ(b, CDrawPtMgr::m_pDrawPtBuf2);
    EXPECT_EQ(c, CDrawPtMgr::m_pDrawPtBuf3);
    EXPECT_NE(d, a);
    CDrawPtMgr::ReleaseDrawPtBuf(b);
    EXPECT_EQ(CDrawPtMgr::GetDrawPtBuf(5), b);
    for (MAP_POINT* p : {a, b, c, d})
        CDrawPtMgr::ReleaseDrawPtBuf(p);
    EXPECT_EQ(CDrawPtMgr::m_Flag, 0xFFFu);
}

TEST(Raster, RectangleArithmetic)
{
    const MAP_RECT a = {0, 0, 10, 10};
    EXPECT_FALSE(IsRectIntersect(a, {10, 0, 20, 10}));
    EXPECT_TRUE(IsRectIntersect(a, {9, 9, 20, 20}));
    MAP_RECT out{};
    EXPECT_TRUE(CalcCrossedRect(a, {5, -5, 20, 5}, out));
    EXPECT_EQ(out, (MAP_RECT{5, 0, 10, 5}));
    const MAP_POINT edge = {10, 5};
    EXPECT_EQ(IsPtInRect(&edge, &a), 1);
    // The middle of -5 and 0 is -2.5; the expected -3 shows that the centre rounds down and not
    // towards zero.
    EXPECT_EQ(GetRectCenterPoint({-5, -5, 0, 0}), (MAP_POINT{-3, -3}));
    OffsetRect(nullptr, 1, 1);
}

} // namespace RasterTest_cpp

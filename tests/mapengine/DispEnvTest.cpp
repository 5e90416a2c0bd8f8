/*
 * Checks the view that converts between map units and window pixels, along with its clamping,
 * panning, point thinning and pixel buffer. Most tests get a view from makeView, given window
 * size, centre longitude and latitude in degrees and pixels per degree, then change it and compare
 * its state. Longitude is scaled by the cosine of the centre latitude, so x and y have different
 * scales away from the equator.
 */
#include "mapengine/DispEnv.h"
#include "mapengine/ScreenSize.h"
#include "tests/mapengine/ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DispEnvTest_cpp {

using sondrix::test::makeView;

TEST(DispEnv, WorkedExampleMapsToTheGivenPixels)
{
    auto view = makeView(240, 320, 0, 0, 1000.0);
    // These are 116 and 40 degrees at 8388608 units per degree. The x scale is then 1000 * cos(40
    // degrees), about 766.04 pixels per degree.
    view->SetMapRect(MAP_POINT{973078528, 335544320}, 1000.0, false);
    EXPECT_EQ(view->GetWinCenPt(), (MAP_POINT{119, 159}));
    EXPECT_DOUBLE_EQ(view->GetXZoomScale(), 766.0444307759977);

    struct Case
    {
        int x, y, px, py;
    };
    const Case cases[] = {
        {973162414, 335544320, 126, 159}, // 116.01 E
        {972994641, 335544320, 112, 159}, // 115.99 E
        {973078528, 335628206, 119, 149}, // 40.01 N
        {973078528, 335460433, 119, 169}, // 39.99 N
    };
    // A hundredth of a degree is 7.66 pixels in x, and the fraction is dropped on both sides of
    // the centre: 119 + 7 = 126 and 119 - 7 = 112. North is up, so a larger map y gives a smaller
    // pixel y.
    for (const Case& c : cases) {
        int px = 0, py = 0;
        view->MapToWin(c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
}

TEST(DispEnv, ZoomClampsAndWritesBack)
{
    auto view = makeView(240, 320, 0, 0, 1000.0);
    double low = 1.0;
    // Zoom takes the scale by reference and stores the clamped value back, so the caller sees what
    // was really applied.
    view->Zoom(low, false);
    EXPECT_EQ(low, 3.51);
    EXPECT_EQ(view->GetZoomScale(), 3.51);
    double high = 1.0e7;
    view->Zoom(high, false);
    EXPECT_EQ(high, 8020000.0);
}

TEST(DispEnv, CentreBeyondTheWorldIsClamped)
{
    auto view = makeView(240, 320, 0, 0, 1000.0);
    // 200 degrees is 1677721600 units, which still fits int32_t, so the clamp is reached without
    // an overflow.
    view->SetMapRect(MAP_POINT{static_cast<int32_t>(200 * kUnitsPerDegree),
                               static_cast<int32_t>(95 * kUnitsPerDegree)},
                     1000.0, false);
    EXPECT_EQ(view->GetMapCenPt(), (MAP_POINT{kWorldMaxX, kWorldMaxY}));
    EXPECT_EQ(view->GetMapRect().right, kWorldMaxX);
    EXPECT_EQ(view->GetMapRect().bottom, kWorldMaxY);
}

TEST(DispEnv, MapRectIsSymmetricAtZeroAndStopsAtTheEasternEdge)
{
    auto view = makeView(240, 320, 0, 0, 100.0);
    const MAP_RECT r = view->GetMapRect();
    EXPECT_EQ(r.left, -r.right);
    EXPECT_EQ(r.top, -r.bottom);

    auto east = makeView(240, 320, 179.9, 0, 100.0);
    const MAP_RECT e = east->GetMapRect();
    EXPECT_EQ(e.right, kWorldMaxX);
    // Only the side past the world's edge is cut. The western half keeps its full width, equal to
    // that of the view at longitude 0.
    EXPECT_EQ(static_cast<int64_t>(east->GetMapCenPt().x) - e.left, r.right);
}

TEST(DispEnv, XScaleFollowsTheCentreLatitude)
{
    struct Case
    {
        double lat, scale, expected;
    };
    // Latitude 85 uses the cosine of 80, while 80.7 still uses its own. At 20 pixels per degree no
    // correction is made at all.
    const Case cases[] = {
        {60.0, 100.0, 100.0 * std::cos(60.0 * 0.017453293)},
        {85.0, 100.0, 100.0 * std::cos(80.0 * 0.017453293)},
        {80.7, 100.0, 100.0 * std::cos(80.7 * 0.017453293)},
        {60.0, 20.0, 20.0},
    };
    for (const Case& c : cases) {
        auto view = makeView(240, 320, 10, c.lat, c.scale);
        EXPECT_NEAR(view->GetXZoomScale(), c.expected, 1e-6) << c.lat << " " << c.scale;
    }
}

TEST(DispEnv, WinToMapInvertsMapToWinWithinOneInterval)
{
    auto view = makeView(360, 480, 116.3, 39.9, 5000.0);
    const int interval = view->GetMinInterval();
    for (int dx = -170; dx <= 170; dx += 17) {
        for (int dy = -230; dy <= 230; dy += 23) {
            const MAP_POINT c = view->GetMapCenPt();
            const int x = c.x + dx * interval;
            const int y = c.y + dy * interval;
            int px = 0, py = 0, mx = 0, my = 0;
            view->MapToWin(x, y, px, py);
            view->WinToMap(px, py, mx, my);
            // At latitude 39.9 one pixel spans about 1 / 0.767 = 1.3 intervals of longitude, so
            // the x error may pass one interval, but not two.
            EXPECT_LE(std::abs(mx - x), 2 * interval);
            EXPECT_LE(std::abs(my - y), interval);
        }
    }
    // Mirrored points map symmetrically about the window centre.
    const MAP_POINT c = view->GetMapCenPt();
    int pe = 0, pw = 0, py = 0;
    view->MapToWin(c.x + 123456, c.y, pe, py);
    view->MapToWin(c.x - 123456, c.y, pw, py);
    EXPECT_LE(std::abs((pe - view->GetWinCenPt().x) - (view->GetWinCenPt().x - pw)), 1);
}

TEST(DispEnv, PanPastTheWesternEdgeClampsTheCentre)
{
    auto view = makeView(240, 320, -179.9, 0, 100.0);
    // A positive x moves the centre west: 2000 pixels at 100 per degree are 20 degrees, far past
    // the edge 0.1 degree away.
    view->MoveXYPix(2000, 0, 0);
    EXPECT_EQ(view->GetMapCenPt().x, -kWorldMaxX);
    EXPECT_EQ(view->GetMapRect().left, -kWorldMaxX);
    int bx = 0, by = 0;
    // The right side must follow from the clamped centre, so it has to equal the map x of the
    // window's last column.
    view->WinToMap(view->GetWinRect().right, view->GetWinRect().bottom, bx, by);
    EXPECT_EQ(view->GetMapRect().right, bx);
}

TEST(DispEnv, ScaleBarLimitsIgnoreNonPositiveValues)
{
    CDispEnv view(16);
    view.SetScaleMinPixels(-5);
    view.SetScaleMaxPixels(0);
    EXPECT_EQ(view.GetScaleMinPixels(), 40);
    EXPECT_EQ(view.GetScaleMaxPixels(), 200);
}

TEST(DispEnv, ThinningKeepsPointsAtLeastOneIntervalApart)
{
    auto view = makeView(240, 320, 0, 0, 1000.0);
    const int m = view->GetMinInterval();
    MAP_POINT out[8];
    int count = -1;
    MAP_RECT box{};
    // A single point makes no line; the count, preset to -1, must be written as 0.
    const MAP_POINT one[] = {{0, 0}};
    view->CalcDrawPt(one, 1, out, count, box);
    EXPECT_EQ(count, 0);

    const MAP_POINT close[] = {{0, 0}, {m / 2 - 1, m / 2 - 1}};
    view->CalcDrawPt(close, 2, out, count, box);
    EXPECT_EQ(count, 1);

    // The second point is kept at half an interval in x alone, while just under half in both axes
    // was too close.
    const MAP_POINT lastHalf[] = {{0, 0}, {m / 2, 0}};
    view->CalcDrawPt(lastHalf, 2, out, count, box);
    EXPECT_EQ(count, 2);

    // A closed ring that thins to two points is dropped.
    const MAP_POINT ring[] = {{0, 0}, {m * 3, 0}, {m * 3 + 1, 1}, {0, 0}};
    const int sizes[] = {3};
    std::vector<MAP_POINT> pts;
    std::vector<int> parts;
    view->CalcDrawPt(ring, sizes, 1, pts, parts);
    EXPECT_TRUE(parts.empty());
}

TEST(DispEnv, EachViewKeepsItsOwnPaperSize)
{
    CDispEnv view(16);
    view.NewPaper(100, 50);
    // Changing the screen size after NewPaper must not touch a buffer that already exists; index
    // 4999 is its last pixel and reads white.
    SetScreenWidth(1000);
    SetScreenHeight(1000);
    EXPECT_EQ(view.GetDisplay().width, 100);
    EXPECT_EQ(view.GetDisplay().height, 50);
    EXPECT_EQ(view.GetDisplayMem()[100 * 50 - 1], 0xFFFF);
}

} // namespace DispEnvTest_cpp

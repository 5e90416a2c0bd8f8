/*
 * Tests the small map view that scales both axes alike and redraws on a change even when asked not
 * to. The fixture sets a 240 x 320 screen and gives the view a window of that size, with inclusive
 * edges. The tests then set an extent, or a centre and a zoom, and read back the scale, converted
 * points or drawn pixels.
 */
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/SimpleDispEnv.h"
#include "mapengine/UserLine.h"
#include "mapengine/UserMap.h"
#include "mapengine/VectorMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace SimpleViewTest_cpp {

namespace {

class SimpleView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetScreenWidth(240);
        SetScreenHeight(320);
        m_view = std::make_unique<CSimpleDispEnv>(16);
        m_view->SetWinRect({0, 0, 239, 319});
    }

    int count(uint16_t colour) const
    {
        const DisplayMem mem = m_view->GetDisplay();
        return static_cast<int>(
            std::count(mem.pixels, mem.pixels + mem.width * mem.height, colour));
    }

    std::unique_ptr<CSimpleDispEnv> m_view;
};

} // namespace

TEST_F(SimpleView, FittingTheWorldIsNotClamped)
{
    m_view->SetMapRect(-90.0, -180.0, 90.0, 180.0, false);
    // The width decides: 239 / 360 is smaller than 319 / 180, so the whole extent fits.
    EXPECT_NEAR(m_view->GetZoomScale(), 239.0 / 360.0, 1e-12);
    EXPECT_NEAR(m_view->GetScale(), 7020000.0 / (239.0 / 360.0), 1e-3);
}

TEST_F(SimpleView, PixelsAreSquareInDegrees)
{
    const MAP_POINT centre = {static_cast<int32_t>(116.0 * kUnitsPerDegree),
                              static_cast<int32_t>(40.0 * kUnitsPerDegree)};
    m_view->SetMapRect(centre, 100.0);
    int px = 0, py = 0;
    m_view->MapToWin(centre.x, centre.y, px, py);
    EXPECT_EQ(px, 119);
    EXPECT_EQ(py, 159);
    int ex = 0, ey = 0, nx = 0, ny = 0;
    const int degree = static_cast<int>(kUnitsPerDegree);
    m_view->MapToWin(centre.x + degree, centre.y, ex, ey);
    m_view->MapToWin(centre.x, centre.y + degree, nx, ny);
    // Even at 40 degrees north, a degree of longitude is as wide as a degree of latitude is high.
    // Window rows grow downwards while map y grows northwards, hence py - ny.
    EXPECT_EQ(ex - px, 100);
    EXPECT_EQ(py - ny, 100);
}

TEST_F(SimpleView, ScaleAboveTheHighestFitsTheWholeMap)
{
    CMapMgr mgr;
    m_view->SelectMapManager(&mgr);
    // Fitting 359 degrees of longitude into 239 pixels gives a zoom of about 0.67, well under the
    // 10 checked below.
    m_view->SetMapRect(MAP_POINT{0, 0}, 4000000.0);
    // The empty manager reports its default extent, which the view now shows.
    EXPECT_LT(m_view->GetZoomScale(), 10.0);
}

TEST_F(SimpleView, EveryChangeRedrawsTheActivityLayer)
{
    CMapMgr mgr;
    CMapDrawer::CreateDrawer();
    m_view->SelectMapManager(&mgr);
    const MAP_POINT centre = {static_cast<int32_t>(116.0 * kUnitsPerDegree),
                              static_cast<int32_t>(40.0 * kUnitsPerDegree)};
    m_view->SetMapRect(centre, 1000.0);
    auto* line = static_cast<CUserLine*>(mgr.GetUserMap()->GetActivityLayer(2)->AddUser(DataLine));
    const MAP_POINT pts[] = {{centre.x - 500000, centre.y}, {centre.x + 500000, centre.y}};
    line->ClonPt(pts, 2);
    line->m_color = 0x001F;
    line->m_style = 0;
    // Adding the line draws nothing by itself, so the pixels counted after Zoom come from its
    // redraw.
    EXPECT_EQ(count(0x001F), 0);
    double scale = 2000.0;
    m_view->Zoom(scale, false); // redraws although asked not to
    EXPECT_GT(count(0x001F), 100);
    CMapDrawer::DestroyDrawer();
}

} // namespace SimpleViewTest_cpp

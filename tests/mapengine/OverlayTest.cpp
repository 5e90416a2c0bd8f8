/*
 * Tests the objects drawn over the map: activity tracks, user points, lines and areas, the layers
 * that hold them, and turned grids. A test builds its objects by hand, mostly around the centre of
 * the fixture's view, then reads their state back, asks Find for a hit, or draws and looks at the
 * view's display memory. Tests that count or probe pixels fill that memory with white first, so a
 * colour found later comes from the draw calls in between. Points also go through the shared label
 * list, which is why the drawer must exist before each test.
 */
#include "mapengine/ActivityLine.h"
#include "mapengine/Colour.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/RectOps.h"
#include "mapengine/UserGrid.h"
#include "mapengine/UserMap.h"
#include "mapengine/UserPt.h"
#include "tests/mapengine/ViewFixture.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace OverlayTest_cpp {

using sondrix::test::makeView;

namespace {

// A drawer for the label list and a 360 x 480 view at 116.3 E, 39.9 N.
class Overlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMapDrawer::CreateDrawer();
        m_view = makeView(360, 480, 116.3, 39.9, 20000.0);
    }
    void TearDown() override { CMapDrawer::DestroyDrawer(); }

    MAP_POINT centre() const { return m_view->GetMapCenPt(); }
    MAP_POINT offset(int dx, int dy) const
    {
        const int m = m_view->GetMinInterval();
        return {centre().x + dx * m, centre().y + dy * m};
    }
    int countColour(uint16_t colour) const
    {
        int n = 0;
        const DisplayMem mem = m_view->GetDisplay();
        for (int i = 0; i < mem.width * mem.height; ++i)
            n += mem.pixels[i] == colour;
        return n;
    }
    void clear() const
    {
        const DisplayMem mem = m_view->GetDisplay();
        std::fill(mem.pixels, mem.pixels + mem.width * mem.height, 0xFFFF);
    }

    std::unique_ptr<CDispEnv> m_view;
};

} // namespace

TEST_F(Overlay, ActivityTrackKeepsTheNewestPointsAsARing)
{
    CActivityTrack track(10000);
    track.SetPtCount(0);
    // Points 0 to 9999 fill the storage. Points 10000 to 10004 then replace entries 0 to 4, which
    // leaves the ring position at 5, where the oldest surviving point, number 5, still sits. The
    // absolute count goes on to 10005 while the stored count stops at 10000.
    for (int i = 0; i < 10005; ++i)
        track.AddPt({centre().x + i * 10, centre().y});
    EXPECT_EQ(track.GetPtCount(), 10000);
    EXPECT_EQ(track.GetRingPos(), 5);
    EXPECT_EQ(track.GetAbsPtCount(), 10005);
    EXPECT_EQ(track.GetPoints()[0].x, centre().x + 10000 * 10);
    EXPECT_EQ(track.GetPoints()[4].x, centre().x + 10004 * 10);
    EXPECT_EQ(track.GetPoints()[5].x, centre().x + 5 * 10);

    // Drawn as two runs: entries 0-4 and 5-9999, not joined across the ring position.
    clear();
    track.m_color = 0x001F;
    track.m_style = 0;
    track.m_width = 1;
    track.Draw(*m_view, false, false);
    EXPECT_GT(countColour(0x001F), 0);
}

TEST_F(Overlay, ActivityLineDropsNearDuplicatesUnlessAskedToKeepAll)
{
    CActivityLine line(100);
    line.AddPt({0, 0}); // no storage yet: ignored
    EXPECT_EQ(line.GetPtCount(), 0);
    line.SetPtCount(0);
    line.AddPt({0, 0});
    line.AddPt({3, 0}); // squared distance 9: dropped
    // The distance is taken from the last point kept, (0, 0), so its square is 25 and the point
    // stays. With m_keepAll set, the step from (5, 0) to (6, 0) is kept although its square is
    // only 1.
    line.AddPt({5, 0});
    EXPECT_EQ(line.GetPtCount(), 2);
    line.m_keepAll = 1;
    line.AddPt({6, 0});
    EXPECT_EQ(line.GetPtCount(), 3);
    line.DelLastPt();
    EXPECT_EQ(line.GetPtCount(), 2);

    CActivityArea area(3);
    area.AddPt({0, 0});
    area.AddPt({8, 0}); // squared distance 64 < 80: dropped
    area.AddPt({9, 0});
    area.AddPt({9, 100});
    area.AddPt({0, 100}); // full
    EXPECT_EQ(area.GetPtCount(), 3);
}

TEST_F(Overlay, PointHitToleranceIsSixteenIntervals)
{
    CUserPt pt;
    pt.m_pt = centre();
    const int t = 16 * m_view->GetMinInterval();
    struct Case
    {
        int dx, dy;
        bool hit;
    };
    // The tolerance is a square, not a circle: the corner (t, t) is a hit although it lies about
    // 1.4 t away. The limit itself is included, and one map unit more is a miss.
    const Case cases[] = {{t, t, true}, {-t, t, true}, {t + 1, 0, false}, {0, -t - 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(pt.Find(*m_view, {centre().x + c.dx, centre().y + c.dy}) != nullptr, c.hit)
            << c.dx << "," << c.dy;
    pt.m_visible = 0;
    EXPECT_EQ(pt.Find(*m_view, centre()), nullptr);
}

TEST_F(Overlay, LineAndAreaHits)
{
    CUserLine line;
    const MAP_POINT pts[] = {offset(-50, 0), offset(50, 0)};
    line.ClonPt(pts, 2);
    const int t = 16 * m_view->GetMinInterval();
    EXPECT_NE(line.Find(*m_view, {centre().x, centre().y + t}), nullptr);
    EXPECT_EQ(line.Find(*m_view, {centre().x, centre().y + 2 * t}), nullptr);

    CUserArea area;
    const MAP_POINT ring[] = {offset(-100, -100), offset(100, -100), offset(100, 100),
                              offset(-100, 100)};
    area.ClonPt(ring, 4);
    // The centre is 100 intervals from the nearest edge, far beyond the 32 at which the line above
    // already misses, so this hit comes from the inside test and not from the outline.
    EXPECT_NE(area.Find(*m_view, centre()), nullptr); // inside
    EXPECT_EQ(area.Find(*m_view, offset(200, 0)), nullptr);
}

TEST_F(Overlay, AreaOutlineClosesOnlyForSolidStyle)
{
    CUserArea area;
    const MAP_POINT ring[] = {offset(-100, -100), offset(100, -100), offset(100, 100),
                              offset(-100, 100)};
    area.ClonPt(ring, 4);
    area.m_fillColor = 0x07E0;
    area.m_color = 0x001F;
    area.m_width = 1;
    // The closing edge runs from the last vertex (upper left) down to the first (lower left).
    int lx = 0, ly = 0;
    // ring[0] and ring[3] share one x, so the closing edge is the vertical at column lx, and
    // midRow crosses it halfway between its ends.
    m_view->MapToWin(ring[0].x, ring[0].y, lx, ly);
    const int midRow = m_view->GetWinCenPt().y;
    for (const int style : {0, 2}) {
        clear();
        area.m_style = static_cast<uint8_t>(style);
        area.Draw(*m_view, false, false);
        const uint16_t edge = GetPixel(m_view->GetDisplay(), lx, midRow);
        EXPECT_EQ(edge == 0x001F, style == 0) << "style " << style;
        EXPECT_EQ(GetPixel(m_view->GetDisplay(), m_view->GetWinCenPt().x, midRow), 0x07E0);
    }
    area.SetSelected();
    area.Draw(*m_view, false, false);
    EXPECT_EQ(GetPixel(m_view->GetDisplay(), m_view->GetWinCenPt().x, midRow), kSelectionColour);
}

TEST_F(Overlay, LayersAndTheUserMap)
{
    CUserMap map;
    CUserLayer* layer = map.AddUserLayer(3);
    CUserData* a = layer->AddUser(DataPoint);
    CUserData* b = layer->AddUser(DataWayPoint);
    EXPECT_EQ(layer->AddUser(static_cast<DataType>(5)), nullptr);
    ASSERT_TRUE(a && b);
    static_cast<CUserPt*>(a)->m_pt = centre();
    // Both objects get the same identity on purpose, so the delete has two matches. It takes a,
    // the first; b then moves up to index 0 and index 1 is past the end.
    b->m_id = a->m_id;
    EXPECT_EQ(layer->DeleteUserObject(a->m_id), 1); // only the first of two equal identities
    EXPECT_EQ(layer->count(), 1);
    EXPECT_EQ((*layer)[0], b);
    EXPECT_EQ((*layer)[1], nullptr);

    static_cast<CUserPt*>(b)->m_pt = centre();
    // The map's Find takes window pixels, while the Find of a single object takes map units.
    const MAP_POINT w = m_view->GetWinCenPt();
    EXPECT_EQ(map.Find(*m_view, w.x, w.y), b);
    layer->SetVisible(false); // hidden layers are still searched
    EXPECT_EQ(map.Find(*m_view, w.x, w.y), b);
    map.SetDisplayMask(3, false);
    EXPECT_EQ(map.Find(*m_view, w.x, w.y), nullptr);
    map.SetDisplayMask(3, true);
    layer->SetSelectable(false);
    EXPECT_EQ(map.Find(*m_view, w.x, w.y), nullptr);

    CUserLayer* high = map.AddUserLayer(40);
    static_cast<CUserPt*>(high->AddUser(DataPoint))->m_pt = centre();
    EXPECT_EQ(map.Find(*m_view, w.x, w.y), nullptr); // low byte 40: never searched

    CUserLayer* activity = map.GetActivityLayer(5);
    // An activity layer has the top bit set in its identity and its number in the low bits, so
    // number 5 differs from a user layer 5. Asking again adds no layer, hence the count of 3
    // below.
    EXPECT_EQ(static_cast<uint32_t>(activity->GetID()), 0x80000005u);
    EXPECT_EQ(map.GetActivityLayer(5), activity);
    EXPECT_EQ(map.GetLayerCount(), 3);
}

TEST_F(Overlay, ActivityLayersDrawOnlyThroughTheirOwnCall)
{
    CUserMap map;
    auto* line = static_cast<CUserLine*>(map.GetActivityLayer(5)->AddUser(DataLine));
    const MAP_POINT pts[] = {offset(-50, 0), offset(50, 0)};
    line->ClonPt(pts, 2);
    line->m_color = 0x001F;
    line->m_style = 0; // lines start dotted
    clear();
    map.Draw(*m_view);
    EXPECT_EQ(countColour(0x001F), 0);
    map.DrawActivityLayer(*m_view);
    EXPECT_GT(countColour(0x001F), 90);
}

TEST_F(Overlay, CollidingPointShowsOnlyItsSelectionSquare)
{
    CUserPt first;
    first.m_pt = centre();
    first.SetName("first");
    CUserPt second;
    // Two intervals away, the second icon and name would overlap those of the first, so neither
    // joins the list and its count stays at 2. The selection square does not depend on that and is
    // still painted in full, 17 x 16 = 272 pixels.
    second.m_pt = offset(2, 2);
    second.SetName("second");
    second.SetSelected();
    clear();
    first.Draw(*m_view, false, false);
    const int before = CMapDrawer::GetAnnoCount();
    EXPECT_EQ(before, 2); // icon and name
    second.Draw(*m_view, false, false);
    EXPECT_EQ(CMapDrawer::GetAnnoCount(), before);
    EXPECT_EQ(countColour(kSelectionColour), 17 * 16);
}

TEST_F(Overlay, NamesAreOwnedCopies)
{
    CUserPt pt;
    char name[] = "abc";
    pt.SetName(name);
    name[0] = 'x';
    EXPECT_STREQ(pt.GetName(), "abc");
    pt.SetName("");
    EXPECT_EQ(pt.GetName(), nullptr);
}

TEST_F(Overlay, GridLaysOutTurnedLines)
{
    CUserGrid grid;
    grid.SetGridInfo(2, 3, 90.0, 100.0);
    grid.SetPtCount(1);
    grid.SetPtInfo(0, centre(), 5);
    grid.Prepare();
    ASSERT_EQ(grid.GetLineCount(), 5);
    const int s = static_cast<int>(100.0 * 77.6722962962963);
    // Turned by 90 degrees: (x, y) -> (y, -x).
    const CUserLine* second = grid.GetLine(1);
    EXPECT_EQ(second->GetPoints()[0].x, centre().x);
    EXPECT_EQ(second->GetPoints()[0].y, centre().y - s);
    EXPECT_NE(grid.Find(*m_view, second->GetPoints()[0]), nullptr);
    MAP_RECT r{};
    grid.GetRect(r);
    // The line two spacings out ends up at y - 2 * s, and top holds that smaller y value.
    EXPECT_EQ(r.top, centre().y - 2 * s);
}

} // namespace OverlayTest_cpp

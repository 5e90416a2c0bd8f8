/*
 * Checks how user data reaches the map engine: the conversion of colours, line styles and
 * coordinates, the manager's making and clearing of layers, and the objects a layer creates. The
 * tests act through CPMapUserDataMgr and CPMapUserLayer, then look at the engine's own layers,
 * objects or drawn pixels. The engine is reached through CMapMgr::GetMapMgr, and each such use is
 * followed by RelRef. Apart from the conversion tables, the tests run on MapLayerFixture.
 */
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "mapengine/ActivityLine.h"
#include "mapengine/MapMgr.h"
#include "mapengine/UserLine.h"
#include "mapengine/UserPt.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPGpsTrack.h"
#include "projectdb/CPWayPoint.h"
#include "tests/framework/mapview/Grab.h"
#include "tests/framework/mapview/MapLayerFixture.h"

#include <QImage>
#include <QProcess>

namespace CPMapUserLayerTest_cpp {

using sondrix::test::MapLayerFixture;
using sondrix::test::saveGrab;

namespace {

// Exposes the protected line-type mapping.
class LayerProbe : public CPMapUserLayer
{
public:
    using CPMapUserLayer::lineTypeToMapLineStyle;
};

// A closed square of half-size d degrees around (lon, lat), in the line's own list.
void square(CPGpsBaseLine& line, double lon, double lat, double d)
{
    // The fifth corner repeats the first, which closes the ring.
    const double corners[5][2] = {{-d, -d}, {d, -d}, {d, d}, {-d, d}, {-d, -d}};
    for (const auto& c : corners) {
        // The point is constructed in the memory AllocPosInfo returns, and the line's list then
        // holds the pointer.
        PositionInfo* pos = PositionInfo::AllocPosInfo();
        new (pos) PositionInfo();
        pos->dLon = lon + c[0];
        pos->dLat = lat + c[1];
        line.m_posList.push_back(pos);
    }
}

using LayerTest = MapLayerFixture;

} // namespace

TEST(MapUserLayerTables, ColoursLineStylesAndMapUnits)
{
    // Red is in the lowest byte of the input and in the top five bits of the result. For
    // 0x00123456, red 0x56 >> 3 = 10, green 0x34 >> 2 = 13 and blue 0x12 >> 3 = 2, and 10 << 11 |
    // 13 << 5 | 2 = 0x51A2.
    const struct
    {
        uint32_t bgr;
        uint16_t rgb565;
    } colours[] = {{0x000000FF, 0xF800}, {0x0000FF00, 0x07E0}, {0x00FF0000, 0x001F},
                   {0x00123456, 0x51A2}, {0x00FFFFFF, 0xFFFF}, {0, 0}};
    for (const auto& c : colours)
        EXPECT_EQ(CPMapUserLayer::ToRgb565(c.bgr), c.rgb565) << std::hex << c.bgr;

    // Types outside the known range, here 5 and -1, fall back to style 0.
    const int styles[][2] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 4}, {5, 0}, {-1, 0}};
    for (const auto& s : styles)
        EXPECT_EQ(LayerProbe::lineTypeToMapLineStyle(s[0]), s[1]) << s[0];

    // The expected coordinates below hold for a zero offset, so the test stops if it is in use.
    ASSERT_EQ(CDispEnv::UsedOffset, 0);
    // One degree is 2^23 = 8388608 units: 116.5 * 8388608 = 977272832. The negative case gives
    // about -4194304.84, where rounding down would yield -4194305.
    const MAP_POINT pt = CPMapUserLayer::ToMapPoint(116.5, 39.9);
    EXPECT_EQ(pt.x, 977272832);
    EXPECT_EQ(pt.y, 334705459);                                       // 334705459.2: truncated
    EXPECT_EQ(CPMapUserLayer::ToMapPoint(-0.5000001, 0).x, -4194304); // toward zero
}

TEST_F(LayerTest, AddLayerTwiceMakesOneLayer)
{
    CPMapUserDataMgr mgr(nullptr);
    CUserMap* engine = CMapMgr::GetMapMgr()->GetUserMap();
    // The engine's count is compared with its value at the start, so layers already there do not
    // matter.
    const int before = engine->GetLayerCount();
    CPMapUserLayer* first = mgr.AddLayer(7);
    EXPECT_EQ(mgr.AddLayer(7), first);
    EXPECT_EQ(mgr.GetLayerCount(), 1);
    EXPECT_EQ(engine->GetLayerCount(), before + 1);
    EXPECT_EQ(mgr.GetLayerFromID(7), first);
    EXPECT_EQ(mgr.GetLayerFromIndex(0), first);
    EXPECT_EQ(mgr.GetLayerFromIndex(1), nullptr);
    EXPECT_EQ(mgr.GetLayerFromIndex(-1), nullptr);
    mgr.RemoveLayerFromID(7);
    EXPECT_EQ(engine->GetLayerCount(), before);
    // Pairs with the GetMapMgr call above, after the last use of engine.
    CMapMgr::RelRef();
}

TEST_F(LayerTest, DefaultLayersHaveTheirNamesAndFlags)
{
    CPMapUserDataMgr mgr(nullptr);
    // Filling the table asks for each layer once. The second request for the track layer below
    // must return the same pointer and leave the count at five.
    const struct
    {
        CPMapUserLayer* layer;
        int id;
        const char* name;
        bool selectable;
        bool visible;
    } rows[] = {
        {mgr.GetDefaultPointLayer(), 0x2000001, "Default Point Layer", true, true},
        {mgr.GetDefaultLineLayer(), 0x2000002, "Default Line Layer", true, true},
        {mgr.GetDefaultPolygonLayer(), 0x2000003, "Default Area Layer", true, true},
        {mgr.GetDefaultTrackLayer(), 0x2000004, "Track Layer", false, false},
        {mgr.GetDefaultWayPointLayer(), 0x2000007, "WayPoint Layer", false, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.layer->GetUserLayer()->GetID(), row.id);
        EXPECT_EQ(row.layer->GetName(), row.name);
        EXPECT_EQ(row.layer->IsSelectable(), row.selectable) << row.name;
        EXPECT_EQ(row.layer->IsVisible(), row.visible) << row.name;
    }
    EXPECT_EQ(mgr.GetDefaultTrackLayer(), rows[3].layer);
    EXPECT_EQ(mgr.GetLayerCount(), 5);

    CPMapUserLayer* navi = mgr.GetDefaultNaviLayer();
    EXPECT_EQ(navi->GetUserLayer()->GetID(), 0x2000006);
    EXPECT_FALSE(navi->IsSelectable());
    EXPECT_EQ(mgr.GetLayerCount(), 5); // held apart

    // With false the track layer survives while the other four go; Clear then removes it as well.
    mgr.ClearLayers(false);
    ASSERT_EQ(mgr.GetLayerCount(), 1);
    EXPECT_EQ(mgr.GetLayerFromIndex(0), rows[3].layer);
    mgr.Clear();
    EXPECT_EQ(mgr.GetLayerCount(), 0);
    EXPECT_EQ(mgr.GetDefaultNaviLayer(), navi); // Clear leaves it
}

TEST_F(LayerTest, ALayerMadeAgainDrawsOnTop)
{
    CPMapUserDataMgr mgr(nullptr);
    // Puts a filled square round the same centre into the given layer. Squares of two layers cover
    // each other exactly, so the centre pixel tells which was drawn last.
    auto fill = [&](int layerId, uint32_t bgr) {
        CPGpsPolygon area;
        square(area, kLon, kLat, 0.001);
        area.m_fillColor = bgr;
        area.m_color = bgr;
        CUserLayer* engine = mgr.AddLayer(layerId)->GetUserLayer();
        auto* object = static_cast<CUserArea*>(engine->AddUser(DataArea));
        // The point count is set first, since the points are then placed by index.
        object->SetPtCount(static_cast<int>(area.m_posList.size()));
        for (size_t i = 0; i < area.m_posList.size(); ++i) {
            const MAP_POINT pt =
                CPMapUserLayer::ToMapPoint(area.m_posList[i]->dLon, area.m_posList[i]->dLat);
            object->SetPiont(static_cast<int>(i), &pt);
        }
        mgr.GetLayerFromID(layerId)->UpdatePolygonStyles(&area, object->m_id);
    };
    auto centrePixel = [&](const char* grab) {
        const DisplayMem mem = m_view->GetDisplay();
        // The buffer is painted white before drawing, so a colour left by the previous call cannot
        // pass for a new one.
        std::fill(mem.pixels, mem.pixels + mem.width * mem.height, 0xFFFF);
        CMapMgr::GetMapMgr()->GetUserMap()->Draw(*m_view);
        CMapMgr::RelRef();
        // The image wraps the engine's pixels without copying them, two bytes per pixel and no
        // padding between rows.
        saveGrab(QImage(reinterpret_cast<const uchar*>(mem.pixels), mem.width, mem.height,
                        mem.width * 2, QImage::Format_RGB16),
                 grab);
        return mem.pixels[mem.width * (mem.height / 2) + mem.width / 2];
    };
    fill(7, 0x000000FF); // red
    fill(8, 0x0000FF00); // green
    EXPECT_EQ(centrePixel("layers-before.png"), 0x07E0);
    // Layer 7 is removed and made anew, so it now comes after layer 8 and red covers green. Had it
    // gone back to its old place, the centre would still be green.
    mgr.RemoveLayerFromID(7);
    fill(7, 0x000000FF);
    EXPECT_EQ(centrePixel("layers-after.png"), 0xF800);
}

// Adding always makes a new object from the point given, also under an id the layer holds.
TEST_F(LayerTest, AddingAPointFillsTheNewObjectEvenUnderAnIdTheLayerHolds)
{
    CPMapUserDataMgr mgr(nullptr);
    CPMapUserLayer* layer = mgr.AddLayer(7);
    CPGpsPoint first;
    first.m_pos.dLon = 116.3;
    first.m_pos.dLat = 39.9;
    first.m_style = 2;
    first.m_name = QStringLiteral("Pole1");
    // Starts as a copy, so the two differ in longitude, style and name but share the latitude.
    CPGpsPoint second = first;
    second.m_pos.dLon = 116.5;
    second.m_style = 4;
    second.m_name = QStringLiteral("Pole2");
    layer->AddPoint(&first, 5);
    layer->AddPoint(&second, 5);

    CUserLayer* engine = layer->GetUserLayer();
    // Must hold before the loop indexes the engine's objects.
    ASSERT_EQ(engine->count(), 2);
    const struct
    {
        const CPGpsPoint& point;
        const char* name;
    } rows[] = {{first, "Pole1"}, {second, "Pole2"}};
    for (int i = 0; i < 2; ++i) {
        // Gives null if the engine object is not a point, which the next line reports instead of
        // reading through it.
        const auto* object = dynamic_cast<const CUserPt*>((*engine)[i]);
        ASSERT_NE(object, nullptr) << i;
        const MAP_POINT pt =
            CPMapUserLayer::ToMapPoint(rows[i].point.m_pos.dLon, rows[i].point.m_pos.dLat);
        EXPECT_EQ(object->m_pt.x, pt.x) << rows[i].name;
        EXPECT_EQ(object->m_pt.y, pt.y) << rows[i].name;
        EXPECT_EQ(object->m_icon, rows[i].point.m_style) << rows[i].name;
        EXPECT_EQ(object->m_id, 5u) << rows[i].name;
        EXPECT_STREQ(object->GetName(), rows[i].name);
    }
}

} // namespace CPMapUserLayerTest_cpp

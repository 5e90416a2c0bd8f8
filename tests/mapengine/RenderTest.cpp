/*
 * Renders generated map files through the engine and checks single pixels and label boxes. A test
 * describes a map, open writes it to a file, loads that into the manager and attaches the manager
 * to the view, and drawAt sets the centre and zoom, which draws into the view's memory. The checks
 * turn map positions into window pixels, so they hold only for the position and zoom set last.
 * Drawn pictures are also saved as PNG files for a look by eye.
 */
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/RectOps.h"
#include "mapengine/UserLine.h"
#include "mapengine/UserMap.h"
#include "mapengine/UserPt.h"
#include "mapengine/VectorMap.h"
#include "platform/Text.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/mapengine/ViewFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace RenderTest_cpp {

using sondrix::test::makeView;
using sondrix::test::MapImageFiles;
using sondrix::test::units;

namespace {

constexpr double kLon = 116.10;
constexpr double kLat = 40.05;

// Zoom scales (pixels per degree of latitude) whose metric scale bar is 100 m, 5 km and 50 km
// at the test latitude.
constexpr double kBlockZoom = 111120.0;
constexpr double kTownZoom = 2222.4;
constexpr double kRegionZoom = 222.24;

mapwriter::MapObject road(int roadClass, double y, const char* name)
{
    mapwriter::MapObject o;
    o.kind = mapwriter::ObjectKind::Road;
    o.classCode = static_cast<uint16_t>(roadClass);
    o.name = platform::toGb(QString::fromUtf8(name));
    o.parts = {{{units(kLon - 0.3), units(y)}, {units(kLon + 0.3), units(y)}}};
    return o;
}

// The colour and width set here are not what the town-scale test looks for: the line drawn there
// is 0x632C and 4 pixels wide.
mapwriter::MapObject railway(double x)
{
    mapwriter::MapObject o;
    o.kind = mapwriter::ObjectKind::Background;
    o.classCode = 10;
    o.geometry = 1;
    o.lineColour = 0x1234;
    o.lineWidth = 1;
    o.parts = {{{units(x), units(kLat - 0.3)}, {units(x), units(kLat + 0.3)}}};
    return o;
}

// A version-1 map around the test point: a class-1 road through the centre and a railway.
mapwriter::MapDescription streetMap()
{
    mapwriter::MapDescription description;
    description.version = 1;
    description.mapId = 3;
    description.west = kLon - 0.4;
    description.south = kLat - 0.4;
    description.east = kLon + 0.4;
    description.north = kLat + 0.4;
    description.minScale = 1;
    description.maxScale = 1000000;
    description.levels = {{0, 0.0f, 1000000.0f, 1.0}};
    // The railway lies 0.0005 degrees east of the centre. That is about 42 pixels at block scale,
    // but only about one pixel at town scale.
    description.objects = {road(1, kLat, "长安街"), railway(kLon + 0.0005)};
    return description;
}

QString renderPath(const QString& name)
{
    QDir dir(QDir::current().filePath(QStringLiteral("render-output")));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name + QStringLiteral(".png"));
}

// The image shares the view's memory and copies nothing, so it must not outlive the view, and a
// redraw changes it. Each row is width * 2 bytes, as RGB16 uses two bytes a pixel.
QImage wrap(const CDispEnv& view)
{
    return QImage(reinterpret_cast<const uchar*>(view.GetDisplayMem()), view.GetPaperWidth(),
                  view.GetPaperHeight(), view.GetPaperWidth() * 2, QImage::Format_RGB16);
}

class Render : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view = makeView(360, 480, kLon, kLat, 1000.0);
        CMapDrawer::CreateDrawer();
    }
    void TearDown() override { CMapDrawer::DestroyDrawer(); }

    // A failed ASSERT here or in drawAt leaves only the helper; the calling test goes on.
    void open(const mapwriter::MapDescription& description)
    {
        const QString path = m_files.write(QStringLiteral("map.img"), description);
        ASSERT_GT(m_mgr.AddMap(QFile::encodeName(path).constData()), 0);
        m_view->SelectMapManager(&m_mgr);
    }
    void drawAt(double zoom, const QString& name)
    {
        // The last argument asks for a redraw: no other call in this helper draws, and the next
        // line saves the result.
        m_view->SetMapRect(MAP_POINT{units(kLon), units(kLat)}, zoom, true);
        ASSERT_TRUE(wrap(*m_view).save(renderPath(name)));
    }
    uint16_t pixel(int x, int y) const { return GetPixelAt(x, y); }
    uint16_t GetPixelAt(int x, int y) const
    {
        return m_view->GetDisplayMem()[y * m_view->GetPaperWidth() + x];
    }
    // Window row of the road along the test latitude, column of the railway.
    int roadRow() const
    {
        int px = 0, py = 0;
        m_view->MapToWin(units(kLon), units(kLat), px, py);
        return py;
    }
    int railColumn() const
    {
        int px = 0, py = 0;
        m_view->MapToWin(units(kLon + 0.0005), units(kLat), px, py);
        return px;
    }

    // Members are destroyed in reverse order: the view goes first, then the manager it points to,
    // then the object that wrote the map files. Reordering the declarations would let the view
    // outlive its manager.
    MapImageFiles m_files;
    CMapMgr m_mgr;
    std::unique_ptr<CDispEnv> m_view;
};

} // namespace

TEST_F(Render, CasedRoadsAtBlockScale)
{
    open(streetMap());
    drawAt(kBlockZoom, QStringLiteral("block-100m"));
    ASSERT_EQ(m_view->GetScale(), 100.0);
    const int y = roadRow();
    const int x = 40;
    // A width of 9 covers y - 4 to y + 4 and the casing of 11 reaches one pixel further, so rows y
    // - 5 and y + 5 show only casing, and y - 7 is clear of the road.
    EXPECT_EQ(pixel(x, y), 0xEE8E);     // inner line, width 9
    EXPECT_EQ(pixel(x, y - 5), 0xCD8B); // casing, width 11
    EXPECT_EQ(pixel(x, y + 5), 0xCD8B);
    EXPECT_EQ(pixel(x, y - 7), 0xFFFF); // white ground of a version-1 map
}

TEST_F(Render, TownScaleRoadAndRailwayDashes)
{
    open(streetMap());
    drawAt(kTownZoom, QStringLiteral("town-5km"));
    ASSERT_EQ(m_view->GetScale(), 5000.0);
    const int y = roadRow();
    EXPECT_EQ(pixel(40, y), 0xF5A4);
    EXPECT_EQ(pixel(40, y - 3), 0xFFFF);
    // The railway: a 4-pixel grey line with a white dashed line over it.
    const int x = railColumn();
    int grey = 0, white = 0;
    // The grey line covers x - 2 to x + 1, as even widths lean to the left, and column x - 2 stays
    // free of the white dashes. Of the 140 rows, nearly all must be grey there and roughly half
    // white at x. The rows end well above the road, which runs through the middle of the window.
    for (int row = 10; row < 150; ++row) {
        grey += pixel(x - 2, row) == 0x632C;
        white += pixel(x, row) == 0xFFFF;
    }
    EXPECT_GT(grey, 130);
    EXPECT_GT(white, 50);
    EXPECT_LT(white, 90);
}

TEST_F(Render, RegionScaleRoad)
{
    open(streetMap());
    drawAt(kRegionZoom, QStringLiteral("region-50km"));
    ASSERT_EQ(m_view->GetScale(), 50000.0);
    // The map reaches 0.3 degrees either side of the centre: about 51 pixels here.
    const int y = roadRow();
    const int x = m_view->GetWinCenPt().x + 42; // clear of the road's name
    EXPECT_EQ(pixel(x, y), 0xFFFF);             // white centre, width 1
    EXPECT_EQ(pixel(x, y - 1), 0xF800);         // red, width 3
}

TEST_F(Render, VersionTwoGround)
{
    open(sondrix::test::cityMapDescription(2));
    drawAt(kTownZoom, QStringLiteral("city-v2"));
    ASSERT_EQ(CMapMgr::MaxMapVersion, 2);
    int ground = 0;
    for (int i = 0; i < 360 * 480; ++i)
        ground += m_view->GetDisplayMem()[i] == 0xEF7C;
    EXPECT_GT(ground, 360 * 480 / 2);
}

TEST_F(Render, LabelsNeverOverlap)
{
    open(sondrix::test::cityMapDescription(1));
    drawAt(kTownZoom, QStringLiteral("city-v1"));

    const int n = CMapDrawer::GetAnnoCount();
    ASSERT_GT(n, 3);
    // The boxes are written out so that the indexes in a failure message can be looked up beside
    // the saved picture.
    QFile dump(renderPath(QStringLiteral("city-v1-labels"))
                   .replace(QStringLiteral(".png"), QStringLiteral(".txt")));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Text));
    int names = 0;
    for (int i = 0; i < n; ++i) {
        const tagAnno& a = *CMapDrawer::GetAnno(i);
        dump.write(QStringLiteral("%1 kind %2 box %3 %4 %5 %6\n")
                       .arg(i)
                       .arg(a.kind)
                       .arg(a.box.left)
                       .arg(a.box.top)
                       .arg(a.box.right)
                       .arg(a.box.bottom)
                       .toLatin1());
        // The only overlap allowed is a point's name over the box its own icon claims.
        for (int j = i + 1; j < n; ++j) {
            const tagAnno& b = *CMapDrawer::GetAnno(j);
            const bool ownName = j == i + 1 && a.kind == tagAnno::Icon && b.kind == tagAnno::Text;
            EXPECT_TRUE(ownName || !IsRectIntersect(a.box, b.box)) << i << " " << j;
        }
        // A POI name follows its icon, in one of the eight boxes around the icon's point.
        if (a.kind != tagAnno::Text || i == 0 || CMapDrawer::GetAnno(i - 1)->kind != tagAnno::Icon)
            continue;
        const MAP_RECT& icon = CMapDrawer::GetAnno(i - 1)->box;
        // A textLength of 7 makes a name 36 pixels wide. The candidate boxes below are all 12
        // pixels high.
        const int w = 6 * (a.textLength - 1);
        // The icon's point is worked back from its box, with an odd size rounded up across and
        // down vertically: a 15 x 15 box puts the point 8 to the right and 7 down.
        const MAP_POINT p = {icon.left + (icon.right - icon.left + 1) / 2,
                             icon.top + (icon.bottom - icon.top) / 2};
        const MAP_RECT boxes[8] = {
            {p.x - w / 2, p.y - 20, p.x - w / 2 + w, p.y - 8},
            {p.x + 8, p.y - 8, p.x + 8 + w, p.y + 4},
            {p.x - w / 2, p.y + 8, p.x - w / 2 + w, p.y + 20},
            {p.x - w - 8, p.y + 8, p.x - 8, p.y + 20},
            {p.x + 8, p.y - 20, p.x + 8 + w, p.y - 8},
            {p.x + 8, p.y + 8, p.x + 8 + w, p.y + 20},
            {p.x - w - 8, p.y - 8, p.x - 8, p.y + 4},
            {p.x - w - 8, p.y - 20, p.x - 8, p.y - 8},
        };
        bool placed = false;
        // The box has to equal a candidate exactly, so a change to the label offsets must be
        // repeated in this table.
        for (const MAP_RECT& b : boxes)
            placed = placed || b == a.box;
        EXPECT_TRUE(placed) << i;
        ++names;
    }
    EXPECT_GT(names, 0);
}

TEST_F(Render, OverlayRedrawKeepsTheSavedMap)
{
    open(streetMap());
    drawAt(kTownZoom, QStringLiteral("overlay-before"));
    // This has to be a copy, because the buffer itself is what the overlay redraw must leave
    // alone.
    const std::vector<uint16_t> saved(m_view->GetBackBuffer(), m_view->GetBackBuffer() + 360 * 480);
    CUserLayer* layer = m_mgr.GetUserMap()->GetActivityLayer(1);
    auto* line = static_cast<CUserLine*>(layer->AddUser(DataLine));
    const MAP_POINT pts[] = {{units(kLon - 0.02), units(kLat - 0.02)},
                             {units(kLon + 0.02), units(kLat + 0.02)}};
    line->ClonPt(pts, 2);
    line->m_color = 0x07E0;
    line->m_style = 0;
    line->m_width = 3;
    m_view->Invalidate(2);
    ASSERT_TRUE(wrap(*m_view).save(renderPath(QStringLiteral("overlay-after"))));
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), m_view->GetBackBuffer()));
    int green = 0;
    for (int i = 0; i < 360 * 480; ++i)
        green += m_view->GetDisplayMem()[i] == 0x07E0;
    // The line spans about 68 columns and 89 rows. One pixel wide it would give about 89 green
    // pixels, so passing 300 also shows that the width of 3 is used.
    EXPECT_GT(green, 300);
    // Flags 0 restore the saved map and draw the activity layer but no annotations.
    layer->DeleteAllObject();
    m_view->Invalidate(0);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), m_view->GetDisplayMem()));
}

TEST_F(Render, PrepareFitsTheDefaultExtentOfAnEmptyManager)
{
    CMapMgr empty;
    m_view->SelectMapManager(&empty);
    ASSERT_EQ(m_view->Prepare(), 1);
    EXPECT_DOUBLE_EQ(m_view->GetMapExtent().left, -179.0);
    EXPECT_DOUBLE_EQ(m_view->GetMapExtent().top, -89.0);
    EXPECT_DOUBLE_EQ(m_view->GetMapExtent().right, 180.0);
    EXPECT_DOUBLE_EQ(m_view->GetMapExtent().bottom, 90.0);
    // A view without a manager has no extent to fit, and Prepare reports 0.
    CDispEnv lone(16);
    EXPECT_EQ(lone.Prepare(), 0);
}

TEST_F(Render, StripPansMatchAFullRedraw)
{
    open(streetMap());
    drawAt(kTownZoom, QStringLiteral("pan-before"));
    m_view->MoveXPix(40, 0);
    // Copied now, because the full redraw below overwrites the display memory.
    const std::vector<uint16_t> panned(m_view->GetDisplayMem(),
                                       m_view->GetDisplayMem() + 360 * 480);
    ASSERT_TRUE(wrap(*m_view).save(renderPath(QStringLiteral("pan-strip"))));
    m_view->Invalidate(3);
    ASSERT_TRUE(wrap(*m_view).save(renderPath(QStringLiteral("pan-full"))));
    // The map layers after the strip pan equal those of a full redraw (the back buffer holds
    // them without the labels), along the road and along the railway.
    const int y = roadRow();
    for (int x = 0; x < 360; ++x)
        EXPECT_EQ(panned[static_cast<size_t>(y * 360 + x)], m_view->GetBackBuffer()[y * 360 + x])
            << x;
    // The column is worked out after the pan, because moving the view by 40 pixels has shifted the
    // railway in the window too.
    const int rail = railColumn();
    for (int row = 0; row < 480; ++row)
        EXPECT_EQ(panned[static_cast<size_t>(row * 360 + rail)],
                  m_view->GetBackBuffer()[row * 360 + rail])
            << row;
}

} // namespace RenderTest_cpp

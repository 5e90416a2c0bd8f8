/*
 * Checks where names and icons are placed on the map, how a doorplate is drawn and which colours
 * and widths the style functions return. CMapDrawer holds the placed entries in one static list:
 * CalcAnno1 adds a name's characters along a line, CalcPOIIcon an icon, and CalcPOIAnno a name
 * beside it. A new entry must not overlap one already there, so the order of calls decides what
 * gets placed. Positions are window pixels, and Chinese names are two bytes per character.
 */
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/RectOps.h"
#include "tests/mapengine/Canvas.h"
#include "tests/mapengine/ViewFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace LabelTest_cpp {

using sondrix::test::makeView;

namespace {

// Gives each test a fresh drawer and an empty list; since the list is static, entries of an
// earlier test would otherwise block later ones.
class Labels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMapDrawer::CreateDrawer();
        CMapDrawer::ReSetAnno();
        m_view = makeView(360, 480, 116.3, 39.9, 20000.0);
    }
    void TearDown() override { CMapDrawer::DestroyDrawer(); }

    std::unique_ptr<CDispEnv> m_view;
};

} // namespace

TEST_F(Labels, CharactersSpreadEvenlyAlongALine)
{
    // "中国人": three characters, six bytes, on a 100-pixel line: centres at 25, 50 and 75.
    const char* name = "\xd6\xd0\xb9\xfa\xc8\xcb";
    MAP_POINT line[] = {{100, 200}, {200, 200}};
    CMapDrawer::CalcAnno1(*m_view, name, line, 2, 0, true, 0, 0);
    ASSERT_EQ(CMapDrawer::GetAnnoCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const MAP_RECT& box = CMapDrawer::GetAnno(i)->box;
        EXPECT_EQ((box.left + box.right) / 2, 125 + 25 * i);
        // The box is centred on the line, its top six pixels above y = 200.
        EXPECT_EQ(box.top, 194);
    }
    // Thirty pixels are too short for the three characters, so nothing is added and the count
    // stays at 3.
    MAP_POINT shortLine[] = {{100, 300}, {130, 300}};
    CMapDrawer::CalcAnno1(*m_view, name, shortLine, 2, 0, true, 0, 0);
    EXPECT_EQ(CMapDrawer::GetAnnoCount(), 3);
}

TEST_F(Labels, OneCollidingCharacterDropsTheWholeName)
{
    const char* one = "\xd6\xd0";
    // The middle of this line is x = 150, just where the second of the three characters below
    // would go.
    MAP_POINT first[] = {{130, 200}, {170, 200}};
    CMapDrawer::CalcAnno1(*m_view, one, first, 2, 0, true, 0, 0);
    ASSERT_EQ(CMapDrawer::GetAnnoCount(), 1);
    const char* name = "\xd6\xd0\xb9\xfa\xc8\xcb";
    MAP_POINT line[] = {{100, 200}, {200, 200}};
    CMapDrawer::CalcAnno1(*m_view, name, line, 2, 0, true, 0, 0);
    // The places at 125 and 175 are free, but a name is placed whole or not at all.
    EXPECT_EQ(CMapDrawer::GetAnnoCount(), 1);
}

TEST_F(Labels, PoiNameTakesTheFirstFreeOfEightBoxes)
{
    const MAP_POINT p = {180, 240};
    ASSERT_EQ(CMapDrawer::CalcPOIIcon(*m_view, p, 0, 0), 1);
    // An icon three pixels away overlaps the first, so it is refused and adds no entry.
    EXPECT_EQ(CMapDrawer::CalcPOIIcon(*m_view, {p.x + 3, p.y}, 0, 0), 0);
    CMapDrawer::CalcPOIAnno(*m_view, p, 5, "abcd", 0x2080);
    // The icon is entry 0 and the name entry 1. The length 5 passed above counts the terminating
    // zero.
    ASSERT_EQ(CMapDrawer::GetAnnoCount(), 2);
    const MAP_RECT above = CMapDrawer::GetAnno(1)->box;
    // Four characters of 6 pixels make a box 24 wide and 12 high, ending 8 pixels above the point.
    EXPECT_EQ(above, (MAP_RECT{180 - 12, 240 - 20, 180 + 12, 240 - 8}));
    EXPECT_EQ(std::string(CMapDrawer::GetAnno(1)->text), "abcd");

    // A label over the next point takes its "above" box, so its name goes "right".
    MAP_POINT blocker[] = {{250, 86}, {350, 86}};
    // The X is centred at (300, 86), the middle of the box {288, 80, 312, 92} that would lie above
    // the next point.
    CMapDrawer::CalcAnno1(*m_view, "X", blocker, 2, 0, true, 0, 0);
    const MAP_POINT q = {300, 100};
    ASSERT_EQ(CMapDrawer::CalcPOIIcon(*m_view, q, 28, 0), 1); // the 5 x 5 icon
    CMapDrawer::CalcPOIAnno(*m_view, q, 5, "wxyz", 0x2080);
    const MAP_RECT right = CMapDrawer::GetAnno(CMapDrawer::GetAnnoCount() - 1)->box;
    EXPECT_EQ(right, (MAP_RECT{308, 92, 332, 104}));
}

TEST_F(Labels, DoorplateKeepsItsCorners)
{
    // The fill colour differs from both colours passed to the drawing call, so an untouched pixel
    // can be told from a painted one.
    sondrix::test::Canvas canvas(60, 30, 0x1234);
    const MAP_RECT box = {5, 5, 40, 21};
    CMapDrawer::DrawDoorplate(canvas.mem(), box, "12", 3, 0xFFFF, 0xFAC8);
    EXPECT_EQ(canvas.at(5, 5), 0x1234);
    EXPECT_EQ(canvas.at(39, 5), 0x1234);
    EXPECT_EQ(canvas.at(39, 20), 0x1234);
    EXPECT_EQ(canvas.at(5, 20), 0x1234);
    EXPECT_EQ(canvas.at(6, 5), 0xFAC8);
    EXPECT_EQ(canvas.at(40, 12), 0xFAC8);
}

TEST_F(Labels, RoadStylesByScaleAndClass)
{
    struct Case
    {
        double scale;
        int roadClass;
        uint16_t colour;
        uint8_t type, width;
        uint16_t second;
    };
    // Class 1 narrows from 11 pixels at scale 150 to 4 at 5000 and 2 at 100000. Classes 0 and 12
    // share one thin grey style.
    const Case cases[] = {
        {150, 1, 0xEE8E, 0x81, 11, 0xCD8B}, {5000, 1, 0xF5A4, 1, 4, 0xCD8B},
        {5000, 0, 0xC638, 1, 1, 0x0000},    {5000, 12, 0xC638, 1, 1, 0x0000},
        {50000, 2, 0x0420, 7, 3, 0x0000},   {100000, 1, 0xF800, 0x80, 2, 0x0000},
        {15000, 9, 0xF6CE, 1, 1, 0x0000},   {201, 10, 0xF5A4, 1, 3, 0xCD8B},
    };
    for (const Case& c : cases) {
        const ROADDRAWINFO s = GetRoadDrawInfo(c.scale, c.roadClass);
        EXPECT_EQ(s.colour, c.colour) << c.scale << " " << c.roadClass;
        EXPECT_EQ(s.type, c.type) << c.scale << " " << c.roadClass;
        EXPECT_EQ(s.width, c.width) << c.scale << " " << c.roadClass;
        EXPECT_EQ(s.secondColour, c.second) << c.scale << " " << c.roadClass;
    }
    EXPECT_EQ(GetPOINameColor(20000, 0xFF02), 0x0000);
    EXPECT_EQ(GetPOINameColor(5000, 0xFF03), 0x0000);
    EXPECT_EQ(GetPOINameColor(50000, 0xFF01), 0x0000);
    EXPECT_EQ(GetPOINameColor(5000, 0xB800), 0x6014);
    EXPECT_EQ(GetAreaFillColor(0), 0xEF7C);
    EXPECT_EQ(GetAreaFillColor(7), 0x0000);
}

TEST_F(Labels, ListAndPoolNeverOverflow)
{
    // Far more names than the list and the pool hold: placements simply stop.
    for (int i = 0; i < 5000; ++i) {
        // The steps 37 and 53 share no factor with 4000, so the points spread out and repeat only
        // after 4000 rounds.
        const MAP_POINT p = {(i * 37) % 4000, (i * 53) % 4000};
        if (CMapDrawer::CalcPOIIcon(*m_view, p, 0, 0))
            CMapDrawer::CalcPOIAnno(*m_view, p, 40, "a name of thirty-nine bytes, roughly...", 0);
    }
    EXPECT_LE(CMapDrawer::GetAnnoCount(), CMapDrawer::m_AnnoLen);
    // The same constant bounds both the number of entries and the write position in the name pool.
    EXPECT_LE(CMapDrawer::m_iNamePos, CMapDrawer::m_AnnoLen);
}

TEST_F(Labels, NamesOfMoreThanSixtyFourCharactersAreLeftOut)
{
    std::string wide;
    for (int i = 0; i < 70; ++i)
        wide += "\xd6\xd0";
    // With 3000 pixels for 70 characters there is ample room, so the length of the name alone
    // rules it out.
    MAP_POINT line[] = {{0, 100}, {3000, 100}};
    CMapDrawer::CalcAnno1(*m_view, wide.c_str(), line, 2, 0, false, 0, 0);
    EXPECT_EQ(CMapDrawer::GetAnnoCount(), 0);
    // A name without its terminating zero inside the stored length is read no further.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    ASSERT_EQ(CMapDrawer::CalcPOIIcon(*m_view, {100, 300}, 28, 0), 1);
    // A length of 3 leaves two characters and the terminating zero, so "ab" is stored and the
    // third byte is replaced.
    CMapDrawer::CalcPOIAnno(*m_view, {100, 300}, 3, unterminated, 0);
    ASSERT_EQ(CMapDrawer::GetAnnoCount(), 2);
    EXPECT_STREQ(CMapDrawer::GetAnno(1)->text, "ab");
}

} // namespace LabelTest_cpp

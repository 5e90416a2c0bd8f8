/*
 * Chooses styles and colours for map objects and tests whether a polygon meets a view rectangle.
 * The functions keep no state: results depend on the arguments and on constant tables or branches.
 * A road is looked up in two steps, where the scale s selects a table and the road class then
 * selects an entry in it. The colour lookups end in a default branch, so a class or code that is
 * not listed still gets a colour.
 */
#include "mapengine/Geometry.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/RectOps.h"

#include <algorithm>
#include <iterator>

namespace {

// Road styles by scale band: colour / type / width / text colour / second colour.
const ROADDRAWINFO kCountry[] = {{0xF800, 0x80, 2, 0x0000, 0x0000},
                                 {0x8670, 1, 1, 0x0000, 0x0000},
                                 {0xDD97, 1, 1, 0x0000, 0x0000}};
const ROADDRAWINFO kRegion[] = {
    {0xF800, 7, 3, 0x0000, 0x0000}, {0x0420, 7, 3, 0x0000, 0x0000}, {0xDD97, 1, 1, 0x0000, 0x0000}};
const ROADDRAWINFO kDistrict[] = {{0xF5A4, 1, 3, 0x0000, 0xCD8B},
                                  {0xFE46, 1, 3, 0x528A, 0xC618},
                                  {0xF6CE, 1, 2, 0x0000, 0x0000},
                                  {0xFE28, 1, 3, 0x528A, 0xC618},
                                  {0xF6CE, 1, 1, 0x0000, 0x0000}};
const ROADDRAWINFO kTown[] = {
    {0xF5A4, 1, 4, 0x0000, 0xCD8B}, {0xFE46, 1, 3, 0x528A, 0xC618}, {0xF6CE, 1, 2, 0x0000, 0x0000},
    {0xFE28, 1, 3, 0x528A, 0xC618}, {0xF6CE, 1, 2, 0x0000, 0x0000}, {0xC600, 1, 1, 0x0000, 0x0000},
    {0x94B2, 1, 1, 0x0000, 0x0000}, {0xB596, 1, 1, 0x0000, 0x0000}, {0xC638, 1, 1, 0x0000, 0x0000}};
const ROADDRAWINFO kStreet[] = {{0xF5A4, 1, 5, 0x0000, 0xCD8B}, {0xFE46, 1, 3, 0x528A, 0xC618},
                                {0xFE46, 1, 2, 0x0000, 0x0000}, {0xFE28, 1, 4, 0x528A, 0xC618},
                                {0xF6CE, 1, 2, 0x630C, 0x0000}, {0xC600, 1, 1, 0x8430, 0x0000},
                                {0x94B2, 1, 1, 0x8430, 0x0000}, {0xB596, 1, 1, 0x8430, 0x0000},
                                {0xC638, 1, 1, 0x8430, 0x0000}, {0xF5A4, 1, 3, 0x0000, 0xCD8B}};
const ROADDRAWINFO kBlock[] = {
    {0xEE8E, 0x81, 11, 0x0000, 0xCD8B}, {0xFFD6, 0x81, 9, 0x528A, 0xC618},
    {0x9E2F, 0x81, 9, 0x9E2F, 0xC618},  {0xF715, 0x81, 11, 0x0000, 0xDE2E},
    {0xFF54, 0x81, 7, 0x8430, 0xCE59},  {0xFF54, 0x81, 7, 0x9492, 0xCE59},
    {0xE73F, 0x81, 7, 0x6336, 0xC618},  {0xE73F, 0x81, 5, 0x6336, 0xC618},
    {0xE73F, 0x81, 5, 0x6336, 0xC618}};

// The table length N is deduced, so tables of different lengths share this lookup and a class past
// the end takes the last entry. In kRegion, class 7 gives index 6, which is cut to 2.
template <size_t N>
ROADDRAWINFO Pick(const ROADDRAWINFO (&table)[N], int roadClass)
{
    // Class 0 wraps to 0xFFFF on 16 bits and so takes the last entries.
    const int index = std::min(static_cast<uint16_t>(roadClass - 1), uint16_t{9});
    return table[std::min<size_t>(static_cast<size_t>(index), N - 1)];
}

} // namespace

ROADDRAWINFO GetRoadDrawInfo(double s, int roadClass)
{
    // The limits are tested from the largest down, so the order decides the band: s = 20000 fails
    // here and takes kRegion.
    if (s >= 100000)
        return Pick(kCountry, roadClass);
    if (s >= 20000)
        return Pick(kRegion, roadClass);
    if (s >= 10000)
        return Pick(kDistrict, roadClass);
    if (s >= 2000)
        return Pick(kTown, roadClass);
    // This comparison is strict, unlike those above: s = 200 falls through to kBlock, while s =
    // 2000 still takes kTown.
    if (s > 200)
        return Pick(kStreet, roadClass);
    return Pick(kBlock, roadClass);
}

void GetDoorplateColor(int roadClass, int, uint16_t& textColour, uint16_t& boxColour)
{
    if (roadClass == 1 || roadClass == 2) {
        textColour = 0xFFDF;
        boxColour = 0xFAC8;
    } else if (roadClass == 3) {
        textColour = 0xFFDF;
        boxColour = 0xFE49;
    } else {
        textColour = 0x0000;
        boxColour = 0xF522;
    }
}

uint16_t GetPOINameColor(double s, int code)
{
    // The low 16 bits of the code are read as hexadecimal digits: top is the highest, b the next
    // and n the lowest. For 0x2810, top is 2 and b is 8, which gives 0x0000.
    const int top = (code >> 12) & 0xF;
    const int b = (code >> 8) & 0xF;
    const int n = code & 0xF;
    switch (top) {
    case 2:
        return (b == 0 || b == 8) ? 0x0000 : 0x8410;
    case 3:
        return 0x8410;
    case 4: {
        // The two middle digits are compared as one number, so 0x4080 gives 8 and 0x40C1 gives 12.
        const int mid = (code >> 4) & 0xFF;
        return (mid == 8 || mid == 12) ? 0x0000 : 0x8410;
    }
    case 10:
        return (code >= 0xA020 && code <= 0xA17F) ? 0x0000 : 0x8410;
    case 11:
        return b == 8 ? 0x6014 : 0x8410;
    case 15:
        // Only this group depends on s. With n = 3, s = 10000 gives 0x0000 but s = 20000 gives
        // 0x738E.
        if (s > 40000)
            return n <= 1 ? 0x0000 : 0x738E;
        if (s > 10000)
            return n <= 1 ? 0xF800 : n == 2 ? 0x0000 : 0x738E;
        return n <= 1 ? 0xF800 : n <= 3 ? 0x0000 : 0x738E;
    default:
        return 0x0000;
    }
}

uint16_t GetAreaFillColor(int areaClass)
{
    switch (areaClass) {
    case 0:
        return 0xEF7C;
    case 1:
        return 0x9471;
    case 2:
        return 0xC736;
    case 3:
    case 255:
        return 0x9D99;
    default:
        return 0x0000;
    }
}

bool IsRectAndPolyIntersect(const MAP_RECT& view, const MAP_RECT& bounds, const MAP_POINT* ring,
                            int n)
{
    if (IsRectInRect(bounds, view))
        return true;
    for (int i = 0; i < n; ++i) {
        if (IsPtInRect(&ring[i], &view))
            return true;
    }
    // A view lying wholly inside the polygon contains none of its vertices, so the view's corners
    // are tested against the ring, which is passed as a single part of n points.
    const MAP_POINT corners[] = {{view.left, view.top},
                                 {view.right, view.top},
                                 {view.right, view.bottom},
                                 {view.left, view.bottom}};
    const int sizes[] = {n};
    return std::any_of(std::begin(corners), std::end(corners),
                       [&](const MAP_POINT& c) { return PtInPolygon(ring, sizes, 1, c); });
}

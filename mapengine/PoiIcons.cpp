/*
 * Builds the icon bitmaps in memory once, on the first GetPOIIcon call, and then hands out
 * pointers into that one set. For each class, build lays out a four-colour palette and asks
 * IndexAt for every pixel, which uses InShape on the pixel and its neighbours to tell ground,
 * outline, fill and highlight apart. The bitmaps point to pixels and palettes owned by the same
 * IconSet, so callers must not free them.
 */
#include "mapengine/PoiClass.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The built-in POI icons, drawn here procedurally: a shape per class in the class's colour with
// a dark outline on a transparent ground.

namespace {

struct IconDescription
{
    uint16_t width;
    uint16_t height;
    // Must divide 8 and be at least 2, as palette indexes run up to 3.
    uint16_t bits;
    uint32_t colour; // 0x00BBGGRR
    int shape;       // 0 disc, 1 square, 2 diamond, 3 triangle
};

// Indexed by class number, so the order of the rows must match the numbers GetPOIClass returns.
const IconDescription kIcons[kPoiClassCount] = {
    {16, 16, 4, 0x002060E0, 0}, {16, 16, 4, 0x00E08020, 1}, {11, 11, 4, 0x0020A020, 2},
    {9, 11, 4, 0x000080FF, 3},  {14, 8, 4, 0x00C04080, 1},  {9, 9, 4, 0x004040C0, 0},
    {12, 12, 4, 0x0000C0C0, 2}, {11, 11, 4, 0x00808000, 0}, {9, 14, 4, 0x00A000A0, 3},
    {11, 11, 4, 0x00FF8000, 1}, {16, 16, 4, 0x000060C0, 0}, {9, 10, 4, 0x0040A0FF, 2},
    {9, 13, 4, 0x00206020, 3},  {16, 16, 2, 0x000000C0, 1}, {16, 16, 4, 0x00C0C000, 0},
    {16, 16, 4, 0x00C000C0, 2}, {16, 16, 4, 0x0000A0FF, 1}, {12, 10, 4, 0x00808080, 0},
    {10, 10, 4, 0x00FF0000, 3}, {12, 11, 4, 0x000000FF, 0}, {10, 10, 4, 0x0000FF00, 1},
    {13, 13, 4, 0x00FF4080, 2}, {16, 16, 4, 0x00408000, 3}, {14, 13, 4, 0x00804000, 0},
    {15, 15, 2, 0x000000FF, 2}, {8, 8, 4, 0x00FF0000, 0},   {9, 9, 4, 0x0000A000, 1},
    {7, 7, 4, 0x00A0A000, 2},   {5, 5, 4, 0x00000000, 0},   {15, 15, 4, 0x000080C0, 3},
    {16, 16, 4, 0x00C08040, 1},
};

// Palette: 0 transparent key, 1 outline, 2 fill, 3 highlight.
constexpr uint32_t kKey = 0x00FF00FF;
constexpr uint32_t kOutline = 0x00303030;
constexpr uint32_t kHighlight = 0x00FFFFFF;

bool InShape(int shape, int x, int y, int w, int h)
{
    // Doubling keeps the centre whole: at width 16 it is 15, and columns 7 and 8 both lie 1 away.
    const int cx2 = w - 1; // doubled centre
    const int cy2 = h - 1;
    const int dx = std::abs(2 * x - cx2);
    const int dy = std::abs(2 * y - cy2);
    switch (shape) {
    case 0:
        // The ellipse test, (dx/w) squared plus (dy/h) squared at most 1, multiplied out to stay
        // in integers.
        return static_cast<int64_t>(dx) * dx * h * h + static_cast<int64_t>(dy) * dy * w * w <=
               static_cast<int64_t>(w) * w * h * h;
    case 1:
        // True even outside the box, which is why IndexAt tests the box borders itself.
        return true;
    case 2:
        return dx * h + dy * w <= w * h;
    default:
        // Apex at the top, full width in the bottom row: for 9 by 11, row 0 holds only column 4.
        return 2 * x * h >= (h - 1 - y) * w - w && 2 * (w - 1 - x) * h >= (h - 1 - y) * w - w;
    }
}

int IndexAt(const IconDescription& s, int x, int y)
{
    if (!InShape(s.shape, x, y, s.width, s.height))
        return 0;
    const bool edge = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1 ||
                      !InShape(s.shape, x - 1, y, s.width, s.height) ||
                      !InShape(s.shape, x + 1, y, s.width, s.height) ||
                      !InShape(s.shape, x, y - 1, s.width, s.height) ||
                      !InShape(s.shape, x, y + 1, s.width, s.height);
    if (edge)
        return 1;
    // An even side has two middle columns or rows, an odd side one, so a 16 by 16 icon gets a 2 by
    // 2 highlight.
    const bool centre =
        std::abs(2 * x - (s.width - 1)) <= 1 && std::abs(2 * y - (s.height - 1)) <= 1;
    return centre ? 3 : 2;
}

struct IconSet
{
    std::array<std::array<uint32_t, 4>, kPoiClassCount> colours{};
    std::array<MAP_PALETTE, kPoiClassCount> palettes{};
    std::array<std::vector<uint8_t>, kPoiClassCount> pixels;
    std::array<MAP_BITMAP, kPoiClassCount> bitmaps{};

    IconSet()
    {
        for (int c = 0; c < kPoiClassCount; ++c)
            build(c);
    }

    void build(int c)
    {
        const IconDescription& s = kIcons[c];
        colours[c] = {kKey, kOutline, s.colour, kHighlight};
        palettes[c] = {4, 1, colours[c].data()};
        const int perByte = 8 / s.bits;
        const uint16_t rowBytes = static_cast<uint16_t>((s.width + perByte - 1) / perByte);
        std::vector<uint8_t>& data = pixels[c];
        data.assign(static_cast<size_t>(rowBytes) * s.height, 0);
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                // The leftmost pixel takes the highest bits, the order DrawBitmap reads; at 2
                // bits, column 1 shifts by 4.
                const int shift = 8 - s.bits * (x % perByte + 1);
                data[static_cast<size_t>(y) * rowBytes + x / perByte] |=
                    static_cast<uint8_t>(IndexAt(s, x, y) << shift);
            }
        }
        bitmaps[c] = {s.width, s.height, rowBytes, s.bits, data.data(), &palettes[c], 0};
    }
};

const IconSet& Icons()
{
    static const IconSet set;
    return set;
}

} // namespace

const MAP_BITMAP* GetPOIIcon(unsigned int poiClass)
{
    return &Icons().bitmaps[poiClass < kPoiClassCount ? poiClass : 19];
}

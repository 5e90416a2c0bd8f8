/*
 * Draws lines, patterned polylines, polygon outlines and palette bitmaps into 16-bit display
 * memory. Lines reach WalkSegment, which cuts far-reaching ones and lets WalkLine call a visitor
 * for each pixel; the visitor ends in PutPixel or FillSquare, and these two drop whatever lies
 * outside the display, so callers may pass points beyond it. The polyline functions leave a gap at
 * a break marker, while the polygon functions take every point as a coordinate.
 */
#include "mapengine/RasterDraw.h"

#include "mapengine/Clipping.h"
#include "mapengine/Colour.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

bool IsMarker(const MAP_POINT& p)
{
    // Only x is looked at; the y of a marker carries no meaning here.
    return p.x == kBreakMarker;
}

// Segments reaching this far outside the display are cut down before they are walked, so a
// wild coordinate cannot make a line walk billions of pixels.
constexpr int64_t kWalkMargin = 4096;

bool FarOutside(const DisplayMem& mem, int64_t x, int64_t y)
{
    return x < -kWalkMargin || y < -kWalkMargin || x > mem.width + kWalkMargin ||
           y > mem.height + kWalkMargin;
}

// Bresenham's walk, both ends included; visit(x, y) for every pixel. Returns the pixel count.
template <class Visit>
int64_t WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Visit visit)
{
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    const int64_t sx = dx > 0 ? 1 : -1;
    const int64_t sy = dy > 0 ? 1 : -1;
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    int64_t x = x1;
    int64_t y = y1;
    if (ay <= ax) {
        // e tells when the minor axis steps. From (0, 0) to (4, 2) it starts at 0 and the pixels
        // are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2), five in all.
        int64_t e = 2 * ay - ax;
        for (int64_t i = 0; i <= ax; ++i) {
            visit(x, y);
            // The ax test matters when both ends are equal: e and ax are then 0, and without it
            // the loop would never end.
            while (e >= 0 && ax > 0) {
                y += sy;
                e -= 2 * ax;
            }
            x += sx;
            e += 2 * ay;
        }
        return ax + 1;
    }
    int64_t e = 2 * ax - ay;
    for (int64_t i = 0; i <= ay; ++i) {
        visit(x, y);
        while (e >= 0) {
            x += sx;
            e -= 2 * ay;
        }
        y += sy;
        e += 2 * ax;
    }
    return ay + 1;
}

// Walks a segment, first cutting it to the display plus a margin when it reaches far outside.
// Returns how many pixels the full segment has (so patterns keep their count).
template <class Visit>
int64_t WalkSegment(const DisplayMem& mem, MAP_POINT a, MAP_POINT b, Visit visit)
{
    if (!FarOutside(mem, a.x, a.y) && !FarOutside(mem, b.x, b.y))
        return WalkLine(a.x, a.y, b.x, b.y, visit);
    // The same count WalkLine would return, taken in 64 bits because the difference of two 32-bit
    // coordinates can overflow. It can exceed the number of visits made after the cut.
    const int64_t full = std::max(std::llabs(static_cast<int64_t>(b.x) - a.x),
                                  std::llabs(static_cast<int64_t>(b.y) - a.y)) +
                         1;
    const MAP_RECT area = {static_cast<int32_t>(-kWalkMargin), static_cast<int32_t>(-kWalkMargin),
                           static_cast<int32_t>(mem.width + kWalkMargin),
                           static_cast<int32_t>(mem.height + kWalkMargin)};
    MAP_POINT cut[2];
    if (ClipLine(area, a, b, cut) == 2)
        WalkLine(cut[0].x, cut[0].y, cut[1].x, cut[1].y, visit);
    return full;
}

void FillSquare(const DisplayMem& mem, int64_t x, int64_t y, int width, uint16_t colour)
{
    if (width <= 0 || !mem.pixels)
        return;
    // Width 3 covers x-1 to x+1; an even width reaches one pixel further to the left, so width 2
    // covers x-1 and x.
    const int64_t x0 = std::max<int64_t>(x - width / 2, 0);
    const int64_t x1 = std::min<int64_t>(x + (width + 1) / 2, mem.width);
    const int64_t y0 = std::max<int64_t>(y - width / 2, 0);
    const int64_t y1 = std::min<int64_t>(y + (width + 1) / 2, mem.height);
    for (int64_t row = y0; row < y1; ++row) {
        uint16_t* line = mem.pixels + row * mem.width;
        // x1 falls below x0 when the square lies wholly beside the display; the max then makes the
        // range empty.
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

void PutPixel(const DisplayMem& mem, int64_t x, int64_t y, uint16_t colour)
{
    if (mem.contains(x, y))
        mem.pixels[y * mem.width + x] = colour;
}

// n is the running pixel number, starting at 1, so the first dash of style 2 covers 1 to 7 and its
// gap 8 to 15.
bool IsStylePixel(int64_t n, int style, int width)
{
    switch (style) {
    case 1:
        return n % 6 == 0;
    case 2:
        return (n / 8) % 2 == 0;
    case 4: {
        // Every 24 pixels hold a dot at 0 and a dash whose ends draw in as the squares grow: width
        // 1 gives 5 to 18. From width 8 on the range is empty and only the dots remain.
        const int64_t m = n % 24;
        return m == 0 || (width + 4 <= m && m <= 19 - width);
    }
    default:
        return true;
    }
}

} // namespace

uint16_t GetPixel(const DisplayMem& mem, int x, int y)
{
    // The 0xFFFF given outside the display cannot be told from a stored 0xFFFF.
    return mem.contains(x, y) ? mem.at(x, y) : 0xFFFF;
}

void SetPixel(const DisplayMem& mem, int x, int y, uint16_t colour)
{
    PutPixel(mem, x, y, colour);
}

void SetPixel(const DisplayMem& mem, int x, int y, int width, uint16_t colour)
{
    FillSquare(mem, x, y, width, colour);
}

void DrawLine(const DisplayMem& mem, int x1, int y1, int x2, int y2, uint16_t colour)
{
    if (x1 == x2 && y1 == y2)
        return;
    WalkSegment(mem, {x1, y1}, {x2, y2},
                [&](int64_t x, int64_t y) { PutPixel(mem, x, y, colour); });
}

void DrawLine(const DisplayMem& mem, int x1, int y1, int x2, int y2, int width, uint16_t colour)
{
    // Width 0 or less goes on to FillSquare, which draws nothing.
    if (width == 1) {
        DrawLine(mem, x1, y1, x2, y2, colour);
        return;
    }
    if (x1 == x2 && y1 == y2)
        return;
    WalkSegment(mem, {x1, y1}, {x2, y2},
                [&](int64_t x, int64_t y) { FillSquare(mem, x, y, width, colour); });
}

void DrawLine(const DisplayMem& mem, const MAP_POINT& a, const MAP_POINT& b, uint16_t colour)
{
    DrawLine(mem, a.x, a.y, b.x, b.y, colour);
}

void DrawLine(const DisplayMem& mem, const MAP_POINT& a, const MAP_POINT& b, int width,
              uint16_t colour)
{
    DrawLine(mem, a.x, a.y, b.x, b.y, width, colour);
}

void DrawDiamond(const DisplayMem& mem, const MAP_POINT& c, uint16_t colour)
{
    DrawLine(mem, c.x - 2, c.y, c.x, c.y - 2, colour);
    DrawLine(mem, c.x, c.y - 2, c.x + 2, c.y, colour);
    DrawLine(mem, c.x + 2, c.y, c.x, c.y + 2, colour);
    DrawLine(mem, c.x, c.y + 2, c.x - 2, c.y, colour);
}

void DrawPolyLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width, uint16_t colour)
{
    for (int i = 0; i + 1 < n; ++i) {
        const MAP_POINT& a = pts[i];
        const MAP_POINT& b = pts[i + 1];
        // Points are set one by one because DrawLine skips equal ends; this way a repeated point,
        // or one alone between two markers, still shows.
        if (!IsMarker(a))
            PutPixel(mem, a.x, a.y, colour);
        if (!IsMarker(b))
            PutPixel(mem, b.x, b.y, colour);
        if (!IsMarker(a) && !IsMarker(b))
            DrawLine(mem, a, b, width, colour);
    }
}

void DrawPolyLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width, uint16_t colour,
                  uint16_t outline)
{
    // The whole outline goes down before any of the inner line; done segment by segment, each
    // outline would cut across the fill before it.
    for (int i = 0; i + 1 < n; ++i) {
        if (!IsMarker(pts[i]) && !IsMarker(pts[i + 1]))
            DrawLine(mem, pts[i], pts[i + 1], width, outline);
    }
    // Two less in width leaves one pixel of outline on each side, as with 3 inside 5. At width 2
    // or less nothing covers the outline.
    for (int i = 0; i + 1 < n; ++i) {
        if (!IsMarker(pts[i]) && !IsMarker(pts[i + 1]))
            DrawLine(mem, pts[i], pts[i + 1], width - 2, colour);
    }
}

void DrawPolyLineByStyle(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                         uint16_t colour, int style)
{
    if (style == 0) {
        DrawPolyLine(mem, pts, n, width, colour);
        return;
    }
    const int square = width <= 0 ? 1 : width;
    int64_t counter = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const MAP_POINT& a = pts[i];
        const MAP_POINT& b = pts[i + 1];
        // The counter is kept across a break, so the pattern goes on where it left off.
        if (IsMarker(a) || IsMarker(b))
            continue;
        // Equal points count as the one pixel WalkSegment would report but are not drawn.
        if (a == b) {
            ++counter;
            continue;
        }
        const int64_t start = counter;
        int64_t walked = 0;
        const int64_t full = WalkSegment(mem, a, b, [&](int64_t x, int64_t y) {
            ++walked;
            if (IsStylePixel(start + walked, style, width))
                FillSquare(mem, x, y, square, colour);
        });
        // Both ends of a segment are counted, so a joint counts twice: after (0, 0) to (9, 0) the
        // counter is 10 and the next segment starts at 11. Adding full, not walked, keeps later
        // segments in phase when this one was cut.
        counter = start + full;
    }
}

void DrawPolyDashLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                      uint16_t colour)
{
    DrawPolyLineByStyle(mem, pts, n, width, colour, 2);
}

void DrawPolyDotLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width, uint16_t colour)
{
    DrawPolyLineByStyle(mem, pts, n, width, colour, 1);
}

void DrawPolyDashDotLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                         uint16_t colour)
{
    DrawPolyLineByStyle(mem, pts, n, width, colour, 4);
}

void DrawPolygon(const DisplayMem& mem, const MAP_POINT* pts, int n, int width, uint16_t colour)
{
    if (n < 2)
        return;
    DrawLine(mem, pts[0], pts[n - 1], width, colour);
    for (int i = 0; i + 1 < n; ++i)
        DrawLine(mem, pts[i], pts[i + 1], width, colour);
}

void DrawPolygon(const DisplayMem& mem, const MAP_POINT* pts, const int* ringSizes, int rings,
                 int width, uint16_t colour)
{
    for (int r = 0; r < rings; ++r) {
        DrawPolygon(mem, pts, ringSizes[r], width, colour);
        // Rings lie one behind the other; one too short to draw still moves pts on, and a negative
        // size counts as 0.
        pts += std::max(ringSizes[r], 0);
    }
}

void DrawBitmap(const DisplayMem& mem, const MAP_BITMAP* bitmap, int x, int y)
{
    if (!bitmap || !bitmap->bits || !bitmap->palette || !bitmap->palette->colors)
        return;
    const MAP_PALETTE& palette = *bitmap->palette;
    const int bpp = bitmap->bitsPerPixel;
    if (bpp != 2 && bpp != 4 && bpp != 8)
        return;
    // Rows of 2 and 4 bits are read at bytesPerRow; one too short for the width is not drawn.
    if (bpp != 8 && bitmap->bytesPerRow * 8 < bitmap->width * bpp)
        return;
    // Transparency goes by colour, not index: any entry with the same word as entry 0 is left out
    // too.
    const uint32_t transparent = palette.colors[0];
    auto plot = [&](int px, int py, uint32_t index) {
        if (index >= palette.count)
            return;
        const uint32_t word = palette.colors[index];
        if (palette.transparent && word == transparent)
            return;
        PutPixel(mem, static_cast<int64_t>(x) + px, static_cast<int64_t>(y) + py,
                 COLOR24ToCOLOR16(word));
    };
    for (int row = 0; row < bitmap->height; ++row) {
        if (bpp == 8) {
            const uint8_t* line = bitmap->bits + static_cast<int64_t>(row) * bitmap->width;
            for (int col = 0; col < bitmap->width; ++col)
                plot(col, row, line[col]);
        } else if (bpp == 4) {
            const uint8_t* line = bitmap->bits + static_cast<int64_t>(row) * bitmap->bytesPerRow;
            for (int col = 0; col < bitmap->width; ++col) {
                const uint8_t byte = line[col / 2];
                plot(col, row, (col % 2) ? (byte & 0x0F) : (byte >> 4));
            }
        } else {
            const uint8_t* line = bitmap->bits + static_cast<int64_t>(row) * bitmap->bytesPerRow;
            for (int col = 0; col < bitmap->width; ++col) {
                const uint8_t byte = line[col / 4];
                if (byte == 0)
                    continue;
                // The leftmost pixel sits in the top two bits: column 5 is in byte 1, shifted by
                // 4.
                plot(col, row, (byte >> (6 - 2 * (col % 4))) & 0x03);
            }
        }
    }
}

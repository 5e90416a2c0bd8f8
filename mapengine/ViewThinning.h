/*
 * Turns map polylines and rings into window points, dropping detail too small to see.
 * ThinRingsToWindow runs each part through ThinToWindow, which also builds the pixel bounding box,
 * and clips only the rings whose box reaches outside the window. View can be any type with
 * GetMinInterval, MapToWin and GetWinRect.
 */
#pragma once

#include "mapengine/Clipping.h"
#include "mapengine/MapTypes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// The conversion of map geometry to window pixels shared by both views: points closer than the
// view's minimum interval (one pixel in map units) to the last kept point are skipped.
namespace ostrel {

inline void WidenBox(MAP_RECT& box, const MAP_POINT& p)
{
    if (p.x < box.left)
        box.left = p.x;
    if (p.x > box.right)
        box.right = p.x;
    if (p.y < box.top)
        box.top = p.y;
    if (p.y > box.bottom)
        box.bottom = p.y;
}

// out must have room for n points. With fewer than 2 points count is 0 and box is left untouched.
template <class View>
void ThinToWindow(const View& view, const MAP_POINT* pts, int n, MAP_POINT* out, int& count,
                  MAP_RECT& box)
{
    count = 0;
    if (n < 2)
        return;
    const int64_t interval = view.GetMinInterval();
    const int64_t half = interval >> 1;
    MAP_POINT px{};
    view.MapToWin(pts[0].x, pts[0].y, px.x, px.y);
    out[count++] = px;
    box = {px.x, px.y, px.x, px.y};
    MAP_POINT ref = pts[0];
    for (int i = 1; i < n; ++i) {
        const int64_t dx = std::llabs(static_cast<int64_t>(pts[i].x) - ref.x);
        const int64_t dy = std::llabs(static_cast<int64_t>(pts[i].y) - ref.y);
        // The final point needs only half the interval, so that the line's end is less easily
        // lost. With interval 10 and x at 0, 4, 12 and 19, the 4 is dropped, 12 is kept, and 19 is
        // kept as the last because its distance of 7 reaches 5.
        const bool keep =
            dx >= interval || dy >= interval || (i == n - 1 && (dx >= half || dy >= half));
        if (!keep)
            continue;
        view.MapToWin(pts[i].x, pts[i].y, px.x, px.y);
        out[count++] = px;
        WidenBox(box, px);
        ref = pts[i];
    }
}

inline bool BoxInside(const MAP_RECT& box, const MAP_RECT& win)
{
    return box.left >= win.left && box.right <= win.right && box.top >= win.top &&
           box.bottom <= win.bottom;
}

template <class View>
void ThinRingsToWindow(const View& view, const MAP_POINT* pts, const int* partSizes, int parts,
                       std::vector<MAP_POINT>& out, std::vector<int>& outSizes)
{
    out.clear();
    outSizes.clear();
    std::vector<MAP_POINT> ring;
    std::vector<MAP_POINT> clipped;
    int64_t offset = 0;
    for (int part = 0; part < parts; ++part) {
        const int size = partSizes[part];
        if (size <= 0)
            continue;
        ring.resize(static_cast<std::size_t>(size));
        int kept = 0;
        MAP_RECT box{};
        ThinToWindow(view, pts + offset, size, ring.data(), kept, box);
        // The offset moves on before the kept test, so a dropped part does not shift the next:
        // sizes 5, 2 and 4 start at 0, 5 and 7.
        offset += size;
        if (kept < 3)
            continue;
        if (BoxInside(box, view.GetWinRect())) {
            out.insert(out.end(), ring.begin(), ring.begin() + kept);
            outSizes.push_back(kept);
            continue;
        }
        const int n = ClipPolygon(view.GetWinRect(), ring.data(), kept, clipped);
        if (n > 2) {
            out.insert(out.end(), clipped.begin(), clipped.begin() + n);
            outSizes.push_back(n);
        }
    }
}

} // namespace ostrel

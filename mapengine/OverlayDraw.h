#pragma once

#include "mapengine/Clipping.h"
#include "mapengine/DrawPtMgr.h"
#include "mapengine/MapTypes.h"
#include "mapengine/RasterDraw.h"
#include "mapengine/ViewThinning.h"

#include <vector>

// Conversions of overlay geometry to window pixels shared by both views.
namespace ostrel {

// Thins n map points into buf; the count of window points kept.
template <class View>
int ThinInto(const View& view, const MAP_POINT* pts, int n, const DrawPtBuf& buf, MAP_RECT& box)
{
    int count = 0;
    view.CalcDrawPt(pts, n, buf.get(), count, box);
    return count;
}

// Thinned window points of a polyline, clipped with break markers when they reach outside.
template <class View>
int LineToWindow(const View& view, const MAP_POINT* pts, int n, std::vector<MAP_POINT>& out)
{
    out.clear();
    if (n < 2)
        return 0;
    DrawPtBuf buf(n);
    MAP_RECT box{};
    const int count = ThinInto(view, pts, n, buf, box);
    if (count < 2)
        return 0;
    if (BoxInside(box, view.GetWinRect()))
        out.assign(buf.get(), buf.get() + count);
    else
        ClipPolyLine(view.GetWinRect(), buf.get(), count, out);
    return static_cast<int>(out.size());
}

// Thinned window points of one ring, clipped as a polygon when they reach outside.
template <class View>
int RingToWindow(const View& view, const MAP_POINT* pts, int n, std::vector<MAP_POINT>& out)
{
    out.clear();
    if (n < 2)
        return 0;
    DrawPtBuf buf(n);
    MAP_RECT box{};
    const int count = ThinInto(view, pts, n, buf, box);
    if (count >= 2 && !BoxInside(box, view.GetWinRect()))
        ClipPolygon(view.GetWinRect(), buf.get(), count, out);
    else
        out.assign(buf.get(), buf.get() + count);
    return static_cast<int>(out.size());
}

inline void FillRing(const DisplayMem& mem, const std::vector<MAP_POINT>& ring, uint16_t colour)
{
    const int sizes[] = {static_cast<int>(ring.size())};
    EdgeTable edges(sizes[0]);
    FillPolygon(mem, ring.data(), sizes, 1, colour, edges.get(), FillSolid);
}

} // namespace ostrel

#pragma once

#include "mapengine/Clipping.h"
#include "mapengine/DrawPtMgr.h"
#include "mapengine/MapTypes.h"
#include "mapengine/RasterDraw.h"
#include "mapengine/ViewThinning.h"

#include <vector>

// Conversions of overlay geometry to window pixels shared by both views.
namespace ostrel {

// Thinned window points of a polyline, clipped with break markers when they reach outside.
template <class View>
int LineToWindow(const View& view, const MAP_POINT* pts, int n, std::vector<MAP_POINT>& out)
{
    out.clear();
    if (n < 2)
        return 0;
    DrawPtBuf buf(n);
    int count = 0;
    MAP_RECT box{};
    view.CalcDrawPt(pts, n, buf.get(), count, box);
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
    int count = 0;
    MAP_RECT box{};
    view.CalcDrawPt(pts, n, buf.get(), count, box);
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

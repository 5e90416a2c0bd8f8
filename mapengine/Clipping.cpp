/*
 * Cuts polylines and polygons down to the part that lies in a rectangle, in integer arithmetic.
 * Polylines go segment by segment through ClipLine, which classifies both ends with CalcPointPos
 * and moves outside ends with CalcIntersection until the segment is accepted or rejected. Polygons
 * go through four ClipPass calls, one for each edge, each reading what the pass before it wrote.
 * The two routes treat borders differently: CalcPointPos counts a point on an edge as inside,
 * InsideEdge as outside.
 */
#include "mapengine/Clipping.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

// floor((a + b) / 2) without overflow.
int32_t FloorMid(int32_t a, int32_t b)
{
    // The sum is taken in 64 bits. Negative sums are negated first because plain division would
    // truncate toward zero: -3 becomes -((3 + 1) / 2) = -2, not -1.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}

// Bisection toward the line coord == level, where get() picks the coordinate that crosses it.
template <class Coord, class Other>
MAP_POINT Bisect(MAP_POINT p1, MAP_POINT p2, int32_t level, Coord coord, Other other)
{
    // With ends on both sides of level, low is the one below it and high the one at or above it,
    // and each halving keeps that. For level 10 on y, (0,0) and (20,40) give the midpoints (10,20)
    // and (5,10), so the result is (5,10).
    MAP_POINT low = coord(p1) < level ? p1 : p2;
    MAP_POINT high = coord(p1) < level ? p2 : p1;
    // 64 halvings exhaust any 32-bit distance.
    for (int step = 0; step < 64; ++step) {
        if (coord(high) == level || coord(low) == coord(high))
            break;
        const MAP_POINT mid = {FloorMid(low.x, high.x), FloorMid(low.y, high.y)};
        if (coord(mid) < level)
            low = mid;
        else
            high = mid;
    }
    // If the ends become neighbours without hitting level, the crossing coordinate is set to level
    // and the other one comes from high.
    return other(high, level);
}

bool InsideEdge(const MAP_RECT& r, const MAP_POINT& p, int edge)
{
    switch (edge) {
    case ClipTop:
        return p.y > r.top;
    case ClipBottom:
        return p.y < r.bottom;
    case ClipLeft:
        return p.x > r.left;
    default:
        return p.x < r.right;
    }
}

bool IsMarker(const MAP_POINT& p)
{
    return p.x == kBreakMarker;
}

// Comparing only within the current part keeps the first point of a new part even when it equals
// the last point of the part before.
void AppendUnlessRepeat(std::vector<MAP_POINT>& out, const MAP_POINT& p, std::size_t partStart)
{
    if (out.size() > partStart && out.back() == p)
        return;
    out.push_back(p);
}

} // namespace

int CalcPointPos(const MAP_RECT& rect, const MAP_POINT& pt)
{
    // Left and right exclude each other, as do above and below, so the codes of two points share a
    // bit exactly when both lie beyond the same edge. ClipLine rejects a segment on that.
    int code = 0;
    if (pt.x < rect.left)
        code = 1;
    else if (pt.x > rect.right)
        code = 2;
    if (pt.y < rect.top)
        code += 8;
    else if (pt.y > rect.bottom)
        code += 4;
    return code;
}

MAP_POINT CalcIntersection(const MAP_RECT& rect, MAP_POINT p1, MAP_POINT p2, int edge)
{
    if (edge == ClipTop || edge == ClipBottom) {
        const int32_t row = edge == ClipTop ? rect.top : rect.bottom;
        if (p1.x == p2.x)
            return {p1.x, row};
        return Bisect(
            p1, p2, row, [](const MAP_POINT& p) { return p.y; },
            [](const MAP_POINT& h, int32_t level) {
                return MAP_POINT{h.x, level};
            });
    }
    const int32_t column = edge == ClipLeft ? rect.left : rect.right;
    if (p1.y == p2.y)
        return {column, p1.y};
    return Bisect(
        p1, p2, column, [](const MAP_POINT& p) { return p.x; },
        [](const MAP_POINT& h, int32_t level) {
            return MAP_POINT{level, h.y};
        });
}

void SwapPoint(MAP_POINT& a, MAP_POINT& b)
{
    std::swap(a, b);
}

int ClipLine(const MAP_RECT& rect, MAP_POINT p1, MAP_POINT p2, MAP_POINT* out)
{
    bool swapped = false;
    // Each round moves one end onto an edge line; a handful of rounds always settles it.
    for (int round = 0; round < 16; ++round) {
        const int c1 = CalcPointPos(rect, p1);
        const int c2 = CalcPointPos(rect, p2);
        if (c1 & c2)
            return 0;
        if (c1 == 0 && c2 == 0) {
            out[0] = swapped ? p2 : p1;
            out[1] = swapped ? p1 : p2;
            return 2;
        }
        // Only p1 is moved below, so an inside p1 trades places with p2; swapped remembers this to
        // write the result in the input's direction.
        if (c1 == 0) {
            SwapPoint(p1, p2);
            swapped = !swapped;
            continue;
        }
        if (p1.y < rect.top && p2.y >= rect.top)
            p1 = CalcIntersection(rect, p1, p2, ClipTop);
        else if (p1.y > rect.bottom && p2.y <= rect.bottom)
            p1 = CalcIntersection(rect, p1, p2, ClipBottom);
        if (p1.x < rect.left && p2.x >= rect.left)
            p1 = CalcIntersection(rect, p1, p2, ClipLeft);
        else if (p1.x > rect.right && p2.x <= rect.right)
            p1 = CalcIntersection(rect, p1, p2, ClipRight);
    }
    return 0;
}

int ClipPolyLine(const MAP_RECT& rect, const MAP_POINT* pts, int n, std::vector<MAP_POINT>& out)
{
    out.clear();
    MAP_POINT seg[2];
    for (int i = 0; i + 1 < n; ++i) {
        if (IsMarker(pts[i]) || IsMarker(pts[i + 1]))
            continue;
        if (ClipLine(rect, pts[i], pts[i + 1], seg) != 2)
            continue;
        AppendUnlessRepeat(out, seg[0], 0);
        AppendUnlessRepeat(out, seg[1], 0);
        // An end that was cut means the line leaves the rectangle here. The marker can also be the
        // last entry, and it counts in the returned size.
        if (seg[1] != pts[i + 1])
            out.push_back({kBreakMarker, 0});
    }
    return static_cast<int>(out.size());
}

int ClipPolyLine(const MAP_RECT& rect, const MAP_POINT* pts, int n, std::vector<MAP_POINT>& out,
                 std::vector<int>& partSizes)
{
    out.clear();
    partSizes.clear();
    std::size_t partStart = 0;
    auto closePart = [&] {
        // Empty runs are not recorded, so each entry of partSizes is at least 1. A segment that
        // only touches a corner gives a part of one point.
        if (out.size() > partStart)
            partSizes.push_back(static_cast<int>(out.size() - partStart));
        partStart = out.size();
    };
    MAP_POINT seg[2];
    for (int i = 0; i + 1 < n; ++i) {
        if (IsMarker(pts[i]) || IsMarker(pts[i + 1]))
            continue;
        if (ClipLine(rect, pts[i], pts[i + 1], seg) != 2)
            continue;
        AppendUnlessRepeat(out, seg[0], partStart);
        AppendUnlessRepeat(out, seg[1], partStart);
        if (seg[1] != pts[i + 1])
            closePart();
    }
    closePart();
    return static_cast<int>(out.size());
}

int ClipEdge(const MAP_RECT& rect, const MAP_POINT& p1, const MAP_POINT& p2, MAP_POINT& out,
             int edge)
{
    const bool in1 = InsideEdge(rect, p1, edge);
    const bool in2 = InsideEdge(rect, p2, edge);
    if (!in1 && !in2)
        return 0;
    // On the way in, out gets the crossing and the caller has to add p2 itself, as ClipPass does
    // for result 2.
    if (!in1) {
        out = CalcIntersection(rect, p1, p2, edge);
        return 2;
    }
    if (!in2) {
        out = CalcIntersection(rect, p1, p2, edge);
        return 1;
    }
    out = p2;
    return 1;
}

namespace {

// One pass of Sutherland-Hodgman; each input vertex emits at most two points.
void ClipPass(const MAP_RECT& rect, const MAP_POINT* in, std::size_t n, std::vector<MAP_POINT>& out,
              int edge)
{
    out.clear();
    if (n == 0)
        return;
    out.reserve(2 * n + 2);
    if (InsideEdge(rect, in[0], edge))
        out.push_back(in[0]);
    MAP_POINT cross{};
    auto step = [&](const MAP_POINT& a, const MAP_POINT& b) {
        const int r = ClipEdge(rect, a, b, cross, edge);
        if (r >= 1)
            out.push_back(cross);
        if (r == 2)
            out.push_back(b);
    };
    for (std::size_t i = 0; i + 1 < n; ++i)
        step(in[i], in[i + 1]);
    // An open ring is closed here; one that already repeats its first point would only add an edge
    // of no length.
    if (in[n - 1] != in[0])
        step(in[n - 1], in[0]);
}

} // namespace

int ClipPolygon(const MAP_RECT& rect, const MAP_POINT* pts, int n, std::vector<MAP_POINT>& out)
{
    // out is emptied before pts is read, so pts must not point into out.
    out.clear();
    if (n <= 0)
        return 0;
    thread_local std::vector<MAP_POINT> scratch;
    ClipPass(rect, pts, static_cast<std::size_t>(n), scratch, ClipTop);
    if (scratch.empty())
        return 0;
    ClipPass(rect, scratch.data(), scratch.size(), out, ClipBottom);
    if (out.empty())
        return 0;
    ClipPass(rect, out.data(), out.size(), scratch, ClipLeft);
    if (scratch.empty()) {
        // out still holds the points of the bottom pass and has to be emptied.
        out.clear();
        return 0;
    }
    ClipPass(rect, scratch.data(), scratch.size(), out, ClipRight);
    return static_cast<int>(out.size());
}

/*
 * Integer geometry on map points: hit tests for segments, polylines and polygons, line thinning,
 * lengths and crossings with axis-parallel lines. Segment proximity and crossings are found by
 * repeated halving instead of by projection or slopes. The polyline and polygon tests and the
 * thinning build on IsPtNearSegment, and polygons are passed as one point array with the size of
 * each ring. Coordinate differences are widened to 64 bits before they are multiplied.
 */
#include "mapengine/Geometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

int64_t SquaredDistance(const MAP_POINT& a, const MAP_POINT& b)
{
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// start + floor((end - start) / 2), per coordinate.
int32_t HalfWay(int32_t start, int32_t end)
{
    const int64_t diff = static_cast<int64_t>(end) - start;
    return static_cast<int32_t>(start + (diff >> 1));
}

// Bisects the segment until a midpoint lies within tolerance of the level; coord selects the axis.
// From 0 to 16 with level 10 and tolerance 0, the midpoints are 8, 12 and 10.
template <class Coord>
bool CrossedPoint(MAP_POINT p1, MAP_POINT p2, int level, MAP_POINT& out, int tolerance, Coord coord)
{
    // A start point on the level does not count but an end point does, so a polyline passing
    // through a vertex on the level reports it once.
    const bool crosses =
        (coord(p1) < level && level <= coord(p2)) || (coord(p2) <= level && level < coord(p1));
    if (!crosses)
        return false;
    if (coord(p2) == level) {
        out = p2;
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        out = {HalfWay(p1.x, p2.x), HalfWay(p1.y, p2.y)};
        if (std::llabs(static_cast<int64_t>(coord(out)) - level) <= tolerance)
            return true;
        // Keep one end on each side of the level.
        if ((coord(out) < level) == (coord(p1) < level))
            p1 = out;
        else
            p2 = out;
    }
    return false;
}

} // namespace

bool CalcPoint(const MAP_POINT& p1, const MAP_POINT& p2, int d, MAP_POINT& out)
{
    // Equal points would make the divisor below zero.
    if (p1 == p2)
        return false;
    const int64_t adx = std::llabs(static_cast<int64_t>(p2.x) - p1.x);
    const int64_t ady = std::llabs(static_cast<int64_t>(p2.y) - p1.y);
    const int64_t length = adx + ady;
    // d is measured as |dx| + |dy|, not as straight-line length, and is shared out in proportion.
    // From (0,0) to (30,10) with d = 8, x moves 8 * 30 / 40 = 6 and y takes the remaining 2.
    const int64_t g = static_cast<int64_t>(d) * adx / length;
    const int64_t h = d - g;
    out.x = static_cast<int32_t>(p2.x >= p1.x ? p1.x + g : p1.x - g);
    out.y = static_cast<int32_t>(p2.y >= p1.y ? p1.y + h : p1.y - h);
    return true;
}

bool IsPtNearSegment(const MAP_POINT& a0, const MAP_POINT& b0, const MAP_POINT& p, int tolerance)
{
    const int64_t t2 = static_cast<int64_t>(tolerance) * tolerance;
    MAP_POINT a = a0;
    MAP_POINT b = b0;
    int64_t da = SquaredDistance(p, a);
    int64_t db = SquaredDistance(p, b);
    for (int count = 0; count < 32; ++count) {
        if (da <= t2 || db <= t2)
            return true;
        const MAP_POINT m = {HalfWay(a.x, b.x), HalfWay(a.y, b.y)};
        // Rounding makes the midpoint equal an end once the ends are neighbours, so no further
        // halving can help.
        if (m == a || m == b)
            return false;
        const int64_t dm = SquaredDistance(p, m);
        if (dm <= t2)
            return true;
        // Continues in the half beside the nearer end. For a segment (0,0)-(16,0), point (5,3) and
        // tolerance 3, the midpoints x = 8, 4, 6, 5 lead to squared distance 9, a hit.
        if (da < db) {
            b = m;
            db = dm;
        } else {
            a = m;
            da = dm;
        }
    }
    return false;
}

bool IsPtNearPolyline(const MAP_POINT* pts, int n, const MAP_POINT& p, int tolerance)
{
    for (int i = 0; i + 1 < n; ++i) {
        if (IsPtNearSegment(pts[i], pts[i + 1], p, tolerance))
            return true;
    }
    return false;
}

bool PtInPolygon(const MAP_POINT* pts, const int* ringSizes, int rings, const MAP_POINT& p)
{
    int crossings = 0;
    const MAP_POINT* ring = pts;
    for (int r = 0; r < rings; ++r) {
        const int n = ringSizes[r];
        for (int j = 0; j < n; ++j) {
            // The first edge joins the last point to the first, so rings need not repeat their
            // start point.
            const MAP_POINT& s = ring[j == 0 ? n - 1 : j - 1];
            const MAP_POINT& e = ring[j];
            const int32_t minY = std::min(s.y, e.y);
            const int32_t maxY = std::max(s.y, e.y);
            // Counts edges met by a ray towards larger x. The lower y end is excluded and the
            // upper included, so a vertex between two rising edges counts once; horizontal edges
            // are skipped.
            if (!(minY < p.y && p.y <= maxY) || s.y == e.y || std::max(s.x, e.x) < p.x)
                continue;
            const int64_t x = s.x + (static_cast<int64_t>(e.x) - s.x) *
                                        (static_cast<int64_t>(p.y) - s.y) /
                                        (static_cast<int64_t>(e.y) - s.y);
            if (x >= p.x)
                ++crossings;
        }
        ring += std::max(n, 0);
    }
    // Crossings of all rings are summed, so a point inside a hole gets an even count and is
    // outside.
    return (crossings % 2) == 1;
}

bool IsPtNearPolygon(const MAP_POINT* pts, const int* ringSizes, int rings, const MAP_POINT& p,
                     int tolerance)
{
    const MAP_POINT* ring = pts;
    for (int r = 0; r < rings; ++r) {
        if (IsPtNearPolyline(ring, ringSizes[r], p, tolerance))
            return true;
        ring += std::max(ringSizes[r], 0);
    }
    return PtInPolygon(pts, ringSizes, rings, p);
}

int SieveLinePt(MAP_POINT* pts, int n, int& kept, int tolerance)
{
    if (n < 3) {
        kept = std::max(n, 0);
        return kept;
    }
    kept = 1;
    int anchor = 0;
    // Thins in place: kept never passes the index being read, so no unread point is overwritten.
    // The first and last points always stay.
    while (anchor < n - 1) {
        int nextIndex = n - 1;
        if (anchor + 1 < n - 1) {
            for (int k = anchor; k + 2 < n; ++k) {
                // Tests only the point just before the candidate end. For (0,0), (5,0), (10,0),
                // (10,10) and tolerance 1, the second point is dropped and the corner (10,0)
                // becomes the next anchor.
                if (!IsPtNearSegment(pts[anchor], pts[k + 2], pts[k + 1], tolerance)) {
                    nextIndex = k + 1;
                    break;
                }
            }
        }
        pts[kept++] = pts[nextIndex];
        anchor = nextIndex;
    }
    return kept;
}

int CalcAllDistance(const MAP_POINT* pts, int n)
{
    int64_t total = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const uint64_t d2 = static_cast<uint64_t>(SquaredDistance(pts[i], pts[i + 1]));
        // Each segment is rounded down before summing, so two steps of (1,1) total 2; the clamp
        // limits one segment to 65535.
        total += map_sqrt(static_cast<uint32_t>(std::min<uint64_t>(d2, 0xFFFFFFFFu)));
    }
    return static_cast<int>(std::min<int64_t>(total, 0x7FFFFFFF));
}

uint32_t map_sqrt(uint32_t value)
{
    uint32_t root = 0;
    uint32_t bit = 1u << 30;
    // For 0 the bit shifts out entirely, the main loop is skipped and the root is 0.
    while (bit > value)
        bit >>= 2;
    while (bit != 0) {
        // Settles one binary digit of the root per round. For 10, bit 4 leaves 6 with root 4, then
        // bit 1 leaves 1 with root 3.
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

bool CalcYCrossedPt(MAP_POINT p1, MAP_POINT p2, int x, MAP_POINT& out, int tolerance)
{
    // The level is an x value here, so this finds where the segment meets a vertical line.
    return CrossedPoint(p1, p2, x, out, tolerance, [](const MAP_POINT& p) { return p.x; });
}

bool CalcXCrossedPt(MAP_POINT p1, MAP_POINT p2, int y, MAP_POINT& out, int tolerance)
{
    return CrossedPoint(p1, p2, y, out, tolerance, [](const MAP_POINT& p) { return p.y; });
}

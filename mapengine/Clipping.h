#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <vector>

// Clipping of segments, polylines and polygons against a window rectangle in pixels. Crossings
// with the edges are found by bisection. Outputs are vectors, so a pass that emits more points
// than it reads can never run past a buffer.

enum ClipEdgeId
{
    ClipTop = 0,
    ClipBottom = 1,
    ClipLeft = 2,
    ClipRight = 3,
};

// Region code: 1 left, 2 right, 8 above, 4 below; a point on an edge is inside.
OSTREL_EXPORT int CalcPointPos(const MAP_RECT& rect, const MAP_POINT& pt);
OSTREL_EXPORT MAP_POINT CalcIntersection(const MAP_RECT& rect, MAP_POINT p1, MAP_POINT p2,
                                         int edge);
OSTREL_EXPORT void SwapPoint(MAP_POINT& a, MAP_POINT& b);
// 2 with the visible part written to out[0], out[1] in the input's direction; 0 when invisible.
OSTREL_EXPORT int ClipLine(const MAP_RECT& rect, MAP_POINT p1, MAP_POINT p2, MAP_POINT* out);
// The visible pieces of a polyline separated by break markers; returns the output count.
OSTREL_EXPORT int ClipPolyLine(const MAP_RECT& rect, const MAP_POINT* pts, int n,
                               std::vector<MAP_POINT>& out);
// The visible pieces as consecutive parts with their point counts.
OSTREL_EXPORT int ClipPolyLine(const MAP_RECT& rect, const MAP_POINT* pts, int n,
                               std::vector<MAP_POINT>& out, std::vector<int>& partSizes);
// One Sutherland-Hodgman step against one edge (inside strictly): 0 emit nothing, 1 emit out,
// 2 emit out and then p2.
OSTREL_EXPORT int ClipEdge(const MAP_RECT& rect, const MAP_POINT& p1, const MAP_POINT& p2,
                           MAP_POINT& out, int edge);
// The polygon clipped to the rectangle; 0 when nothing remains.
OSTREL_EXPORT int ClipPolygon(const MAP_RECT& rect, const MAP_POINT* pts, int n,
                              std::vector<MAP_POINT>& out);

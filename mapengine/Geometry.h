#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>

// Hit tests and measures on integer points, in one unit throughout (pixels or map units).

// The point a city-block distance d from p1 towards p2; false when p1 equals p2.
OSTREL_EXPORT bool CalcPoint(const MAP_POINT& p1, const MAP_POINT& p2, int d, MAP_POINT& out);
OSTREL_EXPORT bool IsPtNearSegment(const MAP_POINT& a, const MAP_POINT& b, const MAP_POINT& p,
                                   int tolerance);
OSTREL_EXPORT bool IsPtNearPolyline(const MAP_POINT* pts, int n, const MAP_POINT& p, int tolerance);
// Even-odd inside test over all rings together.
OSTREL_EXPORT bool PtInPolygon(const MAP_POINT* pts, const int* ringSizes, int rings,
                               const MAP_POINT& p);
OSTREL_EXPORT bool IsPtNearPolygon(const MAP_POINT* pts, const int* ringSizes, int rings,
                                   const MAP_POINT& p, int tolerance);
// Thins a polyline in place; returns (and stores in kept) how many points remain.
OSTREL_EXPORT int SieveLinePt(MAP_POINT* pts, int n, int& kept, int tolerance);
OSTREL_EXPORT int CalcAllDistance(const MAP_POINT* pts, int n);
OSTREL_EXPORT uint32_t map_sqrt(uint32_t value);
OSTREL_EXPORT bool CalcYCrossedPt(MAP_POINT p1, MAP_POINT p2, int x, MAP_POINT& out, int tolerance);
OSTREL_EXPORT bool CalcXCrossedPt(MAP_POINT p1, MAP_POINT p2, int y, MAP_POINT& out, int tolerance);

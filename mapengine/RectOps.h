#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

// Rectangle arithmetic on MAP_RECT, in map units or pixels alike.

// Overlap with strict comparisons: rectangles that only touch do not overlap.
OSTREL_EXPORT bool IsRectIntersect(const MAP_RECT& a, const MAP_RECT& b);
// a inside b, edges included.
OSTREL_EXPORT bool IsRectInRect(const MAP_RECT& a, const MAP_RECT& b);
OSTREL_EXPORT bool UnionRect(MAP_RECT& out, const MAP_RECT& a, const MAP_RECT& b);
OSTREL_EXPORT MAP_RECT UnionMapRect(const MAP_RECT& a, const MAP_RECT& b);
OSTREL_EXPORT bool CalcCrossedRect(const MAP_RECT& a, const MAP_RECT& b, MAP_RECT& out);
OSTREL_EXPORT void ZoomRect(const MAP_POINT& pt, MAP_RECT& rect);
OSTREL_EXPORT void OffsetRect(MAP_RECT* rect, int dx, int dy);
OSTREL_EXPORT MAP_POINT GetRectCenterPoint(const MAP_RECT& rect);
// 1 when the point lies in the rectangle, edges included.
OSTREL_EXPORT int IsPtInRect(const MAP_POINT* pt, const MAP_RECT* rect);

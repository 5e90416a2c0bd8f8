/*
 * Compares, merges, clips, grows and shifts rectangles with plain integer arithmetic and keeps no
 * state between calls. Sides are compared as given, so inputs are expected to have left <= right
 * and top <= bottom. CalcCrossedRect relies on IsRectIntersect to turn away pairs that share no
 * area.
 */
#include "mapengine/RectOps.h"

#include <algorithm>
#include <cstdint>

bool IsRectIntersect(const MAP_RECT& a, const MAP_RECT& b)
{
    return b.left < a.right && a.left < b.right && b.top < a.bottom && a.top < b.bottom;
}

bool IsRectInRect(const MAP_RECT& a, const MAP_RECT& b)
{
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

bool UnionRect(MAP_RECT& out, const MAP_RECT& a, const MAP_RECT& b)
{
    // The braced value is complete before out is assigned, so out may be the same object as a or
    // b.
    out = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
           std::max(a.bottom, b.bottom)};
    return true;
}

MAP_RECT UnionMapRect(const MAP_RECT& a, const MAP_RECT& b)
{
    MAP_RECT out{};
    UnionRect(out, a, b);
    return out;
}

bool CalcCrossedRect(const MAP_RECT& a, const MAP_RECT& b, MAP_RECT& out)
{
    // On false, out keeps its old contents.
    if (!IsRectIntersect(a, b))
        return false;
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return true;
}

void ZoomRect(const MAP_POINT& pt, MAP_RECT& rect)
{
    rect.left = std::min(rect.left, pt.x);
    rect.right = std::max(rect.right, pt.x);
    rect.top = std::min(rect.top, pt.y);
    rect.bottom = std::max(rect.bottom, pt.y);
}

void OffsetRect(MAP_RECT* rect, int dx, int dy)
{
    if (!rect)
        return;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

MAP_POINT GetRectCenterPoint(const MAP_RECT& rect)
{
    // The difference is taken in 64 bits because right - left can exceed 32. Left -3 and right 0
    // give -3 + 1 = -2.
    return {static_cast<int32_t>(rect.left + (static_cast<int64_t>(rect.right) - rect.left) / 2),
            static_cast<int32_t>(rect.top + (static_cast<int64_t>(rect.bottom) - rect.top) / 2)};
}

int IsPtInRect(const MAP_POINT* pt, const MAP_RECT* rect)
{
    return pt->x >= rect->left && pt->x <= rect->right && pt->y >= rect->top &&
                   pt->y <= rect->bottom
               ? 1
               : 0;
}

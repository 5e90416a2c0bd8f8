#pragma once

#include <cstdint>

// Shared records of the map engine. Map coordinates are signed 32-bit units of 2^-23 degree
// (x east, y north); the same records carry window pixels (x right, y down).

constexpr double kUnitsPerDegree = 8388608.0;
constexpr double kDegreesPerUnit = 1.1920928955078125e-07;
constexpr int32_t kWorldMaxX = 1509949440; // 180 degrees
constexpr int32_t kWorldMaxY = 754974720;  // 90 degrees

// x of a point that separates two pieces of a polyline; its y is never read.
constexpr int32_t kBreakMarker = -9999;

struct MAP_POINT
{
    int32_t x;
    int32_t y;
};

inline bool operator==(const MAP_POINT& a, const MAP_POINT& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const MAP_POINT& a, const MAP_POINT& b)
{
    return !(a == b);
}

// In map units top is the southern (smaller y) and bottom the northern edge; in window pixels
// top is the upper row.
struct MAP_RECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline bool operator==(const MAP_RECT& a, const MAP_RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const MAP_RECT& a, const MAP_RECT& b)
{
    return !(a == b);
}

// A map rectangle in degrees, same order and sense as a map MAP_RECT.
struct MAP_DBRect
{
    double left;
    double top;
    double right;
    double bottom;
};

// The rectangle that every union with a real rectangle replaces.
constexpr MAP_RECT kEmptyRect = {2147483647, 2147483647, -2147483647, -2147483647};

inline int32_t GetRectWidth(const MAP_RECT& r)
{
    return static_cast<int32_t>(static_cast<int64_t>(r.right) - r.left);
}
inline int32_t GetRectHeight(const MAP_RECT& r)
{
    return static_cast<int32_t>(static_cast<int64_t>(r.bottom) - r.top);
}
inline double GetDBRectWidth(const MAP_DBRect& r)
{
    return r.right - r.left;
}
inline double GetDBRectHeight(const MAP_DBRect& r)
{
    return r.bottom - r.top;
}

// Palette of a MAP_BITMAP: colour words 0x00BBGGRR. With the transparent flag set, pixels whose
// colour equals entry 0 are not drawn.
struct MAP_PALETTE
{
    uint32_t count;
    uint8_t transparent;
    const uint32_t* colors;
};

// A palette bitmap of 2, 4 or 8 bits per pixel, rows from the top. Whoever makes one frees it.
struct MAP_BITMAP
{
    uint16_t width;
    uint16_t height;
    uint16_t bytesPerRow;
    uint16_t bitsPerPixel;
    const uint8_t* bits;
    const MAP_PALETTE* palette;
    uint32_t reserved;
};

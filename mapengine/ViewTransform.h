#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>

namespace ostrel {

// The tie between map units and window pixels that both views keep: the map point shown at the
// window centre, the scales (pixels per degree) and the fixed-point factors of the forward
// transform, prepared at each scale change.
struct OSTREL_EXPORT ViewTransform
{
    MAP_POINT mapCenter{};
    MAP_POINT winCenter{};
    double xScale = 3.51; // columns
    double yScale = 3.51; // rows
    uint32_t xFactor = 0;
    uint32_t yFactor = 0;
    int16_t xShift = 0;
    int16_t yShift = 0;

    // Rows, and columns east of the centre, in integers; columns west of it in doubles.
    void MapToWin(int x, int y, int& px, int& py) const;
    void WinToMap(int px, int py, int& x, int& y) const;
    void WinToMap(double px, double py, double& x, double& y) const;
    // The part of the world the window shows, clamped to the world.
    MAP_RECT MapRect(const MAP_RECT& win) const;
    // Moves the centre by a pixel offset; returns the offset in map units (x, y).
    MAP_POINT PixelsToUnits(int dx, int dy) const;
};

// The normalised 32-bit mantissa and shift count that MapToWin multiplies by.
OSTREL_EXPORT void SplitScaleFactor(double scale, uint32_t& factor, int16_t& shift);
// (d * factor) >> 32 >> shift with arithmetic shifts.
OSTREL_EXPORT int64_t ScaleByFactor(int64_t d, uint32_t factor, int16_t shift);

} // namespace ostrel

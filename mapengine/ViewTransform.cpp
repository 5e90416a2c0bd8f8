/*
 * Converts between map units and window pixels around the pair mapCenter/winCenter; map y grows as
 * window y falls. The forward direction multiplies by a 32-bit factor and shifts, while the
 * inverse divides by the scales in doubles. SplitScaleFactor derives the factors from the scales,
 * so they must be prepared again when a scale changes, or the two directions disagree.
 */
#include "mapengine/ViewTransform.h"

#include "mapengine/FixedMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ostrel {

void SplitScaleFactor(double scale, uint32_t& factor, int16_t& shift)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &scale, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    factor = 0x80000000u | static_cast<uint32_t>(fraction >> 21);
    // The shift also folds in a division by 2^23: scale 1.0 has exponent 1023, so factor is
    // 0x80000000 and shift 22, and ScaleByFactor(1 << 23, ...) shifts 2^54 right by 54 and gives
    // 1.
    shift = static_cast<int16_t>(1045 - exponent);
}

int64_t ScaleByFactor(int64_t d, uint32_t factor, int16_t shift)
{
    // A shift past 62 leaves only the sign (scales far below the clamp range).
    const int total = std::clamp(32 + static_cast<int>(shift), 0, 63);
    return (d * static_cast<int64_t>(factor)) >> total;
}

void ViewTransform::MapToWin(int x, int y, int& px, int& py) const
{
    const int64_t dy = static_cast<int64_t>(mapCenter.y) - y;
    py = saturateI32(winCenter.y + ScaleByFactor(dy, yFactor, yShift));
    const int64_t dx = static_cast<int64_t>(x) - mapCenter.x;
    // Up to 0x7FFFFFFF the product with a 32-bit factor stays below 2^63; a larger dx takes the
    // double path too.
    if (dx < 0 || dx > 0x7FFFFFFF)
        px = saturateI32(winCenter.x - truncToI64(-dx * xScale * kDegreesPerUnit));
    else
        px = saturateI32(winCenter.x + ScaleByFactor(dx, xFactor, xShift));
}

void ViewTransform::WinToMap(int px, int py, int& x, int& y) const
{
    const double dx = static_cast<double>(static_cast<int64_t>(px) - winCenter.x);
    const double dy = static_cast<double>(static_cast<int64_t>(winCenter.y) - py);
    x = saturateI32(mapCenter.x + truncToI64(dx / xScale * kUnitsPerDegree));
    y = saturateI32(mapCenter.y + truncToI64(dy / yScale * kUnitsPerDegree));
}

void ViewTransform::WinToMap(double px, double py, double& x, double& y) const
{
    // The fraction is dropped from px itself but for y from the difference: with the centre at
    // 100, 99.5 gives dx -1 but dy 0.
    const double dx = static_cast<double>(truncToI64(px) - winCenter.x);
    const double dy = std::trunc(winCenter.y - py);
    x = static_cast<double>(mapCenter.x + truncToI64(dx / xScale * kUnitsPerDegree));
    y = static_cast<double>(mapCenter.y + truncToI64(dy / yScale * kUnitsPerDegree));
}

MAP_RECT ViewTransform::MapRect(const MAP_RECT& win) const
{
    // Only the size of win counts, not its position.
    const int64_t halfW = truncToI64(GetRectWidth(win) / xScale * kUnitsPerDegree) / 2;
    const int64_t halfH = truncToI64(GetRectHeight(win) / yScale * kUnitsPerDegree) / 2;
    return {static_cast<int32_t>(std::max<int64_t>(mapCenter.x - halfW, -kWorldMaxX)),
            static_cast<int32_t>(std::max<int64_t>(mapCenter.y - halfH, -kWorldMaxY)),
            static_cast<int32_t>(std::min<int64_t>(mapCenter.x + halfW, kWorldMaxX)),
            static_cast<int32_t>(std::min<int64_t>(mapCenter.y + halfH, kWorldMaxY))};
}

// Leaves mapCenter unchanged, and unlike WinToMap does not flip the sign of dy.
MAP_POINT ViewTransform::PixelsToUnits(int dx, int dy) const
{
    return {truncToI32(dx / xScale * kUnitsPerDegree), truncToI32(dy / yScale * kUnitsPerDegree)};
}

} // namespace ostrel

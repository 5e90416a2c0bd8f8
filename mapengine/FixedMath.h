#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions from double that truncate toward zero like a C cast, but saturate instead of
// invoking undefined behaviour when the value does not fit (NaN becomes 0).
namespace ostrel {

inline int64_t truncToI64(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int32_t saturateI32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

inline int32_t truncToI32(double v)
{
    return saturateI32(truncToI64(v));
}

// Clamps v into [lo, hi]; NaN goes to lo.
inline double clampScale(double v, double lo, double hi)
{
    if (!(v >= lo))
        return lo;
    if (v > hi)
        return hi;
    return v;
}

} // namespace ostrel

/*
 * Does the arithmetic of plane points and the byte-wise storage of icon references. Sums and
 * differences stay in integers, scaling and division share one float helper, and SetInt and GetInt
 * are exact inverses that fix the byte order themselves.
 */
#include "framework/mapview/WayPointRecords.h"

#include <cmath>
#include <cstring>

namespace {

// The value passes through a 24-bit float mantissa, so 16777217 times 1 comes back as 16777216.
int32_t scaled(int32_t value, float factor)
{
    return static_cast<int32_t>(static_cast<float>(value) * factor);
}

} // namespace

void ST_GEO_PTXY::Set0()
{
    x = 0;
    y = 0;
}

bool ST_GEO_PTXY::operator==(const ST_GEO_PTXY& other) const
{
    return x == other.x && y == other.y;
}

ST_GEO_PTXY ST_GEO_PTXY::operator+(const ST_GEO_PTXY& other) const
{
    // Unsigned arithmetic makes an overflowing sum wrap around, where signed overflow would be
    // undefined.
    return {static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(other.x)),
            static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(other.y))};
}

ST_GEO_PTXY ST_GEO_PTXY::operator-(const ST_GEO_PTXY& other) const
{
    return {static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(other.x)),
            static_cast<int32_t>(static_cast<uint32_t>(y) - static_cast<uint32_t>(other.y))};
}

ST_GEO_PTXY ST_GEO_PTXY::operator*(float factor) const
{
    return {scaled(x, factor), scaled(y, factor)};
}

ST_GEO_PTXY ST_GEO_PTXY::operator/(float divisor) const
{
    const float reciprocal = 1.0f / divisor;
    return {scaled(x, reciprocal), scaled(y, reciprocal)};
}

double ST_GEO_PTXY::Len() const
{
    // Each product is formed in double, so large coordinates don't overflow 32 bits.
    return std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
}

stIconInfo::stIconInfo()
{
    std::memset(bytes, 0xFF, sizeof bytes); // both halves -1: no icon
}

stIconInfo::stIconInfo(const stIconInfo& other)
{
    std::memcpy(bytes, other.bytes, sizeof bytes);
}

stIconInfo& stIconInfo::operator=(const stIconInfo& other)
{
    std::memcpy(bytes, other.bytes, sizeof bytes);
    return *this;
}

void stIconInfo::SetInt(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    // Shifting puts the low byte first on every host: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t stIconInfo::GetInt() const
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

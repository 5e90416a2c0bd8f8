#pragma once

#include "kelvane_export.h"

#include <cstdint>

// An integer plane point with vector arithmetic; scaling goes through 32-bit floats and truncates
// toward zero, so results can differ by one from exact arithmetic.
struct KELVANE_EXPORT ST_GEO_PTXY
{
    int32_t x = 0;
    int32_t y = 0;

    void Set0();
    bool operator==(const ST_GEO_PTXY& other) const;
    ST_GEO_PTXY operator+(const ST_GEO_PTXY& other) const;
    ST_GEO_PTXY operator-(const ST_GEO_PTXY& other) const;
    ST_GEO_PTXY operator*(float factor) const;
    // Multiplies by the float reciprocal of the divisor: (41, 0) / 41.0 gives (0, 0).
    ST_GEO_PTXY operator/(float divisor) const;
    double Len() const;
};
static_assert(sizeof(ST_GEO_PTXY) == 8, "two 32-bit coordinates");

// A 4-byte icon reference: two 16-bit halves or one little-endian 32-bit integer. Byte-wise
// access lets the record lie at any address.
struct KELVANE_EXPORT stIconInfo
{
    stIconInfo();
    stIconInfo(const stIconInfo& other);
    stIconInfo& operator=(const stIconInfo& other);

    void SetInt(int32_t value);
    int32_t GetInt() const;

    uint8_t bytes[4];
};
static_assert(sizeof(stIconInfo) == 4, "4-byte icon reference");

// A 524-byte record that travels as a whole.
struct KELVANE_EXPORT ST_FOCUS_PT
{
    uint8_t bytes[524] = {};
};
static_assert(sizeof(ST_FOCUS_PT) == 524, "524-byte focus record");

/*
 * Integers are stored and loaded byte by byte with shifts, and floating-point values pass their
 * bit pattern through the integer function of the same width. The caller must supply as many bytes
 * as the value is wide, and the pointer needs no alignment.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Little-endian field access for the binary track formats, independent of the host's order.
namespace harnex::le {

inline void putU16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void putU32(unsigned char* p, uint32_t v)
{
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void putU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void putF64(unsigned char* p, double v)
{
    uint64_t bits;
    // Copying the bits avoids the aliasing violation of a pointer cast.
    std::memcpy(&bits, &v, sizeof bits);
    putU64(p, bits);
}

inline void putF32(unsigned char* p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(p, bits);
}

inline uint16_t getU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t getU32(const unsigned char* p)
{
    uint32_t v = 0;
    // Runs from the highest byte down, so p[0] ends up lowest.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline uint64_t getU64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline double getF64(const unsigned char* p)
{
    const uint64_t bits = getU64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline float getF32(const unsigned char* p)
{
    const uint32_t bits = getU32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace harnex::le

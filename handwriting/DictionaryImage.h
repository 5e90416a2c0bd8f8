#pragma once

#include <cstddef>
#include <cstdint>

namespace wrenlo {

// Dictionary image, little-endian:
//    0  4  W0: byte size of each code table (2 x code slots)
//    4  4  W1: byte size of the structural index, 2 x W0
//    8  4  W2: byte size of the projection matrix, 1536 x D x 2 with D 32, 64 or 128
//   12  4  W3: byte size of the structural block, 256 + stroke-template bytes
//   16  4  not read
//   20     code tables A, B, C (W0 bytes each, uint16 codes by code index)
//          structural index (W1 bytes): int32 per code index, the byte offset of the code's
//            first stroke template counted from the first stroke template (the structural
//            block's start + 256), -1 for none
//          projection matrix (W2 bytes): int16, one row of D values per raw feature
//          structural block (W3 bytes): 256-byte head, then stroke templates:
//            uint16 code index, uint8 point count m (even), m / 2 x 3 bytes, each 24-bit value
//            holding x1 (bits 0-5), y1 (6-11), x2 (12-17), y2 (18-23)
//          statistical block: 256-byte header (int32 words: 68 divisor, 72 D, 76 raw feature
//            count 1536, 80-136 template counts of the 15 groups, 140-196 byte sizes of the
//            groups, 200 multi-prototype flag), then the templates group by group:
//            uint16 code index, uint8 prototype count k (1-5), k x D bytes (value + 128)
constexpr int kHeaderSize = 20;
constexpr int kRawFeatures = 1536;
constexpr int kGroupCount = 15;
constexpr int kBlockHeadSize = 256;
constexpr int kMaxPrototypes = 5;
constexpr int kAsciiCodes = 93;
constexpr int kGestureSlots = 36;
constexpr int kStatDivisorOffset = 68;
constexpr int kStatDimensionOffset = 72;
constexpr int kStatFeatureCountOffset = 76;
constexpr int kStatCountsOffset = 80;
constexpr int kStatSizesOffset = 140;
constexpr int kStatMultiFlagOffset = 200;

// Where the blocks of a validated image start, and what its statistical header says.
struct DictionaryLayout
{
    const uint8_t* codeTables[3] = {}; // A, B, C
    int codeCount = 0;
    const uint8_t* structuralIndex = nullptr;
    const uint8_t* matrix = nullptr;
    const uint8_t* strokeTemplates = nullptr;
    uint32_t strokeBytes = 0;
    const uint8_t* statTemplates = nullptr;
    int dimension = 0;
    int32_t divisor = 0;
    bool multiPrototype = false;
    uint32_t groupCounts[kGroupCount] = {};
    uint32_t groupSizes[kGroupCount] = {};
};

inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t ReadI32(const uint8_t* p)
{
    return static_cast<int32_t>(ReadU32(p));
}
inline uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
inline int16_t ReadI16(const uint8_t* p)
{
    return static_cast<int16_t>(ReadU16(p));
}

// Checks every block of the image of `length` bytes and fills `layout`. False, with `layout`
// cleared, on anything that does not add up.
bool ValidateDictionary(const uint8_t* image, uint64_t length, DictionaryLayout& layout);

} // namespace wrenlo

/*
 * Serialises a trained dictionary into one little-endian byte image. WriteDictionary runs
 * StrokeBlock first because that call also fills the offset index, which goes into the image ahead
 * of the stroke templates. Header, code tables, index, matrix, stroke block and statistical block
 * then follow one another without padding.
 */
#include "handwriting/dictgen/DictionaryWriter.h"

#include "handwriting/DictionaryImage.h"

#include <algorithm>
#include <map>

namespace wrenlo {

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Overwrites four bytes in place, so `out` must already reach `at` + 4; StatBlock needs this for
// sizes known only after the data is appended.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out[at + k] = uint8_t(v >> (8 * k));
}

// Stroke templates by code, and the offset of each code's first one.
std::vector<uint8_t> StrokeBlock(const DictionaryContent& c, std::vector<int32_t>& index)
{
    std::map<uint16_t, std::vector<const StrokeTemplate*>> byCode;
    for (const StrokeTemplate& t : c.strokes)
        byCode[t.code].push_back(&t);
    std::vector<uint8_t> block;
    for (const auto& [code, templates] : byCode) {
        // Offsets count from the first template, not from the zeroed head before it. A code
        // without templates keeps the caller's -1.
        if (code < index.size())
            index[code] = int32_t(block.size());
        for (const StrokeTemplate* t : templates) {
            PutU16(block, t->code);
            const size_t count = t->points.size() / 2;
            block.push_back(uint8_t(count));
            // A segment's start and end pack into 24 bits, 6 per coordinate: (1, 2) to (3, 4)
            // gives 0x103081, stored as 81 30 10.
            for (size_t k = 0; k + 1 < count; k += 2) {
                const uint8_t* p = t->points.data() + 2 * k;
                const uint32_t v = (p[0] & 0x3Fu) | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu) << 12 |
                                   (p[3] & 0x3Fu) << 18;
                block.push_back(uint8_t(v));
                block.push_back(uint8_t(v >> 8));
                block.push_back(uint8_t(v >> 16));
            }
        }
    }
    return block;
}

std::vector<uint8_t> StatBlock(const DictionaryContent& c)
{
    std::vector<uint8_t> block(kBlockHeadSize, 0);
    SetU32(block, kStatDivisorOffset, uint32_t(c.divisor));
    SetU32(block, kStatDimensionOffset, uint32_t(c.dimension));
    SetU32(block, kStatFeatureCountOffset, kRawFeatures);
    SetU32(block, kStatMultiFlagOffset, c.multiPrototype ? 1 : 0);
    for (int g = 0; g < kGroupCount; ++g) {
        const size_t start = block.size();
        for (const StatTemplate& t : c.groups[g]) {
            PutU16(block, t.code);
            block.push_back(uint8_t(t.prototypes.size()));
            for (const auto& p : t.prototypes)
                block.insert(block.end(), p.begin(), p.end());
        }
        // Groups lie back to back, so a group starts at the sum of the sizes before it. A template
        // with one 64-byte prototype takes 2 + 1 + 64 = 67 bytes.
        SetU32(block, kStatCountsOffset + 4 * g, uint32_t(c.groups[g].size()));
        SetU32(block, kStatSizesOffset + 4 * g, uint32_t(block.size() - start));
    }
    return block;
}

} // namespace

std::vector<uint8_t> WriteDictionary(const DictionaryContent& c)
{
    // Bytes in one code table: 100 codes give 200, and their 32-bit index entries take twice that,
    // 400.
    const uint32_t w0 = uint32_t(2 * c.codes.size());
    std::vector<int32_t> index(c.codes.size(), -1);
    const std::vector<uint8_t> strokes = StrokeBlock(c, index);
    std::vector<uint8_t> out;
    PutU32(out, w0);
    PutU32(out, 2 * w0);
    PutU32(out, uint32_t(c.matrix.size() * 2));
    // Counts the zeroed head as well, which is appended separately below.
    PutU32(out, uint32_t(kBlockHeadSize + strokes.size()));
    PutU32(out, 0);
    for (int table = 0; table < 3; ++table) {
        for (uint16_t code : c.codes)
            PutU16(out, code);
    }
    for (int32_t offset : index)
        PutU32(out, uint32_t(offset));
    for (int16_t v : c.matrix)
        PutU16(out, uint16_t(v));
    out.resize(out.size() + kBlockHeadSize, 0);
    out.insert(out.end(), strokes.begin(), strokes.end());
    const std::vector<uint8_t> stat = StatBlock(c);
    out.insert(out.end(), stat.begin(), stat.end());
    return out;
}

} // namespace wrenlo

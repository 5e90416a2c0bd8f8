/*
 * Checks a dictionary image block by block and records in a DictionaryLayout where each block
 * starts. Validate derives the block positions from the four header words, then runs the checks in
 * an order where later ones use what earlier ones found: the stroke walk marks template starts for
 * the index check, and the statistical header supplies the group counts and sizes for the template
 * walk. The layout points into the image and copies none of it, so the image must outlive the
 * layout.
 */
#include "handwriting/DictionaryImage.h"

#include <vector>

namespace wrenlo {

namespace {

// One matching word is enough here; Validate goes on to derive the dimension from w2 and to tie w1
// to w0.
bool HeaderMatchesKnownLayout(uint32_t w0, uint32_t w1, uint32_t w2)
{
    return w0 == 14750 || w0 == 18896 || w0 == 43228 || w2 == 0x18000 || w2 == 0x30000 ||
           w2 == 0x60000 || w1 == 29500 || w1 == 37792 || w1 == 86456;
}

// Inverts the matrix size: 98304 bytes / (1536 x 2) gives 32. 0 means that no supported dimension
// fits.
int DimensionOfMatrix(uint32_t w2)
{
    for (int d : {32, 64, 128}) {
        if (w2 == uint32_t(kRawFeatures) * d * 2)
            return d;
    }
    return 0;
}

// Walks the stroke templates; marks where each starts. Every template must fit, carry a code
// index below the code count and an even point count of at least 2.
bool CheckStrokeTemplates(const DictionaryLayout& l, std::vector<uint8_t>& starts)
{
    // One flag per byte, so that CheckStructuralIndex can reject an offset that falls inside a
    // template.
    starts.assign(l.strokeBytes, 0);
    uint64_t at = 0;
    while (at < l.strokeBytes) {
        if (at + 3 > l.strokeBytes)
            return false;
        const uint8_t* t = l.strokeTemplates + at;
        const int code = ReadU16(t);
        const int points = t[2];
        if (code >= l.codeCount || points < 2 || points % 2 != 0)
            return false;
        // Two points share 3 bytes, hence the even count: 6 points take 3 + 3 x 3 = 12 bytes.
        const uint64_t size = 3 + uint64_t(points / 2) * 3;
        if (at + size > l.strokeBytes)
            return false;
        starts[at] = 1;
        at += size;
    }
    return true;
}

bool CheckStructuralIndex(const DictionaryLayout& l, const std::vector<uint8_t>& starts)
{
    for (int code = 0; code < l.codeCount; ++code) {
        const int32_t offset = ReadI32(l.structuralIndex + 4 * code);
        if (offset == -1)
            continue;
        // The sign and range tests come first because they guard the lookup in starts.
        if (offset < 0 || uint64_t(offset) >= l.strokeBytes || !starts[offset])
            return false;
        if (ReadU16(l.strokeTemplates + offset) != code)
            return false;
    }
    return true;
}

bool CheckStatisticalHeader(const uint8_t* head, DictionaryLayout& l)
{
    l.divisor = ReadI32(head + kStatDivisorOffset);
    // ProjectFeatures divides by the divisor, so 0 is refused.
    if (l.divisor == 0 || ReadI32(head + kStatDimensionOffset) != l.dimension ||
        ReadI32(head + kStatFeatureCountOffset) != kRawFeatures)
        return false;
    for (int g = 0; g < kGroupCount; ++g) {
        l.groupCounts[g] = ReadU32(head + kStatCountsOffset + 4 * g);
        l.groupSizes[g] = ReadU32(head + kStatSizesOffset + 4 * g);
    }
    l.multiPrototype = ReadI32(head + kStatMultiFlagOffset) != 0;
    return true;
}

// Each group's templates must fill exactly its byte size, in its template count, with 1 to 5
// prototypes and code indices below the code count.
bool CheckStatisticalTemplates(const DictionaryLayout& l, uint64_t available)
{
    uint64_t at = 0;
    for (int g = 0; g < kGroupCount; ++g) {
        // The 64-bit sum keeps large 32-bit group sizes from wrapping past the length check.
        const uint64_t groupEnd = at + l.groupSizes[g];
        if (groupEnd > available)
            return false;
        for (uint32_t n = 0; n < l.groupCounts[g]; ++n) {
            if (at + 3 > groupEnd)
                return false;
            const uint8_t* t = l.statTemplates + at;
            const int prototypes = t[2];
            if (ReadU16(t) >= l.codeCount || prototypes < 1 || prototypes > kMaxPrototypes)
                return false;
            at += 3 + uint64_t(prototypes) * l.dimension;
            if (at > groupEnd)
                return false;
        }
        if (at != groupEnd)
            return false;
    }
    return true;
}

bool Validate(const uint8_t* image, uint64_t length, DictionaryLayout& l)
{
    if (!image || length < kHeaderSize)
        return false;
    const uint32_t w0 = ReadU32(image);
    const uint32_t w1 = ReadU32(image + 4);
    const uint32_t w2 = ReadU32(image + 8);
    const uint32_t w3 = ReadU32(image + 12);
    if (!HeaderMatchesKnownLayout(w0, w1, w2))
        return false;
    l.dimension = DimensionOfMatrix(w2);
    if (l.dimension == 0 || w0 == 0 || w0 % 2 != 0 || uint64_t(w1) != 2 * uint64_t(w0) ||
        w3 < kBlockHeadSize)
        return false;
    // Summed in 64 bits. With w0 14750, w1 29500 and w2 98304 the statistical block starts at
    // 172074 + w3. As it comes last, fitting its head proves that the blocks before it fit too.
    const uint64_t statStart = uint64_t(kHeaderSize) + 3 * uint64_t(w0) + w1 + w2 + w3;
    if (statStart + kBlockHeadSize > length)
        return false;
    l.codeCount = int(w0 / 2);
    for (int t = 0; t < 3; ++t)
        l.codeTables[t] = image + kHeaderSize + uint64_t(t) * w0;
    l.structuralIndex = image + kHeaderSize + 3 * uint64_t(w0);
    l.matrix = l.structuralIndex + w1;
    l.strokeTemplates = l.matrix + w2 + kBlockHeadSize;
    // Cannot wrap, since w3 was checked to be at least kBlockHeadSize.
    l.strokeBytes = w3 - kBlockHeadSize;
    l.statTemplates = image + statStart + kBlockHeadSize;
    std::vector<uint8_t> starts;
    return CheckStrokeTemplates(l, starts) && CheckStructuralIndex(l, starts) &&
           CheckStatisticalHeader(image + statStart, l) &&
           CheckStatisticalTemplates(l, length - statStart - kBlockHeadSize);
}

} // namespace

bool ValidateDictionary(const uint8_t* image, uint64_t length, DictionaryLayout& layout)
{
    layout = DictionaryLayout{};
    if (Validate(image, length, layout))
        return true;
    // Validate fills the layout as it goes, so a late failure would otherwise leave pointers and
    // counts behind.
    layout = DictionaryLayout{};
    return false;
}

} // namespace wrenlo

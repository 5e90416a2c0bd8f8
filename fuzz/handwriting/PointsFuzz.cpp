// Pen points through recognition against a small fixed dictionary. The first byte picks the
// range, pruning and candidate count; the rest fills a 1024-pair buffer, with no end pair
// unless the bytes carry one, so the cut of over-long input is reached too.

#include "handwriting/HZRecog.h"
#include "handwriting/dictgen/DictionaryWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> SmallDictionary()
{
    wrenlo::DictionaryContent c;
    c.dimension = 64;
    c.divisor = 4;
    for (int k = 0; k < 200; ++k)
        c.codes.push_back(uint16_t(0x4E00 + k));
    c.matrix.assign(1536 * 64, 0);
    for (int i = 0; i < 1536; ++i)
        c.matrix[size_t(i) * 64 + i % 64] = int16_t(i % 3 - 1);
    c.strokes = {{100, {5, 30, 60, 30, 30, 5, 30, 60}}, {101, {5, 30, 60, 30}}, {5, {1, 1, 9, 60}}};
    for (int g : {0, 4, 5, 6, 14}) {
        for (int k = 0; k < 3; ++k) {
            const uint16_t code = uint16_t(g == 0 ? k + 4 : 90 + 3 * g + k);
            c.groups[g].push_back({code, {std::vector<uint8_t>(64, uint8_t(100 + 20 * k))}});
        }
    }
    return wrenlo::WriteDictionary(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> dictionary = SmallDictionary();
    // The fixed dictionary must be accepted, or nothing below would run.
    if (HZInitCharacterRecognition(dictionary.data(), dictionary.size()) != 1)
        std::abort();
    if (size < 1)
        return 0;
    HZSetParam(1, data[0] & 1 ? 15 : 0x1003FF1F);
    HZSetParam(5, data[0] & 2 ? 0 : 1);
    HZSetParam(0, (data[0] >> 2) % 60);
    int16_t points[2048] = {};
    std::memcpy(points, data + 1, std::min(size - 1, sizeof points));
    uint16_t codes[64];
    int32_t scores[64];
    HZCharacterRecognize2(points, codes, scores);
    return 0;
}

// Dictionary bytes through the recogniser's initialisation and, when accepted, a recognition.
// The input is an image without its projection matrix: the target inserts a zero matrix of the
// header's size (when that is one the layout allows), so mutations reach the small blocks.

#include "handwriting/HZRecog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<uint8_t> WithMatrix(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    if (size < 20)
        return image;
    const uint64_t w0 = Word(data), w1 = Word(data + 4), w2 = Word(data + 8);
    const uint64_t matrixAt = 20 + 3 * w0 + w1;
    if (matrixAt > size || w2 > 0x60000)
        return image;
    image.insert(image.begin() + matrixAt, w2, 0);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image = WithMatrix(data, size);
    image.shrink_to_fit();
    if (HZInitCharacterRecognition(image.data(), image.size()) == 1) {
        HZSetParam(1, 0x1003FF1F);
        int16_t points[2048] = {10, 50, 90, 50, -1, 0, 50, 10, 50, 90, 30, 70, -1, 0, -1, -1};
        uint16_t codes[11];
        int32_t scores[10];
        HZCharacterRecognize2(points, codes, scores);
        HZSetParam(5, 0);
        int16_t again[2048] = {90, 10, 10, 90, -1, 0, 10, 10, 90, 90, -1, 0, -1, -1};
        HZCharacterRecognize(again, codes);
    }
    HZExitCharacterRecognition();
    return 0;
}

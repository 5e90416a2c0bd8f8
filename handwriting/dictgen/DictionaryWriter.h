#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace wrenlo {

// A stroke template: the start and end points of its segments on the 64 x 64 grid.
struct StrokeTemplate
{
    uint16_t code = 0;
    std::vector<uint8_t> points; // x, y, x, y, ...
};

// A statistical template: 1 to 5 prototypes of D bytes (projected value + 128).
struct StatTemplate
{
    uint16_t code = 0;
    std::vector<std::vector<uint8_t>> prototypes;
};

struct DictionaryContent
{
    std::vector<uint16_t> codes; // table A by code index; B and C repeat it
    int dimension = 64;
    int32_t divisor = 1;
    std::vector<int16_t> matrix; // 1536 rows of `dimension` values
    std::vector<StrokeTemplate> strokes;
    std::array<std::vector<StatTemplate>, 15> groups;
    bool multiPrototype = false;
};

// The image in the recogniser's layout. Stroke templates are grouped by code index, in the
// order given within one code.
std::vector<uint8_t> WriteDictionary(const DictionaryContent& content);

} // namespace wrenlo

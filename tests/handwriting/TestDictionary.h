#pragma once

#include "handwriting/dictgen/DictionaryWriter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace wrenlo::test {

using Stroke = std::vector<std::pair<int, int>>;

// Pen input of the strokes: (-1, 0) after each stroke, (-1, -1) at the end.
std::vector<int16_t> PenInput(const std::vector<Stroke>& strokes);

// A small dictionary whose templates are made from writings by the recogniser's own steps:
// matrix row i has a 1 in column i mod D.
class TestDictionary
{
public:
    TestDictionary(int codeCount, int dimension, int32_t divisor = 4);

    // A statistical template of `code` in `group` from `writing`; with `strokes` also its stroke
    // template.
    void Add(uint16_t code, int group, const std::vector<int16_t>& writing, bool strokes = true);
    void AddPrototype(uint16_t code, int group, std::vector<uint8_t> prototype);
    std::vector<uint8_t> Prototype(const std::vector<int16_t>& writing) const;
    DictionaryContent& Content() { return m_content; }
    std::vector<uint8_t> Image() const { return WriteDictionary(m_content); }

private:
    DictionaryContent m_content;
};

} // namespace wrenlo::test

#pragma once

#include "handwriting/dictgen/WritingSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zinnia {
class Recognizer;
class Character;
} // namespace zinnia

// Top candidates, best first, as UTF-16 codes.
using Candidates = std::vector<uint16_t>;

// The handwriting keyboard's two ranges.
constexpr uint32_t kChineseRange = 0x1003FF1F;
constexpr uint32_t kEnglishRange = 15;

// Wrenlo on the generated dictionary, by default in the Chinese range with pruning on.
class WrenloPeer
{
public:
    explicit WrenloPeer(uint32_t rangeMask = kChineseRange, int pruning = 1);
    ~WrenloPeer();
    bool Ready() const { return m_ready; }
    Candidates Recognize(const std::vector<int16_t>& pen);

private:
    std::vector<uint8_t> m_dictionary;
    bool m_ready = false;
};

// Zinnia with the simplified-Chinese model, fed the same pen points.
class ZinniaPeer
{
public:
    ZinniaPeer();
    ~ZinniaPeer();
    bool Ready() const { return m_ready; }
    Candidates Recognize(const std::vector<int16_t>& pen);

private:
    std::unique_ptr<zinnia::Recognizer> m_recognizer;
    std::unique_ptr<zinnia::Character> m_character;
    bool m_ready = false;
};

const std::vector<wrenlo::SimulatedWriting>& HeldOutWritings();
// Writings in the natural model, apart from what the dictionary was trained and calibrated on.
const std::vector<wrenlo::SimulatedWriting>& EvaluationWritings();
// The commonest level-1 characters as a finger writes them, from their medians and in block
// style.
const std::vector<wrenlo::SimulatedWriting>& FrequentWritings();

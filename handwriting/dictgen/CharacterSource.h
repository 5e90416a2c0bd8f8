#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace wrenlo {

// A character's strokes as polylines in a 1024-unit box, y downward.
using Polyline = std::vector<std::pair<double, double>>;
using Strokes = std::vector<Polyline>;

constexpr int kGestureTemplates = 4;

// One code slot of the dictionary and what it is written from; no strokes when the source
// has none.
struct CharacterEntry
{
    uint16_t codeIndex = 0;
    uint16_t unicode = 0;
    int group = 0;
    Strokes strokes;
    // The same character written another way: its strokes in other orders, or upright.
    std::vector<Strokes> otherWays;
    // How much farther the character's statistical template lies from every writing, in squared
    // distance units: rarer characters lose near-ties to common ones.
    int prior = 0;
};

// GB2312 hanzi in code order, as Unicode: level 1 first (3755), then level 2 (3008).
std::vector<uint16_t> Gb2312Hanzi(int& levelOneCount);

// The 93 ASCII characters "!" to "}" from a Hershey single-stroke font file (.jhf).
bool LoadHersheyAscii(const QString& path, std::vector<CharacterEntry>& entries);

// Our own single-stroke editing gestures for the first gesture slots, from `firstCodeIndex` on.
void AddGestures(std::vector<CharacterEntry>& entries, uint16_t firstCodeIndex);

// The medians of one character from the hanzi-writer-data folder; empty when it has no file.
Strokes LoadMedians(const QString& folder, uint16_t unicode);

} // namespace wrenlo

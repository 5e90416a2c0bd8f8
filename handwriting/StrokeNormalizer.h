#pragma once

#include <cstdint>

namespace wrenlo {

// Pen input: (x, y) pairs of int16. (-1, 0) ends a stroke, a pair with y = -1 ends the input.
constexpr int kMaxInputPairs = 1024;
constexpr int16_t kPenUpX = -1;
constexpr int16_t kEndY = -1;
constexpr int kNormalGrid = 64;
constexpr int kDensityGrid = 96;

inline bool IsEndPair(const int16_t* pair)
{
    return pair[1] == kEndY;
}
inline bool IsPenUp(const int16_t* pair)
{
    return pair[0] == kPenUpX && pair[1] != kEndY;
}

// Number of pairs up to and including the end pair. Input without an end pair within 1024
// pairs is cut: pairs 1022 and 1023 of `points` become the pen-up and end pairs.
int TerminateInput(int16_t* points);

// Maps the writing in place onto the 64 x 64 grid (y downward), with repeated points removed
// and the line density of a writing that is not thin equalised; `bitmap` is a 96 x 96 scratch
// area. Takes and returns the pair count including the end pair.
int NormalizeStrokes(int16_t* points, int pairCount, uint8_t* bitmap);

} // namespace wrenlo

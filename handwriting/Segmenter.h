#pragma once

#include "handwriting/StrokeNormalizer.h"

#include <cstdint>

namespace wrenlo {

constexpr int kMaxSegments = 74;
constexpr int kMaxQueryPoints = 2 * kMaxSegments;

enum SegmentType : uint8_t
{
    kRising = 1, // horizontal or rising
    kVertical = 2,
    kLeftFalling = 4,
    kRightFalling = 8,
    kBackward = 22,
    kRemoved = 23
};

struct Segment
{
    uint8_t type = kRemoved;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int length = 0;
    int direction = 0; // 360 - direction angle
    bool beforeBackward = false;
};

// Fixed work areas of the structural stage.
struct SegmentWork
{
    int16_t stroke[2 * kMaxInputPairs];
    int retained[kMaxInputPairs];
    Segment strokeSegments[kMaxInputPairs];
    Segment segments[kMaxSegments];
};

int SegmentTypeOf(int angle);

// Breaks the strokes of normalised points into straight segments and writes their start and
// end points, in writing order, as (x, y) pairs into `query`. Returns the query point count.
int BuildSegments(const int16_t* points, int pairCount, SegmentWork& work, int16_t* query);

} // namespace wrenlo

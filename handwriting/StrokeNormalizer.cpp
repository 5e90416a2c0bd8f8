/*
 * Brings pen input of differing sizes onto one small grid, in place. TerminateInput runs first, so
 * that an end pair is certain within the array; NormalizeStrokes then scales the writing linearly
 * to the 96 grid and from there to the 64 grid, either linearly or through running density sums
 * that give more room to crowded strokes. Marker pairs pass through unscaled, and repeats are
 * removed after each scaling because rounding can make neighbours coincide.
 */
#include "handwriting/StrokeNormalizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wrenlo {

namespace {

struct Box
{
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < minX; }
    int Width() const { return maxX - minX; }
    int Height() const { return maxY - minY; }
};

Box BoundingBox(const int16_t* points, int pairCount)
{
    Box box;
    bool first = true;
    for (int i = 0; i < pairCount; ++i) {
        const int16_t* p = points + 2 * i;
        if (IsEndPair(p) || IsPenUp(p))
            continue;
        // The empty defaults must not take part in the comparisons, or 0 and -1 would pull the box
        // towards the origin.
        if (first) {
            box = {p[0], p[1], p[0], p[1]};
            first = false;
        }
        box.minX = std::min<int>(box.minX, p[0]);
        box.maxX = std::max<int>(box.maxX, p[0]);
        box.minY = std::min<int>(box.minY, p[1]);
        box.maxY = std::max<int>(box.maxY, p[1]);
    }
    return box;
}

// The box as a square of side s, the shorter side centred; a single point becomes 4 x 4.
void SquareOf(const Box& box, int64_t& startX, int64_t& startY, int64_t& side)
{
    side = std::max(box.Width(), box.Height());
    if (side == 0) {
        // A side of 0 would divide by zero in LinearMap; with side 4 and the point 2 units in, it
        // lands at 48 of 96 or 32 of 64.
        side = 4;
        startX = box.minX - 2;
        startY = box.minY - 2;
        return;
    }
    startX = box.minX - (side - box.Width()) / 2;
    startY = box.minY - (side - box.Height()) / 2;
}

// Rounded linear map of [start, start + side] onto 0 .. grid - 1.
int16_t LinearMap(int64_t v, int64_t start, int64_t side, int grid)
{
    // Half of the divisor is added to round: with start 0, side 100 and grid 96, 50 gives (100 *
    // 190 + 200) / 400 = 48.
    return static_cast<int16_t>(((2 * v - 2 * start) * (2 * grid - 2) + 2 * side) / (4 * side));
}

void ScaleLinearly(int16_t* points, int pairCount, const Box& box, int grid)
{
    int64_t startX, startY, side;
    SquareOf(box, startX, startY, side);
    for (int i = 0; i < pairCount; ++i) {
        int16_t* p = points + 2 * i;
        if (IsEndPair(p) || IsPenUp(p))
            continue;
        p[0] = LinearMap(p[0], startX, side, grid);
        p[1] = LinearMap(p[1], startY, side, grid);
    }
}

// Compares with the last pair kept, so a run of equal pairs shrinks to one, pen-ups included; an
// end pair is always kept.
int RemoveRepeats(int16_t* points, int pairCount)
{
    int out = 0;
    for (int i = 0; i < pairCount; ++i) {
        const int16_t* p = points + 2 * i;
        const bool repeat = out > 0 && !IsEndPair(p) && points[2 * (out - 1)] == p[0] &&
                            points[2 * (out - 1) + 1] == p[1];
        if (repeat)
            continue;
        points[2 * out] = p[0];
        points[2 * out + 1] = p[1];
        ++out;
    }
    return out;
}

void SetPixel(uint8_t* bitmap, int x, int y)
{
    if (x >= 0 && x < kDensityGrid && y >= 0 && y < kDensityGrid)
        bitmap[y * kDensityGrid + x] = 1;
}

// One pixel per step along the longer axis.
void DrawLine(uint8_t* bitmap, int x0, int y0, int x1, int y1)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    if (steps == 0) {
        SetPixel(bitmap, x0, y0);
        return;
    }
    for (int k = 0; k <= steps; ++k) {
        // Division cuts towards 0, so half a step is added with the sign of the extent; both end
        // points are hit exactly.
        const int x = x0 + ((x1 - x0) * 2 * k + (x1 >= x0 ? steps : -steps)) / (2 * steps);
        const int y = y0 + ((y1 - y0) * 2 * k + (y1 >= y0 ? steps : -steps)) / (2 * steps);
        SetPixel(bitmap, x, y);
    }
}

void DrawStrokes(const int16_t* points, int pairCount, uint8_t* bitmap)
{
    std::memset(bitmap, 0, kDensityGrid * kDensityGrid);
    for (int i = 0; i < pairCount; ++i) {
        const int16_t* p = points + 2 * i;
        if (IsEndPair(p) || IsPenUp(p))
            continue;
        const int16_t* next = p + 2;
        const bool nextIsPoint = i + 1 < pairCount && !IsEndPair(next) && !IsPenUp(next);
        if (nextIsPoint)
            DrawLine(bitmap, p[0], p[1], next[0], next[1]);
        else
            SetPixel(bitmap, p[0], p[1]);
    }
}

// Adds the density of each run of empty pixels of one line to the profile positions it covers.
template <typename PixelAt>
void AddLineDensity(int32_t* profile, PixelAt pixelAt)
{
    int x = 0;
    while (x < kDensityGrid) {
        if (pixelAt(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < kDensityGrid && !pixelAt(x))
            ++x;
        const int n = x - start;
        const bool touchesStart = start == 0;
        const bool touchesEnd = x == kDensityGrid;
        // A narrow gap between strokes counts most: 8 empty pixels add 1024 each, the same run at
        // a margin 8192 / 32 = 256, and a blank line only 56.
        int32_t add = 8192 / n;
        if (touchesStart && touchesEnd)
            add = 8192 / 144;
        else if (touchesStart || touchesEnd)
            add = 8192 / (n + 24);
        for (int k = start; k < x; ++k)
            profile[k] += add;
    }
}

void EqualiseDensity(int16_t* points, int pairCount, const Box& box, uint8_t* bitmap)
{
    DrawStrokes(points, pairCount, bitmap);
    int64_t sumX[kDensityGrid], sumY[kDensityGrid];
    int32_t horizontal[kDensityGrid], vertical[kDensityGrid];
    // The base value keeps each profile entry above 0, so the running sums rise strictly and the
    // mapping never reverses the order of points.
    std::fill(horizontal, horizontal + kDensityGrid, 2730);
    std::fill(vertical, vertical + kDensityGrid, 2730);
    for (int row = 0; row < kDensityGrid; ++row)
        AddLineDensity(horizontal, [&](int x) { return bitmap[row * kDensityGrid + x] != 0; });
    for (int col = 0; col < kDensityGrid; ++col)
        AddLineDensity(vertical, [&](int y) { return bitmap[y * kDensityGrid + col] != 0; });
    int64_t runX = 0, runY = 0;
    for (int k = 0; k < kDensityGrid; ++k) {
        sumX[k] = runX += horizontal[k];
        sumY[k] = runY += vertical[k];
    }
    auto map = [](const int64_t* c, int v, int lo, int hi) {
        const int64_t range = c[hi] - c[lo];
        // Share of the density between lo and v, scaled to 0 .. 63 and rounded; lo gives 0 and hi
        // gives 63.
        return static_cast<int16_t>(((c[v] - c[lo]) * (2 * kNormalGrid - 2) + range) / (2 * range));
    };
    for (int i = 0; i < pairCount; ++i) {
        int16_t* p = points + 2 * i;
        if (IsEndPair(p) || IsPenUp(p))
            continue;
        p[0] = map(sumX, p[0], box.minX, box.maxX);
        p[1] = map(sumY, p[1], box.minY, box.maxY);
    }
}

} // namespace

int TerminateInput(int16_t* points)
{
    for (int i = 0; i < kMaxInputPairs; ++i) {
        if (IsEndPair(points + 2 * i))
            return i + 1;
    }
    // The pen-up closes the stroke cut off here, since BuildSegments ignores a stroke without one.
    // The array must hold 1024 pairs when no end pair comes earlier.
    points[2 * 1022] = kPenUpX;
    points[2 * 1022 + 1] = 0;
    points[2 * 1023] = kPenUpX;
    points[2 * 1023 + 1] = kEndY;
    return kMaxInputPairs;
}

int NormalizeStrokes(int16_t* points, int pairCount, uint8_t* bitmap)
{
    const Box input = BoundingBox(points, pairCount);
    // With markers alone there is no extent to scale by, so only repeated pen-ups are removed.
    if (input.Empty())
        return RemoveRepeats(points, pairCount);
    ScaleLinearly(points, pairCount, input, kDensityGrid);
    pairCount = RemoveRepeats(points, pairCount);
    const Box scaled = BoundingBox(points, pairCount);
    // An extent of 18 is thin (19 * 5 = 95), 19 is not. EqualiseDensity therefore sees only boxes
    // with lo below hi, and its divisor is never 0.
    const bool thin =
        (scaled.Width() + 1) * 5 < kDensityGrid || (scaled.Height() + 1) * 5 < kDensityGrid;
    if (thin)
        ScaleLinearly(points, pairCount, scaled, kNormalGrid);
    else
        EqualiseDensity(points, pairCount, scaled, bitmap);
    return RemoveRepeats(points, pairCount);
}

} // namespace wrenlo

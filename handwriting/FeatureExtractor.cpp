/*
 * Turns normalised pen points into 1536 direction counters and projects them to a short vector.
 * The points are drawn into a 64 x 64 raster whose cells hold direction bits; the border scans and
 * the zone counts both read that raster and add to separate parts of the same feature array.
 * ExtractFeatures therefore clears the array and draws the raster before it counts.
 * ProjectFeatures then needs only the counters, the dictionary's matrix and its divisor.
 */
#include "handwriting/FeatureExtractor.h"

#include "handwriting/DictionaryImage.h"
#include "handwriting/StrokeNormalizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wrenlo {

namespace {

// A tie counts as horizontal, matching alongX in DrawSegment; a zero-length move gives kEast.
uint8_t MainDirection(int dx, int dy)
{
    if (std::abs(dx) >= std::abs(dy))
        return dx >= 0 ? kEast : kWest;
    return dy > 0 ? kSouth : kNorth;
}

uint8_t DiagonalDirection(int dx, int dy)
{
    if (dx >= 0)
        return dy >= 0 ? kSouthEast : kNorthEast;
    return dy >= 0 ? kSouthWest : kNorthWest;
}

// Bits are ORed in, so a cell crossed by several strokes keeps all their directions. Cells outside
// the raster are dropped.
void Mark(uint8_t* raster, int x, int y, uint8_t bit)
{
    if (x >= 0 && x < kRasterSide && y >= 0 && y < kRasterSide)
        raster[y * kRasterSide + x] |= bit;
}

// Bresenham walk along the longer axis, the error term starting at half the longer extent.
void DrawSegment(uint8_t* raster, int x0, int y0, int x1, int y1, bool drawEnd)
{
    const int dx = x1 - x0, dy = y1 - y0;
    const int ax = std::abs(dx), ay = std::abs(dy);
    const bool alongX = ax >= ay;
    const int longer = alongX ? ax : ay;
    const int shorter = alongX ? ay : ax;
    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const uint8_t mainBit = MainDirection(dx, dy);
    const uint8_t diagonalBit = DiagonalDirection(dx, dy);
    // Each cell gets the bit of the step that leaves it. From (0,0) to (4,2) the error starts at
    // 2: (0,0) gets east, (1,0) south-east, (2,1) east and (3,1) south-east, and the walk ends on
    // (4,2). At exactly 45 degrees each step is diagonal.
    int error = longer / 2;
    int x = x0, y = y0;
    uint8_t bit = mainBit;
    for (int k = 0; k < longer; ++k) {
        error -= shorter;
        const bool minorStep = error < 0;
        if (minorStep)
            error += longer;
        bit = minorStep ? diagonalBit : mainBit;
        Mark(raster, x, y, bit);
        if (alongX) {
            x += sx;
            if (minorStep)
                y += sy;
        } else {
            y += sy;
            if (minorStep)
                x += sx;
        }
    }
    // The end cell has no step of its own and reuses the last bit. A segment of length zero skips
    // the loop and marks its cell with mainBit.
    if (drawEnd)
        Mark(raster, x, y, bit);
}

// Each layer holds 8 directions x 32 positions. South (bit 2) in layer 1 at position 10 is counter
// 256 + 64 + 10 = 330; the highest is 511, the last of one kPeripheralHalf.
void AddBits(int16_t* counters, uint8_t cell, int layer, int position)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (cell & (1 << bit))
            ++counters[layer * 256 + bit * 32 + position];
    }
}

// Adds the first non-empty cell to layer 0 and the next cell that starts a stroke after an
// empty cell to layer 1.
void Scan(const uint8_t* raster, int x, int y, int dx, int dy, int length, int16_t* counters,
          int position)
{
    bool firstFound = false;
    // Adjacent filled cells count as one stroke: layer 1 needs an empty cell after the first hit.
    bool previousEmpty = false;
    for (int k = 0; k < length; ++k, x += dx, y += dy) {
        if (x < 0 || x >= kRasterSide || y < 0 || y >= kRasterSide)
            return;
        const uint8_t cell = raster[y * kRasterSide + x];
        if (!firstFound) {
            if (cell) {
                AddBits(counters, cell, 0, position);
                firstFound = true;
            }
        } else if (cell && previousEmpty) {
            AddBits(counters, cell, 1, position);
            return;
        }
        previousEmpty = cell == 0;
    }
}

} // namespace

void DrawDirections(const int16_t* points, int pairCount, uint8_t* raster)
{
    std::memset(raster, 0, kRasterSide * kRasterSide);
    for (int i = 0; i + 1 < pairCount; ++i) {
        const int16_t* p = points + 2 * i;
        const int16_t* q = p + 2;
        if (IsEndPair(p) || IsPenUp(p) || IsEndPair(q) || IsPenUp(q))
            continue;
        const int16_t* after = q + 2;
        // Within a stroke the next segment draws the shared cell as its start, so only the last
        // segment draws its end. The count test comes first to keep after from being read beyond
        // the points.
        const bool lastOfStroke = i + 2 >= pairCount || IsEndPair(after) || IsPenUp(after);
        DrawSegment(raster, p[0], p[1], q[0], q[1], lastOfStroke);
    }
}

void PeripheralFeatures(const uint8_t* raster, int16_t* features)
{
    int16_t* straight = features;
    int16_t* diagonal = features + kPeripheralHalf;
    for (int i = 0; i < kRasterSide; ++i) {
        // Each diagonal scan covers half of its diagonal. From (0,20) down-right there are 44
        // cells and 32 - 10 = 22 are scanned; from (20,0) down-left there are 21 and 11 are
        // scanned.
        const int longDiagonal = 32 - i / 2;
        const int shortDiagonal = i / 2 + 1;
        Scan(raster, 0, i, 1, 0, 32, straight, i / 8);
        Scan(raster, i, 0, 0, 1, 32, straight, 8 + i / 8);
        Scan(raster, 63, i, -1, 0, 32, straight, 16 + i / 8);
        Scan(raster, i, 63, 0, -1, 32, straight, 24 + i / 8);
        // The descending 3 - i / 16 makes positions 0-7 run up the left edge and on along the top
        // without a jump at the corner; 23 - i / 16 does the same at the bottom right.
        Scan(raster, 0, i, 1, 1, longDiagonal, diagonal, 3 - i / 16);
        Scan(raster, i, 0, 1, 1, longDiagonal, diagonal, 4 + i / 16);
        Scan(raster, i, 0, -1, 1, shortDiagonal, diagonal, 8 + i / 16);
        Scan(raster, 63, i, -1, 1, longDiagonal, diagonal, 12 + i / 16);
        Scan(raster, i, 63, -1, -1, shortDiagonal, diagonal, 16 + i / 16);
        Scan(raster, 63, i, -1, -1, shortDiagonal, diagonal, 23 - i / 16);
        Scan(raster, 0, i, 1, -1, shortDiagonal, diagonal, 24 + i / 16);
        Scan(raster, i, 63, 1, -1, longDiagonal, diagonal, 28 + i / 16);
    }
}

void ZoneFeatures(const uint8_t* raster, int16_t* features)
{
    for (int y = 0; y < kRasterSide; ++y) {
        for (int x = 0; x < kRasterSide; ++x) {
            const uint8_t cell = raster[y * kRasterSide + x];
            if (!cell)
                continue;
            // Eight counters per zone: the cell x 20, y 10 lies in column 2, row 1, so its
            // counters start at 1024 + 64 + 16 = 1104.
            int16_t* zone = features + kZoneFeaturesStart + 64 * (y / 8) + 8 * (x / 8);
            for (int bit = 0; bit < 8; ++bit) {
                if (cell & (1 << bit))
                    ++zone[bit];
            }
        }
    }
}

void ExtractFeatures(const int16_t* points, int pairCount, uint8_t* raster, int16_t* features)
{
    std::memset(features, 0, kRawFeatures * sizeof(int16_t));
    DrawDirections(points, pairCount, raster);
    PeripheralFeatures(raster, features);
    ZoneFeatures(raster, features);
}

void ProjectFeatures(const int16_t* features, const uint8_t* matrix, int dimension, int32_t divisor,
                     int32_t* projected)
{
    int64_t sums[128] = {};
    for (int i = 0; i < kRawFeatures; ++i) {
        if (features[i] == 0)
            continue;
        const uint8_t* row = matrix + 2 * int64_t(i) * dimension;
        for (int j = 0; j < dimension; ++j)
            sums[j] += int64_t(features[i]) * ReadI16(row + 2 * j);
    }
    for (int j = 0; j < dimension; ++j) {
        // The division truncates toward zero: a sum of 1000 with divisor 300 gives 3, stored as
        // 386. Template bytes hold v + 128, so a stored value minus such a byte is y - v + 255,
        // which stays within 0 to 510.
        const int64_t y = std::clamp<int64_t>(sums[j] / divisor, -128, 127);
        projected[j] = static_cast<int32_t>(y + 383);
    }
}

} // namespace wrenlo

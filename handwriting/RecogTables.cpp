/*
 * Replaces trigonometry at run time with integer lookups, so that angles come out in whole degrees
 * and lengths in whole units. A vector is reduced to the ratio of its smaller to its larger
 * extent, the ratio is looked up in kTangents, and DirectionAngle unfolds the result into the full
 * circle. VectorLength feeds the same reduced angle to the secant table that Tables() builds on
 * first use.
 */
#include "handwriting/RecogTables.h"

#include <cmath>
#include <cstdlib>

namespace wrenlo {

const uint8_t kTangents[45] = {1,  3,  5,  6,  8,  10, 12, 14, 15, 17, 19, 21, 23, 24, 26,
                               28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 53, 55, 57,
                               60, 62, 64, 67, 70, 72, 75, 78, 80, 83, 86, 90, 93, 96, 100};

namespace {

RecogTables BuildTables()
{
    RecogTables t{};
    for (int k = 0; k < 511; ++k) {
        t.squares[k] = static_cast<uint16_t>((k - 255) * (k - 255));
        t.absolutes[k] = static_cast<uint8_t>(std::abs(k - 255));
    }
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            // Exact integer square root so the table never depends on rounding of sqrt().
            const int64_t target = 1000000LL * (1 + i * i + j * j);
            int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(target)));
            while (r * r > target)
                --r;
            while ((r + 1) * (r + 1) <= target)
                ++r;
            t.pointDistance[64 * i + j] = static_cast<int32_t>(r);
        }
    }
    for (int k = 0; k < 144; ++k)
        t.reciprocals[k] = 8192 / (k + 1);
    for (int k = 0; k < 46; ++k)
        t.secantFactors[k] = static_cast<uint8_t>(std::lround(10.0 / std::cos(k * M_PI / 180.0)));
    return t;
}

// Angle 0 to 45 of a ratio 100 x smaller / larger.
int TangentAngle(int ratio)
{
    if (ratio <= 0)
        return 0;
    if (ratio >= 100)
        return 45;
    // Counts the entries not above the ratio: a ratio of 50 passes 27 of them and gives 28, and a
    // ratio of 99 gives 45.
    int position = 0;
    while (position < 45 && kTangents[position] <= ratio)
        ++position;
    return position + 1 > 45 ? 45 : position + 1;
}

// Angle to the nearer axis, 0 to 45, of a vector that lies on neither axis.
int ReducedAngle(int ax, int ay)
{
    const int smaller = ax < ay ? ax : ay;
    const int larger = ax < ay ? ay : ax;
    return TangentAngle(100 * smaller / larger);
}

} // namespace

const RecogTables& Tables()
{
    static const RecogTables tables = BuildTables();
    return tables;
}

int DirectionAngle(int dx, int dy)
{
    if (dy == 0)
        return dx < 0 ? 180 : 0;
    if (dx == 0)
        return dy > 0 ? 90 : 270;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const int reduced = ReducedAngle(ax, ay);
    const int base = ay > ax ? 90 - reduced : reduced;
    if (dx > 0 && dy > 0)
        return base;
    if (dx < 0 && dy > 0)
        return 180 - base;
    if (dx < 0)
        return 180 + base;
    // Without the test a nearly flat vector, such as (200, -1) whose ratio truncates to 0, would
    // give 360 instead of 0.
    return base == 0 ? 0 : 360 - base;
}

int JointAngle(int vx, int vy, int ax, int ay, int bx, int by)
{
    const int a = DirectionAngle(ax - vx, ay - vy);
    const int b = DirectionAngle(bx - vx, by - vy);
    // Directions of 350 and 10 differ by 340, which folds to 20.
    const int diff = std::abs(a - b);
    return diff > 180 ? 360 - diff : diff;
}

int VectorLength(int dx, int dy)
{
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (ax == 0 || ay == 0)
        return ax + ay;
    const int larger = ax < ay ? ay : ax;
    // For (3, 4) the ratio is 75, the reduced angle 38 and the factor 13, so the length is 4 * 13
    // / 10 = 5.
    return larger * Tables().secantFactors[ReducedAngle(ax, ay)] / 10;
}

} // namespace wrenlo

#pragma once

#include <cstdint>

namespace wrenlo {

// Integer tables that stand in for square roots and trigonometry in the recogniser. Each is
// built once from its rule; only the tangent table is given whole.
struct RecogTables
{
    uint16_t squares[511];       // (k - 255)^2
    uint8_t absolutes[511];      // |k - 255|
    int32_t pointDistance[4096]; // floor(1000 sqrt(1 + i^2 + j^2)) at 64 i + j
    int32_t reciprocals[144];    // 8192 / (k + 1)
    uint8_t secantFactors[46];   // 10 / cos(k degrees), rounded
};

extern const uint8_t kTangents[45];

const RecogTables& Tables();

// Angle of the vector (dx, dy) with y downward: 0 east, 90 south, 180 west, 270 north.
int DirectionAngle(int dx, int dy);
// Angle at the vertex between the vectors to the two other points, 0 (turned back) to 180.
int JointAngle(int vx, int vy, int ax, int ay, int bx, int by);
// Length of (dx, dy) from the larger extent and the secant of its angle to the nearer axis.
int VectorLength(int dx, int dy);

} // namespace wrenlo

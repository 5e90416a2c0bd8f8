#pragma once

#include "coordtransf/TransfTypes.h"

// The parameterised steps between the two datums: Bursa-Wolf in geocentric coordinates, the
// height-correction surface and the plane four-parameter step on Gauss-Krueger coordinates.
namespace avrenta {

// E1 geocentric to E2 geocentric with the small-angle rotation product.
TRANSF_POINT BursaForward(const TRANSF_SEVEN_PARA& para, const TRANSF_POINT& xyz);
// E2 to E1 with the exact rotations; false (out untouched) when the rotation is singular.
bool BursaInverse(const TRANSF_SEVEN_PARA& para, const TRANSF_POINT& xyz, TRANSF_POINT& out);

enum class Direction
{
    Inverse = 0,
    Forward = 1
};
TRANSF_POINT PlaneFourPara(const TRANSF_FOUR_PARA& para, const TRANSF_POINT& plane,
                           Direction direction);

TRANSF_POINT AddHeightSurface(const TRANSF_HEIGHT_PARA& para, const TRANSF_POINT& plane);
TRANSF_POINT RemoveHeightSurface(const TRANSF_HEIGHT_PARA& para, const TRANSF_POINT& plane);

} // namespace avrenta

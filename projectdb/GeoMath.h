#pragma once

#include "common/PositionInfo.h"

// The plane measures of recorded objects. Lengths use the sphere on which one arc minute is one
// nautical mile (radius 6366707.0195 m), through Globe::CalDistance. Areas count one arc second
// as 30.9220807759 m, i.e. a sphere of radius 6378137 m, scaled by the cosine of the first
// vertex's latitude. Both are kept as they are because stored and exported values depend on them.
namespace geomath {

// Great-circle distance between two positions, metres.
double distance(const PositionInfo& a, const PositionInfo& b);
// One shoelace term, with x = latitude and y = longitude in degrees.
double shoelaceTerm(const PositionInfo& p, const PositionInfo& q);
// Square metres from a shoelace total (twice the signed area in square degrees).
double ringArea(double total, double referenceLatitude);

} // namespace geomath

/*
 * Measures lengths and ring areas of positions given in degrees; an area is a sum of shoelaceTerm
 * results passed to ringArea.
 */
#include "projectdb/GeoMath.h"

#include "common/Globe.h"

#include <cmath>

namespace geomath {

double distance(const PositionInfo& a, const PositionInfo& b)
{
    double metres = 0.0;
    double bearing = 0.0;
    Globe::CalDistance(b.dLat, b.dLon, a.dLat, a.dLon, 0.0, metres, bearing);
    return metres;
}

double shoelaceTerm(const PositionInfo& p, const PositionInfo& q)
{
    return p.dLat * q.dLon - q.dLat * p.dLon;
}

// Half of |total| is the ring in square degrees, so winding direction drops out: a total of 2 at
// latitude 0 gives about 12392 square kilometres, and half that at latitude 60.
double ringArea(double total, double referenceLatitude)
{
    constexpr double metresPerArcSecond = 30.9220807759;
    constexpr double pi = 3.14159265358979;
    const double squareDegrees = std::fabs(total) / 2.0;
    const double scale = metresPerArcSecond * metresPerArcSecond * 3600.0 * 3600.0;
    return std::fabs(squareDegrees * scale * std::cos(referenceLatitude * pi / 180.0));
}

} // namespace geomath

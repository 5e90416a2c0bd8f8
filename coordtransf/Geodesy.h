#pragma once

#include "coordtransf/TransfTypes.h"

// Single-ellipsoid primitives: geodetic <-> geocentric and the Gauss-Krueger projection. Each
// works on one point in double precision, keeps no state and allocates nothing.
namespace avrenta {

// The engine's own pi; every angle is converted with the factors derived from it.
constexpr double kPi = 3.14159265358979;
constexpr double kDegToRad = 0.017453292519943278;
constexpr double kRadToDeg = 57.29577951308239;

// Angle in (-pi, pi] from its sine and cosine.
double AngleFromSinCos(double s, double c);

// (B, L, H) in degrees and metres to (X, Y, Z).
TRANSF_POINT GeodeticToGeocentric(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_POINT& blh);
// (X, Y, Z) to (B, L, H); a point on the polar axis gets B = +-90, L = 0.
TRANSF_POINT GeocentricToGeodetic(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_POINT& xyz);

// (B, L, H) to (northing, easting, H). originNorthing is the object's N0.
TRANSF_POINT GaussForward(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_PROJECTION& projection,
                          double originNorthing, const TRANSF_POINT& blh);
// (northing, easting, h) to (B, L, h); undoes GaussForward, including a surface height H0.
TRANSF_POINT GaussInverse(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_PROJECTION& projection,
                          double originNorthing, const TRANSF_POINT& plane);

} // namespace avrenta

/*
 * Shifts WGS-84 positions to GCJ-02. ConvertWgs84ToGcj02 turns degrees into integer units, and
 * OffsetWgs84ToGcj02 checks the box and computes the shift: two polynomials give metres east and
 * north, and two scale functions turn those into degrees at the given latitude. The result travels
 * back as units and becomes degrees again. Nothing is stored between calls.
 */
#include "mapengine/Gcj02.h"

#include <cmath>

namespace {

constexpr double kDegreesPerGcjUnit = 2.712673611111111e-07;
constexpr double kGcjUnitsPerDegree = 3686400.0;
constexpr int kOutsideBox = -27137;

constexpr double kA6 = 18.849555921538762;
constexpr double kA2 = 6.283185307179588;
constexpr double kA1 = 3.141592653589794;
constexpr double kA1By3 = 1.047197551196598;
constexpr double kA1By12 = 0.2617993877991495;
constexpr double kA1By30 = 0.1047197551196598;
constexpr double kWeight = 0.6667;

double RootAbs(double x)
{
    // The square root of the square is |x|, so offsets west of the origin work too: -4 gives 16,
    // 4, then 2.
    return std::sqrt(std::sqrt(x * x));
}

// Largest degree value whose unit count still fits an unsigned 32-bit number.
constexpr double kMaxUnitDegrees = 4294967295.0 / kGcjUnitsPerDegree;

bool ConvertibleToUnits(double degrees)
{
    // The upper limit is about 1165 degrees; NaN fails the first comparison.
    return degrees >= 0.0 && degrees < kMaxUnitDegrees;
}

} // namespace

double GcjSine(double x)
{
    bool negative = false;
    if (x < 0) {
        x = -x;
        negative = true;
    }
    const double turns = x * 0.15915494309189526;
    // Beyond 32-bit turns the reduction of the series is meaningless anyway.
    const int32_t k = turns < 2147483647.0 ? static_cast<int32_t>(turns) : 2147483647;
    x = x - k * 6.28318530717959;
    // Since sin(x) = -sin(x - pi), the upper half turn folds onto [0, pi]. For x = 4 the series
    // runs on 0.858 and the sign flips, giving about -0.757.
    if (x > 3.141592653589793) {
        x = x - 3.141592653589793;
        negative = !negative;
    }
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double x5 = x3 * x2;
    const double x7 = x5 * x2;
    const double x9 = x7 * x2;
    const double x11 = x9 * x2;
    // Taylor series up to the eleventh power. It is about 0.0004 off near pi, so replacing it with
    // std::sin would slightly change the shifted positions.
    double s = x - x3 * 0.166666666666667;
    s = x5 * 0.00833333333333333 + s;
    s = s - x7 * 0.000198412698412698;
    s = x9 * 2.75573192239859e-06 + s;
    s = s - x11 * 2.50521083854417e-08;
    return negative ? -s : s;
}

double GcjLonPolynomial(double x, double y)
{
    // Without the sine terms this is 300 + x + 2y + 0.1x² + 0.1xy + 0.1√|x|, in metres.
    double t = (x + y) * 0.1;
    t = t + 1.0;
    t = t * x;
    t = t + RootAbs(x) * 0.1;
    t = t + y * 2.0;
    t = t + 300.0;
    t = t + (GcjSine(kA2 * x) + GcjSine(kA6 * x)) * 20.0 * kWeight;
    t = t + (GcjSine(kA1By3 * x) * 40.0 + GcjSine(kA1 * x) * 20.0) * kWeight;
    t = t + (GcjSine(kA1By30 * x) * 300.0 + GcjSine(kA1By12 * x) * 150.0) * kWeight;
    return t;
}

double GcjLatPolynomial(double x, double y)
{
    double t = x * 0.1 + y * 0.2;
    t = t + 3.0;
    t = t * y;
    t = t + RootAbs(x) * 0.2;
    t = t + x * 2.0;
    t = t - 100.0;
    // This first pair of sines runs on x, while the two pairs below run on y.
    t = t + (GcjSine(kA2 * x) + GcjSine(kA6 * x)) * 20.0 * kWeight;
    t = t + (GcjSine(kA1By3 * y) * 40.0 + GcjSine(kA1 * y) * 20.0) * kWeight;
    t = t + (GcjSine(kA1By30 * y) * 320.0 + GcjSine(kA1By12 * y) * 160.0) * kWeight;
    return t;
}

double GcjLonScale(double lat, double metres)
{
    const double r = lat * 0.0174532925199433;
    const double s = GcjSine(r);
    const double q = 1.0 - s * s * 0.00669342;
    const double c = std::cos(r);
    // Divides by half the length of the parallel at this latitude. On the equator 300 m become
    // about 0.0027 degrees; the same distance spans more degrees further north.
    return (metres * 180.0) / ((c / std::sqrt(q)) * 20037847.292987);
}

double GcjLatScale(double lat, double metres)
{
    const double r = lat * 0.0174532925199433;
    const double s = GcjSine(r);
    const double q = 1.0 - s * s * 0.00669342;
    // Uses the ellipsoid's radius of curvature along the meridian, which grows towards the poles.
    return (metres * 180.0) / ((6335552.7273521 / (std::sqrt(q) * q)) * 3.1415926);
}

int OffsetWgs84ToGcj02(uint32_t lngUnits, uint32_t latUnits, uint32_t* outLng, uint32_t* outLat)
{
    const double x = static_cast<double>(lngUnits) * kDegreesPerGcjUnit;
    const double y = static_cast<double>(latUnits) * kDegreesPerGcjUnit;
    if (x < 72.004 || x > 137.8347 || y < 0.8293 || y > 55.8271) {
        *outLng = 0;
        *outLat = 0;
        return kOutsideBox;
    }
    const double dy = y - 35.0;
    const double dx = x - 105.0;
    // At longitude 105 and latitude 35 both offsets are 0, so the shift is 300 m east and 100 m
    // south, or about +0.0033 and -0.0009 degrees.
    const double east = GcjLonPolynomial(dx, dy);
    const double north = GcjLatPolynomial(dx, dy);
    // Inside the box both results stay far below 2^32 units.
    *outLng = static_cast<uint32_t>((GcjLonScale(y, east) + x) * kGcjUnitsPerDegree);
    *outLat = static_cast<uint32_t>((GcjLatScale(y, north) + y) * kGcjUnitsPerDegree);
    return 0;
}

void ConvertWgs84ToGcj02(const double* lat, const double* lon, double* outLat, double* outLon)
{
    // Copies are taken first so that no write to an output can change an input still to be read.
    const double inLat = *lat;
    const double inLon = *lon;
    // Negative, NaN or huge inputs lie outside the box; converting them to unsigned units would
    // be undefined, so they are answered before any conversion.
    if (!ConvertibleToUnits(inLat) || !ConvertibleToUnits(inLon)) {
        *outLat = inLat;
        *outLon = inLon;
        return;
    }
    // Truncation drops less than one unit, about 3 cm of latitude.
    const auto latUnits = static_cast<uint32_t>(inLat * kGcjUnitsPerDegree);
    const auto lngUnits = static_cast<uint32_t>(inLon * kGcjUnitsPerDegree);
    uint32_t shiftedLng = 0;
    uint32_t shiftedLat = 0;
    // Outside the box the units come back as 0, so the original degrees are returned instead,
    // without the truncation.
    if (OffsetWgs84ToGcj02(lngUnits, latUnits, &shiftedLng, &shiftedLat) != 0) {
        *outLat = inLat;
        *outLon = inLon;
        return;
    }
    *outLat = shiftedLat * kDegreesPerGcjUnit;
    *outLon = shiftedLng * kDegreesPerGcjUnit;
}

void OffsetWgsPos(const double& lat, const double& lon, double& outLat, double& outLon)
{
    ConvertWgs84ToGcj02(&lat, &lon, &outLat, &outLon);
}

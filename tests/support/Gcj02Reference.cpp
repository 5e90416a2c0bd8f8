/*
 * Turns a WGS 84 position into its GCJ-02 one. shift() measures the position from 105 east, 35
 * north, takes raw offsets in metres from offsetLat() and offsetLon(), and converts them to
 * degrees on the ellipsoid that a and ee describe. No region is tested, so every position is
 * shifted.
 */
#include "tests/support/Gcj02Reference.h"

#include <cmath>

namespace Gcj02Reference {

double offsetLat(double x, double y)
{
    const double pi = M_PI;
    double r =
        -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * pi) + 20.0 * std::sin(2.0 * x * pi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(y * pi) + 40.0 * std::sin(y / 3.0 * pi)) * 2.0 / 3.0;
    r += (160.0 * std::sin(y / 12.0 * pi) + 320.0 * std::sin(y * pi / 30.0)) * 2.0 / 3.0;
    return r;
}

double offsetLon(double x, double y)
{
    const double pi = M_PI;
    double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * pi) + 20.0 * std::sin(2.0 * x * pi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(x * pi) + 40.0 * std::sin(x / 3.0 * pi)) * 2.0 / 3.0;
    r += (150.0 * std::sin(x / 12.0 * pi) + 300.0 * std::sin(x / 30.0 * pi)) * 2.0 / 3.0;
    return r;
}

void shift(double wgLat, double wgLon, double& mgLat, double& mgLon)
{
    const double a = 6378245.0;
    const double ee = 0.00669342162296594323;
    double dLat = offsetLat(wgLon - 105.0, wgLat - 35.0);
    double dLon = offsetLon(wgLon - 105.0, wgLat - 35.0);
    const double radLat = wgLat / 180.0 * M_PI;
    double magic = std::sin(radLat);
    magic = 1 - ee * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // Metres over the meridian's radius of curvature, a(1 - ee) / magic^1.5, give radians, hence
    // the 180 and pi.
    dLat = (dLat * 180.0) / ((a * (1 - ee)) / (magic * sqrtMagic) * M_PI);
    // The parallel's radius shrinks with the cosine of the latitude, so the same metres make more
    // degrees further north.
    dLon = (dLon * 180.0) / (a / sqrtMagic * std::cos(radLat) * M_PI);
    mgLat = wgLat + dLat;
    mgLon = wgLon + dLon;
}

} // namespace Gcj02Reference

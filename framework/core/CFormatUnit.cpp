/*
 * Converts positions between WGS84 and the systems described by coordinate records, and between
 * degrees and geocentric coordinates on a given ellipsoid. Conversions between records go through
 * kelvane::transformPoint, where a null record stands for WGS84. GetPosDsp without a record and
 * GetPosSave use the system currently chosen in the document's settings, while the static methods
 * work only on what they are given. BLH_XYZ and XYZ_BLH are plain arithmetic and need no record.
 */
#include "framework/core/CFormatUnit.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CoordTransform.h"

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Slightly below pi / 2, so exactly 90 degrees already falls into the clamping branch of BLH_XYZ
// and then passes its range check.
constexpr double kHalfPi = 1.570796326794895;
constexpr double kPoleTolerance = 1.5723671231216898; // 90.09 degrees
constexpr int kWenzelRounds = 30;

ST_COORSYSPARA inForm(const ST_COORSYSPARA& record, enumCoorType form)
{
    ST_COORSYSPARA copy(record);
    copy.coordType = form;
    return copy;
}

// Converts (first, second, height) of ST_PT order: GDAL takes the second value as x.
bool convertPoint(const ST_COORSYSPARA* source, const ST_COORSYSPARA* target, bool threeD,
                  ST_PT point, ST_PT* result)
{
    // A point {48, 11, 500} goes in as x = 11, y = 48 and is turned back below; result stays as it
    // was when the transform fails.
    double x = point.y;
    double y = point.x;
    double z = point.h;
    if (!kelvane::transformPoint(source, target, threeD, x, y, &z))
        return false;
    *result = ST_PT{y, x, z};
    return true;
}

const CSetCoord* currentSlots()
{
    if (g_MainFrm == nullptr || g_MainFrm->GetDoc() == nullptr)
        return nullptr;
    return g_MainFrm->GetDoc()->GetSettings().GetCoordParam();
}

} // namespace

bool CFormatUnit::GetPosDsp(double lat, double lon, double height, double& first, double& second,
                            double& h, const ST_COORSYSPARA& record,
                            enumElevationType elevation) const
{
    double x = lon;
    double y = lat;
    double z = height;
    // For sea level heights the transform gets no height at all, and the given one comes back
    // unchanged as h.
    const bool withHeight = elevation != ElevationSeaLevel;
    if (!kelvane::transformPoint(nullptr, &record, withHeight, x, y, withHeight ? &z : nullptr))
        return false;
    first = y;
    second = x;
    h = z;
    return true;
}

enumCoorType CFormatUnit::GetPosDsp(double lat, double lon, double height, double& first,
                                    double& second, double& h, bool* converted) const
{
    const CSetCoord* coordSlots = currentSlots();
    bool ok = false;
    // Also the answer when there is no document, so only converted tells a caller whether the
    // outputs were set.
    enumCoorType form = CoordGeographic;
    if (coordSlots != nullptr) {
        const ST_COORSYSPARA& slot = coordSlots->getDatum(coordSlots->GetDatumNo());
        form = slot.coordType;
        ok = GetPosDsp(lat, lon, height, first, second, h, slot, slot.elevationType);
    }
    if (converted != nullptr)
        *converted = ok;
    return form;
}

bool CFormatUnit::GetPosSave(double first, double second, double height, double& lat, double& lon,
                             double& h) const
{
    const CSetCoord* coordSlots = currentSlots();
    if (coordSlots == nullptr)
        return false;
    const ST_COORSYSPARA& slot = coordSlots->getDatum(coordSlots->GetDatumNo());
    // The reverse of GetPosDsp: the current system is the source, and first and second swap into y
    // and x. The outputs are set only on success.
    double x = second;
    double y = first;
    double z = height;
    const bool withHeight = slot.elevationType != ElevationSeaLevel;
    if (!kelvane::transformPoint(&slot, nullptr, withHeight, x, y, withHeight ? &z : nullptr))
        return false;
    lat = y;
    lon = x;
    h = z;
    return true;
}

bool CFormatUnit::BLH_xyh(ST_PT point, ST_PT* result, const ST_COORSYSPARA& record)
{
    const ST_COORSYSPARA geographic = inForm(record, CoordGeographic);
    const ST_COORSYSPARA plane = inForm(record, CoordPlane);
    return convertPoint(&geographic, &plane, false, point, result);
}

bool CFormatUnit::xyh_BLH(ST_PT point, ST_PT* result, const ST_COORSYSPARA& record)
{
    const ST_COORSYSPARA plane = inForm(record, CoordPlane);
    const ST_COORSYSPARA geographic = inForm(record, CoordGeographic);
    return convertPoint(&plane, &geographic, false, point, result);
}

bool CFormatUnit::BLH_xyh(ST_PT point, ST_PT* result, const ST_COORSYSPARA& source,
                          const ST_COORSYSPARA& target)
{
    return convertPoint(&source, &target, true, point, result);
}

bool CFormatUnit::BLH_BLH(ST_PT point, ST_PT* result, const ST_COORSYSPARA& source,
                          const ST_COORSYSPARA& target)
{
    // The same call as in the two-record BLH_xyh: the target's coordType, not the method chosen,
    // decides the form that comes out.
    return convertPoint(&source, &target, true, point, result);
}

bool CFormatUnit::toWGS84XYZ(ST_PT point, ST_PT* result, const ST_COORSYSPARA& record)
{
    ST_PT wgs84;
    if (!convertPoint(&record, nullptr, true, point, &wgs84))
        return false;
    return BLH_XYZ(wgs84, result, &g_EllipseWGS84);
}

bool CFormatUnit::BLH_XYZ(ST_PT point, ST_PT* result, const ST_ELLIPSE_PARA* ellipse)
{
    const double a = ellipse->longAxis;
    // rate is the inverse flattening and must not be zero: a = 6378137 with 298.257223563 gives b
    // of about 6356752.314.
    const double b = a * (1.0 - 1.0 / ellipse->rate);
    const double e2 = (a * a - b * b) / (a * a);
    double phi = point.x * kDegToRad;
    const double lambda = point.y * kDegToRad;
    // Up to 0.09 degrees beyond a pole counts as the pole; further is no latitude.
    if (phi < -kHalfPi && phi > -kPoleTolerance)
        phi = -kHalfPi;
    else if (phi > kHalfPi && phi < kPoleTolerance)
        phi = kHalfPi;
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(phi >= -kHalfPi && phi <= kHalfPi))
        return false;
    const double sinPhi = std::sin(phi);
    const double n = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    result->x = (n + point.h) * std::cos(phi) * std::cos(lambda);
    result->y = (n + point.h) * std::cos(phi) * std::sin(lambda);
    result->h = (n * (1.0 - e2) + point.h) * sinPhi;
    return true;
}

bool CFormatUnit::XYZ_BLH(ST_PT point, ST_PT* result, const ST_ELLIPSE_PARA* ellipse)
{
    // Wenzel's iteration.
    const double a = ellipse->longAxis;
    const double b = a * (1.0 - 1.0 / ellipse->rate);
    const double e2 = (a * a - b * b) / (a * a);
    const double X = point.x;
    const double Y = point.y;
    const double Z = point.h;
    const double p = std::sqrt(X * X + Y * Y);
    const double r = std::sqrt(X * X + Y * Y + Z * Z);
    double lon = 0.0;
    // On the polar axis there is no direction to take a longitude from, so it stays 0. The limit
    // is about 6 micrometres for an earth-sized a.
    if (p / a < 1e-12) {
        if (r / a < 1e-12)
            return false; // the centre of the earth
    } else {
        lon = std::atan2(Y, X);
    }
    const double ct = Z / r;
    const double st = p / r;
    // The start value is the latitude that is exact for a point on the ellipsoid, with rx scaling
    // sine and cosine to unit length. The rounds below correct it for the height.
    double rx = 1.0 / std::sqrt(1.0 - e2 * (2.0 - e2) * st * st);
    double cphi0 = st * (1.0 - e2) * rx;
    double sphi0 = ct * rx;
    double cphi = cphi0;
    double sphi = sphi0;
    double h = 0.0;
    for (int round = 0; round < kWenzelRounds; ++round) {
        const double rn = a / std::sqrt(1.0 - e2 * sphi0 * sphi0);
        h = p * cphi0 + Z * sphi0 - rn * (1.0 - e2 * sphi0 * sphi0);
        const double rk = e2 * rn / (rn + h);
        rx = 1.0 / std::sqrt(1.0 - rk * (2.0 - rk) * st * st);
        cphi = st * (1.0 - rk) * rx;
        sphi = ct * rx;
        // Sine of the change in latitude in this round. Its square needs no sign check, and 1e-24
        // means 1e-12 rad, some 6 micrometres on the ground. If 30 rounds do not get there, the
        // last values are used.
        const double sdphi = sphi * cphi0 - cphi * sphi0;
        cphi0 = cphi;
        sphi0 = sphi;
        if (sdphi * sdphi <= 1e-24)
            break;
    }
    // At a pole cphi is zero or close to it, and atan of the infinite or huge quotient still gives
    // 90 degrees with the sign of sphi.
    result->x = std::atan(sphi / std::fabs(cphi)) * kRadToDeg;
    result->y = lon * kRadToDeg;
    result->h = h;
    return true;
}

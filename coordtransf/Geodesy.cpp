/*
 * Converts single points between geodetic, geocentric and projected plane coordinates on one
 * ellipsoid. The four public conversions take and return angles in degrees and work in radians in
 * between. GaussForward adds a meridian arc to power series in the longitude difference.
 * GaussInverse uses seriesInverse alone when the surface height is zero; otherwise surfaceInverse
 * starts from that series and corrects it by calling GaussForward again. Both directions share
 * powersOf and meridianA0, so a change to the arc series has to be carried through both.
 */
#include "coordtransf/Geodesy.h"

#include <cmath>

namespace avrenta {

namespace {

// On an earth-sized ellipsoid this angle is about 0.6 mm along the meridian.
constexpr double kLatitudeTolerance = 1e-10; // radians
constexpr int kLatitudeIterations = 10;

// Newton steps for the inverse with a surface height; two or three reach 1e-9 m.
constexpr int kSurfaceIterations = 20;
constexpr double kSurfaceTolerance = 1e-9; // metres
// About 11 mm on the ground: large enough that the difference of two northings of millions of
// metres keeps its leading digits, small enough that the slope hardly changes across it.
constexpr double kDerivativeStep = 1e-7;   // degrees

struct EccentricityPowers
{
    double e2, e4, e6, e8, e10;
};

EccentricityPowers powersOf(double e)
{
    EccentricityPowers p{};
    p.e2 = e * e;
    p.e4 = p.e2 * p.e2;
    p.e6 = p.e4 * p.e2;
    p.e8 = p.e6 * p.e2;
    p.e10 = p.e8 * p.e2;
    return p;
}

// Constant term of the meridian arc series. GaussForward multiplies the latitude by it and
// seriesInverse divides by it, so the two must use the same value. For a sphere (e = 0) it is 1
// and the arc becomes a * B.
double meridianA0(const EccentricityPowers& p)
{
    return 1.0 + 3.0 / 4.0 * p.e2 + 45.0 / 64.0 * p.e4 + 175.0 / 256.0 * p.e6 +
           11025.0 / 16384.0 * p.e8 + 43659.0 / 65536.0 * p.e10;
}

// The inverse series, ignoring the surface height.
TRANSF_POINT seriesInverse(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_PROJECTION& projection,
                           double originNorthing, const TRANSF_POINT& plane)
{
    const double a = ellipsoid.a;
    const EccentricityPowers p = powersOf(ellipsoid.e);
    const double u = plane.x - projection.falseNorthing;
    const double v = plane.y - projection.falseEasting;
    // Undoes the end of GaussForward in reverse order: the offsets come off first, then the scale.
    // originNorthing was subtracted after scaling, so it is added back before the division. The
    // scale must not be zero.
    const double X = (originNorthing + u) / projection.scale;
    const double yPrime = v / projection.scale;

    // The latitude at which an arc growing evenly with the angle would have length X. The sine
    // terms below turn it into the footpoint latitude Bf, the latitude on the central meridian
    // whose arc is X.
    const double beta = X / (meridianA0(p) * (1.0 - p.e2) * a);
    const double K1 =
        (3.0 / 4.0 * p.e2 + 45.0 / 64.0 * p.e4 + 175.0 / 256.0 * p.e6 + 11025.0 / 16384.0 * p.e8) /
        2.0;
    const double K2 = -(63.0 / 64.0 * p.e4 + 277.0 / 128.0 * p.e6 + 58239.0 / 16384.0 * p.e8) / 3.0;
    const double K3 = (151.0 / 128.0 * p.e6 + 17121.0 / 4096.0 * p.e8) / 3.0;
    const double K4 = -(3291.0 / 2048.0 * p.e8) / 3.0;
    const double s = std::sin(beta) * std::sin(beta);
    // Nested form of a polynomial in sin^2(beta), so no multiple-angle sines beyond sin(2 beta)
    // are needed.
    const double Bf = beta + std::sin(2.0 * beta) * (K1 + s * (K2 + s * (K3 + K4 * s)));

    const double sinBf = std::sin(Bf);
    const double cosBf = std::cos(Bf);
    const double t = std::tan(Bf);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double eta2 = p.e2 * cosBf * cosBf / (1.0 - p.e2);
    const double N = a / std::sqrt(1.0 - p.e2 * sinBf * sinBf);
    // The easting as a fraction of the radius N at the footpoint. Latitude uses only its even
    // powers and longitude only its odd ones, so points mirrored about the central meridian get
    // the same B and opposite longitude differences.
    const double D = yPrime / N;
    const double D2 = D * D;
    const double D4 = D2 * D2;
    const double D6 = D4 * D2;

    const double B = Bf - (1.0 + eta2) * t * D2 / 2.0 +
                     (5.0 + 3.0 * t2 + eta2 - 9.0 * eta2 * t2) * (1.0 + eta2) * t * D4 / 24.0 -
                     (61.0 + 90.0 * t2 + 45.0 * t4) * (1.0 + eta2) * t * D6 / 720.0;
    const double L =
        projection.centralMeridian +
        kRadToDeg *
            (D - (1.0 + 2.0 * t2 + eta2) * D2 * D / 6.0 +
             (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * eta2 * t2) * D4 * D / 120.0) /
            cosBf;
    return {B * kRadToDeg, L, plane.z};
}

// Newton iteration on the forward: with a surface height the radii depend on the latitude, so
// the series inverse is only a starting point.
TRANSF_POINT surfaceInverse(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_PROJECTION& projection,
                            double originNorthing, const TRANSF_POINT& plane)
{
    TRANSF_POINT blh = seriesInverse(ellipsoid, projection, originNorthing, plane);
    // Each full step calls GaussForward three times: at the estimate and at one small shift in B
    // and one in L. Only B and L move. If the limit is reached, the latest estimate is returned.
    for (int i = 0; i < kSurfaceIterations; ++i) {
        const TRANSF_POINT f = GaussForward(ellipsoid, projection, originNorthing, blh);
        const double dn = plane.x - f.x;
        const double de = plane.y - f.y;
        // Both residuals must be within tolerance. A NaN fails this comparison and is stopped by
        // the determinant check instead.
        if (std::fabs(dn) < kSurfaceTolerance && std::fabs(de) < kSurfaceTolerance)
            break;
        const TRANSF_POINT fb = GaussForward(ellipsoid, projection, originNorthing,
                                             {blh.x + kDerivativeStep, blh.y, blh.z});
        const TRANSF_POINT fl = GaussForward(ellipsoid, projection, originNorthing,
                                             {blh.x, blh.y + kDerivativeStep, blh.z});
        // Jacobian of (northing, easting) by (B, L) in metres per degree.
        const double nB = (fb.x - f.x) / kDerivativeStep;
        const double eB = (fb.y - f.y) / kDerivativeStep;
        const double nL = (fl.x - f.x) / kDerivativeStep;
        const double eL = (fl.y - f.y) / kDerivativeStep;
        const double det = nB * eL - nL * eB;
        // Dividing by a zero or non-finite determinant would put infinities or NaN into B and L,
        // so the current estimate is kept.
        if (det == 0.0 || !std::isfinite(det))
            break;
        // Solves the 2 x 2 system by Cramer's rule. Both lines use the same dn, de and
        // derivatives, so updating B first does not disturb the step in L.
        blh.x += (eL * dn - nL * de) / det;
        blh.y += (nB * de - eB * dn) / det;
    }
    blh.z = plane.z;
    return blh;
}

} // namespace

// The arcsine only covers -90 to 90 degrees, so the sign of c decides whether to reflect the
// result. For 150 degrees, s = 0.5 and c < 0 give 180 - 30; for -150 degrees, s = -0.5 gives -(-30
// + 180). The result is in radians.
double AngleFromSinCos(double s, double c)
{
    if (c >= 0.0)
        return std::asin(s);
    if (s >= 0.0)
        return kPi - std::asin(s);
    return -(std::asin(s) + kPi);
}

TRANSF_POINT GeodeticToGeocentric(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_POINT& blh)
{
    const double B = blh.x * kDegToRad;
    const double L = blh.y * kDegToRad;
    const double H = blh.z;
    const double e2 = ellipsoid.e * ellipsoid.e;
    const double sinB = std::sin(B);
    const double N = ellipsoid.a / std::sqrt(1.0 - e2 * sinB * sinB);
    // The e2 term appears only in Z because the ellipsoid is flattened along that axis. At B = 0
    // and L = 0 the result is (a + H, 0, 0).
    return {(N + H) * std::cos(L) * std::cos(B), (N + H) * std::sin(L) * std::cos(B),
            ((N + H) - N * e2) * sinB};
}

TRANSF_POINT GeocentricToGeodetic(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_POINT& xyz)
{
    const double X = xyz.x;
    const double Y = xyz.y;
    const double Z = xyz.z;
    const double e2 = ellipsoid.e * ellipsoid.e;
    const double p = std::sqrt(Y * Y + X * X);
    // Must come before the divisions by p below.
    if (p == 0.0) {
        // On the polar axis longitude is undefined; the pole itself is the nearest point.
        const double b = ellipsoid.a * std::sqrt(1.0 - e2);
        return {Z >= 0.0 ? 90.0 : -90.0, 0.0, std::fabs(Z) - b};
    }
    const double L = AngleFromSinCos(Y / p, X / p);
    // Starts from the geocentric latitude, which equals the geodetic one on the equator. With Z =
    // 0 and p = a + 100 the first pass leaves B at 0, gives H = 100 and stops.
    double B = std::atan(Z / p);
    double next = B;
    double H = 0.0;
    for (int i = 0; i < kLatitudeIterations; ++i) {
        const double sinB = std::sin(B);
        const double N = ellipsoid.a / std::sqrt(1.0 - e2 * sinB * sinB);
        H = p / std::cos(B) - N;
        // N depends on the latitude being sought, so it is taken from the previous estimate and
        // the latitude is recomputed until it settles. H belongs to that previous estimate, which
        // on convergence differs from next by no more than the tolerance.
        next = std::atan((N * e2 * sinB + Z) / p);
        if (std::fabs(next - B) <= kLatitudeTolerance)
            break;
        B = next;
    }
    return {next * kRadToDeg, L * kRadToDeg, H};
}

TRANSF_POINT GaussForward(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_PROJECTION& projection,
                          double originNorthing, const TRANSF_POINT& blh)
{
    const double B = blh.x * kDegToRad;
    // Longitude difference from the central meridian: 117.5 degrees against a meridian of 117
    // gives 0.5 degrees, about 0.00873 rad. It is negative to the west, which makes the easting
    // negative before the false easting is added.
    const double l = blh.y * kDegToRad - projection.centralMeridian * kDegToRad;
    const EccentricityPowers p = powersOf(ellipsoid.e);
    const double H0 = projection.surfaceHeight;

    const double sinB = std::sin(B);
    const double cosB = std::cos(B);
    // Radii of the projection surface raised by H0; with H0 = 0 they are a and N.
    const double W2 = 1.0 - p.e2 * sinB * sinB;
    const double aSurface = ellipsoid.a + H0 * W2 / std::sqrt(1.0 - p.e2);
    const double NSurface = aSurface / std::sqrt(W2) + H0 * std::sqrt(W2 / (1.0 - p.e2));

    const double t = std::tan(B);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double eta2 = p.e2 * cosB * cosB / (1.0 - p.e2);
    const double m = l * cosB;
    const double m2 = m * m;
    const double m4 = m2 * m2;

    // Coefficients of sin 2B, sin 4B and sin 6B in the arc series; the divisions by 2, 4 and 6
    // come from integrating the cosines.
    const double c2 = -(3.0 / 4.0 * p.e2 + 15.0 / 16.0 * p.e4 + 525.0 / 512.0 * p.e6 +
                        2205.0 / 2048.0 * p.e8 + 72765.0 / 65536.0 * p.e10) /
                      2.0;
    const double c4 = (15.0 / 64.0 * p.e4 + 105.0 / 256.0 * p.e6 + 2205.0 / 4096.0 * p.e8 +
                       10395.0 / 16384.0 * p.e10) /
                      4.0;
    const double c6 =
        -(35.0 / 512.0 * p.e6 + 315.0 / 2048.0 * p.e8 + 31185.0 / 131072.0 * p.e10) / 6.0;
    // Meridian arc, the sines of multiple angles written in powers of sin B.
    const double sin3 = sinB * sinB * sinB;
    const double sin5 = sin3 * sinB * sinB;
    // Uses sin 4B = cos B (4 sin B - 8 sin^3 B) and sin 6B = cos B (6 sin B - 32 sin^3 B + 32
    // sin^5 B). That is where the factors 8 and 32 come from, so they must change together with c4
    // and c6.
    const double arc =
        aSurface * (1.0 - p.e2) *
        (meridianA0(p) * B + cosB * (sinB * (2.0 * c2 + 4.0 * c4 + 6.0 * c6) -
                                     sin3 * (8.0 * c4 + 32.0 * c6) + 32.0 * c6 * sin5));

    const double x = arc + NSurface * t * m2 / 2.0 +
                     NSurface * t * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta2 * eta2) * m4 / 24.0 +
                     NSurface * t * (61.0 - 58.0 * t2 + t4) * m4 * m2 / 720.0;
    const double y =
        NSurface * m * (1.0 + (1.0 - t2 + eta2) * m2 / 6.0) +
        NSurface * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * eta2 * t2) * m4 * m / 120.0;
    // The scale applies before the offsets, so the false northing, false easting and
    // originNorthing are not scaled here.
    return {x * projection.scale + projection.falseNorthing - originNorthing,
            y * projection.scale + projection.falseEasting, blh.z};
}

TRANSF_POINT GaussInverse(const TRANSF_ELLIPSOID& ellipsoid, const TRANSF_PROJECTION& projection,
                          double originNorthing, const TRANSF_POINT& plane)
{
    // The test is exact: even a tiny nonzero height takes the iterative path.
    if (projection.surfaceHeight == 0.0)
        return seriesInverse(ellipsoid, projection, originNorthing, plane);
    return surfaceInverse(ellipsoid, projection, originNorthing, plane);
}

} // namespace avrenta

/*
 * Converts points between two coordinate systems, each in geodetic (B, L, H), geocentric (X, Y, Z)
 * and Gauss plane (x, y, h) form, and a local grid built on plane 2. The public conversions nest
 * small helpers, read from the inside out, and cross between the systems in geocentric form
 * through bf and bi. m_steps switches the datum, height and four-parameter steps; with the datum
 * step off both systems count as one, on ellipsoid 2. Set ellipsoid 2 before the projection,
 * because SetProjection derives m_originNorthing from it.
 */
#include "coordtransf/CAvrenta.h"

#include "coordtransf/CParamLstSquares.h"
#include "coordtransf/Geodesy.h"
#include "coordtransf/TransfSteps.h"

#include <cmath>
#include <cstring>

namespace avrenta {

namespace {

// Computed once when the library is loaded.
const double kWgs84Eccentricity = std::sqrt(0.0066943799901413165);
// Both literals are squared eccentricities; the root gives the plain eccentricity that
// makeEllipsoid stores.
const double kKrassovskyEccentricity = std::sqrt(0.006693421622965943);

TRANSF_ELLIPSOID makeEllipsoid(int32_t kind, double a, double e)
{
    TRANSF_ELLIPSOID ellipsoid{};
    ellipsoid.kind = kind;
    ellipsoid.a = a;
    ellipsoid.e = e;
    std::strcpy(ellipsoid.name, "WGS84");
    return ellipsoid;
}

// Carries any of the three coordinate forms; the meaning of a, b and c depends on the helper that
// receives the point.
TRANSF_POINT point(double a, double b, double c)
{
    return {a, b, c};
}

} // namespace

// Ellipsoid 1 starts as WGS84 and ellipsoid 2 as Krassovsky, with all three steps switched on.
// m_originNorthing stays 0 until SetProjection works it out.
CAvrenta::CAvrenta()
    : m_projection{0, 0.0, 500000.0, 0.0, 123.0, 1.0, 0.0}, m_seven{}, m_four{0.0, 0.0, 0.0, 1.0},
      m_height{}, m_ellipsoid1(makeEllipsoid(0, 6378137.0, kWgs84Eccentricity)),
      m_ellipsoid2(makeEllipsoid(1, 6378245.0, kKrassovskyEccentricity)), m_steps{1, 1, 1},
      m_option(1), m_shift{}, m_originNorthing(0.0)
{}

CAvrenta::~CAvrenta() = default;

// Any nonzero value switches the step on.
bool CAvrenta::datumOn() const
{
    return m_steps.datum != 0;
}

TRANSF_POINT CAvrenta::gc1(const TRANSF_POINT& p) const
{
    return GeodeticToGeocentric(m_ellipsoid1, p);
}

TRANSF_POINT CAvrenta::gc2(const TRANSF_POINT& p) const
{
    return GeodeticToGeocentric(m_ellipsoid2, p);
}

TRANSF_POINT CAvrenta::cg1(const TRANSF_POINT& p) const
{
    return GeocentricToGeodetic(m_ellipsoid1, p);
}

TRANSF_POINT CAvrenta::cg2(const TRANSF_POINT& p) const
{
    return GeocentricToGeodetic(m_ellipsoid2, p);
}

// Both planes share m_projection and m_originNorthing; gf1 and gf2 differ only in the ellipsoid.
TRANSF_POINT CAvrenta::gf1(const TRANSF_POINT& p) const
{
    return GaussForward(m_ellipsoid1, m_projection, m_originNorthing, p);
}

TRANSF_POINT CAvrenta::gf2(const TRANSF_POINT& p) const
{
    return GaussForward(m_ellipsoid2, m_projection, m_originNorthing, p);
}

TRANSF_POINT CAvrenta::gi1(const TRANSF_POINT& p) const
{
    return GaussInverse(m_ellipsoid1, m_projection, m_originNorthing, p);
}

TRANSF_POINT CAvrenta::gi2(const TRANSF_POINT& p) const
{
    return GaussInverse(m_ellipsoid2, m_projection, m_originNorthing, p);
}

// Geocentric system 1 to geocentric system 2, by the seven parameters; bi goes the other way.
TRANSF_POINT CAvrenta::bf(const TRANSF_POINT& p) const
{
    return BursaForward(m_seven, p);
}

TRANSF_POINT CAvrenta::bi(const TRANSF_POINT& p) const
{
    // Finite rotations never make the matrix singular; the input then passes unchanged.
    TRANSF_POINT out = p;
    BursaInverse(m_seven, p, out);
    return out;
}

// Plane 2 to the local grid. The height step comes first and so works on coordinates the
// four-parameter step has not yet moved.
TRANSF_POINT CAvrenta::localEnding(const TRANSF_POINT& plane2) const
{
    TRANSF_POINT p = plane2;
    if (m_steps.height != 0)
        p = AddHeightSurface(m_height, p);
    if (m_steps.fourPara != 0)
        p = PlaneFourPara(m_four, p, Direction::Forward);
    return p;
}

// Undoes localEnding in reverse order: the plane coordinates must be back on plane 2 before the
// height surface is removed, or it would be taken at another place than the one where it was
// added.
TRANSF_POINT CAvrenta::localOpening(const TRANSF_POINT& local) const
{
    TRANSF_POINT p = local;
    if (m_steps.fourPara != 0)
        p = PlaneFourPara(m_four, p, Direction::Inverse);
    if (m_steps.height != 0)
        p = RemoveHeightSurface(m_height, p);
    return p;
}

// With the datum step on: geodetic 1, geocentric 1, geocentric 2, geodetic 2, plane 2. With it
// off, the input is projected directly on ellipsoid 2.
TRANSF_POINT CAvrenta::BLH1ToPlane2(const TRANSF_POINT& blh) const
{
    return datumOn() ? gf2(cg2(bf(gc1(blh)))) : gf2(blh);
}

// Slots 8 to 19.

void CAvrenta::BLH1ToLocal(double B, double L, double H, TRANSF_POINT* out)
{
    *out = localEnding(BLH1ToPlane2(point(B, L, H)));
}

// With the datum step off this uses gf2, not gf1, since ellipsoid 2 then serves both systems. The
// other conversions between systems follow the same rule.
void CAvrenta::BLH2ToPlane1(double B, double L, double H, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(B, L, H);
    *out = datumOn() ? gf1(cg1(bi(gc2(in)))) : gf2(in);
}

// The plane has to be unprojected to geodetic form first, because the datum step works on
// geocentric points only.
void CAvrenta::Plane1ToBLH2(double x, double y, double h, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(x, y, h);
    *out = datumOn() ? cg2(bf(gc1(gi1(in)))) : gi2(in);
}

// Reverse path of BLH1ToLocal: the local corrections come off first, then the projection, then the
// datum.
void CAvrenta::LocalToBLH1(double x, double y, double h, TRANSF_POINT* out)
{
    const TRANSF_POINT plane2 = localOpening(point(x, y, h));
    *out = datumOn() ? cg1(bi(gc2(gi2(plane2)))) : gi2(plane2);
}

void CAvrenta::XYZ1ToBLH2(double X, double Y, double Z, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(X, Y, Z);
    *out = datumOn() ? cg2(bf(in)) : cg2(in);
}

// Even with the datum step off a conversion remains, from geocentric to geodetic form on ellipsoid
// 2.
void CAvrenta::XYZ2ToBLH1(double X, double Y, double Z, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(X, Y, Z);
    *out = datumOn() ? cg1(bi(in)) : cg2(in);
}

void CAvrenta::BLH1ToXYZ2(double B, double L, double H, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(B, L, H);
    *out = datumOn() ? bf(gc1(in)) : gc2(in);
}

void CAvrenta::BLH2ToXYZ1(double B, double L, double H, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(B, L, H);
    *out = datumOn() ? bi(gc2(in)) : gc2(in);
}

// The switch decides only whether bf runs; the way through geodetic 2 and plane 2 is the same in
// both cases.
void CAvrenta::XYZ1ToLocal(double X, double Y, double Z, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(X, Y, Z);
    *out = localEnding(gf2(cg2(datumOn() ? bf(in) : in)));
}

void CAvrenta::XYZ2ToPlane1(double X, double Y, double Z, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(X, Y, Z);
    *out = datumOn() ? gf1(cg1(bi(in))) : gf2(cg2(in));
}

// With the datum step off, the same plane point is unprojected on ellipsoid 2 and never meets
// ellipsoid 1.
void CAvrenta::Plane1ToXYZ2(double x, double y, double h, TRANSF_POINT* out)
{
    const TRANSF_POINT in = point(x, y, h);
    *out = datumOn() ? bf(gc1(gi1(in))) : gc2(gi2(in));
}

// Everything up to geocentric 2 is common to both cases; only the final bi depends on the datum
// step.
void CAvrenta::LocalToXYZ1(double x, double y, double h, TRANSF_POINT* out)
{
    const TRANSF_POINT xyz2 = gc2(gi2(localOpening(point(x, y, h))));
    *out = datumOn() ? bi(xyz2) : xyz2;
}

// Slots 20 to 25.

void CAvrenta::XYZ1ToXYZ2(TRANSF_POINT in, TRANSF_POINT* out)
{
    *out = datumOn() ? bf(in) : in;
}

// Both ends are geocentric, so with the datum step off the point passes unchanged.
void CAvrenta::XYZ2ToXYZ1(TRANSF_POINT in, TRANSF_POINT* out)
{
    *out = datumOn() ? bi(in) : in;
}

// The input arrives as a copy, so out may point at the caller's own input point.
void CAvrenta::BLH1ToBLH2(TRANSF_POINT in, TRANSF_POINT* out)
{
    *out = datumOn() ? cg2(bf(gc1(in))) : in;
}

void CAvrenta::BLH2ToBLH1(TRANSF_POINT in, TRANSF_POINT* out)
{
    *out = datumOn() ? cg1(bi(gc2(in))) : in;
}

// With the datum step off, plane 1 is taken as plane 2 and goes straight to the local corrections.
void CAvrenta::Plane1ToLocal(TRANSF_POINT in, TRANSF_POINT* out)
{
    *out = localEnding(datumOn() ? gf2(cg2(bf(gc1(gi1(in))))) : in);
}

// The local corrections are removed in both cases; without the datum step the plane 2 point is
// already the answer.
void CAvrenta::LocalToPlane1(TRANSF_POINT in, TRANSF_POINT* out)
{
    const TRANSF_POINT plane2 = localOpening(in);
    *out = datumOn() ? gf1(cg1(bi(gc2(gi2(plane2))))) : plane2;
}

// Slots 26 to 37.

void CAvrenta::BLHToXYZOn1(double B, double L, double H, TRANSF_POINT* out)
{
    *out = gc1(point(B, L, H));
}

// The On1 and On2 methods stay on one ellipsoid and do not look at m_steps, so neither the datum
// step nor the local corrections apply.
void CAvrenta::XYZToBLHOn1(double X, double Y, double Z, TRANSF_POINT* out)
{
    *out = cg1(point(X, Y, Z));
}

void CAvrenta::BLHToPlaneOn1(double B, double L, double H, TRANSF_POINT* out)
{
    *out = gf1(point(B, L, H));
}

void CAvrenta::PlaneToBLHOn1(double x, double y, double h, TRANSF_POINT* out)
{
    *out = gi1(point(x, y, h));
}

void CAvrenta::XYZToPlaneOn1(double X, double Y, double Z, TRANSF_POINT* out)
{
    *out = gf1(cg1(point(X, Y, Z)));
}

// Passes through geodetic form, the only link between plane and geocentric coordinates here.
void CAvrenta::PlaneToXYZOn1(double x, double y, double h, TRANSF_POINT* out)
{
    *out = gc1(gi1(point(x, y, h)));
}

void CAvrenta::BLHToXYZOn2(double B, double L, double H, TRANSF_POINT* out)
{
    *out = gc2(point(B, L, H));
}

void CAvrenta::XYZToBLHOn2(double X, double Y, double Z, TRANSF_POINT* out)
{
    *out = cg2(point(X, Y, Z));
}

// Gives the same result as BLH1ToPlane2 with the datum step off.
void CAvrenta::BLHToPlaneOn2(double B, double L, double H, TRANSF_POINT* out)
{
    *out = gf2(point(B, L, H));
}

void CAvrenta::PlaneToBLHOn2(double x, double y, double h, TRANSF_POINT* out)
{
    *out = gi2(point(x, y, h));
}

void CAvrenta::XYZToPlaneOn2(double X, double Y, double Z, TRANSF_POINT* out)
{
    *out = gf2(cg2(point(X, Y, Z)));
}

void CAvrenta::PlaneToXYZOn2(double x, double y, double h, TRANSF_POINT* out)
{
    *out = gc2(gi2(point(x, y, h)));
}

// Setters and getters.

void CAvrenta::SetProjection(const TRANSF_PROJECTION* projection)
{
    m_projection = *projection;
    // Must be cleared before the gf2 call below, which reads it; otherwise the previous
    // projection's value would enter the new one.
    m_originNorthing = 0.0;
    const TRANSF_POINT origin =
        gf2(point(m_projection.originLatitude, m_projection.centralMeridian, 0.0));
    // Computed on ellipsoid 2 and used for both planes. SetEllipsoid2 does not refresh it, so call
    // SetProjection again after changing that ellipsoid.
    m_originNorthing = origin.x - m_projection.falseNorthing;
}

// The block is copied, so the caller may release it afterwards; the pointer must not be null.
void CAvrenta::SetSevenPara(const TRANSF_SEVEN_PARA* para)
{
    m_seven = *para;
}

// Takes effect only while the fourPara step is on.
void CAvrenta::SetFourPara(const TRANSF_FOUR_PARA* para)
{
    m_four = *para;
}

// Takes effect only while the height step is on.
void CAvrenta::SetHeightPara(const TRANSF_HEIGHT_PARA* para)
{
    m_height = *para;
}

// With the datum step off, only the On1 methods use this ellipsoid.
void CAvrenta::SetEllipsoid1(const TRANSF_ELLIPSOID* ellipsoid)
{
    m_ellipsoid1.kind = ellipsoid->kind;
    m_ellipsoid1.a = ellipsoid->a;
    m_ellipsoid1.e = ellipsoid->e;
}

void CAvrenta::SetEllipsoid2(const TRANSF_ELLIPSOID* ellipsoid)
{
    m_ellipsoid2.kind = ellipsoid->kind;
    m_ellipsoid2.a = ellipsoid->a;
    m_ellipsoid2.e = ellipsoid->e;
    // The caller's name need not be terminated within its 16 bytes.
    const size_t length = strnlen(ellipsoid->name, sizeof ellipsoid->name - 1);
    std::memcpy(m_ellipsoid2.name, ellipsoid->name, length);
    // At most 15 characters are copied, so at least one zero always ends the name: 16 characters
    // without a terminator keep 15, and a 5-character name is followed by 11 zeros.
    std::memset(m_ellipsoid2.name + length, 0, sizeof m_ellipsoid2.name - length);
}

void CAvrenta::SetOption(int option)
{
    m_option = option;
}

// Replaces all three switches at once, effective from the next conversion.
void CAvrenta::SetSteps(const TRANSF_STEPS* steps)
{
    m_steps = *steps;
}

// Fills the caller's block and returns the same pointer; later changes to the block do not reach
// this object.
TRANSF_SEVEN_PARA* CAvrenta::GetSevenPara(TRANSF_SEVEN_PARA* out)
{
    *out = m_seven;
    return out;
}

TRANSF_HEIGHT_PARA* CAvrenta::GetHeightPara(TRANSF_HEIGHT_PARA* out)
{
    *out = m_height;
    return out;
}

TRANSF_FOUR_PARA* CAvrenta::GetFourPara(TRANSF_FOUR_PARA* out)
{
    *out = m_four;
    return out;
}

// The pointer is borrowed: m_sevenFit keeps ownership, so the caller must not delete it. The other
// two fits work alike.
CIParamLstSquares* CAvrenta::GetSevenParaFit()
{
    return m_sevenFit.get();
}

CIParamLstSquares* CAvrenta::GetHeightFit()
{
    return m_heightFit.get();
}

CIParamLstSquares* CAvrenta::GetFourParaFit()
{
    return m_fourFit.get();
}

// Returns the live member, not a copy: writing through it changes the following conversions
// without SetSteps, and it is valid only as long as this object.
TRANSF_STEPS* CAvrenta::GetSteps()
{
    return &m_steps;
}

} // namespace avrenta

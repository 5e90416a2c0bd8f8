// The eighteen composite conversions: each pair undoes itself under every switch combination.

#include "tests/coordtransf/TransfFixture.h"

#include <functional>

#include <gtest/gtest.h>

namespace ChainsTest_cpp {

namespace {

// Says which sample point a conversion starts from and how the result is measured: degrees with a
// height, metres from the Earth's centre, or grid metres with a height.
enum class Kind
{
    Geodetic,
    Geocentric,
    Plane
};

using Slot = std::function<void(CITransf&, const TRANSF_POINT&, TRANSF_POINT*)>;

// The forward conversion takes a point of the input kind, and the inverse has to bring its result
// back to that point.
struct RoundTrip
{
    const char* name;
    Kind input;
    Slot forward;
    Slot inverse;
};

// The conversions come with two signatures, one taking three separate numbers and one taking a
// point. These two macros wrap them in lambdas of the same shape, so that one table and one loop
// can serve both; an entry must use the macro that fits its method.
#define POINT_SLOT(op)                                                                             \
    [](CITransf& t, const TRANSF_POINT& p, TRANSF_POINT* o) { t.op(p.x, p.y, p.z, o); }
#define VALUE_SLOT(op) [](CITransf& t, const TRANSF_POINT& p, TRANSF_POINT* o) { t.op(p, o); }

const RoundTrip kRoundTrips[] = {
    {"8 BLH1ToLocal / 11 LocalToBLH1", Kind::Geodetic, POINT_SLOT(BLH1ToLocal),
     POINT_SLOT(LocalToBLH1)},
    {"9 BLH2ToPlane1 / 10 Plane1ToBLH2", Kind::Geodetic, POINT_SLOT(BLH2ToPlane1),
     POINT_SLOT(Plane1ToBLH2)},
    {"12 XYZ1ToBLH2 / 15 BLH2ToXYZ1", Kind::Geocentric, POINT_SLOT(XYZ1ToBLH2),
     POINT_SLOT(BLH2ToXYZ1)},
    {"13 XYZ2ToBLH1 / 14 BLH1ToXYZ2", Kind::Geocentric, POINT_SLOT(XYZ2ToBLH1),
     POINT_SLOT(BLH1ToXYZ2)},
    {"16 XYZ1ToLocal / 19 LocalToXYZ1", Kind::Geocentric, POINT_SLOT(XYZ1ToLocal),
     POINT_SLOT(LocalToXYZ1)},
    {"17 XYZ2ToPlane1 / 18 Plane1ToXYZ2", Kind::Geocentric, POINT_SLOT(XYZ2ToPlane1),
     POINT_SLOT(Plane1ToXYZ2)},
    {"20 XYZ1ToXYZ2 / 21 XYZ2ToXYZ1", Kind::Geocentric, VALUE_SLOT(XYZ1ToXYZ2),
     VALUE_SLOT(XYZ2ToXYZ1)},
    {"22 BLH1ToBLH2 / 23 BLH2ToBLH1", Kind::Geodetic, VALUE_SLOT(BLH1ToBLH2),
     VALUE_SLOT(BLH2ToBLH1)},
    {"24 Plane1ToLocal / 25 LocalToPlane1", Kind::Plane, VALUE_SLOT(Plane1ToLocal),
     VALUE_SLOT(LocalToPlane1)},
    // The reverse direction of each pair.
    {"11 LocalToBLH1 / 8 BLH1ToLocal", Kind::Plane, POINT_SLOT(LocalToBLH1),
     POINT_SLOT(BLH1ToLocal)},
    {"10 Plane1ToBLH2 / 9 BLH2ToPlane1", Kind::Plane, POINT_SLOT(Plane1ToBLH2),
     POINT_SLOT(BLH2ToPlane1)},
    {"19 LocalToXYZ1 / 16 XYZ1ToLocal", Kind::Plane, POINT_SLOT(LocalToXYZ1),
     POINT_SLOT(XYZ1ToLocal)},
    {"18 Plane1ToXYZ2 / 17 XYZ2ToPlane1", Kind::Plane, POINT_SLOT(Plane1ToXYZ2),
     POINT_SLOT(XYZ2ToPlane1)},
    {"25 LocalToPlane1 / 24 Plane1ToLocal", Kind::Plane, VALUE_SLOT(LocalToPlane1),
     VALUE_SLOT(Plane1ToLocal)},
};

void configure(CITransf& t, const TRANSF_STEPS& steps)
{
    // Shifts are in metres, rotations in arc seconds, and the scale is a plain ratio, so 2.5e-6
    // means 2.5 parts per million. None of the seven is zero, so a term left out of just one
    // direction would show.
    const TRANSF_SEVEN_PARA seven{-25.0, 110.0, 45.0, 0.9, -0.4, 0.7, 2.5e-6};
    // Two shifts, a rotation in arc seconds and a scale factor near 1, here 20 parts per million
    // above it.
    const TRANSF_FOUR_PARA four{-120.0, 80.0, 12.0, 1.00002};
    // A tilted plane: 3 m plus a slope along each grid axis. At a northing of 3455000 m the first
    // slope alone adds about 3.5 m.
    const TRANSF_HEIGHT_PARA height{{3.0, 1e-6, -2e-6, 0, 0, 0}};
    const TRANSF_PROJECTION grid = projection(0.0, 500000.0, 0.0, 121.0);
    t.SetProjection(&grid);
    t.SetSevenPara(&seven);
    t.SetFourPara(&four);
    t.SetHeightPara(&height);
    // The parameters are installed in full whatever the switches say; the steps alone decide which
    // of them take part.
    t.SetSteps(&steps);
}

// Gives the distance between two points in metres for each kind, so that one limit serves the
// whole table. Geodetic points hold degrees in x and y, so their differences become a ground
// distance at the latitude of a before the height difference is added at right angles.
double mismatch(Kind kind, const TRANSF_POINT& a, const TRANSF_POINT& b)
{
    if (kind == Kind::Geodetic)
        return std::hypot(groundDistance(a.x, a.x - b.x, a.y - b.y), a.z - b.z);
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

TEST(AvrentaChains, EveryPairUndoesItselfUnderEverySwitchCombination)
{
    const TRANSF_POINT geodetic{31.2, 121.4, 45.0};
    // Northing first, then easting: about 31.2 degrees north and 60 km west of the central
    // meridian, since the false easting is 500000 m.
    const TRANSF_POINT plane{3455000.0, 440000.0, 45.0};
    for (int combination = 0; combination < 8; ++combination) {
        // The three low bits are the switches. Combination 5, binary 101, turns the datum and
        // height steps on and leaves the four-parameter step off.
        const TRANSF_STEPS steps{combination & 1, (combination >> 1) & 1, (combination >> 2) & 1};
        const TransfPtr t = makeTransf();
        configure(*t, steps);
        TRANSF_POINT geocentric{};
        // Computed from the geodetic sample and not typed in, so the geocentric input lies near
        // the Earth's surface, where the conversion back to latitude has a sensible answer.
        t->BLHToXYZOn1(geodetic.x, geodetic.y, geodetic.z, &geocentric);
        for (const RoundTrip& r : kRoundTrips) {
            SCOPED_TRACE(testing::Message() << r.name << " datum " << steps.datum << " four "
                                            << steps.fourPara << " height " << steps.height);
            const TRANSF_POINT in = r.input == Kind::Geodetic     ? geodetic
                                    : r.input == Kind::Geocentric ? geocentric
                                                                  : plane;
            TRANSF_POINT mid{}, back{};
            r.forward(*t, in, &mid);
            // Both directions run on the same object, so they share one set of parameters and
            // switches.
            r.inverse(*t, mid, &back);
            EXPECT_LT(mismatch(r.input, in, back), 1e-3);
        }
    }
}

TEST(AvrentaChains, DatumSwitchOffWorksOnEllipsoid2Alone)
{
    const TransfPtr t = makeTransf();
    // Datum off, both local steps on. With the datum off, geodetic coordinates of the first system
    // go straight into the projection of ellipsoid 2.
    configure(*t, {0, 1, 1});
    TRANSF_POINT local{}, plane{}, expected{};
    t->BLH1ToLocal(31.2, 121.4, 45.0, &local);
    t->BLHToPlaneOn2(31.2, 121.4, 45.0, &plane);
    t->Plane1ToLocal(plane, &expected); // datum off: copy, then the local ending
    // Exact equality, not a tolerance: the composite must do the same arithmetic as the two calls
    // made by hand.
    EXPECT_EQ(local.x, expected.x);
    EXPECT_EQ(local.y, expected.y);
    EXPECT_EQ(local.z, expected.z);
    TRANSF_POINT copy{};
    // With no datum step the two geocentric systems coincide, so the coordinates pass through
    // unchanged.
    t->XYZ1ToXYZ2({1.0, 2.0, 3.0}, &copy);
    EXPECT_EQ(copy.x, 1.0);
    EXPECT_EQ(copy.z, 3.0);
    t->BLH1ToBLH2({31.2, 121.4, 45.0}, &copy);
    EXPECT_EQ(copy.x, 31.2);
    EXPECT_EQ(copy.y, 121.4);
}

TEST(AvrentaChains, WithoutLocalStepsLocalIsTheEllipsoid2Plane)
{
    const TransfPtr t = makeTransf();
    // The opposite setting: the datum shift applies, while plane and height stay as projected.
    configure(*t, {1, 0, 0});
    TRANSF_POINT local{}, blh2{}, plane{};
    t->BLH1ToLocal(31.2, 121.4, 45.0, &local);
    t->BLH1ToBLH2({31.2, 121.4, 45.0}, &blh2);
    // The expected value takes the long way round, through geodetic coordinates on ellipsoid 2,
    // and must match to the last bit.
    t->BLHToPlaneOn2(blh2.x, blh2.y, blh2.z, &plane);
    EXPECT_EQ(local.x, plane.x);
    EXPECT_EQ(local.y, plane.y);
    EXPECT_EQ(local.z, plane.z);
}

} // namespace

} // namespace ChainsTest_cpp

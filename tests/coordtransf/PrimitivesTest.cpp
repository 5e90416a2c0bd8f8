// Geodetic <-> geocentric and the Gauss-Krueger projection, against PROJ and GeographicLib.

#include "tests/coordtransf/ToolRun.h"
#include "tests/coordtransf/TransfFixture.h"

#include <limits>

#include <gtest/gtest.h>

namespace PrimitivesTest_cpp {

namespace {

// Semi-major axis in metres and inverse flattening; the polar test derives the semi-minor axis
// from them.
constexpr double kKrassA = 6378245.0;
constexpr double kKrassInvF = 298.3;

struct GeocentricCase
{
    // Latitude and longitude in degrees, height in metres.
    double B, L, H;
    double X1, Y1, Z1; // WGS 84: cct -d 6 +proj=cart +ellps=WGS84 (input L B H)
    double X2, Y2, Z2; // Krassovsky: CartConvert -e 6378245 1/298.3 -p 6 (input B L H)
};

// The rows take in both hemispheres, both signs of longitude, the equator, points one degree from
// either pole and a negative height, so a wrong sign or a weak spot near the poles shows up.
const GeocentricCase kGeocentric[] = {
    {53.80939444444444, 2.12955, 73, 3771793.967642, 140253.341900, 5124304.349351, 3771856.651728,
     140255.672794, 5124394.455119},
    {30, 120, 100, -2764171.620917, 4787685.688268, 3170423.735384, -2764218.093779, 4787766.181626,
     3170480.097298},
    {-33.9, 151.2, 50, -4643982.394683, 2553050.926178, -3537273.235161, -4644060.336195,
     2553093.774887, -3537336.015283},
    {0, 123, 0, -3473782.380874, 5349155.780224, 0.0, -3473841.201889, 5349246.356645, 0.0},
    {60, -170, 2000, -3149518.192147, -555345.033508, 5502209.184746, -3149570.368499,
     -555354.233606, 5502305.643749},
    {45, 125, -30, -2591171.509789, 3700576.426831, 4487327.195662, -2591214.762976, 3700638.198785,
     4487406.430056},
    {89, 10, 0, 109991.399721, 19394.451417, 6355777.626639, 109993.209143, 19394.770467,
     6355888.315133},
    {-89, -45, 1000, 78987.820322, -78987.820322, -6356777.474335, 78989.119514, -78989.119514,
     -6356888.162828},
};

TEST(AvrentaPrimitives, GeodeticToGeocentricMatchesCctAndCartConvert)
{
    const TransfPtr t = makeTransf();
    // The same geodetic numbers go through both ellipsoids. The references carry six decimals, so
    // their rounding is far below the 0.1 mm tolerance.
    for (const GeocentricCase& c : kGeocentric) {
        SCOPED_TRACE(testing::Message() << c.B << " " << c.L << " " << c.H);
        TRANSF_POINT p1{}, p2{};
        t->BLHToXYZOn1(c.B, c.L, c.H, &p1);
        t->BLHToXYZOn2(c.B, c.L, c.H, &p2);
        EXPECT_NEAR(p1.x, c.X1, 1e-4);
        EXPECT_NEAR(p1.y, c.Y1, 1e-4);
        EXPECT_NEAR(p1.z, c.Z1, 1e-4);
        EXPECT_NEAR(p2.x, c.X2, 1e-4);
        EXPECT_NEAR(p2.y, c.Y2, 1e-4);
        EXPECT_NEAR(p2.z, c.Z2, 1e-4);
    }
}

TEST(AvrentaPrimitives, GuidanceGeocentricExample)
{
    // 53 deg 48' 33.82" N, 2 deg 07' 46.38" E, 73 m on WGS 84.
    const TransfPtr t = makeTransf();
    TRANSF_POINT p{};
    // Degrees, minutes and seconds are summed in place: 48/60 + 33.82/3600 = 0.809394, giving
    // 53.809394, and the longitude becomes 2.12955. This is the first point of the table above.
    t->BLHToXYZOn1(53.0 + 48.0 / 60 + 33.82 / 3600, 2.0 + 7.0 / 60 + 46.38 / 3600, 73.0, &p);
    // The reference has three decimals, so half a millimetre is just its rounding error.
    EXPECT_NEAR(p.x, 3771793.968, 5e-4);
    EXPECT_NEAR(p.y, 140253.342, 5e-4);
    EXPECT_NEAR(p.z, 5124304.349, 5e-4);
}

TEST(AvrentaPrimitives, GeocentricAgreesWithToolsRunNow)
{
    REQUIRE_TOOL("cct");
    REQUIRE_TOOL("CartConvert");
    // Two input lists are needed because cct reads longitude first and CartConvert reads latitude
    // first.
    toolrun::Rows lonLat, latLon;
    for (const GeocentricCase& c : kGeocentric) {
        lonLat.push_back({c.L, c.B, c.H});
        latLon.push_back({c.B, c.L, c.H});
    }
    const toolrun::Rows wgs =
        toolrun::run("cct", {"-d", "6", "+proj=cart", "+ellps=WGS84"}, lonLat, 3);
    const toolrun::Rows krass =
        toolrun::run("CartConvert", {"-e", "6378245", "1/298.3", "-p", "6"}, latLon, 3);
    // Rows are paired by index below, so a missing output line must stop the test before the loop
    // reads past the end.
    ASSERT_EQ(wgs.size(), std::size(kGeocentric));
    ASSERT_EQ(krass.size(), std::size(kGeocentric));
    const TransfPtr t = makeTransf();
    for (size_t i = 0; i < wgs.size(); ++i) {
        TRANSF_POINT p1{}, p2{};
        t->BLHToXYZOn1(latLon[i][0], latLon[i][1], latLon[i][2], &p1);
        t->BLHToXYZOn2(latLon[i][0], latLon[i][1], latLon[i][2], &p2);
        EXPECT_NEAR(p1.x, wgs[i][0], 1e-4);
        EXPECT_NEAR(p1.y, wgs[i][1], 1e-4);
        EXPECT_NEAR(p1.z, wgs[i][2], 1e-4);
        EXPECT_NEAR(p2.x, krass[i][0], 1e-4);
        EXPECT_NEAR(p2.y, krass[i][1], 1e-4);
        EXPECT_NEAR(p2.z, krass[i][2], 1e-4);
    }
}

TEST(AvrentaPrimitives, GeocentricRoundTripOnBothEllipsoids)
{
    const TransfPtr t = makeTransf();
    // Latitude errors are compared in radians: 1e-10 rad on a radius of about 6.4e6 m is roughly
    // 0.6 mm. The longitude checks stay in degrees.
    constexpr double kRad = 3.14159265358979 / 180.0;
    // The step of 7.5 is exact in binary, so B does not drift. It runs from -89 to 83.5, which
    // makes 24 latitudes with three heights each.
    for (double B = -89.0; B <= 89.0; B += 7.5)
        for (double H : {-100.0, 0.0, 4500.0}) {
            SCOPED_TRACE(testing::Message() << B << " " << H);
            TRANSF_POINT xyz{}, back{};
            t->BLHToXYZOn1(B, 37.25, H, &xyz);
            t->XYZToBLHOn1(xyz.x, xyz.y, xyz.z, &back);
            EXPECT_NEAR(back.x * kRad, B * kRad, 1e-10);
            EXPECT_NEAR(back.y, 37.25, 1e-10);
            EXPECT_NEAR(back.z, H, 1e-3);
            // The second ellipsoid gets a western longitude, so the round trip covers both signs.
            t->BLHToXYZOn2(B, -142.5, H, &xyz);
            t->XYZToBLHOn2(xyz.x, xyz.y, xyz.z, &back);
            EXPECT_NEAR(back.x * kRad, B * kRad, 1e-10);
            EXPECT_NEAR(back.y, -142.5, 1e-10);
            EXPECT_NEAR(back.z, H, 1e-3);
        }
}

TEST(AvrentaPrimitives, LatitudeLoopEndsWhenTheToleranceIsNeverMet)
{
    // A latitude that never settles (not a number) still leaves after ten rounds.
    const TransfPtr t = makeTransf();
    TRANSF_POINT p{};
    t->XYZToBLHOn1(4e6, 3e6, std::numeric_limits<double>::quiet_NaN(), &p);
    EXPECT_TRUE(std::isnan(p.x));
    // Longitude depends on X and Y alone, so it stays correct, atan(3/4) in degrees, although Z is
    // not a number.
    EXPECT_NEAR(p.y, 36.86989764584402, 1e-9);
}

TEST(AvrentaPrimitives, LongitudeQuadrants)
{
    const TransfPtr t = makeTransf();
    // One case per quadrant. The ratio Y/X is the same for (4e6, 3e6) and (-4e6, -3e6), so a plain
    // arctangent would mix them up. The last case fixes the sign on the antimeridian: +180, not
    // -180.
    struct
    {
        double X, Y, L;
    } const cases[] = {
        {4e6, 3e6, 36.86989764584402},
        {-4e6, 3e6, 143.13010235415598},
        {-4e6, -3e6, -143.13010235415598},
        {4e6, -3e6, -36.86989764584402},
        {-5e6, 0.0, 180.0},
    };
    for (const auto& c : cases) {
        TRANSF_POINT p{};
        t->XYZToBLHOn1(c.X, c.Y, 1e6, &p);
        EXPECT_NEAR(p.y, c.L, 1e-9) << c.X << " " << c.Y;
    }
}

TEST(AvrentaPrimitives, PolarAxisGivesThePoleInsteadOfDividingByZero)
{
    const TransfPtr t = makeTransf();
    // Semi-minor axis from the squared eccentricity, b = a * sqrt(1 - e^2), about 6356752.314 m.
    const double b1 = 6378137.0 * std::sqrt(1.0 - 0.0066943799901413165);
    // The same axis from the flattening, b = a * (1 - f), about 6356863.02 m.
    const double b2 = kKrassA * (1.0 - 1.0 / kKrassInvF);
    TRANSF_POINT p{};
    // With X = Y = 0 the height is |Z| - b, here 25. Longitude has no meaning on the axis and is
    // reported as exactly 0.
    t->XYZToBLHOn1(0.0, 0.0, b1 + 25.0, &p);
    EXPECT_EQ(p.x, 90.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_NEAR(p.z, 25.0, 1e-6);
    // At the south pole Z is negative, yet the height must come out as +7, which fails if the sign
    // of Z is not removed first.
    t->XYZToBLHOn2(0.0, 0.0, -(b2 + 7.0), &p);
    EXPECT_EQ(p.x, -90.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_NEAR(p.z, 7.0, 1e-6);
    EXPECT_TRUE(std::isfinite(p.z));
}

struct GaussCase
{
    double B, L;
    // cs2cs -f %.6f +proj=longlat +ellps=krass +to +proj=tmerc +ellps=krass +lon_0=123
    //   +x_0=500000 +k=1 (prints easting, northing; x here is the northing)
    double easting, northing;
};

// The rows at (30, 120) and (-30, 126) mirror each other about the equator and the meridian 123:
// their northings differ only in sign and their eastings add up to 1000000.
const GaussCase kGauss[] = {
    {30, 120, 210469.668904, 3323964.539102},   {35, 121.5, 363060.051973, 3875689.900944},
    {40, 124, 585396.048709, 4430086.413327},   {45, 125.9, 728659.765064, 4989125.902613},
    {20, 120.1, 196418.349947, 2215034.978433}, {-30, 126, 789530.331096, -3323964.539102},
};

TEST(AvrentaPrimitives, GaussKruegerMatchesCs2csBothWays)
{
    const TransfPtr t = makeTransf(); // E2 Krassovsky, central meridian 123, FE 500000
    for (const GaussCase& c : kGauss) {
        SCOPED_TRACE(testing::Message() << c.B << " " << c.L);
        TRANSF_POINT p{};
        // In plane points x is the northing and y the easting, the reverse of the order cs2cs
        // prints.
        t->BLHToPlaneOn2(c.B, c.L, 12.5, &p);
        EXPECT_NEAR(p.x, c.northing, 2e-4);
        EXPECT_NEAR(p.y, c.easting, 2e-4);
        // The projection passes the height through untouched, hence the exact comparison.
        EXPECT_EQ(p.z, 12.5);
        TRANSF_POINT back{};
        // The inverse starts from the reference coordinates rather than from p, so an error in the
        // forward step cannot cancel one in the inverse.
        t->PlaneToBLHOn2(c.northing, c.easting, 12.5, &back);
        // The differences in degrees are turned into a distance on the ground, since a degree of
        // longitude shrinks towards the poles.
        EXPECT_LT(groundDistance(c.B, back.x - c.B, back.y - c.L), 5e-4);
        EXPECT_EQ(back.z, 12.5);
    }
}

TEST(AvrentaPrimitives, GaussKruegerAgreesWithTransverseMercatorProjRunNow)
{
    REQUIRE_TOOL("TransverseMercatorProj");
    toolrun::Rows latLon;
    for (const GaussCase& c : kGauss)
        latLon.push_back({c.B, c.L});
    // The scale has to be given as 1, because the tool otherwise applies the UTM value 0.9996.
    const toolrun::Rows tm =
        toolrun::run("TransverseMercatorProj",
                     {"-e", "6378245", "1/298.3", "-k", "1", "-l", "123", "-p", "6"}, latLon, 2);
    ASSERT_EQ(tm.size(), std::size(kGauss));
    const TransfPtr t = makeTransf();
    for (size_t i = 0; i < tm.size(); ++i) {
        TRANSF_POINT p{};
        t->BLHToPlaneOn2(latLon[i][0], latLon[i][1], 0.0, &p);
        EXPECT_NEAR(p.x, tm[i][1], 2e-4);
        // The tool counts easting from the central meridian and adds no false easting, so 500000
        // is taken off before comparing.
        EXPECT_NEAR(p.y - 500000.0, tm[i][0], 2e-4);
    }
}

TEST(AvrentaPrimitives, BritishNationalGridExampleAsCct)
{
    // cct -d 4 +proj=tmerc +ellps=airy +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000
    //   +y_0=-100000 <<< "0.5 50.5 0"  ->  577274.9838 69740.4923
    const TransfPtr t = makeTransf();
    const double a = 6377563.396;
    const double b = 6356256.910;
    TRANSF_ELLIPSOID airy{};
    airy.a = a;
    // The record wants the first eccentricity, not the flattening: sqrt(1 - (b/a)^2) is about
    // 0.08167 here.
    airy.e = std::sqrt(1.0 - (b / a) * (b / a));
    t->SetEllipsoid2(&airy);
    // The arguments run false northing, false easting, origin latitude, central meridian, scale.
    // Swapping the first two would move the grid by hundreds of kilometres.
    const TRANSF_PROJECTION bng = projection(-100000.0, 400000.0, 49.0, -2.0, 0.9996012717);
    t->SetProjection(&bng);
    TRANSF_POINT p{};
    t->BLHToPlaneOn2(50.5, 0.5, 0.0, &p);
    EXPECT_NEAR(p.y, 577274.9838, 2e-4);
    EXPECT_NEAR(p.x, 69740.4923, 2e-4);
    TRANSF_POINT back{};
    // The forward result is fed straight back, so this closes the loop with a scale other than 1
    // and an origin off the equator.
    t->PlaneToBLHOn2(p.x, p.y, 0.0, &back);
    EXPECT_LT(groundDistance(50.5, back.x - 50.5, back.y - 0.5), 5e-4);
}

TEST(AvrentaPrimitives, UtmZone50AsGeoConvert)
{
    // echo "30 117.5" | GeoConvert -u -p 3  ->  50n 548224.151 3318890.563
    // echo "32.4 119.4" | GeoConvert -u -p 3  ->  50n 725731.471 3587308.219
    const TransfPtr t = makeTransf();
    const TRANSF_ELLIPSOID wgs = ellipsoidFromFlattening(0, 6378137.0, 298.257223563, "WGS84");
    // The plane functions work on ellipsoid 2, which is Krassovsky by default and has to be
    // replaced before a WGS 84 grid is compared.
    t->SetEllipsoid2(&wgs);
    // The central meridian of zone 50 is 50 * 6 - 183 = 117 degrees.
    const TRANSF_PROJECTION utm50 = projection(0.0, 500000.0, 0.0, 117.0, 0.9996);
    t->SetProjection(&utm50);
    TRANSF_POINT p{};
    t->BLHToPlaneOn2(30.0, 117.5, 0.0, &p);
    EXPECT_NEAR(p.y, 548224.151, 1e-3);
    EXPECT_NEAR(p.x, 3318890.563, 1e-3);
    // This point is 2.4 degrees from the meridian against 0.5 for the first, so the higher terms
    // of the projection weigh more.
    t->BLHToPlaneOn2(32.4, 119.4, 0.0, &p);
    EXPECT_NEAR(p.y, 725731.471, 1e-3);
    EXPECT_NEAR(p.x, 3587308.219, 1e-3);
}

TEST(AvrentaPrimitives, ProjectionOriginAndSides)
{
    const TransfPtr t = makeTransf();
    TRANSF_POINT p{};
    // The default projection has its origin on the equator at longitude 123, so only the false
    // easting remains.
    t->BLHToPlaneOn2(0.0, 123.0, 0.0, &p);
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 500000.0, 1e-9);

    // The origin moves to latitude 30 with a false northing of 1000.
    const TRANSF_PROJECTION origin30 = projection(1000.0, 500000.0, 30.0, 117.0);
    t->SetProjection(&origin30);
    t->BLHToPlaneOn2(30.0, 117.0, 0.0, &p);
    // At the origin the meridian arc from the equator must cancel out, leaving just the false
    // northing. That arc is over 3300 km long, so the tolerance is wider than for the easting.
    EXPECT_NEAR(p.x, 1000.0, 1e-6);
    EXPECT_NEAR(p.y, 500000.0, 1e-9);
    TRANSF_POINT east{}, west{};
    t->BLHToPlaneOn2(31.0, 118.0, 0.0, &east);
    t->BLHToPlaneOn2(31.0, 116.0, 0.0, &west);
    EXPECT_GT(east.y, 500000.0);
    EXPECT_LT(west.y, 500000.0);

    TRANSF_PROJECTION kindOne = origin30;
    // Only kind differs from origin30, and the exact matches below require that it does not alter
    // the forward result.
    kindOne.kind = 1;
    t->SetProjection(&kindOne);
    TRANSF_POINT again{};
    t->BLHToPlaneOn2(31.0, 118.0, 0.0, &again);
    EXPECT_EQ(again.x, east.x);
    EXPECT_EQ(again.y, east.y);
}

TEST(AvrentaPrimitives, InverseTakesTheSurfaceHeightIntoAccount)
{
    // With H0 = 1000 m a point about 50 km east of the meridian used to come back some 600 m
    // north and 19 m east; now the inverse undoes the forward.
    const TransfPtr t = makeTransf();
    // The sixth argument is the surface height H0 of 1000 m; the scale stays at 1.
    const TRANSF_PROJECTION raised = projection(0.0, 500000.0, 0.0, 123.0, 1.0, 1000.0);
    t->SetProjection(&raised);
    struct
    {
        // The points lie east, west, far south and exactly on the central meridian, where the
        // easting offset vanishes.
        double B, L;
    } const points[] = {{35.0, 123.55}, {35.0, 120.2}, {-42.0, 125.9}, {5.0, 123.0}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.B << " " << pt.L);
        TRANSF_POINT plane{}, back{};
        t->BLHToPlaneOn2(pt.B, pt.L, 33.0, &plane);
        t->PlaneToBLHOn2(plane.x, plane.y, plane.z, &back);
        // The loop is closed without outside references, so the bound can be tighter than in the
        // cs2cs comparison.
        EXPECT_LT(groundDistance(pt.B, back.x - pt.B, back.y - pt.L), 1e-4);
        EXPECT_EQ(back.z, 33.0);
    }
}
} // namespace

} // namespace PrimitivesTest_cpp

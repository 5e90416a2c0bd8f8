/*
 * Compares the conversions of CFormatUnit, and the GDAL reference that FillSpatialRef sets up,
 * with results worked out independently by the PROJ and GeographicLib command line tools. record()
 * builds a coordinate system and projOf() restates the same values as PROJ arguments, so the two
 * sides share parameters but not code. Tests that need a tool are skipped when it is absent. The
 * others need none and cover refused input, cached transforms, the Lambert variants and geocentric
 * round trips.
 */
#include "framework/core/CFormatUnit.h"

#include "framework/core/CoordTransform.h"
#include "framework/core/ProjectionSetup.h"
#include "tests/framework/core/ToolRun.h"

#include <ogr_spatialref.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace CFormatUnitTest_cpp {

namespace {

using sondrix::test::hasTool;
using sondrix::test::runTool;

// Turns a limit in metres into degrees: 1e-3 m becomes about 9e-9 degrees. It is the length of a
// degree along a meridian, so for longitude at latitude 40 the same figure is a slightly tighter
// limit on the ground.
constexpr double kMetresPerDegree = 111320.0;

// Fields not set here keep the values of the default system, among them the datum shift when
// shifted is false. The ellipse index must be one that predefinedEllipse knows, because its result
// is dereferenced at once.
ST_COORSYSPARA record(int ellipse, int projection, bool shifted)
{
    ST_COORSYSPARA r = defaultCoordSystem();
    r.ellipsePara = *predefinedEllipse(ellipse);
    r.nationProj = projectionTableEntry(projection);
    r.coordType = CoordPlane;
    // Seven different non-zero values of both signs, so a parameter that is dropped, swapped or
    // given the wrong sign changes the result.
    if (shifted)
        r.bursaPara = ST_BURSA_PARA{15.8, -154.4, -82.3, 0.1, -0.2, 0.3, 1.5};
    return r;
}

// The PROJ text of the same system, written from the record's values as a user of cs2cs would.
QStringList projOf(const ST_COORSYSPARA& r)
{
    const ST_NATION_PROJECTION& p = r.nationProj;
    // Seventeen significant digits carry a double through text unchanged, so a difference from
    // cs2cs cannot come from rounded parameters.
    auto v = [](double value) { return QString::number(value, 'g', 17); };
    const QString lat0 = "+lat_0=" + v(p.originLatitude);
    const QString lon0 = "+lon_0=" + v(p.centralMeridian);
    const QString k0 = "+k_0=" + v(p.scaleFactor);
    const QString lat1 = "+lat_1=" + v(p.stdParallel1);
    const QString lat2 = "+lat_2=" + v(p.stdParallel2);
    const QString fe = "+x_0=" + v(p.falseEasting);
    const QString fn = "+y_0=" + v(p.falseNorthing);
    QStringList args;
    switch (p.type) {
    case ProjAlbers:
        args = {"+proj=aea", lat1, lat2, lat0, lon0, fe, fn};
        break;
    case ProjBonne:
        // Bonne has one parallel, taken from stdParallel1; the origin latitude and scale of the
        // record are not part of it.
        args = {"+proj=bonne", lat1, lon0, fe, fn};
        break;
    case ProjEquidistantConic:
        args = {"+proj=eqdc", lat1, lat2, lat0, lon0, fe, fn};
        break;
    case ProjLambert1SP:
        // The cone of the one-parallel form touches at the origin latitude, so one value serves
        // twice: an originLatitude of 30 gives both +lat_1=30 and +lat_0=30.
        args = {"+proj=lcc", "+lat_1=" + v(p.originLatitude), lat0, lon0, k0, fe, fn};
        break;
    case ProjLambert2SP:
        args = {"+proj=lcc", lat1, lat2, lat0, lon0, fe, fn};
        break;
    case ProjMercator:
        args = {"+proj=merc", lon0, k0, fe, fn};
        break;
    case ProjPolyconic:
        args = {"+proj=poly", lat0, lon0, fe, fn};
        break;
    case ProjUTM:
        // The cast drops the fraction, so a zone of 50.7 becomes +zone=50. Meridian, scale and
        // false offsets are left out because UTM fixes them.
        args = {"+proj=utm", "+zone=" + QString::number(int(p.zone))};
        break;
    default:
        // Types without a case of their own are written as transverse Mercator with the record's
        // values, the user UTM among them.
        args = {"+proj=tmerc", lat0, lon0, k0, fe, fn};
        break;
    }
    const ST_BURSA_PARA& b = r.bursaPara;
    // PROJ reads the +towgs84 rotations in the position vector sense, the opposite of the record's
    // sign, hence the minus on the three rotations alone: RX 0.1 is written as -0.1 while DX and K
    // go in as they are.
    args << "+a=" + v(r.ellipsePara.longAxis) << "+rf=" + v(r.ellipsePara.rate)
         << QStringLiteral("+towgs84=%1,%2,%3,%4,%5,%6,%7")
                .arg(v(b.DX), v(b.DY), v(b.DZ), v(-b.RX), v(-b.RY), v(-b.RZ), v(b.K));
    return args;
}

// Depends on projOf() appending +towgs84 as its last argument; anything added after it there would
// be removed here instead, and the shift would stay.
QStringList withoutShift(QStringList args)
{
    args.removeLast(); // +towgs84
    return args;
}

// Carries no shift either, so paired with withoutShift(projOf(r)) both ends lie on one datum and
// cs2cs applies the projection alone.
QStringList geographicOf(const ST_COORSYSPARA& r)
{
    return {"+proj=longlat", "+a=" + QString::number(r.ellipsePara.longAxis, 'g', 17),
            "+rf=" + QString::number(r.ellipsePara.rate, 'g', 17)};
}

// Easting and northing of cs2cs for "lon lat 0" from one system to another.
QList<double> cs2cs(const QStringList& from, const QStringList& to, double lat, double lon)
{
    // Six decimals of a metre are a thousand times finer than the 1e-3 limit used by the callers,
    // so rounding in the printed text does not matter.
    const QStringList args = QStringList{"-f", "%.6f"} + from + QStringList{"+to"} + to;
    const auto rows =
        runTool("cs2cs", args,
                QByteArray::number(lon, 'f', 9) + ' ' + QByteArray::number(lat, 'f', 9) + " 0\n");
    // An empty list stands for a run without output; callers check for three numbers before they
    // index.
    return rows.isEmpty() ? QList<double>() : rows[0];
}

TEST(CFormatUnitTest, ProjectionsAgreeWithCs2cs)
{
    if (!hasTool("cs2cs"))
        GTEST_SKIP() << "cs2cs is not installed (scripts/install-deps installs proj-bin)";
    const double lat = 40.0, lon = 118.0, height = 123.4;
    const QStringList wgs84 = {"+proj=longlat", "+datum=WGS84"};
    CFormatUnit unit;
    // The ellipsoid index cycles through 0 to 3 and odd types carry the datum shift, so type 5
    // runs on ellipsoid 1 with a shift and type 6 on ellipsoid 2 without one.
    for (int type = 0; type <= 9; ++type) {
        const int ellipse = type % 4;
        const bool shifted = type % 2 == 1;
        SCOPED_TRACE(QStringLiteral("type %1 ellipsoid %2 shifted %3")
                         .arg(type)
                         .arg(ellipse)
                         .arg(shifted)
                         .toStdString());
        ST_COORSYSPARA r = record(ellipse, type, shifted);
        if (type == ProjUTM)
            r.nationProj.zone = 50.7; // truncated to zone 50
        if (type == ProjLambert1SP)
            r.nationProj.originLatitude = 30.0; // its standard parallel; 0 has no cone

        double north = 0, east = 0, h = 0;
        ASSERT_TRUE(unit.GetPosDsp(lat, lon, height, north, east, h, r, ElevationSeaLevel));
        EXPECT_EQ(h, height); // elevation type 0 keeps the height
        // Starts from WGS84, so the record's shift takes part. cs2cs is given height 0 while
        // GetPosDsp was given 123.4; the two agree because a sea level height has no say in the
        // horizontal result.
        const QList<double> expected = cs2cs(wgs84, projOf(r), lat, lon);
        ASSERT_EQ(expected.size(), 3);
        EXPECT_NEAR(east, expected[0], 1e-3);
        EXPECT_NEAR(north, expected[1], 1e-3);

        // On the record's own datum, from its geographic form to its plane form.
        ST_PT plane;
        ASSERT_TRUE(CFormatUnit::BLH_xyh(ST_PT{lat, lon, height}, &plane, r));
        const QList<double> own = cs2cs(geographicOf(r), withoutShift(projOf(r)), lat, lon);
        ASSERT_EQ(own.size(), 3);
        // ST_PT keeps northing in x and easting in y, as it keeps latitude in x and longitude in
        // y, while cs2cs prints easting first. That is why the indexes are crossed.
        EXPECT_NEAR(plane.y, own[0], 1e-3);
        EXPECT_NEAR(plane.x, own[1], 1e-3);
        EXPECT_NEAR(plane.h, height, 1e-9);
        ST_PT back;
        ASSERT_TRUE(CFormatUnit::xyh_BLH(plane, &back, r));
        EXPECT_NEAR(back.x, lat, 1e-9);
        EXPECT_NEAR(back.y, lon, 1e-9);
    }
}

TEST(CFormatUnitTest, TransverseMercatorAndUtmAgreeWithGeographicLib)
{
    if (!hasTool("GeoConvert") || !hasTool("TransverseMercatorProj"))
        GTEST_SKIP() << "GeographicLib tools are not installed (geographiclib-tools)";
    CFormatUnit unit;
    double north = 0, east = 0, h = 0;
    ST_COORSYSPARA utm = record(EllipWGS84, ProjUTM, false);
    // Zone 50 is centred on 117 degrees, so longitude 118 lies one degree to the east and the
    // easting comes out above the 500000 of the central meridian.
    utm.nationProj.zone = 50.7;
    ASSERT_TRUE(unit.GetPosDsp(40.0, 118.0, 0.0, north, east, h, utm, ElevationSeaLevel));
    const auto geoConvert = runTool("GeoConvert", {"-u", "-z", "50", "-p", "3"}, "40 118\n");
    ASSERT_EQ(geoConvert.size(), 1);
    EXPECT_NEAR(east, 585360.462, 1e-3);
    EXPECT_NEAR(north, 4428236.065, 1e-3);
    EXPECT_NEAR(east, geoConvert[0][0], 1e-3);
    EXPECT_NEAR(north, geoConvert[0][1], 1e-3);

    const ST_COORSYSPARA tm = record(EllipWGS84, ProjTransverseMercator, false);
    ASSERT_TRUE(unit.GetPosDsp(40.0, 118.0, 0.0, north, east, h, tm, ElevationSeaLevel));
    const auto tmProj = runTool("TransverseMercatorProj", {"-l", "117", "-k", "1"}, "40 118\n");
    ASSERT_EQ(tmProj.size(), 1);
    // TransverseMercatorProj measures from the central meridian and adds no false easting, so the
    // record's 500000 is taken off before comparing.
    EXPECT_NEAR(east - 500000.0, tmProj[0][0], 1e-3);
    EXPECT_NEAR(north, tmProj[0][1], 1e-3);

    // A user UTM is a transverse Mercator with its own values.
    ST_COORSYSPARA user = tm;
    user.nationProj = projectionTableEntry(ProjUserUTM);
    ST_COORSYSPARA seven = tm;
    seven.nationProj.scaleFactor = 0.9996;
    double n9 = 0, e9 = 0, n7 = 0, e7 = 0;
    ASSERT_TRUE(unit.GetPosDsp(40.0, 118.0, 0.0, n9, e9, h, user, ElevationSeaLevel));
    ASSERT_TRUE(unit.GetPosDsp(40.0, 118.0, 0.0, n7, e7, h, seven, ElevationSeaLevel));
    // Exact equality is meant: both records must hand GDAL the same transverse Mercator
    // parameters, so even the last bit has to match.
    EXPECT_EQ(n9, n7);
    EXPECT_EQ(e9, e7);
}

TEST(CFormatUnitTest, RotationsReachGdalNegated)
{
    // One rotation and the scale are set and the other five values stay zero, so the exported text
    // shows which place each of the two lands in.
    ST_COORSYSPARA r = record(EllipBJ54, ProjTransverseMercator, false);
    r.coordType = CoordGeographic;
    r.bursaPara.RX = 1.0;
    r.bursaPara.K = 2.5;
    OGRSpatialReference reference;
    FillSpatialRef(r, &reference);
    char* proj4 = nullptr;
    reference.exportToProj4(&proj4);
    // Copies the text before CPLFree releases the buffer, which exportToProj4 allocates and the
    // caller owns.
    const QByteArray text(proj4);
    CPLFree(proj4);
    EXPECT_TRUE(text.contains("+towgs84=0,0,0,-1,0,0,2.5")) << text.constData();
    EXPECT_TRUE(text.contains("+proj=longlat")) << text.constData(); // coordType 0 stays geographic
    // In this order x is longitude and y is latitude for geographic systems. With another strategy
    // GDAL could swap the two and positions would come out transposed.
    EXPECT_EQ(reference.GetAxisMappingStrategy(), OAMS_TRADITIONAL_GIS_ORDER);
}

// The cct pipeline goes from WGS84 angles to geocentric metres, undoes the shift, and returns to
// angles on the 6378245, 298.3 ellipsoid. Its literals repeat the seven values of record(), with
// rotations negated for the position vector convention, so both places must change together.
TEST(CFormatUnitTest, EllipsoidalHeightAgreesWithCctHelmert)
{
    if (!hasTool("cct"))
        GTEST_SKIP() << "cct is not installed (scripts/install-deps installs proj-bin)";
    ST_COORSYSPARA r = record(EllipBJ54, ProjTransverseMercator, true);
    r.coordType = CoordGeographic;
    CFormatUnit unit;
    double lat = 0, lon = 0, h = 0;
    // An ellipsoidal height goes through the datum shift with the position, unlike the sea level
    // heights of the tests above, which come back as given.
    ASSERT_TRUE(unit.GetPosDsp(40.0, 118.0, 50.0, lat, lon, h, r, ElevationEllipsoid));
    // WGS84 to the record: the inverse of the record's shift to WGS84.
    const auto rows = runTool("cct",
                              {"-d",
                               "12",
                               "+proj=pipeline",
                               "+step",
                               "+proj=cart",
                               "+ellps=WGS84",
                               "+step",
                               "+inv",
                               "+proj=helmert",
                               "+x=15.8",
                               "+y=-154.4",
                               "+z=-82.3",
                               "+rx=-0.1",
                               "+ry=0.2",
                               "+rz=-0.3",
                               "+s=1.5",
                               "+convention=position_vector",
                               "+step",
                               "+inv",
                               "+proj=cart",
                               "+a=6378245",
                               "+rf=298.3"},
                              "118 40 50\n");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(lon, rows[0][0], 1e-3 / kMetresPerDegree);
    EXPECT_NEAR(lat, rows[0][1], 1e-3 / kMetresPerDegree);
    EXPECT_NEAR(h, rows[0][2], 1e-3);
    EXPECT_GT(std::fabs(h - 50.0), 1.0); // the shift acted on the height
}

// Shows that GDAL gives the same numbers for both variants. This is what allows projOf() to
// describe type 4 as a plain +proj=lcc although FillSpatialRef chooses the Belgian one.
TEST(CFormatUnitTest, LambertTwoParallelVariantsAgree)
{
    OGRSpatialReference plain;
    OGRSpatialReference belgian;
    for (OGRSpatialReference* reference : {&plain, &belgian}) {
        reference->SetGeogCS(nullptr, nullptr, nullptr, 6378245.0, 298.3, nullptr, 0.0, nullptr,
                             0.0);
        reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    plain.SetLCC(40.0, 50.0, 0.0, 117.0, 500000.0, 0.0);
    belgian.SetLCCB(40.0, 50.0, 0.0, 117.0, 500000.0, 0.0);
    OGRSpatialReference geographic;
    geographic.SetGeogCS(nullptr, nullptr, nullptr, 6378245.0, 298.3, nullptr, 0.0, nullptr, 0.0);
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    double xs[2], ys[2];
    int i = 0;
    for (OGRSpatialReference* target : {&plain, &belgian}) {
        // The caller owns the transformation, so it is destroyed inside the loop once its single
        // point has been converted.
        OGRCoordinateTransformation* t = OGRCreateCoordinateTransformation(&geographic, target);
        ASSERT_NE(t, nullptr);
        // Longitude goes in x because both references use the traditional GIS order.
        xs[i] = 118.0;
        ys[i] = 45.0;
        EXPECT_TRUE(t->Transform(1, &xs[i], &ys[i]));
        OGRCoordinateTransformation::DestroyCT(t);
        ++i;
    }
    EXPECT_NEAR(xs[0], xs[1], 1e-6);
    EXPECT_NEAR(ys[0], ys[1], 1e-6);
}

// Type 4 is set up as the Belgian variant of the two-parallel Lambert conic, not the plain one.
TEST(CFormatUnitTest, LambertTwoParallelIsSetUpAsTheBelgianVariant)
{
    OGRSpatialReference reference;
    FillSpatialRef(record(EllipBJ54, ProjLambert2SP, false), &reference);
    EXPECT_STREQ(reference.GetAttrValue("PROJECTION"), SRS_PT_LAMBERT_CONFORMAL_CONIC_2SP_BELGIUM);
}

TEST(CFormatUnitTest, FailedTransformIsReportedAndNothingIsWritten)
{
    const ST_COORSYSPARA tm = record(EllipWGS84, ProjTransverseMercator, false);
    CFormatUnit unit;
    // Three different start values make a write to any one output visible, including a partial
    // write before the failure.
    double north = -1, east = -2, h = -3;
    EXPECT_FALSE(unit.GetPosDsp(91.0, 118.0, 0.0, north, east, h, tm, ElevationSeaLevel));
    EXPECT_EQ(north, -1.0);
    EXPECT_EQ(east, -2.0);
    EXPECT_EQ(h, -3.0);
    ST_PT result{7, 8, 9};
    EXPECT_FALSE(CFormatUnit::BLH_xyh(ST_PT{91.0, 118.0, 0.0}, &result, tm));
    EXPECT_EQ(result.x, 7.0);
    // A one-parallel Lambert conic on the equator has no cone: GDAL builds nothing.
    const ST_COORSYSPARA flat = record(EllipWGS84, ProjLambert1SP, false);
    EXPECT_FALSE(unit.GetPosDsp(40.0, 118.0, 0.0, north, east, h, flat, ElevationSeaLevel));
    EXPECT_EQ(north, -1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a range test such as lat > 90 would let it through; the
    // call has to refuse it all the same.
    EXPECT_FALSE(unit.GetPosDsp(nan, 118.0, 0.0, north, east, h, tm, ElevationEllipsoid));
    EXPECT_EQ(north, -1.0);
}

TEST(CFormatUnitTest, CachedTransformsGiveTheSameNumbers)
{
    const ST_COORSYSPARA r = record(EllipXA80, ProjLambert2SP, true);
    CFormatUnit unit;
    double cached[3], built[3];
    // The same call is made twice and the second result overwrites the first, so the values
    // compared below come from a call that could reuse a kept transform.
    ASSERT_TRUE(
        unit.GetPosDsp(41.5, 116.25, 80.0, cached[0], cached[1], cached[2], r, ElevationEllipsoid));
    ASSERT_TRUE(
        unit.GetPosDsp(41.5, 116.25, 80.0, cached[0], cached[1], cached[2], r, ElevationEllipsoid));
    kelvane::setTransformCacheEnabled(false);
    const bool ok =
        unit.GetPosDsp(41.5, 116.25, 80.0, built[0], built[1], built[2], r, ElevationEllipsoid);
    // Switched on again before the result is asserted, because a failed ASSERT leaves the test at
    // once and the cache would stay off for the tests that follow.
    kelvane::setTransformCacheEnabled(true);
    ASSERT_TRUE(ok);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cached[i], built[i]);
}

TEST(CFormatUnitTest, GeocentricAgreesWithCartConvert)
{
    if (!hasTool("CartConvert"))
        GTEST_SKIP() << "CartConvert is not installed (geographiclib-tools)";
    // Covers both hemispheres, the point where equator and prime meridian meet, a place close to
    // the pole and the date line, and heights of ten kilometres either way.
    const ST_PT points[] = {{40.0, 118.0, 50.0},
                            {-33.5, -70.25, 820.0},
                            {0.0, 0.0, 0.0},
                            {89.9, 179.5, -10000.0},
                            {-60.0, 10.0, 10000.0}};
    struct Ellipsoid
    {
        const ST_ELLIPSE_PARA* ellipse;
        QStringList args;
    };
    // CartConvert works on WGS84 unless -e names another ellipsoid, so the first entry sets just
    // the precision.
    const Ellipsoid ellipsoids[] = {{&g_EllipseWGS84, {"-p", "9"}},
                                    {&g_EllipseBJ54, {"-p", "9", "-e", "6378245", "1/298.3"}}};
    for (const Ellipsoid& e : ellipsoids) {
        QByteArray input;
        for (const ST_PT& p : points)
            input += QByteArray::number(p.x, 'f', 9) + ' ' + QByteArray::number(p.y, 'f', 9) + ' ' +
                     QByteArray::number(p.h, 'f', 6) + '\n';
        const auto rows = runTool("CartConvert", e.args, input);
        // Rows are matched to points by position, so a missing line has to stop the test before
        // the loop indexes past the end or compares the wrong pair.
        ASSERT_EQ(rows.size(), int(std::size(points)));
        for (size_t i = 0; i < std::size(points); ++i) {
            ST_PT xyz;
            ASSERT_TRUE(CFormatUnit::BLH_XYZ(points[i], &xyz, e.ellipse));
            EXPECT_NEAR(xyz.x, rows[int(i)][0], 1e-4);
            EXPECT_NEAR(xyz.y, rows[int(i)][1], 1e-4);
            EXPECT_NEAR(xyz.h, rows[int(i)][2], 1e-4);
            ST_PT blh;
            ASSERT_TRUE(CFormatUnit::XYZ_BLH(xyz, &blh, e.ellipse));
            // 1e-8 degrees is about a millimetre on the ground, in line with the 1e-3 limit on the
            // height.
            EXPECT_NEAR(blh.x, points[i].x, 1e-8);
            EXPECT_NEAR(blh.y, points[i].y, 1e-8);
            EXPECT_NEAR(blh.h, points[i].h, 1e-3);
        }
    }
}

TEST(CFormatUnitTest, GeocentricRoundTrips)
{
    // Sixteen latitudes from -89.5 to 89.0, ten longitudes from -179 to 156.7 and five heights
    // make 800 points for each ellipsoid. The poles are left out because a longitude cannot be
    // recovered there; GeocentricEdgeCases covers them.
    for (const ST_ELLIPSE_PARA* ellipse : {&g_EllipseWGS84, &g_EllipseBJ54, &g_EllipseXA80})
        for (double lat = -89.5; lat <= 89.5; lat += 11.9)
            for (double lon = -179.0; lon <= 180.0; lon += 37.3)
                for (double h : {-10000.0, -12.5, 0.0, 3500.0, 10000.0}) {
                    ST_PT xyz, blh;
                    ASSERT_TRUE(CFormatUnit::BLH_XYZ(ST_PT{lat, lon, h}, &xyz, ellipse));
                    ASSERT_TRUE(CFormatUnit::XYZ_BLH(xyz, &blh, ellipse));
                    EXPECT_NEAR(blh.x, lat, 1e-8);
                    EXPECT_NEAR(blh.y, lon, 1e-8);
                    EXPECT_NEAR(blh.h, h, 1e-3);
                }
}

TEST(CFormatUnitTest, GeocentricEdgeCases)
{
    // Serves as both the start value and the expected value of refused input, so one set of
    // comparisons also proves that nothing was written.
    const ST_PT untouched{1.0, 2.0, 3.0};
    struct Case
    {
        const char* name;
        bool toGeocentric;
        ST_PT input;
        bool converted;
        ST_PT expected;
    };
    // The polar half-axis from the equatorial one and the flattening, about 6356752.314 m. Points
    // on the axis are built from it: z = b + 100 must come back as latitude 90 and height 100.
    const double b = 6378137.0 * (1.0 - 1.0 / 298.257223563);
    // A latitude slightly past 90 is taken as the pole but 91 is refused, so the limit lies
    // between 90.05 and 91. On the polar axis longitude is reported as 0, and height counts
    // outwards: z = -b - 5 gives 5, not -5.
    const Case cases[] = {
        {"origin", true, {0, 0, 0}, true, {6378137.0, 0, 0}},
        {"90.05 is the pole", true, {90.05, 30.0, 0}, true, {0, 0, b}},
        {"-90.05 is the pole", true, {-90.05, 30.0, 0}, true, {0, 0, -b}},
        {"91 is no latitude", true, {91.0, 0, 0}, false, untouched},
        {"centre of the earth", false, {0, 0, 0}, false, untouched},
        {"north polar axis", false, {0, 0, b + 100.0}, true, {90.0, 0, 100.0}},
        {"south polar axis", false, {0, 0, -b - 5.0}, true, {-90.0, 0, 5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ST_PT result = untouched;
        const bool ok = c.toGeocentric ? CFormatUnit::BLH_XYZ(c.input, &result, &g_EllipseWGS84)
                                       : CFormatUnit::XYZ_BLH(c.input, &result, &g_EllipseWGS84);
        EXPECT_EQ(ok, c.converted);
        EXPECT_NEAR(result.x, c.expected.x, 1e-6);
        EXPECT_NEAR(result.y, c.expected.y, 1e-6);
        EXPECT_NEAR(result.h, c.expected.h, 1e-6);
    }
}

} // namespace

} // namespace CFormatUnitTest_cpp

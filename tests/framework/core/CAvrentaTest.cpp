/*
 * Checks the fit of a seven-parameter datum shift from pairs of control points, the matrix and
 * least-squares helpers, and the XML and text exports. For the main test the external program cct
 * moves BJ54 points by a known shift, and the fit has to find that shift again from the results.
 * Other tests cover one or two points, input that cannot be solved and writing to a full device.
 * Checks that depend on cct or xmllint are skipped when the tool is not installed.
 */
#include "framework/core/CAvrenta.h"

#include "framework/core/CFormatUnit.h"
#include "framework/core/CLeastSquare.h"
#include "framework/core/CMatrix.h"
#include "tests/framework/core/ToolRun.h"
#include "tests/support/TempDeviceRoot.h"

#include <QFile>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace CAvrentaTest_cpp {

namespace {

using sondrix::test::hasTool;
using sondrix::test::runTool;

// Turns differences in degrees into metres so that one tolerance of 1e-3 serves geographic and
// plane results. The factor is about right for latitude and too large for longitude, where it
// makes the check stricter.
constexpr double kMetresPerDegree = 111320.0;
// The shift the points are made with: BJ54 to WGS84, position vector, arc seconds and ppm.
constexpr double kShift[7] = {15.8, -154.4, -82.3, 0.5, -0.3, 0.8, 1.5};

// The ellipsoid stays the one from defaultCoordSystem, and the comparison with cct holds only
// while that is WGS84.
ST_COORSYSPARA wgs84Geographic()
{
    ST_COORSYSPARA system = defaultCoordSystem();
    system.coordType = CoordGeographic;
    return system;
}

// Only the ellipsoid and the coordinate form change. For plane coordinates the default projection
// settings must therefore agree with those given to cct in makeSurvey: central meridian 117, scale
// 1 and false easting 500000.
ST_COORSYSPARA bj54(enumCoorType form)
{
    ST_COORSYSPARA system = defaultCoordSystem();
    system.ellipsePara = g_EllipseBJ54;
    system.coordType = form;
    return system;
}

// BJ54 points over three degrees, their WGS84 positions and BJ54 transverse Mercator
// coordinates, all from cct.
struct Survey
{
    // The three vectors run in parallel: the same index means the same point in each.
    std::vector<ST_PT> bj54;
    std::vector<ST_PT> wgs84;
    std::vector<ST_PT> plane; // northing, easting, height
};

// Builds a grid of nine points and sends the same input through cct twice, once for the WGS84
// positions and once for the plane coordinates. If a run yields no rows, its vector stays empty,
// so callers check the sizes first.
Survey makeSurvey()
{
    Survey survey;
    QByteArray input;
    for (double lat : {38.5, 40.0, 41.5})
        for (double lon : {115.5, 117.0, 118.5}) {
            // Heights climb in steps of 37.5 from 100 to 400, so no two points share one.
            const double h = 100.0 + 37.5 * double(survey.bj54.size());
            survey.bj54.push_back({lat, lon, h});
            // cct takes longitude before latitude, while ST_PT holds latitude first; the order is
            // swapped here and swapped back when the rows are read.
            input += QByteArray::number(lon, 'f', 9) + ' ' + QByteArray::number(lat, 'f', 9) + ' ' +
                     QByteArray::number(h, 'f', 4) + '\n';
        }
    // Geographic to geocentric on the BJ54 ellipsoid, then the shift, then back to geographic on
    // WGS84. The seven numbers repeat kShift, so a change to one must be made in the other. Twelve
    // decimals keep rounding far below the tolerances of the fit.
    const QStringList shift = {"-d",
                               "12",
                               "+proj=pipeline",
                               "+step",
                               "+proj=cart",
                               "+a=6378245",
                               "+rf=298.3",
                               "+step",
                               "+proj=helmert",
                               "+x=15.8",
                               "+y=-154.4",
                               "+z=-82.3",
                               "+rx=0.5",
                               "+ry=-0.3",
                               "+rz=0.8",
                               "+s=1.5",
                               "+convention=position_vector",
                               "+step",
                               "+inv",
                               "+proj=cart",
                               "+ellps=WGS84"};
    for (const QList<double>& row : runTool("cct", shift, input))
        survey.wgs84.push_back({row[1], row[0], row[2]});
    const QStringList tm = {"-d",   "12",          "+proj=tmerc", "+lon_0=117",
                            "+k=1", "+x_0=500000", "+a=6378245",  "+rf=298.3"};
    // cct prints easting first; plane stores northing first.
    for (const QList<double>& row : runTool("cct", tm, input))
        survey.plane.push_back({row[1], row[0], row[2]});
    return survey;
}

// Joins points by index and reads target as far as source goes, so target must be at least as
// long.
std::vector<ST_CTRLPT> pairs(const std::vector<ST_PT>& source, const std::vector<ST_PT>& target)
{
    std::vector<ST_CTRLPT> points;
    for (size_t i = 0; i < source.size(); ++i)
        points.emplace_back(source[i].x, source[i].y, source[i].h, target[i].x, target[i].y,
                            target[i].h);
    return points;
}

// The fit is given WGS84 as source and BJ54 as target, yet the shift it returns leads from target
// to source, which is why the translations and scale match kShift with their signs kept. The
// rotations come back negated because cct was told to use the position vector convention and the
// fitted parameters use the opposite one: 0.5 becomes -0.5.
void expectRecovered(const ST_BURSA_PARA& p)
{
    EXPECT_NEAR(p.DX, kShift[0], 1e-3);
    EXPECT_NEAR(p.DY, kShift[1], 1e-3);
    EXPECT_NEAR(p.DZ, kShift[2], 1e-3);
    EXPECT_NEAR(p.RX, -kShift[3], 1e-4);
    EXPECT_NEAR(p.RY, -kShift[4], 1e-4);
    EXPECT_NEAR(p.RZ, -kShift[5], 1e-4);
    EXPECT_NEAR(p.K, kShift[6], 1e-4);
}

TEST(CAvrentaTest, SevenParametersAgainstCct)
{
    if (!hasTool("cct"))
        GTEST_SKIP() << "cct is not installed (scripts/install-deps installs proj-bin)";
    const Survey survey = makeSurvey();
    // Indexing below relies on nine rows from each run, so a failed cct call has to stop the test
    // here.
    ASSERT_EQ(survey.wgs84.size(), 9u);
    ASSERT_EQ(survey.plane.size(), 9u);
    CFormatUnit unit;

    struct Target
    {
        const char* name;
        ST_COORSYSPARA system;
        const std::vector<ST_PT>* points;
    };
    ST_COORSYSPARA tm = bj54(CoordPlane);
    const Target targets[] = {{"geographic", bj54(CoordGeographic), &survey.bj54},
                              {"transverse Mercator", tm, &survey.plane}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        // Both targets describe the same ground points, so the fit must reach the same seven
        // numbers from degrees and from metres.
        const std::vector<ST_CTRLPT> points = pairs(survey.wgs84, *t.points);
        CAvrenta fit;
        ASSERT_EQ(fit.CalBursaPara(points.data(), int(points.size()), wgs84Geographic(), t.system),
                  1);
        const ST_BURSA_PARA params = fit.getBursaParams();
        expectRecovered(params);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_LT(std::fabs(fit.getResidual()[i].x), 1e-3);
            EXPECT_LT(std::fabs(fit.getResidual()[i].y), 1e-3);
            EXPECT_LT(std::fabs(fit.getResidual()[i].h), 1e-3);
        }

        // The fitted slot takes the WGS84 positions back to the targets through GDAL.
        ST_COORSYSPARA fitted = t.system;
        // The parameters go into a copy of the target's system, since they describe the way from
        // that system to WGS84; GetPosDsp applies them in the opposite direction.
        fitted.bursaPara = params;
        for (size_t i = 0; i < points.size(); ++i) {
            double first = 0, second = 0, h = 0;
            const ST_PT& w = survey.wgs84[i];
            ASSERT_TRUE(
                unit.GetPosDsp(w.x, w.y, w.h, first, second, h, fitted, ElevationEllipsoid));
            const ST_PT& expected = (*t.points)[i];
            // Plane coordinates are in metres already and need no scaling.
            const double scale = t.system.coordType == CoordGeographic ? kMetresPerDegree : 1.0;
            EXPECT_NEAR(first * scale, expected.x * scale, 1e-3);
            EXPECT_NEAR(second * scale, expected.y * scale, 1e-3);
            EXPECT_NEAR(h, expected.h, 1e-3);
        }
    }
}

// One or two points give three or six equations for seven unknowns, so only a translation is
// expected: the mean of the offsets. For two points that is (1 + 3) / 2 = 2, (-2 + 0) / 2 = -1 and
// (3 + 1) / 2 = 2.
TEST(CAvrentaTest, OneOrTwoPointsGiveTheMeanShift)
{
    // Geocentric targets: Q - P is known directly.
    ST_COORSYSPARA geocentric = defaultCoordSystem();
    geocentric.coordType = CoordGeocentric;
    ST_PT p1, p2;
    ASSERT_TRUE(CFormatUnit::BLH_XYZ({40.0, 118.0, 10.0}, &p1, &g_EllipseWGS84));
    ASSERT_TRUE(CFormatUnit::BLH_XYZ({41.0, 117.0, 20.0}, &p2, &g_EllipseWGS84));
    const ST_PT offsets[2] = {{1.0, -2.0, 3.0}, {3.0, 0.0, 1.0}};
    // Each target is the geocentric position of its source minus a chosen offset, so source minus
    // target gives back that offset.
    std::vector<ST_CTRLPT> points = {
        ST_CTRLPT(40.0, 118.0, 10.0, p1.x - offsets[0].x, p1.y - offsets[0].y, p1.h - offsets[0].h),
        ST_CTRLPT(41.0, 117.0, 20.0, p2.x - offsets[1].x, p2.y - offsets[1].y,
                  p2.h - offsets[1].h)};
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        CAvrenta fit;
        ASSERT_EQ(fit.CalBursaPara(points.data(), n, wgs84Geographic(), geocentric), 1);
        const ST_BURSA_PARA params = fit.getBursaParams();
        EXPECT_NEAR(params.DX, n == 1 ? 1.0 : 2.0, 1e-6);
        EXPECT_NEAR(params.DY, n == 1 ? -2.0 : -1.0, 1e-6);
        EXPECT_NEAR(params.DZ, n == 1 ? 3.0 : 2.0, 1e-6);
        // Compared exactly: rotations and scale must be zero, not just small.
        EXPECT_EQ(params.RX, 0.0);
        EXPECT_EQ(params.RY, 0.0);
        EXPECT_EQ(params.RZ, 0.0);
        EXPECT_EQ(params.K, 0.0);
    }
}

TEST(CAvrentaTest, SingularFitKeepsThePreviousResult)
{
    // Source and target are equal, so every parameter should come out as zero up to rounding.
    const std::vector<ST_CTRLPT> good = {ST_CTRLPT(40.0, 118.0, 10.0, 40.0, 118.0, 10.0),
                                         ST_CTRLPT(41.0, 117.0, 20.0, 41.0, 117.0, 20.0),
                                         ST_CTRLPT(39.0, 119.5, 30.0, 39.0, 119.5, 30.0)};
    CAvrenta fit;
    ASSERT_EQ(fit.CalBursaPara(good.data(), 3, wgs84Geographic(), wgs84Geographic()), 1);
    const ST_BURSA_PARA before = fit.getBursaParams();
    for (double value :
         {before.DX, before.DY, before.DZ, before.RX, before.RY, before.RZ, before.K})
        EXPECT_NEAR(value, 0.0, 1e-6); // equal points, no shift
    const ST_PT* residualsBefore = fit.getResidual();
    ASSERT_NE(residualsBefore, nullptr);
    // Copied by value, because a later fit may change the storage behind the pointer.
    const ST_PT firstResidual = residualsBefore[0];

    // Three copies of one point carry no more information than a single one, so the equations for
    // seven parameters are singular. The heights differ by 2, so this input would not produce the
    // zero shift of the good fit if it were accepted by mistake.
    const std::vector<ST_CTRLPT> same(3, ST_CTRLPT(40.0, 118.0, 10.0, 40.0, 118.0, 12.0));
    EXPECT_EQ(fit.CalBursaPara(same.data(), 3, wgs84Geographic(), wgs84Geographic()), 0);
    EXPECT_EQ(fit.CalBursaPara(nullptr, 3, wgs84Geographic(), wgs84Geographic()), 0);
    EXPECT_EQ(fit.CalBursaPara(good.data(), 0, wgs84Geographic(), wgs84Geographic()), 0);
    const ST_BURSA_PARA after = fit.getBursaParams();
    // Exact equality shows that the refused calls did not touch the earlier result.
    EXPECT_EQ(after.DX, before.DX);
    EXPECT_EQ(after.RZ, before.RZ);
    EXPECT_EQ(after.K, before.K);
    EXPECT_EQ(fit.getResidual()[0].x, firstResidual.x);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(std::isfinite(fit.getCX()[i]));

    // With no earlier success there is nothing to keep: the residuals stay null and the shift
    // stays zero.
    CAvrenta fresh;
    EXPECT_EQ(fresh.CalBursaPara(same.data(), 3, wgs84Geographic(), wgs84Geographic()), 0);
    EXPECT_EQ(fresh.getResidual(), nullptr);
    EXPECT_EQ(fresh.getBursaParams().DX, 0.0);
}

TEST(CAvrentaTest, MatrixHelpers)
{
    double a[9] = {4, 7, 2, 3, 6, 1, 2, 5, 3};
    // MatInv overwrites its input with the inverse, so the product needs a separate copy of the
    // matrix.
    const double original[9] = {4, 7, 2, 3, 6, 1, 2, 5, 3};
    ASSERT_TRUE(CMatrix::MatInv(a, 3));
    double product[9];
    CMatrix::MatProd(original, a, 3, 3, 3, product);
    // Indices 0, 4 and 8 are the diagonal of a 3 by 3 matrix stored in one row.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12);
    // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
    double singular[4] = {1, 2, 2, 4};
    EXPECT_FALSE(CMatrix::MatInv(singular, 2));
    double t[6];
    const double r[6] = {1, 2, 3, 4, 5, 6};
    // Two rows of three become three rows of two, stored as 1 4 2 5 3 6.
    CMatrix::MatTranspose(r, 2, 3, t);
    EXPECT_EQ(t[1], 4.0);
    // A negative second argument takes the angle beyond the range of asin: 0.5236 becomes 2.6180,
    // with the sign of the first argument. The shortened pi is about 3e-15 below the full value,
    // more than the tolerance, so the function has to use the same digits.
    EXPECT_NEAR(CMatrix::CacuAZimuth(0.5, -1.0), 3.14159265358979 - std::asin(0.5), 1e-15);
    EXPECT_NEAR(CMatrix::CacuAZimuth(-0.5, -1.0), -(std::asin(-0.5) + 3.14159265358979), 1e-15);

    double normal[4] = {4, 2, 2, 3};
    const double rhs[2] = {2, 1};
    const std::vector<double> x = CLeastSquare::bLeastSquare(normal, rhs, 2);
    ASSERT_EQ(x.size(), 2u);
    // Puts the solution back into the original equations; here x is (0.5, 0).
    EXPECT_NEAR(4 * x[0] + 2 * x[1], 2.0, 1e-12);
    EXPECT_NEAR(2 * x[0] + 3 * x[1], 1.0, 1e-12);
    double flat[4] = {1, 2, 2, 4};
    // An empty vector is how the solver reports a singular matrix or a null input.
    EXPECT_TRUE(CLeastSquare::bLeastSquare(flat, rhs, 2).empty());
    EXPECT_TRUE(CLeastSquare::bLeastSquare(nullptr, rhs, 2).empty());
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Runs an exporter on a temporary file and returns the bytes it wrote. The inner scope closes the
// file before it is read, since buffered output might otherwise be missing. If result is given, it
// receives the exporter's return value.
QByteArray exportText(const std::function<bool(FILE*)>& exporter, bool* result = nullptr)
{
    sondrix::test::TempDeviceRoot root;
    const QString path = root.filePath(QStringLiteral("export.out"));
    {
        FilePtr file(std::fopen(path.toLocal8Bit().constData(), "wb"));
        const bool ok = exporter(file.get());
        if (result != nullptr)
            *result = ok;
    }
    return sondrix::test::readFile(path);
}

TEST(CAvrentaTest, XmlExport)
{
    CAvrenta fit;
    const ST_BURSA_PARA params{15.8, -154.4, -82.3, -0.5, 0.3, -0.8, 1.5};
    const QByteArray empty =
        exportText([&](FILE* f) { return fit.ExportToFileXML(f, nullptr, 0, &params, nullptr); });
    // Compared byte for byte, including the line break inside the Parameter tag, which XML allows,
    // and the absence of a line break at the end.
    EXPECT_EQ(empty, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>\n"
                                "<Parameter\n><DX>\"15.800000\"</DX>\n<DY>\"-154.400000\"</DY>\n"
                                "<DZ>\"-82.300000\"</DZ>\n<K>\"1.500000\"</K>\n"
                                "<RX>\"-0.500000\"</RX>\n<RY>\"0.300000\"</RY>\n"
                                "<RZ>\"-0.800000\"</RZ>\n</Parameter>\n</Document>"));

    // Nine decimals in the first value show that coordinates are written with nine places, while
    // heights and residuals get six.
    const ST_CTRLPT points[2] = {ST_CTRLPT(40.123456789, 118.0, 50.5, 39.9, 117.9, 40.25),
                                 ST_CTRLPT(41.0, 117.5, 60.0, 40.9, 117.4, 61.0)};
    const ST_PT residuals[2] = {{0.001, 0.002, 0.0}, {0.003, 0.004, 0.0}};
    bool ok = false;
    sondrix::test::TempDeviceRoot root;
    const QString path = root.filePath(QStringLiteral("Datum1.xml"));
    {
        FilePtr file(std::fopen(path.toLocal8Bit().constData(), "wb"));
        ok = fit.ExportToFileXML(file.get(), points, 2, &params, residuals);
    }
    EXPECT_TRUE(ok);
    const QByteArray text = sondrix::test::readFile(path);
    EXPECT_TRUE(text.contains("<Placemark>\n<Coordinate>\n"
                              "<Original>\"40.123456789\",\"118.000000000\",\"50.500000\""
                              "</Original>\n<Target>\"39.900000000\",\"117.900000000\","
                              "\"40.250000\"</Target>\n</Coordinate>\n"
                              "<Residual>\"0.001000\",\"0.002000\",\"0.000000\"</Residual>\n"
                              "</Placemark>\n"))
        << text.constData();
    EXPECT_TRUE(text.endsWith("</Placemark>\n</Document>"));
    // Skipping this late means the text checks above have run even without xmllint.
    if (!hasTool("xmllint"))
        GTEST_SKIP() << "xmllint is not installed (scripts/install-deps installs libxml2-utils)";
    for (const QByteArray& document : {empty, text}) {
        QProcess xmllint;
        xmllint.start("xmllint", {"--noout", "-"});
        xmllint.write(document);
        xmllint.closeWriteChannel();
        ASSERT_TRUE(xmllint.waitForFinished(-1));
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
    }
}

TEST(CAvrentaTest, TextExportReadsBackInAnyLocale)
{
    CAvrenta fit;
    const ST_CTRLPT points[2] = {ST_CTRLPT(40.123456789, 118.987654321, 50.5, 39.1, 117.2, 40.25),
                                 ST_CTRLPT(-41.000000001, -0.5, 60.0, 40.9, 117.4, 61.0)};
    // Without points the file stays empty, with no header line.
    EXPECT_EQ(exportText([&](FILE* f) { return fit.ExportToTxt(f, points, 0); }), QByteArray());
    bool ok = false;
    const QByteArray text = exportText([&](FILE* f) { return fit.ExportToTxt(f, points, 2); }, &ok);
    EXPECT_TRUE(ok);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest
    for (int i = 0; i < 2; ++i) {
        // The split also guards the number format: a decimal comma would give more than six
        // fields.
        const QList<QByteArray> fields = lines[i].split(',');
        ASSERT_EQ(fields.size(), 6);
        const double expected[6] = {points[i].src.x, points[i].src.y, points[i].src.h,
                                    points[i].dst.x, points[i].dst.y, points[i].dst.h};
        for (int f = 0; f < 6; ++f) {
            bool number = false;
            // Drops the character enclosing the number at each end, then parses by C locale rules,
            // which need a decimal point.
            const double value =
                QLocale::c().toDouble(fields[f].mid(1, fields[f].size() - 2), &number);
            EXPECT_TRUE(number) << fields[f].constData();
            // Fields 2 and 5 are heights, held to 1e-6; the coordinates need 1e-9, which values
            // such as -41.000000001 put to the test.
            EXPECT_NEAR(value, expected[f], f % 3 == 2 ? 1e-6 : 1e-9);
        }
    }
    EXPECT_FALSE(fit.ExportToTxt(nullptr, points, 2));
    EXPECT_FALSE(fit.ExportToFileXML(nullptr, points, 2, nullptr, nullptr));

    // A full disk: the write fails and says so.
    FilePtr full(std::fopen("/dev/full", "wb"));
    // Where the device does not exist, this check is left out. Two short lines can fit in the
    // stdio buffer, so the error may not show until the data is flushed, and the exporter must
    // notice it before it returns.
    if (full) {
        EXPECT_FALSE(fit.ExportToTxt(full.get(), points, 2));
    }
}

} // namespace

} // namespace CAvrentaTest_cpp

/*
 * Checks the scale bar and the distance and bearing between two points on a sphere where one
 * degree of arc is 60 * 1852 = 111120 metres. The bar is tested through views from makeView, the
 * distances directly and, where GeodSolve is installed, against that program. The last test covers
 * GPS state that all CDispTools objects share.
 */
#include "mapengine/DispTools.h"
#include "mapengine/DispEnv.h"
#include "tests/mapengine/ViewFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

namespace DispToolsTest_cpp {

using sondrix::test::makeView;

TEST(DispTools, EquatorAtThousandPixelsPerDegreePicksTwentyKilometres)
{
    auto view = makeView(240, 320, 0, 0, 1000.0);
    // One pixel is 111120 / 1000 = 111.12 metres here, so 20000 metres take about 180 pixels,
    // inside the limits of 40 and 200.
    EXPECT_EQ(view->GetScale(), 20000.0);
    EXPECT_NEAR(view->GetScalePixels(), 180, 1);
    double length = -1;
    // Unit 0 gives the length in feet: ten miles are 16093 metres, or about 145 pixels. An unknown
    // unit such as 7 returns 0.
    const double px = view->GetDisTool()->GetScalePixels(length, 0, *view, 40, 200);
    EXPECT_GT(px, 40);
    EXPECT_LT(px, 200);
    EXPECT_EQ(length, 52800.0); // 10 miles in feet
    EXPECT_EQ(view->GetDisTool()->GetScalePixels(length, 7, *view, 40, 200), 0.0);
}

TEST(DispTools, NarrowWindowLeavesTheBarUnchanged)
{
    auto view = makeView(240, 320, 0, 0, 1000.0);
    // Ten columns cannot hold a bar of at least 40 pixels; the result is 0 and the caller's length
    // stays.
    view->SetWinRect({0, 0, 9, 319});
    double length = 123.0;
    EXPECT_EQ(view->GetDisTool()->GetScalePixels(length, 1, *view, 40, 200), 0.0);
    EXPECT_EQ(length, 123.0);
}

TEST(DispTools, BearingsAndDistanceOnTheSphere)
{
    struct Case
    {
        double lon, lat, bearing;
    };
    // Bearings run clockwise from north in radians and are not negative, so due west is 3 * pi /
    // 2.
    const Case cases[] = {{0, 1, 0.0}, {1, 0, M_PI / 2}, {-1, 0, 3 * M_PI / 2}};
    for (const Case& c : cases) {
        double metres = 0, bearing = 0;
        SphereDistanceBearing(0, 0, c.lon, c.lat, metres, bearing);
        EXPECT_NEAR(bearing, c.bearing, 1e-12);
        EXPECT_NEAR(metres, 60 * 1852.0, 1e-6);
    }
    double metres = 1, bearing = 1;
    SphereDistanceBearing(10, 20, 10, 20, metres, bearing);
    EXPECT_EQ(metres, 0.0);
}

TEST(DispTools, MetresPerPixelAgreeWithGeodSolveOnTheSameSphere)
{
    const QString geod = QStandardPaths::findExecutable("GeodSolve");
    if (geod.isEmpty())
        GTEST_SKIP() << "GeodSolve not installed";
    // One arc-minute is one nautical mile: the sphere's radius is 1852 * 60 * 180 / pi metres.
    const double radius = 1852.0 * 60.0 * 180.0 / M_PI;
    auto view = makeView(240, 320, 30.0, 45.0, 1000.0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The points lie 100 pixels apart around the window centre, hence the factor 0.01 for metres
    // per pixel at the end.
    view->WinToMap(119.0 + 50, 159.0, x1, y1);
    view->WinToMap(119.0 - 50, 159.0, x2, y2);
    QProcess proc;
    // -i asks for the inverse problem and -e sets radius and flattening, 0 for a sphere. Input is
    // latitude before longitude; the output is two azimuths, then the distance, so fields[2] is
    // read.
    proc.start(geod, {"-i", "-e", QString::number(radius, 'f', 6), "0", "-p", "9"});
    ASSERT_TRUE(proc.waitForStarted());
    proc.write(QStringLiteral("%1 %2 %3 %4\n")
                   .arg(y1 * kDegreesPerUnit, 0, 'f', 12)
                   .arg(x1 * kDegreesPerUnit, 0, 'f', 12)
                   .arg(y2 * kDegreesPerUnit, 0, 'f', 12)
                   .arg(x2 * kDegreesPerUnit, 0, 'f', 12)
                   .toLatin1());
    proc.closeWriteChannel();
    ASSERT_TRUE(proc.waitForFinished());
    const QStringList fields =
        QString::fromLatin1(proc.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(fields.size(), 3);
    const double geodMetres = fields[2].toDouble();
    double metres = 0, bearing = 0;
    SphereDistanceBearing(x1 * kDegreesPerUnit, y1 * kDegreesPerUnit, x2 * kDegreesPerUnit,
                          y2 * kDegreesPerUnit, metres, bearing);
    EXPECT_NEAR(metres, geodMetres, 1e-6 * geodMetres);
    // The bar the view chose is consistent with those metres per pixel.
    EXPECT_NEAR(view->GetScalePixels(), std::trunc(view->GetScale() / (geodMetres * 0.01)), 1.0);
}

TEST(DispTools, FirstToolsSetFixModeOnce)
{
    CDispTools first;
    CDispTools::m_GpsInfo.byFixMode = 3;
    // A second object must not reset the fix mode that was set after the first one was built.
    CDispTools second;
    EXPECT_EQ(CDispTools::GetCurPointGPS().byFixMode, 3);
    EXPECT_GE(CDispTools::m_iRef, 2);
}

} // namespace DispToolsTest_cpp

/*
 * Checks navigation towards a target, and the angle, duration and name texts, against worked
 * values. The navigation cases start a PageHarness and then drive the one NaviState that Inst()
 * returns: target, start, fixes, stop. Results are read back through getInfo(), and spies count
 * the signals. Globe's distances and bearings are compared with an external geodesic tool, while
 * the text cases walk through tables of input and expected output.
 */
#include "framework/core/NaviState.h"

#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/frameGlobal.h"
#include "tests/support/PageHarness.h"

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace NaviStateTest_cpp {

namespace {

using sondrix::test::PageHarness;

CPGpsInfo fixAt(double lat, double lon, double course = 0, double speed = 0, int mode = 3)
{
    CPGpsInfo fix;
    fix.nFixMode = mode;
    fix.dLat = lat;
    fix.dLon = lon;
    fix.dCourse = course;
    fix.dSpeed = speed;
    return fix;
}

// Latitude north of 40 degrees at which Globe's distance is at least the given metres.
double latitudeAtLeast(double metres)
{
    // One degree of latitude is taken as 111120 m, so 2 m starts the search near 40.000018.
    // Rounding can leave that a hair short, and the loop then moves north one representable double
    // at a time until the distance is no longer below the limit.
    double lat = 40.0 + metres / 111120.0;
    double distance = 0, bearing = 0;
    for (Globe::CalDistance(40, 116, lat, 116, 0, distance, bearing); distance < metres;
         Globe::CalDistance(40, 116, lat, 116, 0, distance, bearing))
        lat = std::nextafter(lat, 90.0);
    return lat;
}

TEST(NaviStateTest, TurnAngles)
{
    struct Case
    {
        double bearing, course, turn;
    };
    // The turn is bearing minus course, wrapped into -180 up to but not including 180: 350 - 10 =
    // 340 becomes -20, and 10 - 350 = -340 becomes 20. An exact reversal gives -180 from either
    // side.
    for (const Case& c : {Case{350, 10, -20}, Case{10, 350, 20}, Case{180, 0, -180},
                          Case{0, 180, -180}, Case{90, 90, 0}})
        EXPECT_DOUBLE_EQ(NaviState::TurnAngle(c.bearing, c.course), c.turn)
            << c.bearing << " " << c.course;
    // Steering goes the other way, bringing an angle into the compass circle: -20 + 360 = 340 and
    // 370 - 360 = 10.
    EXPECT_DOUBLE_EQ(NaviState::SteerCourse(-20), 340);
    EXPECT_DOUBLE_EQ(NaviState::SteerCourse(370), 10);
}

TEST(NaviStateTest, ArrivalSpeedAndValidity)
{
    PageHarness harness;
    harness.start();
    NaviState* navi = NaviState::Inst();
    // The spies are connected before the first call, so their counts cover the whole test.
    QSignalSpy arrived(navi, &NaviState::OnNaviArrivedDest);
    QSignalSpy stopped(navi, &NaviState::OnStopNavi);

    // A target before navigation only stores the target.
    const double arrivalLat = latitudeAtLeast(2.0);
    navi->SetNavPt(116, arrivalLat, QStringLiteral("T"));
    EXPECT_EQ(navi->GetNavPt().name, QStringLiteral("T"));
    EXPECT_EQ(navi->getInfo().distance, 0);

    navi->StartNavi();
    // The target lies due north, so the effective speed is the part of the speed along bearing 0:
    // course 0 gives the full 2, course 180 gives -2.
    navi->OnNewPos(fixAt(40, 116, 0, 2));
    EXPECT_GE(navi->getInfo().distance, 2.0); // 2.0 m: not arrived
    EXPECT_NEAR(navi->getInfo().effectiveSpeed, 2.0, 1e-9);
    EXPECT_EQ(arrived.size(), 0);
    navi->OnNewPos(fixAt(40, 116, 180, 2));
    EXPECT_NEAR(navi->getInfo().effectiveSpeed, -2.0, 1e-9);

    // A fix without a position leaves the values.
    const NaviData before = navi->getInfo();
    // Had this fix been taken, the distance would be NaN, which equals nothing, and the course
    // would be 90.
    navi->OnNewPos(fixAt(std::nan(""), 116, 90, 5, 1));
    EXPECT_EQ(navi->getInfo().distance, before.distance);
    EXPECT_EQ(navi->getInfo().course, before.course);

    // 1.99 m: arrival, reported once; with the stop switched off the values keep updating.
    harness.document().GetSettings().SetIsStopNaviOnArravied(false);
    // The target is 2.0 m north of latitude 40, so stepping back 1.99 m from it falls just inside
    // the limit. The limit itself does not count as arrival, as the first fix showed.
    navi->OnNewPos(fixAt(arrivalLat - 1.99 / 111120.0, 116));
    EXPECT_LT(navi->getInfo().distance, 2.0);
    EXPECT_EQ(arrived.size(), 1);
    navi->OnNewPos(fixAt(arrivalLat - 1.0 / 111120.0, 116)); // no second arrival
    EXPECT_EQ(arrived.size(), 1);
    EXPECT_NEAR(navi->getInfo().distance, 1.0, 1e-6);
    navi->StopNavi();
    EXPECT_FALSE(navi->IsNavi());
    navi->StopNavi(); // emitted even when idle
    // The two emissions belong to the two StopNavi() calls; with the setting off, the arrival
    // added none.
    EXPECT_EQ(stopped.size(), 2);
}

TEST(NaviStateTest, DiesWithTheFrame)
{
    QPointer<NaviState> first;
    {
        PageHarness harness;
        harness.start();
        // QPointer turns null when its object is destroyed, so it can be checked after the inner
        // scope has taken the harness down. A plain pointer would dangle there.
        first = NaviState::Inst();
        EXPECT_EQ(NaviState::Inst(), first.data());
    }
    EXPECT_TRUE(first.isNull());
}

TEST(NaviStateTest, DistanceAndBearingAgreeWithGeodSolve)
{
    const QString geodSolve = QStandardPaths::findExecutable(QStringLiteral("GeodSolve"));
    if (geodSolve.isEmpty())
        GTEST_SKIP() << "GeodSolve is not installed (scripts/install-deps installs it)";
    struct Pair
    {
        double lat1, lon1, lat2, lon2;
    };
    // The pairs cover a step of about a metre, a longer one, the southern hemisphere, and a
    // crossing of the 180th meridian, where the longitudes differ by 349.5 but the short way is
    // 10.5 degrees.
    const Pair pairs[] = {{40, 116, 40.00001, 116.00001},
                          {40, 116, 39.999, 116.002},
                          {-33.5, 151.2, -33.6, 151.1},
                          {10, -170, 10.5, 179.5}};
    // Seventeen significant digits carry a double through text unchanged, so both sides compute
    // from identical coordinates.
    QByteArray input;
    for (const Pair& p : pairs)
        input += QByteArray::number(p.lat1, 'g', 17) + ' ' + QByteArray::number(p.lon1, 'g', 17) +
                 ' ' + QByteArray::number(p.lat2, 'g', 17) + ' ' +
                 QByteArray::number(p.lon2, 'g', 17) + '\n';
    QProcess tool;
    // Solves the inverse problem on a sphere: flattening 0, and a radius at which one degree of
    // arc is 111120 m. The default ellipsoid would give other distances.
    tool.start(geodSolve, {"-i", "-e", "6366707.0194937", "0", "-p", "6"});
    ASSERT_TRUE(tool.waitForStarted(-1));
    tool.write(input);
    // End of input is what lets the tool finish; without it the unlimited wait below would not
    // return.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(-1));
    const QList<QByteArray> lines = tool.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(pairs)));
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // Each answer holds the azimuth at the first point, the azimuth at the second, and the
        // distance in metres; the first and last are compared.
        ASSERT_EQ(fields.size(), 3);
        double distance = 0, bearing = 0;
        Globe::CalDistance(pairs[i].lat1, pairs[i].lon1, pairs[i].lat2, pairs[i].lon2, 0, distance,
                           bearing);
        EXPECT_NEAR(distance, fields[2].toDouble(), 0.001) << i;
        // Compares on the circle, so that a bearing of 315 agrees with an azimuth of -45.
        const double difference = std::remainder(bearing - fields[0].toDouble(), 360.0);
        EXPECT_NEAR(difference, 0.0, 1e-6) << i;
    }
}

TEST(FrameGlobalTest, AngleTexts)
{
    struct Case
    {
        double value;
        int type;
        int format;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding comes before the split into fields: 30.9999999 is 30 degrees 59 minutes 59.99964
    // seconds, which at three decimals would read 60.000 and so becomes 31 0 0. Type 1 ignores the
    // format for finite values, type 2 gives no text, and values that are not finite or far too
    // large give underscores for the fields of the format.
    const Case cases[] = {
        {30.9999999, 0, 2, " 31DD00MM0.000SS"}, // the seconds carry into degrees
        {-0.5, 0, 1, "  0DD30.00000MM"},
        {12.3456789, 0, 0, "12.3456789DD"},
        {12.5, 0, 1, " 12DD30.00000MM"},
        {-12.75, 0, 2, "-12DD45MM0.000SS"},
        {-30.9999999, 0, 2, "-31DD00MM0.000SS"}, // the carry goes away from zero
        {-59.99999999, 0, 1, "-60DD0.00000MM"},
        {59.99999999, 0, 1, " 60DD0.00000MM"},
        {1234.5, 1, 2, "1234.500000DD"},
        {1.0, 2, 0, ""},
        {nan, 0, 2, "___DD___MM___SS"},
        {inf, 0, 0, "___DD"},
        {-inf, 1, 0, "___DD"},
        {1e300, 0, 1, "___DD___MM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            frameGlobal::GetStrForAngle(c.value, enumCoorType(c.type), enumPoiFormat(c.format)),
            QString::fromLatin1(c.text))
            << c.value << " " << c.type << " " << c.format;
}

TEST(FrameGlobalTest, DurationsAndTrailingNumbers)
{
    EXPECT_EQ(frameGlobal::GetTimeStringFromSec(59), QStringLiteral("00:00:59"));
    EXPECT_EQ(frameGlobal::GetTimeStringFromSec(3661), QStringLiteral("01:01:01"));
    // 90061 is 86400 + 3600 + 60 + 1; the day field appears only here, the shorter durations
    // having none.
    EXPECT_EQ(frameGlobal::GetTimeStringFromSec(90061), QStringLiteral("1:01:01:01"));
    struct Case
    {
        const char* text;
        int number;
        const char* head;
    };
    // A text without trailing digits gives 0 and stays whole. Ten digits are not taken as a
    // number, although 1234567890 fits an int: the result is 0 and the head is the whole text with
    // an underscore added.
    for (const Case& c : {Case{"Point12", 12, "Point"}, Case{"Point", 0, "Point"},
                          Case{"P1234567890", 0, "P1234567890_"}, Case{"7", 7, ""}}) {
        QString head;
        EXPECT_EQ(frameGlobal::GetStringLastNum(QString::fromLatin1(c.text), head), c.number);
        EXPECT_EQ(head, QString::fromLatin1(c.head)) << c.text;
    }
}

} // namespace

} // namespace NaviStateTest_cpp

// The stake-out view: ring geometry, the rover's offsets and texts, distances against
// GeographicLib on the program's sphere, zoom limits, the arrival flag, the trail from the track
// manager fed by a replay, and a target that outlives the point it was set from.

#include "framework/widgets/CPLayOutWidget.h"
#include "platform/Clock.h"
#include "projectdb/CPGpsPoint.h"
#include "tests/framework/widgets/views/ViewsFixture.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace StakeOutTest_cpp {

using namespace sondrix::test;

namespace {

constexpr double kSphereRadius = 6366707.0194937; // one nautical mile per arc minute
// 180 / pi: multiplying turns radians into degrees, dividing does the reverse.
constexpr double kRadToDeg = 57.29577951308232;
const QColor kBackground(206, 206, 206);

QImage grabOf(CPLayOutWidget& view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

CPGpsInfo fixAt(double lat, double lon)
{
    CPGpsInfo fix;
    fix.nFixMode = 3;
    fix.dLat = lat;
    fix.dLon = lon;
    return fix;
}

// The caller owns the point. Tests pass the view a raw pointer with get(), and one of them
// destroys the point straight afterwards.
std::unique_ptr<CPGpsPoint> pointAt(const QString& name, double lat, double lon)
{
    auto point = std::make_unique<CPGpsPoint>();
    point->m_name = name;
    point->m_pos.dLat = lat;
    point->m_pos.dLon = lon;
    return point;
}

bool dark(const QColor& c)
{
    // Strong colours count as dark too: pure blue has a grey value of 39 and pure red 87, so scans
    // for black lines must keep away from the rover.
    return qGray(c.rgb()) < 150;
}

TEST(StakeOut, RingsLieAtWholeFractionsOfTheRadius)
{
    struct Case
    {
        int screenWidth;
        int rings[4];
    };
    // Each ring is cut down from the full radius separately: 110 gives 27.5, 55, 82.5 and 110,
    // hence 27, 55, 82 and 110. Adding up the spacing of 27 would put the outer ring at 108.
    for (const Case& c : {Case{240, {27, 55, 82, 110}}, Case{480, {55, 110, 165, 221}}}) {
        ScreenFactors screen(c.screenWidth);
        CPLayOutWidget view;
        view.resize(c.screenWidth, c.screenWidth);
        const QImage image = grabOf(view);
        ASSERT_EQ(view.ringSpacing(), c.rings[0]) << c.screenWidth;
        const QPoint centre = view.centre();
        // Rays to the left and down, clear of the texts, the ring numbers and the rover.
        int hits[4] = {};
        for (int degrees = 5; degrees <= 55; degrees += 2) {
            const double t = degrees / kRadToDeg;
            // Starts at half the first ring to clear the rover in the middle and ends just past
            // the last ring. Quarter-pixel steps keep a thin line from being jumped over, so one
            // pixel may be sampled several times.
            for (double r = c.rings[0] / 2; r < c.rings[3] + 4; r += 0.25) {
                const QPoint p(centre.x() - static_cast<int>(std::lround(r * std::cos(t))),
                               centre.y() + static_cast<int>(std::lround(r * std::sin(t))));
                if (!dark(image.pixelColor(p)))
                    continue;
                const double distance = std::hypot(p.x() - centre.x(), p.y() - centre.y());
                bool onRing = false;
                for (int i = 0; i < 4; ++i) {
                    // The 1.5 pixel tolerance covers line thickness and the rounding of the
                    // sampled point.
                    if (std::fabs(distance - c.rings[i]) <= 1.5) {
                        onRing = true;
                        ++hits[i];
                    }
                }
                EXPECT_TRUE(onRing) << c.screenWidth << ": dark pixel at " << distance;
            }
        }
        // The loop above only judges dark pixels it meets, so a ring that was not drawn at all
        // would go unnoticed without this count.
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(hits[i], 10) << c.screenWidth << " ring " << i + 1;
    }
}

TEST(StakeOut, RoverEastAndSouthOfTheTarget)
{
    ScreenFactors screen(240);
    CPLayOutWidget view;
    view.resize(240, 240);
    const auto target = pointAt("T1", 0, 0);
    view.SetLayOutPt(target.get());
    // ZoomIn raises the metres per ring, doubling from 0.01: 0.01 * 2^8 = 2.56.
    for (int i = 0; i < 8; ++i)
        view.ZoomIn(); // 2.56 m between rings
    // An arc in metres divided by the radius is an angle in radians. On the equator a degree of
    // longitude is as long as one of latitude, so 3 east and 4 south make a distance of exactly 5
    // apart from tiny curvature effects.
    view.Gpsupdate(fixAt(-4 / kSphereRadius * kRadToDeg, 3 / kSphereRadius * kRadToDeg));
    EXPECT_NEAR(view.distance(), 5, 1e-6);
    EXPECT_NEAR(view.eastOffset(), 3, 1e-6);
    EXPECT_NEAR(view.northOffset(), -4, 1e-6);
    QString eastWest;
    QString northSouth;
    view.GetXYDisString(eastWest, northSouth);
    // The texts name the way to go to the target, opposite to the offsets: a rover 3 m east is
    // told West.
    EXPECT_EQ(eastWest, "West:3.000m");
    EXPECT_EQ(northSouth, "North:4.000m");

    const QImage image = grabOf(view);
    const QPoint centre = view.centre();
    // 27 pixels per 2.56 m is about 10.55 pixels per metre, which puts the rover 31 pixels right
    // of the centre and 42 below it after truncation.
    const double perMetre = view.ringSpacing() / view.scale();
    const QPoint rover(centre.x() + static_cast<int>(perMetre * 3),
                       centre.y() + static_cast<int>(perMetre * 4));
    EXPECT_EQ(image.pixelColor(rover), QColor(0, 0, 255));
    EXPECT_GT(rover.x(), centre.x());
    EXPECT_GT(rover.y(), centre.y());
    EXPECT_EQ(image.pixelColor(centre), QColor(255, 0, 0)); // the target
}

// azi1 and s12 of GeodSolve's inverse problem on the program's sphere, one line per pair.
QStringList geodSolve(const QStringList& pairs)
{
    QProcess process;
    // -i selects the inverse problem, -e takes the radius and a flattening of 0 for a sphere, and
    // -p 9 asks for more digits. Seven decimals pass the radius on without loss.
    process.start("GeodSolve",
                  {"-i", "-e", QString::number(kSphereRadius, 'f', 7), "0", "-p", "9"});
    // An empty list makes the caller's size check fail, so a program that cannot start is not
    // mistaken for agreement.
    if (!process.waitForStarted(-1))
        return {};
    process.write(pairs.join('\n').toUtf8() + '\n');
    // GeodSolve reads until its input ends. Without closing the channel it would keep waiting, and
    // so would the unlimited waitForFinished below.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(StakeOut, OffsetsAgreeWithGeographicLibOnTheSphere)
{
    if (QStandardPaths::findExecutable("GeodSolve").isEmpty())
        GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
    struct Case
    {
        double lat1, lon1, lat2, lon2;
    };
    // The pairs range from under half a metre to about 109 km and include southern and western
    // coordinates, a crossing of the zero meridian and a start on the equator.
    const Case cases[] = {{44.068897833, -121.314271333, 44.0689, -121.31427},
                          {30.5, 114.3, 30.5004, 114.2991},
                          {-33.86, 151.21, -33.87, 151.2},
                          {51.4778, -0.0015, 51.4778, 0.0015},
                          {0, 0, 0.9, -0.4}};
    QStringList pairs;
    for (const Case& c : cases)
        pairs << QString::asprintf("%.9f %.9f %.9f %.9f", c.lat1, c.lon1, c.lat2, c.lon2);
    const QStringList answers = geodSolve(pairs);
    // Answers are matched to cases by position, so there must be one line per pair.
    ASSERT_EQ(answers.size(), pairs.size());
    for (int i = 0; i < answers.size(); ++i) {
        const QStringList fields = answers[i].split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(fields.size(), 3) << answers[i].toStdString();
        const double azi1 = fields[0].toDouble();
        // The fields are the azimuth at the first point, the azimuth at the second, and the
        // distance, which is why index 1 is skipped.
        const double s12 = fields[2].toDouble();
        const Case& c = cases[i];
        double distance = 0;
        double east = 0;
        double north = 0;
        CPLayOutWidget::CalcDistance(c.lat1, c.lon1, c.lat2, c.lon2, distance, east, north);
        // The azimuth points from the rover to the target, clockwise from north, while the offsets
        // run from target to rover. 90 - azi1 is the angle from east, and turning it by 180
        // degrees gives -azi1 - 90. With the target due east, azi1 = 90 gives -180 and an east
        // offset of -s12: the rover is to the west.
        const double a = (-azi1 - 90) / kRadToDeg;
        EXPECT_NEAR(distance, s12, 0.001) << pairs[i].toStdString();
        EXPECT_NEAR(east, s12 * std::cos(a), 0.001) << pairs[i].toStdString();
        EXPECT_NEAR(north, s12 * std::sin(a), 0.001) << pairs[i].toStdString();
    }
}

TEST(StakeOut, ZoomStaysBetweenOneCentimetreAndTenKilometres)
{
    CPLayOutWidget view;
    EXPECT_DOUBLE_EQ(view.scale(), 0.01);
    EXPECT_FALSE(view.canMoreZoomOut());
    EXPECT_TRUE(view.canMoreZoomIn());
    // Nineteen doublings give 0.01 * 2^19 = 5242.88. The twentieth would give 10485.76 and is held
    // at 10000.
    for (int i = 0; i < 19; ++i)
        view.ZoomIn();
    EXPECT_DOUBLE_EQ(view.scale(), 5242.88);
    EXPECT_TRUE(view.canMoreZoomIn());
    view.ZoomIn();
    EXPECT_DOUBLE_EQ(view.scale(), 10000);
    EXPECT_FALSE(view.canMoreZoomIn());
    view.ZoomIn();
    EXPECT_DOUBLE_EQ(view.scale(), 10000);
    // Thirty calls are more than the twenty steps that led up to the maximum, so the lower limit
    // is reached and pressed against.
    for (int i = 0; i < 30; ++i)
        view.ZoomOut();
    EXPECT_DOUBLE_EQ(view.scale(), 0.01);
    EXPECT_FALSE(view.canMoreZoomOut());
}

// A rover longitude east of the target at exactly the distance, when the sphere allows one.
bool roverAtExactly(double metres, double& lon)
{
    // The direct conversion can miss the distance by a rounding error, so the loop moves the
    // longitude by one representable double at a time towards the exact value. The search heads
    // for 1.0 or 0.0 degrees, so it suits distances below about 111 km. On false, lon is just the
    // last value tried and must not be used.
    lon = metres / kSphereRadius * kRadToDeg;
    for (int i = 0; i < 20000; ++i) {
        double distance = 0;
        double east = 0;
        double north = 0;
        CPLayOutWidget::CalcDistance(0, lon, 0, 0, distance, east, north);
        if (distance == metres)
            return true;
        lon = std::nextafter(lon, distance < metres ? 1.0 : 0.0);
    }
    return false;
}

TEST(StakeOut, FlagBlinksWithinTheArrivalDistance)
{
    ScreenFactors screen(240);
    CPLayOutWidget view;
    view.resize(240, 240);
    const auto target = pointAt("T", 0, 0);
    view.SetLayOutPt(target.get());
    double lon = 0;
    // Exactly 2.0 tests that the arrival distance itself still counts as arrived; an approximate
    // position could fall on either side.
    ASSERT_TRUE(roverAtExactly(2.0, lon));
    view.Gpsupdate(fixAt(0, lon));
    ASSERT_EQ(view.distance(), 2.0);
    view.grab();
    // The flag changes with each paint. The starting phase is not assumed, only that the second
    // grab differs and the third matches the first.
    const bool first = view.flagDrawn();
    view.grab();
    EXPECT_NE(view.flagDrawn(), first);
    view.grab();
    EXPECT_EQ(view.flagDrawn(), first);

    view.Gpsupdate(fixAt(0, 2.001 / kSphereRadius * kRadToDeg));
    ASSERT_GT(view.distance(), 2.0005);
    // Several grabs are needed because one could fall in the hidden phase of a flag that is still
    // blinking.
    for (int i = 0; i < 3; ++i) {
        view.grab();
        EXPECT_FALSE(view.flagDrawn());
    }
}

TEST(StakeOut, DeletedTargetStillDrawsItsName)
{
    ScreenFactors screen(240);
    const auto kept = pointAt("Stake 7", 30.5, 114.3);
    CPLayOutWidget reference;
    reference.resize(240, 240);
    reference.SetLayOutPt(kept.get());
    reference.Gpsupdate(fixAt(30.50001, 114.30001));

    CPLayOutWidget view;
    view.resize(240, 240);
    {
        // The point is destroyed at the end of this block, before the view gets a fix or paints,
        // so the view must have taken its own copy of the name and position.
        auto gone = pointAt("Stake 7", 30.5, 114.3);
        view.SetLayOutPt(gone.get());
    }
    view.Gpsupdate(fixAt(30.50001, 114.30001));
    // The rover is about 1.5 m from the target, within the arrival distance where the flag
    // alternates with each grab. Both views are grabbed once here; an extra grab of one would put
    // its flag out of phase.
    EXPECT_EQ(grabOf(view), grabOf(reference));
    QString eastWest;
    QString northSouth;
    view.GetXYDisString(eastWest, northSouth);
    EXPECT_TRUE(eastWest.startsWith("East:") || eastWest.startsWith("West:"));
}

// The track manager recording the replay into a temporary device root.
class TrailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the manager and settings are initialised, so that their paths resolve inside
        // the temporary root.
        qputenv("SONDRIX_ROOT", root.path().toUtf8());
        manager = CTrackMan::Instance();
        // The manager is a singleton that may carry state from an earlier test. Loading, recording
        // and the open log are ended before Init starts it afresh.
        manager->StopLoadDataToMapThread();
        manager->Stop();
        manager->GetLogTrack()->CloseEx();
        manager->Init();
        CTrackMangSet* settings = CTrackMangSet::Instance();
        settings->Init();
        root.makeFolder("UserData");
        settings->SetNdUserDataPath("\\UserData");
        settings->SetNdExtTrackPath("\\UserData\\Track");
        settings->SetNdTmpTrackAutoSavePath("\\UserData\\Tmp");
        settings->SetStoreTrkPlace(StoreTrackInternal);
        settings->SetTrackRecordMode(RecTrackByTime, 1, 1);
        CTrackMan::LoadData();
        QElapsedTimer timer;
        timer.start();
        // Loading runs on after LoadData returns. Events are processed while waiting so that
        // anything it posts to this thread can arrive, and the time limit turns a hang into the
        // failure below.
        while (manager->IsLoadingDataToMap() && timer.elapsed() < sondrix::test::kPatienceMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(manager->IsLoadingDataToMap());
        // Recording starts only after loading has ended, with paths and record mode already set.
        ASSERT_TRUE(manager->Start());
    }

    void TearDown() override
    {
        manager->Stop();
        manager->GetLogTrack()->CloseEx();
        // An empty source removes the test's replay clock, and the variable is unset after it, so
        // neither reaches later tests.
        platform::Clock::setSource({});
        qunsetenv("SONDRIX_ROOT");
    }

    // As a member it lives until after TearDown, so the log is closed while the root still exists.
    TempDeviceRoot root;
    CTrackMan* manager = nullptr;
};

TEST_F(TrailTest, GreenTrailComesFromTheRecordedTrack)
{
    ScreenFactors screen(240);
    QVector<CPGpsInfo> fixes;
    for (const CPGpsInfo& fix : replayFixes("nmea/ublox-8.log")) {
        // Only valid positions with a time above zero are kept, because the time drives the clock
        // and is stored in each point.
        if (fix.IsValidGpsData() && secondsOf(fix) > 0)
            fixes.append(fix);
    }
    ASSERT_GT(fixes.size(), 30);
    qint64 now = 0;
    // The clock reads now by reference, so each assignment to it moves the program's time; now
    // counts seconds and the source returns a thousand times that.
    platform::Clock::setSource([&now] { return now * 1000; });
    TckPtList recorded;
    for (const CPGpsInfo& fix : fixes) {
        // The clock is moved before the point is saved so that recording by time sees the replay's
        // seconds pass instead of the near-instant loop.
        now = secondsOf(fix);
        TckPt point;
        point.dLat = fix.dLat;
        point.dLon = fix.dLon;
        point.lTime = static_cast<int32_t>(now);
        ASSERT_TRUE(manager->SaveToTempTrack(point));
    }
    manager->GetTopTmpPtLst(recorded, 20);
    ASSERT_GT(recorded.size(), 5u);

    // The finest scale at which the whole trail stays inside the rings.
    double farthest = 0;
    for (const TckPt& point : recorded) {
        double distance = 0;
        double east = 0;
        double north = 0;
        // The last fix takes the target's place in the call, giving each point's offset from the
        // rover. No target is set, so the trail is expected around the rover at the centre.
        CPLayOutWidget::CalcDistance(point.dLat, point.dLon, fixes.last().dLat, fixes.last().dLon,
                                     distance, east, north);
        farthest = std::max({farthest, std::fabs(east), std::fabs(north)});
    }
    CPLayOutWidget view;
    view.resize(240, 240);
    // 27 is the ring spacing on this screen, and 100 pixels stay inside the outer ring at 110. A
    // trail reaching 10 m gives 105 pixels at 2.56 m per ring, which is too much, so one more step
    // to 5.12 brings it to about 52.
    while (farthest * 27 / view.scale() > 100)
        view.ZoomIn();
    // A trail bunched up near the centre would be hidden by the rover and prove nothing.
    ASSERT_GT(farthest * 27 / view.scale(), 20) << "the trail must spread beyond the rover";
    view.Gpsupdate(fixes.last());
    const QImage image = grabOf(view);
    const double perMetre = view.ringSpacing() / view.scale();
    QVector<QPoint> expected;
    for (const TckPt& point : recorded) {
        double distance = 0;
        double east = 0;
        double north = 0;
        CPLayOutWidget::CalcDistance(point.dLat, point.dLon, fixes.last().dLat, fixes.last().dLon,
                                     distance, east, north);
        // Offsets are truncated before the centre is added, and north is subtracted because y
        // grows downwards.
        expected << QPoint(view.centre().x() + static_cast<int>(perMetre * east),
                           view.centre().y() - static_cast<int>(perMetre * north));
    }
    // Each point's box is filled green; the next point's outline may cover most of it.
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(0, 255, 0))
                continue;
            ++green;
            bool near = false;
            // One pixel each way covers the small box drawn around each point.
            for (const QPoint& p : expected)
                near = near || (std::abs(p.x() - x) <= 1 && std::abs(p.y() - y) <= 1);
            EXPECT_TRUE(near) << "green at " << x << "," << y;
        }
    }
    // Without this, a view that drew no trail would pass the loop above.
    EXPECT_GT(green, 0);

    // No recorded points, no trail.
    manager->Stop();
    manager->GetLogTrack()->CloseEx();
    // The manager is reset without starting again, which leaves no recorded points. The view gets
    // no new fix, so the trail can only vanish if painting asks the manager afresh.
    manager->Init();
    now += 3600;
    const QImage later = grabOf(view);
    for (int y = 0; y < later.height(); ++y) {
        for (int x = 0; x < later.width(); ++x)
            ASSERT_NE(later.pixelColor(x, y), QColor(0, 255, 0)) << x << "," << y;
    }
}

} // namespace

} // namespace StakeOutTest_cpp

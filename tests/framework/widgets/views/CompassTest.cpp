// The compass dial: the short-way angle rule, the animation reaching its target, a repeated
// setting that changes nothing, letter placement, the needle only while navigating, the size.

#include "framework/core/NaviState.h"
#include "framework/widgets/CPCompass.h"
#include "tests/framework/widgets/views/ViewsFixture.h"
#include "tests/support/Patience.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace CompassTest_cpp {

using namespace sondrix::test;

namespace {

// Waits in a running event loop, since the animation advances only while events are processed.
// Returns false when time runs out, and true at once if the animation is already stopped.
bool finished(const CPCompass& compass)
{
    return QTest::qWaitFor(
        [&] { return compass.animation().state() == QAbstractAnimation::Stopped; }, kPatienceMs);
}

// The angles must be set before the start, which animates from the stored start angle to the
// stored target. A failed ASSERT leaves only this helper, not the test that called it.
void turnTo(CPCompass& compass, double angle, double course = 0)
{
    compass.setAngleInformation(angle, course, 0);
    compass.StartAnimation();
    ASSERT_TRUE(finished(compass));
}

// grab() renders the widget without showing it and paints afresh on each call. The fixed format
// makes images comparable and pixel colours free of alpha.
QImage grabOf(CPCompass& compass)
{
    return compass.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Compass, TurnsTheShortWayAndEndsOnTheTarget)
{
    CPCompass compass;
    turnTo(compass, 10);
    EXPECT_DOUBLE_EQ(compass.shownCompassAngle(), 10);
    // Going from 10 to 350 directly would be a turn of 340 degrees, so the target is stored as 350
    // - 360 = -10 and the dial turns only 20 degrees back.
    compass.setAngleInformation(350, 0, 0);
    EXPECT_DOUBLE_EQ(compass.CompassAngle(), -10);
    EXPECT_DOUBLE_EQ(compass.startCompassAngle(), 10);
    compass.StartAnimation();
    EXPECT_EQ(compass.animation().AnimationType(), QCompassAnimate::CompassAngleChanged);
    EXPECT_EQ(compass.animation().duration(), 300);
    ASSERT_TRUE(finished(compass));
    EXPECT_DOUBLE_EQ(compass.shownCompassAngle(), -10);

    // From -10 to 10 is 20 degrees, so the target needs no shift. Start and target are already
    // right before any animation starts.
    compass.setAngleInformation(10, 0, 0);
    EXPECT_DOUBLE_EQ(compass.startCompassAngle(), -10);
    EXPECT_DOUBLE_EQ(compass.CompassAngle(), 10);
}

TEST(Compass, AStepDuringATurnStartsWhereTheDialStandsAndEndsOnTheNewest)
{
    struct Case
    {
        const char* name;
        double first;
        double second;
        double shown; // where the dial ends
    };
    // Each second step lies less than 180 degrees from wherever the first turn can be cut, so the
    // short-way rule leaves the targets as given. For the last case the cut is between 0 and 60,
    // at most 90 degrees from -30.
    const Case cases[] = {
        {"the same step twice", -90, -90, -90},
        {"a further step", -90, -120, -120},
        {"back past the start", 60, -30, -30},
    };
    for (const Case& c : cases) {
        CPCompass compass;
        compass.setAngleInformation(c.first, 0, 90);
        compass.StartAnimation();
        // Waits for the dial to leave 0; the state check that follows makes sure the turn was
        // really interrupted and had not already ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return compass.shownCompassAngle() != 0; }, kPatienceMs))
            << c.name;
        ASSERT_EQ(compass.animation().state(), QAbstractAnimation::Running) << c.name;
        // No events are processed between this reading and the next setting, so the dial cannot
        // move on and the new start must equal it exactly.
        const double cut = compass.shownCompassAngle();
        compass.setAngleInformation(c.second, 0, 90);
        EXPECT_DOUBLE_EQ(compass.startCompassAngle(), cut) << c.name;
        compass.StartAnimation();
        ASSERT_TRUE(finished(compass)) << c.name;
        EXPECT_DOUBLE_EQ(compass.shownCompassAngle(), c.shown) << c.name;
        EXPECT_DOUBLE_EQ(compass.shownCourseAngle(), c.shown) << c.name;
        // Course 0 stands at the dial's own angle and travel 90 stands 90 degrees further: with
        // the dial at -90 they show -90 and 0.
        EXPECT_DOUBLE_EQ(compass.shownTravelAngle(), c.shown + 90) << c.name;
    }
}

TEST(Compass, AnglesLoseTheirWholeTurns)
{
    struct Case
    {
        double set;
        double stored;
    };
    // The remainder keeps the sign of the angle: 725.25 - 720 = 5.25, but -370.5 + 360 = -10.5 and
    // not 349.5.
    const Case cases[] = {{725.25, 5.25}, {-370.5, -10.5}, {360, 0}, {179.5, 179.5}};
    for (const Case& c : cases) {
        CPCompass compass;
        compass.setCompassAngle(c.set);
        EXPECT_DOUBLE_EQ(compass.CompassAngle(), c.stored) << c.set;
        EXPECT_DOUBLE_EQ(compass.AngleInformation().compassAngle, c.stored) << c.set;
    }
    EXPECT_DOUBLE_EQ(CPCompass::ArithmeticalCompliment(725.25, 360), 5.25);
    // A zero divisor has no remainder; the function must answer 0 here, not NaN, which would fail
    // any comparison.
    EXPECT_DOUBLE_EQ(CPCompass::ArithmeticalCompliment(5, 0), 0.0);
}

TEST(Compass, TheSameAnglesTwiceChangeNothing)
{
    CPCompass compass;
    compass.resize(159, 159);
    turnTo(compass, 33.5, 20);
    const QImage before = grabOf(compass);
    // Both angles equal the ones already shown, so there is nothing to animate; the course is
    // non-zero so that it takes part in the comparison too.
    compass.setAngleInformation(33.5, 20, 0);
    compass.StartAnimation();
    EXPECT_EQ(compass.animation().AnimationType(), QCompassAnimate::NoAngleChanged);
    ASSERT_TRUE(finished(compass));
    EXPECT_EQ(grabOf(compass), before);
}

// The glyph box of a letter placed as the dial places it on the point (x, y) from the centre.
QImage letterBox(const QImage& image, const QFont& font, double x, double y)
{
    const QFontMetrics metrics(font);
    // The width of "E" is used whatever letter is in the box, so boxes taken at different points
    // have the same size and can be compared.
    const int w = metrics.horizontalAdvance(QStringLiteral("E"));
    const int h = metrics.height();
    const QPoint centre(image.width() / 2, image.height() / 2);
    const int left = static_cast<int>(x - w / 2);
    const int baseline = static_cast<int>(y + h / 2);
    const int cap = static_cast<int>(metrics.capHeight());
    // The box runs from one row above the top of a capital to one row below the baseline row,
    // leaving room for smoothed edges.
    return image.copy(centre.x() + left, centre.y() + baseline - cap - 1, w, cap + 3);
}

TEST(Compass, NorthTurnsToTheRightAtNinetyDegrees)
{
    ScreenFactors screen(240);
    CPCompass compass;
    compass.setLanguage(LanguageEnglish);
    compass.resize(159, 159); // d = 155: one design unit per pixel, r = 60
    const QImage atZero = grabOf(compass);
    turnTo(compass, 90);
    const QImage atNinety = grabOf(compass);
    // The point is computed with sine and cosine instead of being written as (60, 0): -60 * cos(a)
    // is about -3.7e-15, and with the truncation in letterBox() such a value can move the baseline
    // by one pixel.
    const double a = 90 * 0.017453292519943295;
    const QImage right = letterBox(atNinety, compass.font(), 60 * std::sin(a), -60 * std::cos(a));
    EXPECT_EQ(right, letterBox(atZero, compass.font(), 0, -60)); // "N"
    // Without this the match above could also hold if both boxes were blank or the letters had not
    // moved.
    EXPECT_NE(right, letterBox(atZero, compass.font(), 60, 0));  // "E"
}

TEST(Compass, NeedleOnlyWhileNavigating)
{
    ScreenFactors screen(240);
    CPCompass compass;
    compass.resize(159, 159);
    turnTo(compass, 0, 0);
    const QPoint onNeedle(79, 79 + 40); // the needle's shaft below the centre
    EXPECT_EQ(grabOf(compass).pixelColor(onNeedle), QColor(255, 255, 255));
    // No angle changes here; the needle appears because the navigation state is read while
    // painting, and each grab paints again.
    NaviState::Inst()->StartNavi();
    EXPECT_EQ(grabOf(compass).pixelColor(onNeedle), QColor(0, 0, 0));
    turnTo(compass, 0, 90); // course east: the shaft leaves the point below the centre
    EXPECT_EQ(grabOf(compass).pixelColor(onNeedle), QColor(255, 255, 255));
    // The shaft points away from the course: with the course to the east it lies 40 pixels to the
    // left of the centre (79, 79).
    EXPECT_EQ(grabOf(compass).pixelColor(QPoint(79 - 40, 79)), QColor(0, 0, 0));
    NaviState::Inst()->StopNavi();
    EXPECT_EQ(grabOf(compass).pixelColor(QPoint(79 - 40, 79)), QColor(255, 255, 255));
    delete NaviState::Inst(); // made without a frame to own it
}

TEST(Compass, DialTakesTheSmallerSideLessFourScreenUnits)
{
    struct Case
    {
        int screenWidth;
        int diameter;
    };
    // Four units are 4 pixels at width 240 and 8 at width 480, so the side of 100 leaves 96 and
    // 92. The height of 300 must not matter.
    for (const Case& c : {Case{240, 96}, Case{480, 92}}) {
        ScreenFactors screen(c.screenWidth);
        CPCompass compass;
        compass.resize(100, 300);
        const QImage image = grabOf(compass);
        // The blue rim's outermost pixels on the centre row.
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, 150);
            // Asking for little red as well as enough blue excludes white, which has full blue,
            // while black fails on blue.
            if (p.blue() > 100 && p.red() < 100) {
                right = x;
                if (left < 0)
                    left = x;
            }
        }
        // The difference of two pixel positions is one less than the number of pixels they span,
        // and smoothed rim pixels may miss the colour limits, hence the tolerance.
        EXPECT_NEAR(right - left, c.diameter, 2) << c.screenWidth;
    }
}

} // namespace

} // namespace CompassTest_cpp

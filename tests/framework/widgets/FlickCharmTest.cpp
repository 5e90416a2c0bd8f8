/*
 * Checks how FlickCharm turns mouse gestures on a list into clicks, drags and glides, and how a
 * new press catches or reverses a glide. The fixture sends the events to the list's viewport,
 * where a scroll area receives its mouse input. Time comes from the fixture's counter, so a
 * gesture's speed follows from its points and the milliseconds added between them. Glide ticks are
 * run by hand, with the counter advanced before each one, which makes tick counts and distances
 * repeatable.
 */
#include "framework/widgets/FlickCharm.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace FlickCharmTest_cpp {

namespace {

// A 200-row list flicked by QTest mouse events on its viewport, with a clock the test moves.
class FlickCharmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 200; ++i)
            list.addItem(QStringLiteral("Row %1").arg(i));
        // Per-pixel scrolling makes a bar value a pixel offset, so the tests can compare it
        // directly with mouse distances.
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.resize(240, 300);
        list.show();
        // Pending show and layout events run here, before a test reads row rectangles or the
        // scroll range.
        QCoreApplication::processEvents();
        charm.clock().setSource([this] { return now; });
        charm.setManualTicks(true);
        charm.activateOn(&list);
    }

    QWidget* viewport() { return list.viewport(); }
    QScrollBar* bar() { return list.verticalScrollBar(); }
    void press(QPoint p) { QTest::mousePress(viewport(), Qt::LeftButton, {}, p); }
    void release(QPoint p)
    {
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, p);
        // Delivers events posted during the release, so that a click sent that way is counted
        // before the test goes on.
        QCoreApplication::processEvents();
    }
    void moveAfter(int ms, QPoint p)
    {
        // The clock moves before the event is sent, so the handler sees the move as happening ms
        // after the previous one.
        now += ms;
        QTest::mouseMove(viewport(), p);
    }
    // Runs 15 ms ticks until the glide stops; returns the ticks run.
    int glideOut(int limit = 1000)
    {
        // The limit keeps a glide that fails to stop from hanging the run; the caller then sees
        // the limit as the count.
        int ticks = 0;
        while (charm.isTicking() && ticks < limit) {
            now += 15;
            charm.glideTick();
            ++ticks;
        }
        return ticks;
    }
    // Press and three moves 10 px up every 10 ms: the speed ends at -250 px/s vertically.
    void flickUp(QPoint from)
    {
        press(from);
        // From (120, 250) the moves end at (120, 220), the point where the callers release. The
        // raw speed is 10 px in 10 ms, or 1000 px/s, so the -250 that results is a capped value.
        for (int i = 1; i <= 3; ++i)
            moveAfter(10, from - QPoint(0, 10 * i));
    }

    QListWidget list;
    // Declared after the list and therefore destroyed before it, while the widget it is activated
    // on still exists.
    FlickCharm charm;
    qint64 now = 1000;
};

QPoint rowCentre(const QListWidget& list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

TEST_F(FlickCharmTest, TapClicksThePressRowOnce)
{
    QSignalSpy clicked(&list, &QListWidget::itemClicked);
    const QPoint p = rowCentre(list, 3);
    press(p);
    release(p);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QListWidgetItem*>(), list.item(3));
    EXPECT_FALSE(charm.isTicking());
}

// Pins the drag threshold from both sides, vertically and horizontally. A move of 3 px still
// clicks although the list has already scrolled by it, while 4 px becomes a drag that clicks
// nothing.
TEST_F(FlickCharmTest, ThreePixelsAreATapFourStartADrag)
{
    struct Case
    {
        const char* name;
        QPoint move;
        bool tap;
    };
    const Case cases[] = {{"3 up", {0, -3}, true},    {"3 left", {-3, 0}, true},
                          {"3 down", {0, 3}, true},   {"4 up", {0, -4}, false},
                          {"4 left", {-4, 0}, false}, {"4 down", {0, 4}, false}};
    for (const Case& c : cases) {
        // Starts away from the top, so the list has room to follow a move in either vertical
        // direction.
        list.verticalScrollBar()->setValue(100);
        charm.activateOn(&list); // a fresh record for each gesture
        QSignalSpy clicked(&list, &QListWidget::itemClicked);
        const QPoint p = list.visualItemRect(list.itemAt(120, 150)).center();
        // Looked up before the gesture, because the list scrolls under the pointer during it.
        QListWidgetItem* pressed = list.itemAt(p);
        press(p);
        moveAfter(10, p + c.move);
        EXPECT_EQ(charm.state(&list), c.tap ? FlickCharm::Steady : FlickCharm::Dragging) << c.name;
        release(p + c.move);
        if (c.tap) {
            ASSERT_EQ(clicked.count(), 1) << c.name;
            EXPECT_EQ(clicked.at(0).at(0).value<QListWidgetItem*>(), pressed) << c.name;
            // For "3 up" the move is -3, so the bar goes from 100 to 103.
            EXPECT_EQ(bar()->value(), 100 - c.move.y()) << c.name << ": the list follows";
        } else {
            EXPECT_EQ(clicked.count(), 0) << c.name;
        }
        // A 4 px drag may leave a glide running, which has to end before the next case sets the
        // bar.
        glideOut();
    }
}

TEST_F(FlickCharmTest, FlickAtTheLimitGlidesAboutOneSecondAndAHalfHundredPixels)
{
    bar()->setValue(0);
    flickUp(QPoint(120, 250));
    EXPECT_EQ(charm.speed(&list), QPoint(0, -250));
    // Read after the drag and before the release, so the 158 px below count the glide alone.
    const int start = bar()->value();
    release(QPoint(120, 220));
    EXPECT_EQ(charm.state(&list), FlickCharm::Gliding);
    const int ticks = glideOut();
    const int glided = bar()->value() - start;
    // Rounded offsets reach zero once the speed is under 34 px/s, which ends the glide there:
    // 74 ticks (1.11 s) and 158 px against the continuous 1.25 s and 156 px.
    EXPECT_EQ(ticks, 74);
    EXPECT_EQ(glided, 158);
    EXPECT_EQ(charm.state(&list), FlickCharm::Steady);
}

TEST_F(FlickCharmTest, GlideStopsAtTheFirstTickThatFindsTheListEnd)
{
    bar()->setValue(bar()->maximum() - 20);
    flickUp(QPoint(120, 250));
    release(QPoint(120, 220));
    int ticks = 0;
    // Leaves the loop as soon as the bar reaches its maximum, so the extra tick below is the first
    // that starts with no room left.
    while (bar()->value() < bar()->maximum() && ticks < 100) {
        now += 15;
        charm.glideTick();
        ++ticks;
    }
    ASSERT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(charm.isTicking()) << "the tick that reached the end still moved";
    now += 15;
    charm.glideTick();
    EXPECT_FALSE(charm.isTicking());
    EXPECT_EQ(charm.state(&list), FlickCharm::Steady);
}

TEST_F(FlickCharmTest, HoldingOver40MsStopsAGlideLiftingSoonerLetsItGoOn)
{
    bar()->setValue(200);
    flickUp(QPoint(120, 250));
    release(QPoint(120, 220));
    // Three ticks leave the glide well short of its end, so the press below lands on a moving
    // list.
    glideOut(3);

    // Lifted within 40 ms: glides on at the speed it had.
    const QPoint speed = charm.speed(&list);
    press(QPoint(100, 100));
    EXPECT_EQ(charm.state(&list), FlickCharm::HeldInGlide);
    now += 20;
    charm.glideTick();
    release(QPoint(100, 100));
    EXPECT_EQ(charm.state(&list), FlickCharm::Gliding);
    // Still moving the same way, and no faster than before the press.
    EXPECT_LT(charm.speed(&list).y(), 0);
    EXPECT_GE(charm.speed(&list).y(), speed.y());

    // Held still for more than 40 ms: the glide turns into a drag with no speed.
    press(QPoint(100, 100));
    // One millisecond past the 40 ms limit, with no move in between.
    now += 41;
    charm.glideTick();
    EXPECT_EQ(charm.state(&list), FlickCharm::Dragging);
    EXPECT_EQ(charm.speed(&list), QPoint(0, 0));
    EXPECT_FALSE(charm.isTicking());
    release(QPoint(100, 100));
    glideOut();
}

TEST_F(FlickCharmTest, MovingAgainstAGlideAtFourTimesItsSpeedTurnsItIntoADrag)
{
    // Moving the pointer down lowers the bar value, so the list needs room above it.
    bar()->setValue(1000);
    press(QPoint(120, 100));
    moveAfter(10, QPoint(120, 102));
    moveAfter(10, QPoint(120, 104));
    // Moves of 2 px in 10 ms give 200 px/s, below the 250 cap, and add up to the 4 px that start a
    // drag.
    ASSERT_EQ(charm.speed(&list), QPoint(0, 200));
    release(QPoint(120, 104));
    ASSERT_EQ(charm.state(&list), FlickCharm::Gliding);

    press(QPoint(120, 150));
    // 8 px up in 10 ms is four times the 200 px/s of the glide, in the opposite direction.
    moveAfter(10, QPoint(120, 142)); // 800 px/s against the glide
    EXPECT_EQ(charm.speed(&list), QPoint(0, 0));
    EXPECT_EQ(charm.state(&list), FlickCharm::Dragging);
    release(QPoint(120, 142));
    glideOut();
}

TEST_F(FlickCharmTest, DoubleClicksNeverArrive)
{
    QSignalSpy doubled(&list, &QListWidget::itemDoubleClicked);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowCentre(list, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(doubled.count(), 0);
}

// Needs no clock or ticks, since the widget is refused at activation. The whole log is compared,
// so an extra line or another order fails too, and asking for the state of the refused widget must
// still give Steady.
TEST(FlickCharmWarningTest, APlainWidgetGetsTwoWarningsAndNoFilter)
{
    QWidget plain;
    FlickCharm charm;
    const sondrix::test::TempDeviceRoot root;
    const sondrix::test::ProgramLog log;
    charm.activateOn(&plain);
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("Warning: FlickCharm only works on QAbstractScrollArea "
                                          "(and derived classes)"),
                           QStringLiteral("Warning: or QWebView (and derived classes)")}));
    EXPECT_EQ(charm.state(&plain), FlickCharm::Steady);
}

} // namespace

} // namespace FlickCharmTest_cpp

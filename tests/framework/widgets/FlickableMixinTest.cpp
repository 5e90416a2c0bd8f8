/*
 * Tests three relatives of the same flick behaviour: the mix-in for widgets, the mix-in for
 * graphics items, and the filter that is installed on an existing list. The mix-ins are driven
 * through small classes that pass mouse events to the handlers and store the scroll offset in a
 * plain member, so a test can read the distance scrolled. Both mix-ins run on a clock moved by the
 * test, and glides advance when a test calls a tick. Thresholds, the sampling of speed and the
 * length of a glide are each pinned by numbers worked out from the gesture.
 */
#include "framework/widgets/CPWidgetFlickable.h"

#include "framework/widgets/CPFlickCharm.h"
#include "framework/widgets/CPGraphicsWidgetFlickable.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsWidget>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace FlickableMixinTest_cpp {

namespace {

// A widget scrolling a virtual content through the mix-in; offsets are kept, not drawn.
class ScrollingWidget : public QWidget, public CPWidgetFlickable
{
public:
    QPoint offset;
    // Counts presses that the mix-in left unaccepted. A press it takes for itself is accepted and
    // not counted, so this shows whether a replayed click reached the widget.
    int presses = 0;
    int ticks = 0;

    // Runs one glide step and counts it, which lets a test bound the number of ticks.
    void runTick()
    {
        ++ticks;
        tick();
    }

protected:
    QPoint scrollOffset() const override { return offset; }
    void setScrollOffset(const QPoint& o) override { offset = o; }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The handler has to run first, because its decision is read from the event's accepted
        // flag.
        handleMousePress(e);
        if (!e->isAccepted())
            ++presses;
    }
    void mouseMoveEvent(QMouseEvent* e) override { handleMouseMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { handleMouseRelease(e); }
};

class FlickableMixinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        widget.resize(200, 200);
        widget.show();
        widget.clock().setSource([this] { return now; });
        widget.setManualTicks(true);
    }
    void press(QPoint p) { QTest::mousePress(&widget, Qt::LeftButton, {}, p); }
    void move(int ms, QPoint p)
    {
        now += ms;
        QTest::mouseMove(&widget, p);
    }
    void release(int ms, QPoint p)
    {
        now += ms;
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, p);
        // Lets a click that was posted rather than sent directly arrive before the test checks the
        // press count.
        QCoreApplication::processEvents();
    }

    ScrollingWidget widget;
    qint64 now = 5000;
};

// The threshold is 10 px inclusive, on each axis: 10 stays Pressed and 11 scrolls.
TEST_F(FlickableMixinTest, TenPixelsStayPressedElevenDrag)
{
    struct Case
    {
        const char* name;
        QPoint move;
        CPWidgetFlickable::State state;
    };
    const Case cases[] = {{"10 down", {0, 10}, CPWidgetFlickable::Pressed},
                          {"10 left", {-10, 0}, CPWidgetFlickable::Pressed},
                          {"11 down", {0, 11}, CPWidgetFlickable::ManualScroll},
                          {"11 left", {-11, 0}, CPWidgetFlickable::ManualScroll}};
    for (const Case& c : cases) {
        press(QPoint(100, 100));
        move(10, QPoint(100, 100) + c.move);
        EXPECT_EQ(widget.flickState(), c.state) << c.name;
        // The release must bring the state back to Steady whether the case was a tap or a drag,
        // since the next case presses the same widget again.
        release(300, QPoint(100, 100) + c.move);
        EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady) << c.name;
    }
}

TEST_F(FlickableMixinTest, TapReplaysAClickToTheTargetOnly)
{
    // With no click target set, the press and release are swallowed and the count stays 0.
    press(QPoint(50, 60));
    release(10, QPoint(50, 60));
    EXPECT_EQ(widget.presses, 0) << "no target: the tap is consumed";

    // The widget is its own target here, so the replayed press comes back through mousePressEvent.
    // It has to be left unaccepted there; if it were taken as a new gesture, the state would not
    // end as Steady.
    widget.setAcceptMouseClick(&widget);
    press(QPoint(50, 60));
    release(10, QPoint(50, 60));
    EXPECT_EQ(widget.presses, 1) << "the replayed press reaches the widget and is left alone";
    EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady);
}

TEST_F(FlickableMixinTest, AGlideEndsWithin64Ticks)
{
    press(QPoint(100, 190));
    move(10, QPoint(100, 170)); // drag starts here
    // Each step waits 101 ms because a speed sample is taken once the last one is older than 100
    // ms. The pointer ends at y = 170 - 1000 = -830, where it is also released.
    for (int i = 1; i <= 5; ++i)
        move(101, QPoint(100, 170 - 200 * i)); // 200 px per sample
    release(10, QPoint(100, -830));
    ASSERT_EQ(widget.flickState(), CPWidgetFlickable::AutoScroll);
    ASSERT_TRUE(widget.isTicking());
    const QPoint atRelease = widget.offset;
    // The bound of 1000 ends the loop if the glide never stops, and the check for 64 then fails.
    while (widget.isTicking() && widget.ticks < 1000)
        widget.runTick();
    EXPECT_LE(widget.ticks, 64);
    EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady);
    // From 50 px a tick, clamped and slowed by one: 49 + 48 + ... + 0.
    EXPECT_EQ(widget.offset - atRelease, QPoint(0, 49 * 50 / 2));
}

// A drag of 50 px scrolls, yet gives no glide when it is over before a speed sample was due.
TEST_F(FlickableMixinTest, ReleaseWithoutSpeedStopsAtOnce)
{
    press(QPoint(100, 100));
    move(10, QPoint(100, 150));
    release(10, QPoint(100, 150)); // the last sample is not older than 100 ms: speed 0
    EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady);
    EXPECT_FALSE(widget.isTicking());
}

} // namespace

namespace {

// Covers the filter variant, whose drag threshold is lower than the mix-in's: 5 px stays Pressed
// and 6 px scrolls. The clock is left at its default, so no glide distance is checked.
TEST(CPFlickCharmTest, TapClicksDragFollowsTheFingerAndTheGlideRunsOut)
{
    QListWidget list;
    for (int i = 0; i < 200; ++i)
        list.addItem(QStringLiteral("Row %1").arg(i));
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(240, 300);
    list.show();
    QCoreApplication::processEvents();
    CPFlickCharm charm;
    charm.setManualTicks(true);
    charm.activateOn(&list);
    QSignalSpy clicked(&list, &QListWidget::itemClicked);

    const QPoint p = list.visualItemRect(list.item(2)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    // This filter lets the real press and release through and replays one more click.
    ASSERT_EQ(clicked.count(), 2);
    // Index 1 is the second click, which must land on the same row as the first.
    EXPECT_EQ(clicked.at(1).at(0).value<QListWidgetItem*>(), list.item(2));

    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(list.viewport(), QPoint(100, 195));
    EXPECT_EQ(charm.state(&list), CPFlickCharm::Pressed) << "5 px is no drag";
    QTest::mouseMove(list.viewport(), QPoint(100, 194));
    ASSERT_EQ(charm.state(&list), CPFlickCharm::ManualScroll);
    QTest::mouseMove(list.viewport(), QPoint(100, 120));
    // The offset is measured from the press, not from where the drag began: 200 - 120 = 80.
    EXPECT_EQ(list.verticalScrollBar()->value(), 80);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(100, 120));
    EXPECT_EQ(charm.state(&list), CPFlickCharm::AutoScroll);
    // The loop may also end at 70 ticks with the glide still running, so both the state and the
    // ticking flag are checked after it.
    for (int i = 0; i < 70 && charm.isTicking(); ++i)
        charm.tick();
    EXPECT_EQ(charm.state(&list), CPFlickCharm::Steady);
    EXPECT_FALSE(charm.isTicking());
    // The spy counts from the start of the test, so the 2 clicks of the tap are still the total.
    EXPECT_EQ(clicked.count(), 2) << "a drag clicks nothing";
}

// A graphics widget scrolling a virtual content through the graphics mix-in.
class ScrollingItem : public QGraphicsWidget, public CPGraphicsWidgetFlickable
{
public:
    QPointF offset;
    void runTick() { tick(); }

protected:
    QPointF scrollOffset() const override { return offset; }
    void setScrollOffset(const QPointF& o) override { offset = o; }
};

// Builds the event by hand and calls the matching handler directly, so the item needs no scene or
// view.
void sendScene(ScrollingItem& item, QEvent::Type type, QPointF pos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    // Follows Qt's convention: button names the one that caused the event, so a move has none,
    // while buttons holds those still down, so a release has none.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    if (type == QEvent::GraphicsSceneMousePress)
        item.handleMousePress(&event);
    else if (type == QEvent::GraphicsSceneMouseMove)
        item.handleMouseMove(&event);
    else
        item.handleMouseRelease(&event);
}

TEST(GraphicsFlickableTest, GlideFollowsTheLastMoveAndStopsBelowOneUnit)
{
    struct Case
    {
        const char* name;
        int releaseAfter;
        bool glides;
    };
    for (const Case c :
         {Case{"fresh release", 10, true}, Case{"release after 300 ms", 301, false}}) {
        // A new item for each case, so no offset or speed carries over.
        ScrollingItem item;
        qint64 now = 100;
        item.clock().setSource([&now] { return now; });
        item.setManualTicks(true);
        sendScene(item, QEvent::GraphicsSceneMousePress, {50, 50});
        now += 10;
        sendScene(item, QEvent::GraphicsSceneMouseMove, {50, 70});
        now += 10;
        sendScene(item, QEvent::GraphicsSceneMouseMove, {50, 90});
        // 90 - 50 = 40. The sign is opposite to the widget mix-in, where moving the pointer down
        // lowers the offset.
        EXPECT_EQ(item.offset, QPointF(0, 40)) << c.name << ": the content follows the finger";
        // The two cases differ in this wait alone: 10 ms keeps the speed of the last move, 301 ms
        // drops it.
        now += c.releaseAfter;
        sendScene(item, QEvent::GraphicsSceneMouseRelease, {50, 90});
        EXPECT_EQ(item.flickState() == CPGraphicsWidgetFlickable::AutoScroll, c.glides) << c.name;
        int ticks = 0;
        while (item.isTicking() && ticks < 100) {
            now += 20;
            item.runTick();
            ++ticks;
        }
        EXPECT_EQ(item.flickState(), CPGraphicsWidgetFlickable::Steady) << c.name;
        if (c.glides) {
            // 2 units/ms, then x0.8 a tick: 40, 32, 25.6, ... until a tick moves under 1 unit.
            EXPECT_EQ(ticks, 18) << c.name;
            // The first 17 ticks add up to about 195 units on top of the 40 dragged.
            EXPECT_GT(item.offset.y(), 40 + 190) << c.name;
        }
    }
}

} // namespace

} // namespace FlickableMixinTest_cpp

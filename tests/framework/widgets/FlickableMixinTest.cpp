#include "framework/widgets/CPWidgetFlickable.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A widget scrolling a virtual content through the mix-in; offsets are kept, not drawn.
class ScrollingWidget : public QWidget, public CPWidgetFlickable
{
public:
    QPoint offset;
    int presses = 0;
    int ticks = 0;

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
        QCoreApplication::processEvents();
    }

    ScrollingWidget widget;
    qint64 now = 5000;
};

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
        release(300, QPoint(100, 100) + c.move);
        EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady) << c.name;
    }
}

TEST_F(FlickableMixinTest, TapReplaysAClickToTheTargetOnly)
{
    press(QPoint(50, 60));
    release(10, QPoint(50, 60));
    EXPECT_EQ(widget.presses, 0) << "no target: the tap is consumed";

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
    for (int i = 1; i <= 5; ++i)
        move(101, QPoint(100, 170 - 200 * i)); // 200 px per sample
    release(10, QPoint(100, -830));
    ASSERT_EQ(widget.flickState(), CPWidgetFlickable::AutoScroll);
    ASSERT_TRUE(widget.isTicking());
    const QPoint atRelease = widget.offset;
    while (widget.isTicking() && widget.ticks < 1000)
        widget.runTick();
    EXPECT_LE(widget.ticks, 64);
    EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady);
    // From 50 px a tick, clamped and slowed by one: 49 + 48 + ... + 0.
    EXPECT_EQ(widget.offset - atRelease, QPoint(0, 49 * 50 / 2));
}

TEST_F(FlickableMixinTest, ReleaseWithoutSpeedStopsAtOnce)
{
    press(QPoint(100, 100));
    move(10, QPoint(100, 150));
    release(10, QPoint(100, 150)); // the last sample is not older than 100 ms: speed 0
    EXPECT_EQ(widget.flickState(), CPWidgetFlickable::Steady);
    EXPECT_FALSE(widget.isTicking());
}

} // namespace

/*
 * Turns left-button presses, moves and releases into dragging, gliding or a replayed click. A
 * press arms the gesture, a move past the threshold makes it a drag, and a release either ends it
 * or starts a glide that tick slows down step by step. A press during a glide stops it. The
 * handlers accept the events they use and leave the others ignored, so the forwarding widget can
 * tell them apart.
 */
#include "framework/widgets/CPWidgetFlickable.h"

#include "framework/widgets/FlickTicker.h"

#include <QCoreApplication>
#include <QList>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kTickMs = 20;
constexpr int kSampleMs = 100;
constexpr int kSpeedLimit = 64;

int towardZero(int value)
{
    return value > 0 ? value - 1 : value < 0 ? value + 1 : 0;
}

// A move event reports no button of its own, so the held buttons are tested instead.
bool isLeftButtonEvent(const QMouseEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        return event->buttons().testFlag(Qt::LeftButton);
    return event->button() == Qt::LeftButton;
}

} // namespace

class CPWidgetFlickablePrivate
{
public:
    // The lambda just stores owner, whose constructor is still running; the ticker is first
    // started by a release.
    explicit CPWidgetFlickablePrivate(CPWidgetFlickable* owner) : ticker([owner] { owner->tick(); })
    {}

    int state = CPWidgetFlickable::Steady;
    int threshold = 10;
    QPoint pressPos;
    // Scroll offset from which the current drag or glide step is counted.
    QPoint offset;
    QPoint lastDelta;
    // Pixels between two samples during a drag, pixels per tick during a glide.
    QPoint speed;
    FlickTicker ticker;
    FlickClock clock;
    FlickStopwatch timeStamp;
    QWidget* clickTarget = nullptr;
    // Posted click events not yet seen again; the handlers compare the pointers and let these
    // events through.
    QList<QEvent*> ignored;
    bool manualTicks = false;
    // Stays true through a glide even when manual ticks keep the timer off.
    bool ticking = false;
};

CPWidgetFlickable::CPWidgetFlickable() : d(std::make_unique<CPWidgetFlickablePrivate>(this))
{
    d->timeStamp.restart(d->clock);
}

// Defined here because unique_ptr needs the complete private class to delete it.
CPWidgetFlickable::~CPWidgetFlickable() = default;

void CPWidgetFlickable::setThreshold(int threshold)
{
    if (threshold >= 0)
        d->threshold = threshold;
}

int CPWidgetFlickable::threshold() const
{
    return d->threshold;
}

void CPWidgetFlickable::setAcceptMouseClick(QWidget* target)
{
    d->clickTarget = target;
}

CPWidgetFlickable::State CPWidgetFlickable::flickState() const
{
    return static_cast<State>(d->state);
}

bool CPWidgetFlickable::isTicking() const
{
    return d->ticking;
}

FlickClock& CPWidgetFlickable::clock()
{
    return d->clock;
}

void CPWidgetFlickable::setManualTicks(bool manual)
{
    d->manualTicks = manual;
    if (manual)
        d->ticker.stop();
}

void CPWidgetFlickable::handleMousePress(QMouseEvent* event)
{
    event->ignore();
    if (!isLeftButtonEvent(event) || d->ignored.removeAll(event) > 0)
        return;
    if (d->state == Steady) {
        event->accept();
        d->state = Pressed;
        d->pressPos = event->position().toPoint();
    } else if (d->state == AutoScroll) {
        event->accept();
        d->state = Stopped;
        d->speed = QPoint(0, 0);
        d->pressPos = event->position().toPoint();
        d->offset = scrollOffset();
        d->ticking = false;
        d->ticker.stop();
    }
}

void CPWidgetFlickable::takeSpeedSample(const QPoint& drag)
{
    // A drag that ends within 100 ms gets no sample, so its speed stays zero and no glide follows.
    if (d->timeStamp.elapsed(d->clock) > kSampleMs) {
        d->timeStamp.restart(d->clock);
        d->speed = drag - d->lastDelta;
        d->lastDelta = drag;
    }
}

void CPWidgetFlickable::handleMouseMove(QMouseEvent* event)
{
    event->ignore();
    if (!isLeftButtonEvent(event) || d->ignored.removeAll(event) > 0)
        return;
    const QPoint pos = event->position().toPoint();
    if (d->state == Pressed || d->state == Stopped) {
        const QPoint delta = pos - d->pressPos;
        if (qAbs(delta.x()) <= d->threshold && qAbs(delta.y()) <= d->threshold)
            return;
        d->timeStamp.restart(d->clock);
        d->state = ManualScroll;
        d->lastDelta = QPoint(0, 0);
        // The drag is measured from here, not from the press, so the content does not jump by the
        // threshold distance.
        d->pressPos = pos;
        event->accept();
    } else if (d->state == ManualScroll) {
        event->accept();
        const QPoint delta = pos - d->pressPos;
        setScrollOffset(d->offset - delta);
        takeSpeedSample(delta);
    }
}

void CPWidgetFlickable::handleMouseRelease(QMouseEvent* event)
{
    event->ignore();
    if (!isLeftButtonEvent(event) || d->ignored.removeAll(event) > 0)
        return;
    const QPoint pos = event->position().toPoint();
    if (d->state == Pressed) {
        event->accept();
        d->state = Steady;
        if (d->clickTarget) {
            // Posted events must be on the heap because Qt deletes them after delivery; the
            // release is cloned since the current one belongs to its sender.
            auto* press = new QMouseEvent(QEvent::MouseButtonPress, d->pressPos,
                                          d->clickTarget->mapToGlobal(d->pressPos), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier);
            QMouseEvent* release = event->clone();
            d->ignored << press << release;
            QCoreApplication::postEvent(d->clickTarget, press);
            QCoreApplication::postEvent(d->clickTarget, release);
        }
    } else if (d->state == ManualScroll) {
        event->accept();
        takeSpeedSample(pos - d->pressPos);
        d->offset = scrollOffset();
        d->pressPos = pos;
        if (d->speed.isNull()) {
            d->state = Steady;
        } else {
            // Converts a sample's distance into a step per tick. A sample of -40 gives -10, then
            // ticks scroll 9, 8, down to 1 pixels, 45 in all, and the tenth tick ends the glide.
            d->speed = QPoint(qRound(d->speed.x() / 4.0), qRound(d->speed.y() / 4.0));
            d->state = AutoScroll;
            d->ticking = true;
            if (!d->manualTicks)
                d->ticker.start(kTickMs);
        }
    } else if (d->state == Stopped) {
        event->accept();
        // A tap that stopped a glide is used up here and is not replayed as a click.
        d->state = Steady;
        d->offset = scrollOffset();
    }
}

void CPWidgetFlickable::tick()
{
    if (d->state == AutoScroll) {
        QPoint& s = d->speed;
        s = QPoint(towardZero(std::clamp(s.x(), -kSpeedLimit, kSpeedLimit)),
                   towardZero(std::clamp(s.y(), -kSpeedLimit, kSpeedLimit)));
        setScrollOffset(d->offset - s);
        // Reads the offset back, so if the widget limits it, the next step starts from the real
        // position.
        d->offset = scrollOffset();
        if (!s.isNull())
            return;
        d->state = Steady;
    }
    // Reached when the speed is used up, or when a tick arrives outside a glide.
    d->ticking = false;
    d->ticker.stop();
}

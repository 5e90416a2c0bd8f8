/*
 * Drives drag scrolling and a slowing glide from scene mouse events. Press records the position, a
 * move past the threshold starts dragging through dragBy, and release starts the glide, ends the
 * drag or, if there was no drag, replays a click to the target. tick then moves the content by
 * speed times elapsed time until a step falls below one unit. The handlers and tick share one
 * stopwatch, so each reading depends on where it was last restarted.
 */
#include "framework/widgets/CPGraphicsWidgetFlickable.h"

#include "framework/widgets/FlickTicker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsWidget>
#include <QList>

namespace {

constexpr int kTickMs = 20;
constexpr int kStaleMoveMs = 300;
constexpr double kGlideDecay = 0.8;

bool isLeftButtonEvent(const QGraphicsSceneMouseEvent* event)
{
    // A move event has no button that caused it, so the held buttons are checked instead.
    if (event->type() == QEvent::GraphicsSceneMouseMove)
        return event->buttons().testFlag(Qt::LeftButton);
    return event->button() == Qt::LeftButton;
}

QGraphicsSceneMouseEvent* replayed(QEvent::Type type, const QPointF& pos)
{
    auto* event = new QGraphicsSceneMouseEvent(type);
    event->setButton(Qt::LeftButton);
    event->setButtons(Qt::LeftButton);
    event->setModifiers(Qt::NoModifier);
    event->setPos(pos);
    event->setScenePos(pos);
    return event;
}

} // namespace

class CPGraphicsWidgetFlickablePrivate
{
public:
    explicit CPGraphicsWidgetFlickablePrivate(CPGraphicsWidgetFlickable* owner)
        : ticker([owner] { owner->tick(); })
    {}

    int state = CPGraphicsWidgetFlickable::Steady;
    int threshold = 10;
    QPointF pressPos;
    QPointF offset;
    QPointF delta;
    QPointF speed;
    QPointF lastPos;
    FlickTicker ticker;
    FlickClock clock;
    FlickStopwatch timeStamp;
    int costTime = 0;
    int tickTime = 0;
    QGraphicsWidget* clickTarget = nullptr;
    // Addresses of replayed clicks, compared but never owned: the handlers skip them, so a target
    // that hands them back starts no second click.
    QList<QEvent*> ignored;
    bool manualTicks = false;
    bool ticking = false;

    void startTicker()
    {
        ticking = true;
        // With manual ticks just the flag changes, so isTicking still tells the caller that ticks
        // are due.
        if (!manualTicks)
            ticker.start(kTickMs);
    }
    void stopTicker()
    {
        ticking = false;
        ticker.stop();
    }
};

CPGraphicsWidgetFlickable::CPGraphicsWidgetFlickable()
    : d(std::make_unique<CPGraphicsWidgetFlickablePrivate>(this))
{
    d->timeStamp.restart(d->clock);
}

CPGraphicsWidgetFlickable::~CPGraphicsWidgetFlickable() = default;

void CPGraphicsWidgetFlickable::setThreshold(int threshold)
{
    if (threshold >= 0)
        d->threshold = threshold;
}

int CPGraphicsWidgetFlickable::threshold() const
{
    return d->threshold;
}

void CPGraphicsWidgetFlickable::setAcceptMouseClick(QGraphicsWidget* target)
{
    // The pointer is kept, not owned: the target must stay alive while set, and null turns the
    // replayed clicks off.
    d->clickTarget = target;
}

CPGraphicsWidgetFlickable::State CPGraphicsWidgetFlickable::flickState() const
{
    return static_cast<State>(d->state);
}

bool CPGraphicsWidgetFlickable::isTicking() const
{
    return d->ticking;
}

FlickClock& CPGraphicsWidgetFlickable::clock()
{
    return d->clock;
}

void CPGraphicsWidgetFlickable::setManualTicks(bool manual)
{
    d->manualTicks = manual;
    if (manual)
        d->ticker.stop();
}

void CPGraphicsWidgetFlickable::handleMousePress(QGraphicsSceneMouseEvent* event)
{
    event->ignore();
    if (!isLeftButtonEvent(event) || d->ignored.removeAll(event) > 0)
        return;
    qDebug() << "============";
    const QPointF pos = event->scenePos();
    if (d->state == Steady || d->state == Pressed || d->state == Stopped) {
        d->state = Pressed;
        d->lastPos = pos;
        d->timeStamp.restart(d->clock);
        d->delta = QPointF(0, 0);
        d->pressPos = pos;
        event->accept();
    } else if (d->state == AutoScroll) {
        event->accept();
        // A press during the glide catches the content; a release from here replays no click.
        d->state = Stopped;
        d->speed = QPointF(0, 0);
        d->pressPos = pos;
        d->offset = scrollOffset();
        d->stopTicker();
        d->lastPos = pos;
    }
}

// The content follows the finger by the move since the last event; a move that comes after a
// long pause carries no speed.
void CPGraphicsWidgetFlickable::dragBy(const QPointF& pos, const char* resetMessage)
{
    d->speed = d->delta = pos - d->lastPos;
    qDebug() << "move:" << d->delta;
    // Moved before the pause is judged: after a long pause the content still follows, only the
    // speed is dropped.
    setScrollOffset(scrollOffset() + d->delta);
    d->costTime = d->timeStamp.elapsed(d->clock);
    if (d->costTime > kStaleMoveMs) {
        qDebug() << resetMessage;
        d->speed = d->delta = QPointF(0, 0);
    }
    d->timeStamp.restart(d->clock);
}

void CPGraphicsWidgetFlickable::handleMouseMove(QGraphicsSceneMouseEvent* event)
{
    event->ignore();
    if (!isLeftButtonEvent(event) || d->ignored.removeAll(event) > 0)
        return;
    const QPointF pos = event->scenePos();
    if (d->state == Pressed || d->state == Stopped) {
        const QPointF moved = pos - d->pressPos;
        // Strictly more than the threshold on either axis: with 10, a move of 10 stays a press and
        // 11 drags.
        if (qAbs(moved.x()) > d->threshold || qAbs(moved.y()) > d->threshold) {
            d->state = ManualScroll;
            event->accept();
            dragBy(pos, "first mouse reset.");
        }
    } else if (d->state == ManualScroll) {
        event->accept();
        dragBy(pos, "this move reset.");
    }
    // Kept up below the threshold as well, so the first drag step covers just the last move: after
    // moves to 6 and 12 with threshold 10 the content goes by 6, with no jump of 12.
    d->lastPos = pos;
}

void CPGraphicsWidgetFlickable::handleMouseRelease(QGraphicsSceneMouseEvent* event)
{
    event->ignore();
    if (!isLeftButtonEvent(event) || d->ignored.removeAll(event) > 0)
        return;
    qDebug() << "Release";
    if (d->state == Pressed) {
        event->accept();
        d->state = Steady;
        if (d->clickTarget) {
            auto* press = replayed(QEvent::GraphicsSceneMousePress, d->pressPos);
            auto* release = replayed(QEvent::GraphicsSceneMouseRelease, d->pressPos);
            d->ignored << press << release;
            QCoreApplication::postEvent(d->clickTarget, press);
            QCoreApplication::postEvent(d->clickTarget, release);
        }
    } else if (d->state == ManualScroll) {
        event->accept();
        const int sinceMove = d->timeStamp.elapsed(d->clock);
        qDebug() << "d->costTime: " << d->costTime;
        // A finger that rested 300 ms before lifting gets no glide, and a cost of 0 ms would
        // divide by zero. Otherwise 30 units in 15 ms make a speed of 2 units per ms.
        if (sinceMove < kStaleMoveMs && d->costTime >= 1) {
            qDebug() << "ok";
            d->speed /= d->costTime;
            qDebug() << "speed: " << d->speed;
            d->offset = scrollOffset();
            d->state = AutoScroll;
            d->startTicker();
            d->tickTime = 0;
            d->timeStamp.restart(d->clock);
        } else {
            d->state = Steady;
        }
    } else if (d->state == Stopped) {
        event->accept();
        d->state = Steady;
        d->offset = scrollOffset();
    }
}

void CPGraphicsWidgetFlickable::tick()
{
    if (d->state != AutoScroll) {
        d->stopTicker();
        return;
    }
    d->tickTime = d->timeStamp.elapsed(d->clock);
    d->timeStamp.restart(d->clock);
    qDebug() << "tick: " << d->speed;
    // Uses the real elapsed time, so a late tick moves further: at speed 2 a 20 ms tick moves 40
    // units and leaves 1.6 for the next. No elapsed time means no movement and ends the glide.
    d->delta = d->speed * d->tickTime;
    setScrollOffset(scrollOffset() + d->delta);
    d->speed *= kGlideDecay;
    d->offset = scrollOffset();
    if (static_cast<int>(d->delta.x()) == 0 && static_cast<int>(d->delta.y()) == 0) {
        d->state = Steady;
        d->stopTicker();
    }
}

/*
 * Adds finger scrolling to scroll areas by filtering the mouse events of their viewports. Each
 * activated viewport has its own record with a state, a last position and a speed in pixels per
 * second. eventFilter moves the record between states, scrolls during a drag and posts a tap back
 * as a click, while glideTick moves the released areas and slows them. One ticker, one time
 * counter and one clock serve all of them, so the ticker runs until no area is moving by itself.
 */
#include "framework/widgets/FlickCharm.h"
#include "framework/widgets/FlickScrollArea.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtGlobal>

#include <algorithm>

namespace {

constexpr int kTickMs = 15;
constexpr int kTapSlop = 3;
constexpr int kHoldStopMs = 40;
constexpr int kSampleLimit = 250;
constexpr int kHeldSampleLimit = 400;

struct FlickData
{
    int state = FlickCharm::Steady;
    // The scroll area, while the hash key is its viewport, which is where the mouse events arrive.
    QWidget* widget = nullptr;
    QPoint pressPos;
    QPoint lastPos;
    QPoint speed;
    FlickStopwatch speedTimer;
    // Clicks posted by the filter itself, to be let through when they come back.
    QList<QEvent*> ignored;
    FlickStopwatch stopTimer;
    // While false, the next sample just records a starting point and leaves the speed alone.
    bool haveSample = false;
    bool heldInGlide = false;
};

// Scroll bar values move against the finger; true when either bar moved.
bool scrollBy(QWidget* widget, const QPoint& delta)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return false;
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    const int oldH = h->value();
    const int oldV = v->value();
    h->setValue(oldH - delta.x());
    v->setValue(oldV - delta.y());
    // The values are read back because a bar stops at its limits; false tells the glide that it
    // has reached the edge.
    return h->value() != oldH || v->value() != oldV;
}

int limited(int value, int bound)
{
    return std::clamp(value, -bound, bound);
}

int towardZero(int value, int step)
{
    // Stops at 0 instead of changing sign: 5 with a step of 8 gives 0, not -3.
    if (value > 0)
        return std::max(0, value - step);
    if (value < 0)
        return std::min(0, value + step);
    return 0;
}

} // namespace

class FlickCharmPrivate
{
public:
    QHash<QWidget*, FlickData*> flickData;
    QBasicTimer ticker;
    FlickStopwatch timeCounter;
    FlickClock clock;
    bool manualTicks = false;
    bool ticking = false;

    // Deletes the records; the viewports used as keys are not owned.
    ~FlickCharmPrivate() { qDeleteAll(flickData); }

    void speedSample(FlickData& data, const QPoint& pos);
    void startTicker(QObject* owner);
    void stopTicker();
};

void FlickCharmPrivate::speedSample(FlickData& data, const QPoint& pos)
{
    if (!data.haveSample) {
        data.haveSample = true;
        data.speedTimer.restart(clock);
        data.lastPos = pos;
        return;
    }
    const int t = data.speedTimer.elapsed(clock);
    // No time has passed, so there is no speed to compute and the division below would fail.
    if (t <= 0) {
        data.speedTimer.restart(clock);
        data.lastPos = pos;
        return;
    }
    // Integer division: 15 ms gives 66, so a move of 2 pixels counts as 132 per second. Above 1000
    // ms the factor is 0 and the move counts as standing still.
    const int f = 1000 / t;
    QPoint v = (pos - data.lastPos) * f;
    if (qAbs(v.x()) <= kTapSlop)
        v.setX(0);
    if (qAbs(v.y()) <= kTapSlop)
        v.setY(0);
    QPoint& s = data.speed;
    if (data.state == FlickCharm::HeldInGlide) {
        const bool reset = (s.y() > 0 || v.y() > 0) && (s.x() < 0 || v.x() < 0) &&
                           (s.y() < 0 || v.y() < 0 || s.x() > 0 || v.x() > 0);
        if (reset)
            s = QPoint(0, 0);
        else
            s = QPoint(limited(s.x() + v.x() / 4, kHeldSampleLimit),
                       limited(s.y() + v.y() / 4, kHeldSampleLimit));
    } else if (s.isNull()) {
        // The first speed is taken as it is, without the limit used for later ones.
        s = v;
    } else {
        // Weights the new sample by three quarters: a speed of 100 followed by a sample of 132
        // gives 25 + 99 = 124.
        s = QPoint(limited(s.x() / 4 + (3 * v.x()) / 4, kSampleLimit),
                   limited(s.y() / 4 + (3 * v.y()) / 4, kSampleLimit));
    }
    data.speedTimer.restart(clock);
    data.lastPos = pos;
}

void FlickCharmPrivate::startTicker(QObject* owner)
{
    ticking = true;
    // The timer may already be running for another area and is then left alone.
    if (!manualTicks && !ticker.isActive())
        ticker.start(kTickMs, owner);
    // The first tick then counts its time from the release, not from an earlier glide.
    timeCounter.restart(clock);
}

void FlickCharmPrivate::stopTicker()
{
    ticking = false;
    ticker.stop();
}

FlickCharm::FlickCharm(QObject* parent) : QObject(parent), d(std::make_unique<FlickCharmPrivate>())
{}

FlickCharm::~FlickCharm() = default;

void FlickCharm::activateOn(QWidget* widget)
{
    QAbstractScrollArea* area = flickscroll::hook(this, widget);
    if (!area)
        return;
    QWidget* viewport = area->viewport();
    // Activating again replaces the old record, so the gesture starts over from Steady; take gives
    // null for a new viewport, which delete accepts.
    delete d->flickData.take(viewport);
    auto* data = new FlickData;
    data->widget = area;
    d->flickData.insert(viewport, data);
}

void FlickCharm::deactivateFrom(QWidget* widget)
{
    if (QWidget* viewport = flickscroll::unhook(this, widget))
        delete d->flickData.take(viewport);
}

FlickClock& FlickCharm::clock()
{
    return d->clock;
}

void FlickCharm::setManualTicks(bool manual)
{
    d->manualTicks = manual;
    // Going back to the timer resumes a glide that is still under way.
    if (manual)
        d->ticker.stop();
    else if (d->ticking)
        d->ticker.start(kTickMs, this);
}

bool FlickCharm::isTicking() const
{
    return d->ticking;
}

FlickCharm::State FlickCharm::state(QWidget* widget) const
{
    // Callers pass the scroll area, not the viewport used as key, so the records are searched. An
    // area that was not activated reads as Steady.
    for (const FlickData* data : std::as_const(d->flickData))
        if (data->widget == widget)
            return static_cast<State>(data->state);
    return Steady;
}

QPoint FlickCharm::speed(QWidget* widget) const
{
    for (const FlickData* data : std::as_const(d->flickData))
        if (data->widget == widget)
            return data->speed;
    return QPoint();
}

bool FlickCharm::eventFilter(QObject* object, QEvent* event)
{
    if (!object->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Swallowed, so the second press of a double click neither reaches the widget nor changes the
    // state.
    if (type == QEvent::MouseButtonDblClick)
        return true;
    // Just the left button may be held; with another one down the move goes to the widget.
    if (type == QEvent::MouseMove && mouse->buttons() != Qt::LeftButton)
        return false;
    if (mouse->modifiers() != Qt::NoModifier)
        return false;
    FlickData* data = d->flickData.value(static_cast<QWidget*>(object));
    if (!data)
        return false;
    // The posted click passes through this filter again. Without this test it would count as a new
    // tap and be posted without end.
    if (data->ignored.removeAll(event) > 0)
        return false;

    const QPoint pos = mouse->position().toPoint();
    switch (data->state) {
    case Steady:
        if (type == QEvent::MouseButtonPress) {
            data->pressPos = pos;
        } else if (type == QEvent::MouseMove) {
            // Taken before speedSample, which overwrites lastPos and would make the distance zero.
            const QPoint delta = pos - data->lastPos;
            d->speedSample(*data, pos);
            scrollBy(data->widget, delta);
            // Measured from the press, so slow movement adds up: 3 pixels still count as a tap, 4
            // start a drag.
            const QPoint moved = pos - data->pressPos;
            if (qAbs(moved.x()) > kTapSlop || qAbs(moved.y()) > kTapSlop)
                data->state = Dragging;
        } else {
            // The widget sees a whole click where the finger came down.
            auto* press =
                new QMouseEvent(QEvent::MouseButtonPress, data->pressPos,
                                static_cast<QWidget*>(object)->mapToGlobal(data->pressPos),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            auto* release =
                new QMouseEvent(QEvent::MouseButtonRelease, data->pressPos,
                                static_cast<QWidget*>(object)->mapToGlobal(data->pressPos),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            data->ignored << press << release;
            QCoreApplication::postEvent(object, press);
            QCoreApplication::postEvent(object, release);
        }
        break;
    case Dragging:
        if (type == QEvent::MouseMove) {
            const QPoint delta = pos - data->lastPos;
            d->speedSample(*data, pos);
            scrollBy(data->widget, delta);
        } else if (type == QEvent::MouseButtonRelease) {
            data->state = Gliding;
            // The next press then starts a fresh sample and keeps the glide speed, instead of
            // measuring from the old drag.
            data->haveSample = false;
            d->startTicker(this);
        }
        break;
    case Gliding:
        if (type == QEvent::MouseButtonPress) {
            data->heldInGlide = true;
            data->state = HeldInGlide;
            // Starts the 40 ms after which glideTick takes a resting finger as a wish to stop.
            data->stopTimer.restart(d->clock);
            d->speedSample(*data, pos);
            data->pressPos = pos;
        } else if (type == QEvent::MouseButtonRelease) {
            data->state = Steady;
            data->speed = QPoint(0, 0);
            data->haveSample = false;
        }
        break;
    case HeldInGlide:
        if (type == QEvent::MouseMove) {
            d->speedSample(*data, pos);
            data->stopTimer.restart(d->clock);
            // The finger has cancelled the glide, so the content follows it directly from here on.
            if (data->speed.isNull())
                data->state = Dragging;
        } else if (type == QEvent::MouseButtonRelease) {
            // No start of the ticker is needed: glideTick keeps moving a held area, and one it has
            // stopped is no longer in this state.
            data->state = Gliding;
            data->haveSample = false;
            data->heldInGlide = false;
        }
        break;
    default:
        break;
    }
    // Done for a press as well, so the first move has a point to measure from.
    data->lastPos = pos;
    return true;
}

void FlickCharm::glideTick()
{
    bool running = false;
    for (FlickData* data : std::as_const(d->flickData)) {
        // Each move restarts stopTimer, so this is met when the finger has rested for more than 40
        // ms; the area then waits for a drag or a release.
        if (data->state == HeldInGlide && data->heldInGlide &&
            data->stopTimer.elapsed(d->clock) > kHoldStopMs) {
            data->state = Dragging;
            data->speed = QPoint(0, 0);
            data->haveSample = false;
        }
        if (data->state != Gliding && data->state != HeldInGlide)
            continue;
        // Real elapsed time is used, so a late tick scrolls further. At speed 250, 15 ms give
        // 3.75, rounded to 4 pixels.
        const int t = d->timeCounter.elapsed(d->clock);
        const QPoint p = data->speed * t;
        // Single precision, as the painter-side arithmetic always was.
        const QPoint offset(qRound(static_cast<float>(p.x()) * 0.001f),
                            qRound(static_cast<float>(p.y()) * 0.001f));
        const bool moved = scrollBy(data->widget, offset);
        // The glide also ends when the step rounds to 0 on both axes: with 15 ms ticks that is at
        // a speed of 33 or less, as 0.495 pixels rounds down.
        if (data->speed.isNull() || !moved)
            data->state = Steady;
        else
            running = true;
        // Slows by 1 for each full 5 ms: after 15 ms a speed of 250 becomes 247.
        const int slowDown = t / 5;
        data->speed =
            QPoint(towardZero(data->speed.x(), slowDown), towardZero(data->speed.y(), slowDown));
    }
    // While an area still moves, the counter restarts after the loop, so all areas in one tick
    // measure from the same start.
    if (!running)
        d->stopTicker();
    else
        d->timeCounter.restart(d->clock);
}

// The ticker names this object as its receiver, so the 15 ms ticks arrive here.
void FlickCharm::timerEvent(QTimerEvent* event)
{
    glideTick();
    QObject::timerEvent(event);
}

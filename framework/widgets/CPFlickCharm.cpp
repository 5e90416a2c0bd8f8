/*
 * Gives scroll areas drag scrolling with a run-out after release. The event filter turns a
 * viewport's mouse events into a state kept per viewport, and tick works on that state: during a
 * drag it samples the cursor to measure speed, after release it spends that speed by moving the
 * scroll bars. One timer serves every viewport entered by activateOn, and it stops at the first
 * tick that finds none dragging or running out. Events of other widgets pass through.
 */
#include "framework/widgets/CPFlickCharm.h"
#include "framework/widgets/FlickScrollArea.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QCursor>
#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kTickMs = 20;
constexpr int kDragStart = 5;
constexpr int kSpeedLimit = 64;

// Drag state of one viewport, while widget is the scroll area whose bars move. pressPos is in
// viewport coordinates and dragPos is a global cursor position, so the two must not be mixed.
struct CPFlickData
{
    int state = CPFlickCharm::Steady;
    QWidget* widget = nullptr;
    QPoint pressPos;
    QPoint offset;
    QPoint dragPos;
    QPoint speed;
    // Replayed events still on their way, held for comparing addresses only: once posted they
    // belong to Qt's event queue, so nothing here deletes them.
    QList<QEvent*> ignored;
};

QPoint scrollOffset(QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return QPoint(0, 0);
    return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

void setScrollOffset(QWidget* widget, const QPoint& offset)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return;
    area->horizontalScrollBar()->setValue(offset.x());
    area->verticalScrollBar()->setValue(offset.y());
    // Lets pending work such as repaints run before the next step, while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int towardZero(int value)
{
    return value > 0 ? value - 1 : value < 0 ? value + 1 : 0;
}

} // namespace

class CPFlickCharmPrivate
{
public:
    QHash<QWidget*, CPFlickData*> flickData;
    QBasicTimer ticker;
    bool manualTicks = false;
    bool ticking = false;

    ~CPFlickCharmPrivate() { qDeleteAll(flickData); }
};

CPFlickCharm::CPFlickCharm(QObject* parent)
    : QObject(parent), d(std::make_unique<CPFlickCharmPrivate>())
{}

CPFlickCharm::~CPFlickCharm() = default;

void CPFlickCharm::activateOn(QWidget* widget)
{
    QAbstractScrollArea* area = flickscroll::hook(this, widget);
    if (!area)
        return;
    area->horizontalScrollBar()->setSingleStep(1);
    area->verticalScrollBar()->setSingleStep(1);
    QWidget* viewport = area->viewport();
    // Activating twice starts the viewport afresh: the old entry is freed first, since insert
    // would only overwrite the pointer.
    delete d->flickData.take(viewport);
    auto* data = new CPFlickData;
    data->widget = area;
    d->flickData.insert(viewport, data);
}

void CPFlickCharm::deactivateFrom(QWidget* widget)
{
    if (QWidget* viewport = flickscroll::unhook(this, widget))
        delete d->flickData.take(viewport);
}

void CPFlickCharm::setManualTicks(bool manual)
{
    // Stopping the timer leaves ticking as it is, so isTicking keeps telling whether a drag or
    // run-out still wants ticks.
    d->manualTicks = manual;
    if (manual)
        d->ticker.stop();
}

bool CPFlickCharm::isTicking() const
{
    return d->ticking;
}

CPFlickCharm::State CPFlickCharm::state(QWidget* widget) const
{
    for (const CPFlickData* data : std::as_const(d->flickData))
        if (data->widget == widget)
            return static_cast<State>(data->state);
    return Steady;
}

bool CPFlickCharm::eventFilter(QObject* object, QEvent* event)
{
    if (!object->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseMove)
        return false;
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    if (type == QEvent::MouseMove && mouse->buttons() != Qt::LeftButton)
        return false;
    if (mouse->modifiers() != Qt::NoModifier)
        return false;
    CPFlickData* data = d->flickData.value(static_cast<QWidget*>(object));
    if (!data)
        return false;
    // A replayed event goes through to the viewport once and its address is forgotten; otherwise
    // it would start a new press here and be replayed again.
    if (data->ignored.removeAll(event) > 0)
        return false;

    auto startTicker = [this] {
        d->ticking = true;
        if (!d->manualTicks && !d->ticker.isActive())
            d->ticker.start(kTickMs, this);
    };
    const QPoint pos = mouse->position().toPoint();
    auto* viewport = static_cast<QWidget*>(object);
    switch (data->state) {
    case Steady:
        if (type == QEvent::MouseButtonPress && mouse->buttons() == Qt::LeftButton) {
            data->state = Pressed;
            data->pressPos = pos;
            data->offset = scrollOffset(data->widget);
        }
        return false;
    case Pressed:
        if (type == QEvent::MouseButtonRelease) {
            data->state = Steady;
            auto* press = new QMouseEvent(QEvent::MouseButtonPress, data->pressPos,
                                          viewport->mapToGlobal(data->pressPos), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier);
            auto* release = mouse->clone();
            data->ignored << press << release;
            QCoreApplication::postEvent(object, press);
            QCoreApplication::postEvent(object, release);
            return false;
        }
        // Only vertical travel starts a drag, and 5 pixels still count as a press: from y 100, 105
        // stays Pressed and 106 scrolls.
        if (type == QEvent::MouseMove && qAbs(pos.y() - data->pressPos.y()) > kDragStart) {
            data->state = ManualScroll;
            data->dragPos = QCursor::pos();
            startTicker();
            return true;
        }
        return false;
    case ManualScroll:
        if (type == QEvent::MouseMove) {
            // Counted from the press, not from the last move, so skipped moves add no error:
            // offset 100, pressed at y 50, now at 30 gives 100 - (30 - 50) = 120.
            setScrollOffset(data->widget, data->offset - (pos - data->pressPos));
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            data->state = AutoScroll;
            return true;
        }
        return false;
    case AutoScroll:
        if (type == QEvent::MouseButtonPress) {
            // Pressing catches the running content. A release from Stopped goes to Steady without
            // a replayed click, and a left-button move resumes dragging with no threshold.
            data->state = Stopped;
            data->speed = QPoint(0, 0);
            data->pressPos = pos;
            data->offset = scrollOffset(data->widget);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            data->state = Steady;
            data->speed = QPoint(0, 0);
            return true;
        }
        return false;
    case Stopped:
        if (type == QEvent::MouseButtonRelease) {
            data->state = Steady;
            return true;
        }
        if (type == QEvent::MouseMove) {
            data->state = ManualScroll;
            data->dragPos = QCursor::pos();
            startTicker();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CPFlickCharm::tick()
{
    bool busy = false;
    for (CPFlickData* data : std::as_const(d->flickData)) {
        if (data->state == ManualScroll) {
            busy = true;
            const QPoint cursor = QCursor::pos();
            // Distance since the last tick, so the speed is in pixels per tick and falls to zero
            // if the cursor rests for a whole tick before release.
            data->speed = cursor - data->dragPos;
            data->dragPos = cursor;
        } else if (data->state == AutoScroll) {
            busy = true;
            QPoint& s = data->speed;
            // The limit applies before the step down: a speed of 100 becomes 64, then 63, and the
            // area moves by 63. A speed of 3 moves it by 2, then 1, and the tick that reaches 0
            // ends in Steady.
            s = QPoint(towardZero(std::clamp(s.x(), -kSpeedLimit, kSpeedLimit)),
                       towardZero(std::clamp(s.y(), -kSpeedLimit, kSpeedLimit)));
            setScrollOffset(data->widget, scrollOffset(data->widget) - s);
            if (s.isNull())
                data->state = Steady;
        }
    }
    if (!busy) {
        d->ticking = false;
        d->ticker.stop();
    }
}

void CPFlickCharm::timerEvent(QTimerEvent* event)
{
    tick();
    QObject::timerEvent(event);
}

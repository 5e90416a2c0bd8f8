#pragma once

#include "kelvane_export.h"

#include "framework/widgets/FlickClock.h"

#include <QBasicTimer>
#include <QObject>

#include <memory>

class FlickCharmPrivate;

// Kinetic scrolling for scroll areas (lists, tables, text views): drags move the scroll bars,
// a release after a drag glides on and slows on a 15 ms tick, and a tap reaches the widget as a
// click replayed at the press position. One filter per page; activateOn for each area.
class KELVANE_EXPORT FlickCharm : public QObject
{
    Q_OBJECT

public:
    enum State
    {
        Steady = 0,
        Dragging = 1,
        Gliding = 2,
        HeldInGlide = 3
    };

    explicit FlickCharm(QObject* parent = nullptr);
    ~FlickCharm() override;
    FlickCharm(const FlickCharm&) = delete;
    FlickCharm& operator=(const FlickCharm&) = delete;

    void activateOn(QWidget* widget);
    void deactivateFrom(QWidget* widget);

    bool eventFilter(QObject* object, QEvent* event) override;

    // The clock of speed samples and ticks; with manual ticks the 15 ms timer never starts and
    // the caller runs each tick through glideTick (tests replaying exact timings).
    FlickClock& clock();
    void setManualTicks(bool manual);
    // The tick's work: moves every gliding area and slows it down.
    void glideTick();
    // True while some area glides or is held during a glide.
    bool isTicking() const;
    // State and speed (pixels per second) of an activated area; Steady and (0, 0) otherwise.
    State state(QWidget* widget) const;
    QPoint speed(QWidget* widget) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::unique_ptr<FlickCharmPrivate> d;
};

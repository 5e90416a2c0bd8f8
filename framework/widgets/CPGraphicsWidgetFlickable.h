/*
 * Defines a flick state machine that a subclass feeds by passing its scene mouse events to the
 * three handlers. They and tick read and move the content through the two offset methods the
 * subclass supplies.
 */
#pragma once

#include "kelvane_export.h"

#include "framework/widgets/FlickClock.h"

#include <QPointF>

#include <memory>

class QGraphicsSceneMouseEvent;
class QGraphicsWidget;
class CPGraphicsWidgetFlickablePrivate;

// Mix-in giving kinetic scrolling to a graphics widget that scrolls its own content in scene
// units; the glide speed is the last move's distance over its duration.
class KELVANE_EXPORT CPGraphicsWidgetFlickable
{
public:
    enum State
    {
        Steady = 0,
        Pressed = 1,
        ManualScroll = 2,
        AutoScroll = 3,
        Stopped = 4
    };

    CPGraphicsWidgetFlickable();
    virtual ~CPGraphicsWidgetFlickable();
    CPGraphicsWidgetFlickable(const CPGraphicsWidgetFlickable&) = delete;
    CPGraphicsWidgetFlickable& operator=(const CPGraphicsWidgetFlickable&) = delete;

    void setThreshold(int threshold);
    int threshold() const;
    void setAcceptMouseClick(QGraphicsWidget* target);

    void handleMousePress(QGraphicsSceneMouseEvent* event);
    void handleMouseMove(QGraphicsSceneMouseEvent* event);
    void handleMouseRelease(QGraphicsSceneMouseEvent* event);

    State flickState() const;
    bool isTicking() const;
    FlickClock& clock();
    void setManualTicks(bool manual);

protected:
    // The offset is the content's position: the finger's move is added to it, so dragging down by
    // 5 raises y by 5.
    virtual QPointF scrollOffset() const = 0;
    virtual void setScrollOffset(const QPointF& offset) = 0;
    void tick();

private:
    // Needed because the private class's ticker calls the protected tick.
    friend class CPGraphicsWidgetFlickablePrivate;
    void dragBy(const QPointF& pos, const char* resetMessage);

    std::unique_ptr<CPGraphicsWidgetFlickablePrivate> d;
};

#pragma once

#include "kelvane_export.h"

#include "framework/widgets/FlickClock.h"

#include <QPoint>

#include <memory>

class QMouseEvent;
class QWidget;
class CPWidgetFlickablePrivate;

// Mix-in giving kinetic scrolling to a widget that scrolls its own content in whole pixels. The
// widget forwards its mouse handlers to handleMouse* and implements the two offset operations.
class KELVANE_EXPORT CPWidgetFlickable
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

    CPWidgetFlickable();
    virtual ~CPWidgetFlickable();
    CPWidgetFlickable(const CPWidgetFlickable&) = delete;
    CPWidgetFlickable& operator=(const CPWidgetFlickable&) = delete;

    void setThreshold(int threshold);
    int threshold() const;
    // The widget that receives replayed clicks; without one a tap is consumed.
    void setAcceptMouseClick(QWidget* target);

    void handleMousePress(QMouseEvent* event);
    void handleMouseMove(QMouseEvent* event);
    void handleMouseRelease(QMouseEvent* event);

    State flickState() const;
    bool isTicking() const;
    // The clock of speed samples; with manual ticks the 20 ms timer never starts.
    FlickClock& clock();
    void setManualTicks(bool manual);

protected:
    virtual QPoint scrollOffset() const = 0;
    virtual void setScrollOffset(const QPoint& offset) = 0;
    // One glide step; the ticker calls it every 20 ms.
    void tick();

private:
    friend class CPWidgetFlickablePrivate;
    void takeSpeedSample(const QPoint& drag);

    std::unique_ptr<CPWidgetFlickablePrivate> d;
};

#pragma once

#include "kelvane_export.h"

#include <QObject>

#include <memory>

class CPFlickCharmPrivate;

// A simpler kinetic scroller for scroll areas: the content follows the cursor while dragged and
// runs out at the last tick's distance, slowing by one pixel per 20 ms tick.
class KELVANE_EXPORT CPFlickCharm : public QObject
{
    Q_OBJECT

public:
    enum State
    {
        Steady = 0,
        Pressed = 1,
        ManualScroll = 2,
        AutoScroll = 3,
        Stopped = 4
    };

    explicit CPFlickCharm(QObject* parent = nullptr);
    ~CPFlickCharm() override;
    CPFlickCharm(const CPFlickCharm&) = delete;
    CPFlickCharm& operator=(const CPFlickCharm&) = delete;

    void activateOn(QWidget* widget);
    void deactivateFrom(QWidget* widget);
    bool eventFilter(QObject* object, QEvent* event) override;

    // With manual ticks the 20 ms timer never starts; the caller runs tick itself.
    void setManualTicks(bool manual);
    void tick();
    bool isTicking() const;
    State state(QWidget* widget) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::unique_ptr<CPFlickCharmPrivate> d;
};

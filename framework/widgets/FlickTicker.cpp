/*
 * Turns the events of one basic timer into calls of the stored callback. Starting while it runs
 * keeps the current interval and phase; events of other timers go on to QObject.
 */
#include "framework/widgets/FlickTicker.h"

#include <QTimerEvent>

#include <utility>

FlickTicker::FlickTicker(std::function<void()> onTick) : m_onTick(std::move(onTick)) {}

void FlickTicker::start(int interval)
{
    if (!m_timer.isActive())
        m_timer.start(interval, this);
}

void FlickTicker::stop()
{
    m_timer.stop();
}

void FlickTicker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        m_onTick();
    else
        QObject::timerEvent(event);
}

#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>

// Drives a flickable mix-in's glide (the mix-ins are no QObjects): each timer event runs onTick.
class FlickTicker : public QObject
{
    Q_OBJECT

public:
    explicit FlickTicker(std::function<void()> onTick);

    // Starts the timer unless it already runs.
    void start(int interval);
    void stop();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<void()> m_onTick;
    QBasicTimer m_timer;
};

#pragma once

#include "kelvane_export.h"

#include <QPushButton>

// A push button that also reports a long press: lgPressed() every 2 s while it is held.
class KELVANE_EXPORT CPLgPrsPushBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit CPLgPrsPushBtn(QWidget* parent = nullptr);
    ~CPLgPrsPushBtn() override;

signals:
    // The button has been held for another 2 s.
    void lgPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void stopTimer();

    int m_timerId = 0;
};

/*
 * Runs one repeating timer between mouse press and release and turns its ticks into lgPressed(),
 * on top of the normal button behaviour.
 */
#include "framework/widgets/CPLgPrsPushBtn.h"

#include <QTimerEvent>

namespace {

constexpr int kLongPressMs = 2000;

} // namespace

CPLgPrsPushBtn::CPLgPrsPushBtn(QWidget* parent) : QPushButton(parent) {}

CPLgPrsPushBtn::~CPLgPrsPushBtn()
{
    stopTimer();
}

void CPLgPrsPushBtn::stopTimer()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void CPLgPrsPushBtn::mousePressEvent(QMouseEvent* event)
{
    // A second press without a release (a lost release) must not leave a timer behind.
    stopTimer();
    m_timerId = startTimer(kLongPressMs);
    QPushButton::mousePressEvent(event);
}

void CPLgPrsPushBtn::mouseReleaseEvent(QMouseEvent* event)
{
    stopTimer();
    QPushButton::mouseReleaseEvent(event);
}

void CPLgPrsPushBtn::timerEvent(QTimerEvent* event)
{
    // The base class can run timers of its own, such as the one for auto-repeat, so the id has to
    // match.
    if (m_timerId != 0 && event->timerId() == m_timerId)
        emit lgPressed();
    QPushButton::timerEvent(event);
}

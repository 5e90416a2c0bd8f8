/*
 * Shows the receiver state as a still picture, or steps through search frames on a timer once the
 * state changes to NoFix. After a change of picture NeedUpdate() is emitted, because the item
 * cannot repaint the bar itself.
 */
#include "framework/widgets/CPSignalTitleItem.h"

#include "framework/widgets/TitleBarImages.h"

namespace {

constexpr int kSearchFrameMs = 500;

} // namespace

CPSignalTitleItem::CPSignalTitleItem() = default;

CPSignalTitleItem::CPSignalTitleItem(const QString& name, const int& width, const bool& expanded,
                                     enumSignal state)
    : CPTitleItem(name, width, expanded, TitleBarImages::signal(state)), m_state(state)
{
    connect(&m_updateTimer, &QTimer::timeout, this, &CPSignalTitleItem::OnUpdateTimer);
    connect(&m_connectFailedTimer, &QTimer::timeout, this,
            &CPSignalTitleItem::OnConnectFailedTimer);
}

void CPSignalTitleItem::setSignal(enumSignal state)
{
    // Reports of an unchanged state are ignored; restarting the timer on each of them would keep
    // putting off the next frame.
    if (state != m_state) {
        if (state == NoFix) {
            setPicture(TitleBarImages::searchFrame(m_frame));
            m_updateTimer.start(kSearchFrameMs);
        } else {
            m_updateTimer.stop();
            setPicture(TitleBarImages::signal(state));
        }
        emit NeedUpdate();
    }
    m_state = state;
}

void CPSignalTitleItem::OnUpdateTimer()
{
    setPicture(TitleBarImages::searchFrame(m_frame));
    // Cycles through 0, 1, 2 and is not reset when a search ends.
    m_frame = static_cast<quint8>((m_frame + 1) % 3);
    emit NeedUpdate();
}

void CPSignalTitleItem::OnConnectFailedTimer()
{
    if (m_state == NoFix)
        m_connectFailedTimer.stop();
}

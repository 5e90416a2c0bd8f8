#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CPTitleItem.h"

#include <QTimer>

// The receiver state as a picture, animated while the receiver searches for a fix.
class KELVANE_EXPORT CPSignalTitleItem : public CPTitleItem
{
    Q_OBJECT

public:
    enum enumSignal
    {
        Closed = 0,
        NoFix = 1,
        Fix2D = 2,
        Fix3D = 3,
    };

    CPSignalTitleItem();
    CPSignalTitleItem(const QString& name, const int& width, const bool& expanded,
                      enumSignal state);

    void setSignal(enumSignal state);
    enumSignal signal() const { return m_state; }

signals:
    // The picture changed; the title bar repaints.
    void NeedUpdate();

private slots:
    void OnUpdateTimer();
    void OnConnectFailedTimer();

private:
    enumSignal m_state = Closed;
    QTimer m_updateTimer;
    QTimer m_connectFailedTimer;
    quint8 m_frame = 0;
};

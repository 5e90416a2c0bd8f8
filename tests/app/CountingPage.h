#pragma once

#include "framework/core/CPFormBase.h"

#include <QList>

// A page for the shell's tests: counts the camera key (its photo), every other key it receives,
// and its start/stop button OnOrOff.
class CountingPage : public CPFormBase
{
    Q_OBJECT

public:
    explicit CountingPage(int id) : m_id(id) { setFocusPolicy(Qt::StrongFocus); }

    QString GetTitleName() override { return QStringLiteral("Page %1").arg(m_id); }

    int photos = 0;
    int onOrOff = 0;
    QList<int> keysPressed;
    QList<int> keysReleased;

public slots:
    void OnOrOff() { ++onOrOff; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int m_id;
};

#pragma once

// A finger on the input page's handwriting keyboard: the keyboard chosen from the page's menu,
// strokes pressed, moved and released on the writing frame.

#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/QHandFrame.h"
#include "tests/handwriting/UprightWritings.h"
#include "tests/support/Patience.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace sondrix::test {

inline void sendPen(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// One stroke through the points, pen down at the first and up at the last.
inline void penStroke(QWidget* w, const std::vector<QPoint>& points)
{
    sendPen(w, QEvent::MouseButtonPress, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        sendPen(w, QEvent::MouseMove, points[i]);
    sendPen(w, QEvent::MouseButtonRelease, points.back());
}

// Taps the entry "Hand Input" of the keyboard menu; the frame shown then, or null.
inline QHandFrame* chooseHandInput(CPInputDialog* input)
{
    QTest::mouseClick(input->SwitchButton(), Qt::LeftButton);
    QListWidget* menu = input->Menu()->menuList();
    const QList<QListWidgetItem*> hand =
        menu->findItems(QStringLiteral("Hand Input"), Qt::MatchExactly);
    if (hand.size() != 1)
        return nullptr;
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      menu->visualItemRect(hand.first()).center());
    QHandFrame* frame = input->KeyBoard()->HandFrame();
    return frame->isVisible() ? frame : nullptr;
}

// Writes the strokes (frame pixels of the 240 x 320 screen) times scale, a point every 6 pixels
// as a finger moves; true once the frame has recognised them.
inline bool writeByHand(QHandFrame* frame, const std::vector<wrenlo::test::Polyline>& strokes,
                        int scale)
{
    for (const wrenlo::test::Polyline& line : strokes)
        penStroke(frame, wrenlo::test::PointsEvery6(line, scale));
    return QTest::qWaitFor([frame] { return !frame->IsWaiting(); }, kPatienceMs);
}

} // namespace sondrix::test

/*
 * A 20 ms timer searches the application's widgets for a running CPMsgDialog, so the event loop
 * has to turn while the box is up. The first box found is recorded and then given the chosen
 * answer; what it showed is stored before the input goes out, the outcome after it. A box that
 * survives the answer is handed to the next tick through m_box and closed there.
 */
#include "tests/support/BoxUser.h"

#include "framework/widgets/CPMsgDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace sondrix::test {

namespace {

// A grid of points across the widget, a pixel in from its edges, in the window's coordinates.
QList<QPoint> pointsAcross(const QWidget& widget)
{
    QList<QPoint> points;
    const QPoint origin = widget.mapTo(widget.window(), QPoint(0, 0));
    const int right = widget.width() - 2;
    const int bottom = widget.height() - 2;
    for (int row = 0; row <= 4; ++row) {
        // Five rows of seven columns give 35 points. Multiplying before dividing keeps the integer
        // steps even: with right = 98, column 1 lands at 1 + 98 / 6 = 17, where 1 / 6 taken first
        // would give 0.
        for (int column = 0; column <= 6; ++column)
            points << origin + QPoint(1 + right * column / 6, 1 + bottom * row / 4);
    }
    return points;
}

// Climbs the parent chain, so a child of the widget counts as the widget itself. A null found
// gives false, which makes a point over nothing a lost one.
bool isOrInside(const QWidget* found, const QWidget* widget)
{
    for (; found; found = found->parentWidget()) {
        if (found == widget)
            return true;
    }
    return false;
}

} // namespace

BoxUser::BoxUser(Answer answer) : m_answer(answer)
{
    // The timer is a member and stops with this object, so the captured this cannot outlive it.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(20);
}

BoxUser::~BoxUser() = default;

// Deals with at most one box a tick.
void BoxUser::poll()
{
    if (m_box) {
        // The answer left the box running: closed as a cancel, so that the test goes on.
        m_box->OnCloseButton();
        m_box = nullptr;
        return;
    }
    // Each branch that acts on a box returns at once, since the events it sets off may delete
    // widgets still in this list.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<CPMsgDialog*>(widget);
        if (!box || !box->isRunning())
            continue;
        if (!m_seen) {
            answer(box);
            return;
        }
        // A box the answer brought (a tap that fell on the page under the box): closed, so that
        // the first one can end.
        m_laterTexts << box->Text();
        box->OnCloseButton();
        return;
    }
}

void BoxUser::answer(CPMsgDialog* box)
{
    // Set before any input is sent: a tick that runs while the answer is being handled then takes
    // a new box as a later one.
    m_seen = true;
    m_text = box->Text();
    const QWidget* host = box->parentWidget();
    m_hostClass = host ? QString::fromLatin1(host->metaObject()->className()) : QString();
    m_hostShown = host && host->isVisible();
    QWidget* window = box->window();
    m_screen = window->grab().toImage();
    for (QPushButton* button : box->Buttons()) {
        const QList<QPoint> points = pointsAcross(*button);
        int lost = 0;
        QString first;
        for (const QPoint& point : points) {
            const QWidget* found = window->childAt(point);
            if (isOrInside(found, button))
                continue;
            if (lost++ == 0)
                first = QStringLiteral("%1,%2 under %3")
                            .arg(point.x())
                            .arg(point.y())
                            .arg(found ? QString::fromLatin1(found->metaObject()->className())
                                       : QStringLiteral("nothing"));
        }
        if (lost > 0)
            m_lostPoints << QStringLiteral("\"%1\": %2 of %3 points lost, first at %4")
                                .arg(button->text())
                                .arg(lost)
                                .arg(points.size())
                                .arg(first);
    }
    QPushButton* first = box->GetButton(0);
    // Without a button the rectangle stays empty and a Tap sends nothing, so the box is still
    // running below and the next tick closes it.
    if (first)
        m_firstButton = QRect(first->mapTo(window, QPoint(0, 0)), first->size());
    switch (m_answer) {
    case Answer::Tap:
        if (first) {
            // For a 100 by 40 button at (10, 20), bottomRight() is (109, 59) and the tap falls at
            // (89, 51).
            const QPoint point = m_firstButton.bottomRight() -
                                 QPoint(m_firstButton.width() / 5, m_firstButton.height() / 5);
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
        }
        break;
    case Answer::Return:
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        break;
    case Answer::Escape:
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        break;
    }
    // The box is read again after the input, so it must not be deleted while the answer is
    // handled.
    m_closed = !box->isRunning();
    m_result = box->Result();
    if (!m_closed)
        m_box = box;
}

} // namespace sondrix::test

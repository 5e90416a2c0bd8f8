/*
 * Passes the widget's timer, paint and touch events on to the barometer chart. The press position
 * decides whether the chart's scrollbar flag is set, and that flag steers the rest of the touch:
 * when set, moves are ignored and the release works the scale controls; when clear, moves scroll
 * and the release selects.
 */
#include "app/tools/CtrlBarometer.h"

#include "framework/core/frameGlobal.h"
#include "framework/widgets/BarometerImp.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr int kEdgeDesign = 20;
constexpr int kDragDesign = 5;

} // namespace

CtrlBarometer::CtrlBarometer(QWidget* parent)
    : QWidget(parent), m_chart(std::make_unique<BarometerImp>(this))
{
    setObjectName(QStringLiteral("CtrlBarometer"));
    // Qt then skips erasing the background, as paintEvent() covers the whole widget with the
    // buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_chart->Create();
    m_timerId = startTimer(1000);
}

CtrlBarometer::~CtrlBarometer()
{
    killTimer(m_timerId);
}

void CtrlBarometer::saveScales()
{
    m_chart->save();
}

bool CtrlBarometer::inEdgeZone(const QPoint& point) const
{
    const double edgeX = kEdgeDesign * frameGlobal::GetResizeX();
    const double edgeY = kEdgeDesign * frameGlobal::GetResizeY();
    // At a factor of 1 and a height of 300, y = 281 is in the bottom strip and y = 280 is not.
    return point.x() < edgeX || point.y() > height() - edgeY;
}

void CtrlBarometer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        m_chart->OnTimer();
}

void CtrlBarometer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The 16-bit surface of the device; re-made only when the size changes.
    m_buffer = QImage(size(), QImage::Format_RGB16);
    m_chart->resize(width(), height());
}

void CtrlBarometer::paintEvent(QPaintEvent*)
{
    if (m_buffer.size() != size())
        m_buffer = QImage(size(), QImage::Format_RGB16);
    {
        // The inner scope ends this painter before the buffer is drawn to the screen.
        QPainter back(&m_buffer);
        m_chart->Paint(back);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, m_buffer);
}

void CtrlBarometer::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_chart->bShowScrollbar(inEdgeZone(at) ? 1 : 0);
    m_pressed = at;
}

void CtrlBarometer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_chart->bShowScrollbar())
        return;
    const QPoint at = event->position().toPoint();
    const int dx = at.x() - m_pressed.x();
    // Short moves leave m_pressed alone, so they add up: at a factor of 1, two moves of 3 pixels
    // make 6 and scroll.
    if (std::abs(dx) <= kDragDesign * frameGlobal::GetResizeX())
        return;
    if (dx > 0)
        m_chart->OnKeyLeft(dx);
    else
        m_chart->OnKeyRight(-dx);
    m_pressed = at;
}

void CtrlBarometer::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_chart->bShowScrollbar()) {
        // The left strip is split at half height into down and up; elsewhere the right half passes
        // 1 and the left half 0.
        if (at.x() < kEdgeDesign * frameGlobal::GetResizeX()) {
            if (at.y() >= height() / 2)
                m_chart->OnKeyDown();
            else
                m_chart->OnKeyUP();
        } else {
            m_chart->OnKeyAddSub(at.x() > width() / 2 ? 1 : 0);
        }
    } else {
        m_chart->setCurSel(at.x());
    }
    m_chart->bShowScrollbar(inEdgeZone(at) ? 1 : 0);
    m_chart->Invalidate();
}

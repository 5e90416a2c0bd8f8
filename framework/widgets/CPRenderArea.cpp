/*
 * Draws a sample of a line or area style and acts as a button. The setters store one value and ask
 * for a repaint; paintEvent brings the shape to the current size through updateShape and draws the
 * polyline or the path. The mouse handlers share m_pressed and m_outside, which decide the press
 * feedback and whether clicked() is sent.
 */
#include "framework/widgets/CPRenderArea.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kPressFeedback(255, 207, 11, 128);

} // namespace

CPRenderArea::CPRenderArea(QWidget* parent) : QWidget(parent)
{
    m_path.setFillRule(Qt::OddEvenFill);
    setBackgroundRole(QPalette::Base);
}

CPRenderArea::~CPRenderArea() = default;

void CPRenderArea::setFillRule(Qt::FillRule rule)
{
    m_path.setFillRule(rule);
    update();
}

void CPRenderArea::setPenWidth(int width)
{
    m_penWidth = width;
    update();
}

void CPRenderArea::setPenColor(const QColor& color)
{
    m_penColor = color;
    update();
}

void CPRenderArea::setPenStyle(Qt::PenStyle style)
{
    m_penStyle = style;
    update();
}

void CPRenderArea::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void CPRenderArea::resizeEvent(QResizeEvent* event)
{
    updateShape();
    QWidget::resizeEvent(event);
}

// A hidden sample that is only rendered into an icon never gets its resize event: the shape
// follows the size wherever it is drawn.
void CPRenderArea::updateShape()
{
    // Both the resize and the paint come here; the shape is rebuilt only when the size has
    // changed.
    if (m_shapeSize == size())
        return;
    m_shapeSize = size();
    const int w = width();
    const int h = height();
    m_points[0] = QPointF(0, 0);
    // Integer division: a width of 100 puts the four points at 0, 33, 66 and 100.
    m_points[1] = QPointF(w / 3, h);
    m_points[2] = QPointF(2 * w / 3, 0);
    m_points[3] = QPointF(w, h);
    // A new path starts with the default rule, so the one set by setFillRule is carried over.
    const Qt::FillRule rule = m_path.fillRule();
    m_path = QPainterPath();
    m_path.setFillRule(rule);
    m_path.moveTo(0, h / 3);
    m_path.lineTo(w / 3, h / 2);
    m_path.lineTo(w, 0);
    m_path.lineTo(w, h);
    m_path.lineTo(0, h);
    m_path.closeSubpath();
}

void CPRenderArea::paintEvent(QPaintEvent*)
{
    updateShape();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(m_penColor), m_penWidth, m_penStyle, Qt::RoundCap, Qt::RoundJoin));
    painter.setBackground(QBrush(m_background));
    if (m_pressed && !m_outside)
        painter.fillRect(rect(), kPressFeedback);
    if (m_paintType == PaintArea) {
        painter.setBrush(QBrush(m_fill));
        painter.drawPath(m_path);
    } else if (m_paintType == PaintLine) {
        painter.drawPolyline(m_points, 4);
    }
}

void CPRenderArea::mousePressEvent(QMouseEvent*)
{
    m_pressed = true;
    m_outside = false;
    repaint();
}

void CPRenderArea::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging out drops the feedback and dragging back in restores it; a repaint comes only when
    // the edge is crossed.
    const bool outside = !rect().contains(event->position().toPoint());
    if (outside != m_outside) {
        m_outside = outside;
        repaint();
    }
}

void CPRenderArea::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_pressed || m_outside)
        return;
    repaint();
    m_pressed = false;
    m_outside = true;
    // Sent last, with the flags already reset, so a slot meets the area at rest.
    emit clicked();
}

/*
 * Draws a pixmap turned by an angle; each turn starts from the unturned picture, so repeated turns
 * do not add up smoothing losses.
 */
#include "framework/widgets/CPPixmapWidget.h"

#include <QPainter>
#include <QTransform>

CPPixmapWidget::CPPixmapWidget(const QPixmap& pixmap, QWidget* parent)
    : QWidget(parent), m_pixmap(pixmap), m_turned(pixmap)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(m_pixmap.size());
}

void CPPixmapWidget::setRotation(float degrees)
{
    if (degrees == m_rotation && !m_turned.isNull())
        return;
    m_rotation = degrees;
    m_turned = m_pixmap.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    // Read before the resize, which keeps the top left corner in place and so shifts the middle.
    const QPoint middle = centre();
    resize(m_turned.size());
    moveCentreTo(middle);
    update();
}

void CPPixmapWidget::moveCentreTo(const QPoint& point)
{
    move(point - QPoint(width() / 2, height() / 2));
}

void CPPixmapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap((width() - m_turned.width()) / 2, (height() - m_turned.height()) / 2,
                       m_turned);
}

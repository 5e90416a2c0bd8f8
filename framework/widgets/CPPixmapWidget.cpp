#include "framework/widgets/CPPixmapWidget.h"

#include <QPainter>

CPPixmapWidget::CPPixmapWidget(const QPixmap& pixmap, QWidget* parent)
    : QWidget(parent), m_pixmap(pixmap)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(m_pixmap.size());
}

void CPPixmapWidget::setRotation(float degrees)
{
    m_rotation = degrees;
    update();
}

void CPPixmapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_rotation);
    painter.drawPixmap(-m_pixmap.width() / 2, -m_pixmap.height() / 2, m_pixmap);
}

/*
 * Paints one of two pictures with an optional caption and turns mouse events into button signals.
 * Two flags carry the state: m_pressed runs from press to release, m_outside is set while the
 * pointer is off the button and also when idle, and the pressed picture needs the first without
 * the second.
 */
#include "framework/widgets/CPImageItem.h"

#include "framework/core/frameGlobal.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kCaptionColour(24, 35, 38);
constexpr float kCaptionBand = 22.5f;
constexpr float kCaptionPixels = 15.0f;

} // namespace

CPImageItem::CPImageItem(const QPixmap& normal, const QPixmap& pressed, QWidget* parent)
    : QWidget(parent), m_normalPixmap(normal), m_pressedPixmap(pressed)
{}

CPImageItem::CPImageItem(QWidget* parent) : QWidget(parent) {}

CPImageItem::CPImageItem(const QSize& size, QWidget* parent)
    : QWidget(parent), m_fixedSize(size), m_hitArea(true)
{}

CPImageItem::~CPImageItem() = default;

void CPImageItem::SetPixmaps(const QPixmap& normal, const QPixmap& pressed)
{
    m_normalPixmap = normal;
    m_pressedPixmap = pressed;
}

void CPImageItem::SetPixmaps(const QString& normalFile, const QString& pressedFile)
{
    SetPixmaps(QPixmap(normalFile), QPixmap(pressedFile));
}

void CPImageItem::SetCaption(const QString& caption)
{
    m_caption = caption;
}

void CPImageItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_hitArea) {
        painter.setRenderHint(QPainter::Antialiasing);
        return;
    }
    // Both pictures are centred by the normal picture's size.
    const QPixmap& picture = m_pressed && !m_outside ? m_pressedPixmap : m_normalPixmap;
    painter.drawPixmap((width() - m_normalPixmap.width()) / 2,
                       (height() - m_normalPixmap.height()) / 2, picture);
    if (m_caption.isEmpty())
        return;
    const float ry = frameGlobal::GetResizeY();
    // Sizes follow the vertical scale and are cut to whole pixels: at scale 2 and height 100 the
    // band starts at 55, is 45 high and holds 30 pixel letters.
    const QRect band(0, static_cast<int>(height() - ry * kCaptionBand), width(),
                     static_cast<int>(ry * kCaptionBand));
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(ry * kCaptionPixels));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kCaptionColour);
    painter.drawText(band, Qt::AlignCenter, m_caption);
}

void CPImageItem::mousePressEvent(QMouseEvent*)
{
    m_pressed = true;
    m_outside = false;
    emit pressed();
    update();
}

void CPImageItem::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Acts on a crossing only, so moving about inside or outside repeats no signal.
    if (inside && m_outside) {
        m_outside = false;
        emit pressed();
        update();
    } else if (!inside && !m_outside) {
        m_outside = true;
        emit leaved();
        update();
    }
}

void CPImageItem::mouseReleaseEvent(QMouseEvent*)
{
    emit released();
    // btnClicked follows released only if the pointer is still on the button. Both are sent while
    // m_pressed is still set; the repaint comes after it is cleared.
    if (!m_outside) {
        m_outside = true;
        emit btnClicked();
    }
    m_pressed = false;
    update();
}

#pragma once

#include "kelvane_export.h"

#include <QPixmap>
#include <QWidget>

// A child widget that draws one pixmap turned about its centre. A turn sizes the widget to the
// turned picture, keeping its centre, so that no corner of the picture is cut.
class KELVANE_EXPORT CPPixmapWidget : public QWidget
{
    Q_OBJECT

public:
    CPPixmapWidget(const QPixmap& pixmap, QWidget* parent);

    // The unturned picture's size.
    QSize GetPixmapSize() const { return m_pixmap.size(); }
    void setRotation(float degrees);
    float rotation() const { return m_rotation; }
    // The middle of the widget in its parent's coordinates: where the picture's centre lies.
    QPoint centre() const { return pos() + QPoint(width() / 2, height() / 2); }
    // Places the widget so that the picture's centre lies on the point.
    void moveCentreTo(const QPoint& point);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    QPixmap m_turned;
    float m_rotation = 0.0f;
};

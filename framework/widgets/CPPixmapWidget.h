#pragma once

#include "kelvane_export.h"

#include <QPixmap>
#include <QWidget>

// A child widget that draws one pixmap, turned about its centre.
class KELVANE_EXPORT CPPixmapWidget : public QWidget
{
    Q_OBJECT

public:
    CPPixmapWidget(const QPixmap& pixmap, QWidget* parent);

    QSize GetPixmapSize() const { return m_pixmap.size(); }
    void setRotation(float degrees);
    float rotation() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    float m_rotation = 0.0f;
};

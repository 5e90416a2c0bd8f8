#pragma once

#include "kelvane_export.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

// The preview of a line or area style: a zigzag drawn with the pen, or an outline filled with
// the fill colour. It behaves as a button (clicked on a release inside).
class KELVANE_EXPORT CPRenderArea : public QWidget
{
    Q_OBJECT

public:
    enum enumPaintType
    {
        PaintLine = 0,
        PaintArea = 1
    };

    explicit CPRenderArea(QWidget* parent = nullptr);
    ~CPRenderArea() override;

    QPainterPath areaOutline() const { return m_path; }
    const QPointF* linePoints() const { return m_points; }

public slots:
    void setFillRule(Qt::FillRule rule);
    void setPenWidth(int width);
    void setPenColor(const QColor& color);
    void setPenStyle(Qt::PenStyle style);
    void setFillColor(const QColor& color);
    void setPaintType(CPRenderArea::enumPaintType type) { m_paintType = type; }
    void setBackgroundColor(const QColor& color) { m_background = color; }

signals:
    // Pressed and released inside.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();

    QSize m_shapeSize;
    QPainterPath m_path;
    QPointF m_points[4];
    int m_penWidth = 1;
    QColor m_penColor{0, 0, 0, 255};
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QColor m_background{255, 255, 255, 255};
    QColor m_fill;
    enumPaintType m_paintType = PaintLine;
    bool m_pressed = false;
    bool m_outside = true;
};

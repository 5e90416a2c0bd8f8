#pragma once

#include "kelvane_export.h"

#include "gnss/CPGpsInfo.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QVector>
#include <QWidget>

class CGPSMan;

// Signal-to-noise bars of the satellites of the latest fix over a grid of the levels 0 to 50,
// coloured like the sky plot. With many satellites the bars are wider than the widget and the
// user drags sideways to see the rest.
class KELVANE_EXPORT CPSNRControl : public QWidget
{
    Q_OBJECT

public:
    explicit CPSNRControl(CGPSMan* manager);

    void SetPenColor(const QColor& colour) { m_penColour = colour; }
    void SetPenColorLine(const QColor& colour) { m_linePenColour = colour; }
    void SetPenBgColor(const QColor& colour) { m_gridPenColour = colour; }
    void SetBrushColor(const QColor& colour) { m_brushColour = colour; }
    void SetBgColor(const QColor& colour) { m_backgroundColour = colour; }
    void SetUsedColor(const QColor& colour) { m_usedGps = colour; }
    void SetUnUsedColor(const QColor& colour) { m_unusedGps = colour; }
    void SetUsedGlonassColor(const QColor& colour) { m_usedGlonass = colour; }
    void SetUnUsedGlonassColor(const QColor& colour) { m_unusedGlonass = colour; }
    // The next paint replaces it by the satellite count.
    void SetSatCount(int count) { m_drawnCount = count; }
    void SetQRect(const QRect& rect) { m_rect = rect; }

    // The drawing of the last paint, and how far it is dragged (0 or negative).
    const QPixmap& pixmap() const { return m_pixmap; }
    int scrollOffset() const { return m_offset; }

    // Draws the bars into the pixmap for a widget rectangle.
    void DrawSNR(QRect& rect);

public slots:
    void Gpsupdate(CPGpsInfo fix);
    void GpsStop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void dragTo(const QPointF& position);
    QColor colourOf(const PLANET_INFO& planet) const;
    QRect CalculatePixMapShowRect(QRect& widgetRect);

    int m_drawnCount = 0;
    bool m_stopped = false;
    QColor m_usedGps;
    QColor m_unusedGps;
    QColor m_usedGlonass;
    QColor m_unusedGlonass;
    QColor m_backgroundColour;
    QColor m_penColour;
    QColor m_linePenColour;
    QColor m_gridPenColour;
    QColor m_brushColour;
    int m_satCount = 0;
    QRect m_rect;
    QVector<PLANET_INFO> m_satellites;
    CPGpsInfo m_lastFix;
    CGPSMan* m_manager;
    QPixmap m_pixmap;
    int m_offset = 0;
    QPointF m_lastPosition;
    QPointF m_currentPosition;
};

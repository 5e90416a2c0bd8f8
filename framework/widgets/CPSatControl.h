#pragma once

#include "kelvane_export.h"

#include "gnss/CPGpsInfo.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class CGPSMan;
class QPainter;

// The sky plot: the satellites of the latest fix on the horizon and 45-degree circles, each a
// filled circle coloured by system and use with its number, at its azimuth and elevation.
class KELVANE_EXPORT CPSatControl : public QWidget
{
    Q_OBJECT

public:
    explicit CPSatControl(CGPSMan* manager);

    void SetPenColor(const QColor& colour) { m_penColour = colour; }
    void SetPenColorRoll(const QColor& colour) { m_ringPenColour = colour; }
    void SetBrushColor(const QColor& colour) { m_brushColour = colour; }
    void SetBgColor(const QColor& colour) { m_backgroundColour = colour; }
    void SetTextColor(const QColor& colour) { m_textColour = colour; }
    void SetUsedColor(const QColor& colour) { m_usedGps = colour; }
    void SetUnUsedColor(const QColor& colour) { m_unusedGps = colour; }
    void SetUsedGlonassColor(const QColor& colour) { m_usedGlonass = colour; }
    void SetUnUsedGlonassColor(const QColor& colour) { m_unusedGlonass = colour; }

    void SetRote(int degrees) { m_rotation = degrees; }
    void SetRollImgWidth(int size) { m_circleSize = size; }
    // Kept for the host; the plot draws no picture.
    void SetRollImg(const QString& path) { m_imagePath = path; }
    void SetRollImg_unused(const QString& path) { m_unusedImagePath = path; }
    void SetQRect(const QRect& rect) { m_rect = rect; }
    // The next paint replaces it by the satellite count.
    void SetSatCount(int count) { m_drawnCount = count; }

    int circleSize() const { return m_circleSize; }
    // Centre and radius of the last drawing.
    int centreX() const { return m_cx; }
    int centreY() const { return m_cy; }
    int radius() const { return m_radius; }

    // Draws the plot over rect of the painter.
    void DrawSat(QPainter& painter, QRect& rect);

public slots:
    void Gpsupdate(CPGpsInfo fix);
    void GpsStop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void drawRings(QPainter& painter, int innerRadius) const;
    void drawLetter(QPainter& painter, double angle, const char* letter) const;
    void drawSatellite(QPainter& painter, const PLANET_INFO& planet) const;
    QColor colourOf(const PLANET_INFO& planet) const;
    void CalSat(double angle, int& x, int& y) const;
    void CalSatStation(const PLANET_INFO& planet, int& x, int& y) const;

    int m_drawnCount = 0;
    int m_cx = 0;
    int m_cy = 0;
    int m_radius = 0;
    int m_rotation = 0;
    int m_circleSize;
    QString m_imagePath;
    QString m_unusedImagePath;
    QColor m_penColour;
    QColor m_ringPenColour;
    QColor m_brushColour;
    QColor m_backgroundColour;
    QColor m_textColour;
    QColor m_usedGps;
    QColor m_unusedGps;
    QColor m_usedGlonass;
    QColor m_unusedGlonass;
    QVector<PLANET_INFO> m_satellites;
    int m_satCount = 0;
    bool m_stopped = false;
    QRect m_rect;
    CPGpsInfo m_lastFix;
    CGPSMan* m_manager;
};

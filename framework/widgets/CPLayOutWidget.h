#pragma once

#include "kelvane_export.h"

#include "gnss/CPGpsInfo.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class CPGpsPoint;
class QPainter;

// The stake-out picture: four dashed range rings around the target at the centre, the rover at
// its east and north offset, the recent track as a green trail, a blinking flag on arrival, the
// position and the remaining distances at the top and the target's name and ring distance at the
// bottom.
class KELVANE_EXPORT CPLayOutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CPLayOutWidget(QWidget* parent = nullptr);

    // Keeps a copy of the target's name and position: the host's list owns the point and may
    // replace it while the view still shows it. Null clears the target. Distance and offsets
    // follow at the next fix.
    void SetLayOutPt(const CPGpsPoint* target);

    void ZoomIn();
    void ZoomOut();
    bool canMoreZoomIn() const;
    bool canMoreZoomOut() const;

    void SetPenColor(const QColor& colour) { m_penColour = colour; }
    void SetPenColorRoll(const QColor& colour) { m_ringPenColour = colour; }
    void SetBrushColor(const QColor& colour) { m_brushColour = colour; }
    void SetBgColor(const QColor& colour) { m_backgroundColour = colour; }
    void SetTextColor(const QColor& colour) { m_textColour = colour; }

    // Metres between neighbouring rings.
    double scale() const { return m_scale; }
    // Metres from the rover to the target, and the rover's offsets from it (east, north positive).
    double distance() const { return m_distance; }
    double eastOffset() const { return m_east; }
    double northOffset() const { return m_north; }
    // Written by each drawing.
    QPoint centre() const { return m_centre; }
    int ringSpacing() const { return m_ringSpacing; }

    // Whether the last paint drew the arrival flag (it blinks: every second paint in range).
    bool flagDrawn() const { return m_flagDrawn; }
    // The two distance lines: the direction the rover has to go and how far.
    void GetXYDisString(QString& eastWest, QString& northSouth) const;

    // Distance and the offsets of point 1 seen from point 2 (east and north positive).
    static void CalcDistance(double lat1, double lon1, double lat2, double lon2, double& distance,
                             double& east, double& north);

public slots:
    void Gpsupdate(CPGpsInfo fix);
    void GpsStop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Target
    {
        QString name;
        double lat = 0; // degrees
        double lon = 0; // degrees
    };

    void DrawCircle(QPainter& painter, QRect& rect, int rings);
    void DrawCurPosInfo(QPainter& painter, QRect& rect) const;
    void DrawBottomInfo(QPainter& painter, QRect& rect) const;
    void DrawAlarmFlag(QPainter& painter, QPoint& point);
    void DrawTmTrack(QPainter& painter) const;
    void DrawGpsPt(QPainter& painter) const;
    void DrawLayOutPt(QPainter& painter) const;
    void DrawPt(QPainter& painter, QPoint& point, double factor, QString& label,
                const QColor& colour) const;
    void CalcCurPosToLayOutPtDistance();
    QPoint screenPoint(double east, double north) const;
    QColor penColour() const;

    QColor m_penColour;
    QColor m_ringPenColour;
    QColor m_brushColour;
    QColor m_textColour;
    QColor m_backgroundColour;
    double m_scale = 0.01;
    QPoint m_centre;
    bool m_stopped = false;
    CPGpsInfo m_lastFix;
    std::optional<Target> m_target;
    double m_distance = 0;
    double m_east = 0;
    double m_north = 0;
    int m_ringSpacing = 0;
    bool m_flagDrawn = false;
};

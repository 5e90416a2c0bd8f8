/*
 * Draws the way from the last GPS fix to a chosen target as a ring diagram. Each fix that enters
 * through Gpsupdate is stored, turned into a distance with east and north offsets, and followed by
 * a repaint request. Offsets are measured from the target; without one they become zero and the
 * rover sits in the centre. Painting starts with the rings, which fix the centre and the pixel
 * spacing that screenPoint needs, and the pen passes from one drawing step to the next, so their
 * order matters.
 */
#include "framework/widgets/CPLayOutWidget.h"

#include "common/Globe.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CSetCoord.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/ViewSettings.h"
#include "projectdb/CPGpsPoint.h"
#include "tracks/TckPtList.h"
#include "tracks/TrackMan.h"

#include <QDebug>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943278;
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 10000;
constexpr double kScaleTolerance = 1e-8;
constexpr int kRings = 4;
constexpr int kTrailPoints = 20;
constexpr int kDefaultArrivalMetres = 2;

// The flag shows on every second paint while the rover is within the arrival distance.
bool g_flagPhase = true;

int arrivalDistance()
{
    const CPAppSettings* settings = viewSettings();
    return settings ? settings->GetPointNaviMinDis() : kDefaultArrivalMetres;
}

// False without settings, which makes the height line read H: instead of h:.
bool planeCoordinates()
{
    CPAppSettings* settings = viewSettings();
    return settings && settings->GetCoordParam()->GetCoordType() != 0;
}

} // namespace

CPLayOutWidget::CPLayOutWidget(QWidget* parent) : QWidget(parent), m_backgroundColour(206, 206, 206)
{}

void CPLayOutWidget::SetLayOutPt(const CPGpsPoint* target)
{
    if (!target) {
        m_target.reset();
        return;
    }
    m_target = Target{target->m_name, target->m_pos.dLat, target->m_pos.dLon};
}

void CPLayOutWidget::Gpsupdate(CPGpsInfo fix)
{
    m_stopped = false;
    m_lastFix = fix;
    // Reads m_lastFix, so the fix has to be stored before this call.
    CalcCurPosToLayOutPtDistance();
    update();
}

void CPLayOutWidget::GpsStop()
{
    // The last fix and its offsets stay, so the rover remains where it was.
    m_stopped = true;
    update();
}

void CPLayOutWidget::ZoomIn()
{
    // From the initial 0.01 the scale doubles to 5242.88 in 19 steps, and the 20th, 10485.76, is
    // cut to 10000. Halving from there gives 5000, so the way back runs through other values.
    m_scale = qMin(m_scale * 2, kMaxScale);
    update();
}

void CPLayOutWidget::ZoomOut()
{
    m_scale = qMax(m_scale * 0.5, kMinScale);
    update();
}

bool CPLayOutWidget::canMoreZoomIn() const
{
    if (m_scale >= kMaxScale)
        return false;
    return std::fabs(m_scale - kMaxScale) >= kScaleTolerance;
}

bool CPLayOutWidget::canMoreZoomOut() const
{
    if (m_scale < kMinScale)
        return false;
    return std::fabs(m_scale - kMinScale) >= kScaleTolerance;
}

void CPLayOutWidget::CalcDistance(double lat1, double lon1, double lat2, double lon2,
                                  double& distance, double& east, double& north)
{
    double bearing = 0;
    Globe::CalDistance(lat1, lon1, lat2, lon2, 0.0, distance, bearing);
    qDebug() << "dbear" << bearing;
    // The bearing runs from point 1 to point 2, while the offsets are those of point 1 seen from
    // point 2, hence the opposite direction: cos(-b - 90) is -sin b and sin(-b - 90) is -cos b.
    // With point 2 lying 10 m due east, b is 90, the angle -180, east -10 and north about 0.
    const double a = (-bearing - 90) * kDegToRad;
    east = distance * std::cos(a);
    north = distance * std::sin(a);
}

void CPLayOutWidget::CalcCurPosToLayOutPtDistance()
{
    if (!m_target) {
        m_distance = m_east = m_north = 0;
        return;
    }
    CalcDistance(m_lastFix.dLat, m_lastFix.dLon, m_target->lat, m_target->lon, m_distance, m_east,
                 m_north);
}

QColor CPLayOutWidget::penColour() const
{
    // A default QColor is invalid, so black is used until SetPenColor supplies a valid colour.
    return m_penColour.isValid() ? m_penColour : QColor(0, 0, 0);
}

void CPLayOutWidget::paintEvent(QPaintEvent*)
{
    const double rx = frameGlobal::GetResizeX();
    const double ry = frameGlobal::GetResizeY();
    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole, m_backgroundColour);

    const int strip = static_cast<int>(15 * ry);
    QRect top(whole.left(), whole.top(), whole.width(), strip);
    QRect rings(whole.left(), static_cast<int>(15 * ry + whole.top()), whole.width(),
                static_cast<int>(whole.height() - 15 * ry));
    QPoint flag(static_cast<int>(whole.right() - 22.5 * rx),
                static_cast<int>(15 * ry + whole.top()));
    QRect bottom(whole.left(), static_cast<int>(whole.height() - 15 * ry), whole.width(), strip);

    // Has to come first: it sets m_centre and m_ringSpacing for the later steps, and it fills the
    // ring area, which reaches down to the bottom edge and would wipe out text already drawn
    // there.
    DrawCircle(painter, rings, kRings);
    DrawCurPosInfo(painter, top);
    DrawBottomInfo(painter, bottom);
    if (m_target)
        DrawLayOutPt(painter);
    DrawAlarmFlag(painter, flag);
    DrawTmTrack(painter);
    DrawGpsPt(painter);
}

void CPLayOutWidget::DrawCircle(QPainter& painter, QRect& rect, int rings)
{
    const double rx = frameGlobal::GetResizeX();
    const double ry = frameGlobal::GetResizeY();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect, m_backgroundColour);
    const int R = rect.width() <= rect.height() ? static_cast<int>(rect.width() / 2 - 2.0 * rx)
                                                : static_cast<int>(rect.height() / 2 - 2.0 * ry);
    m_ringSpacing = R / rings;
    m_centre = QPoint((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
    const int cx = m_centre.x();
    const int cy = m_centre.y();

    // The dashed pen stays for the texts and the target drawn after the rings.
    painter.setPen(QPen(penColour(), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    const int labelW = static_cast<int>(4.0 * ry);
    const int labelH = static_cast<int>(12.0 * rx);
    for (int i = 1; i <= rings; ++i) {
        // Multiplying before dividing keeps the outermost ring at R: 118 gives radii of 29, 59, 88
        // and 118, beside an m_ringSpacing of 29.
        const int r = i * R / rings;
        painter.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
        const QRect label(cx + r - labelW / 2, cy - labelH / 2, labelW, labelH);
        painter.drawText(label, Qt::AlignCenter | Qt::TextDontClip, QString::number(i));
    }
}

void CPLayOutWidget::DrawCurPosInfo(QPainter& painter, QRect& rect) const
{
    const double rx = frameGlobal::GetResizeX();
    const double ry = frameGlobal::GetResizeY();
    QString title1;
    QString value1;
    QString title2;
    QString value2;
    QString height;
    frameGlobal::GetStrForCoord(m_lastFix, title1, value1, title2, value2, height);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    rect.setLeft(static_cast<int>(2.0 * rx + rect.left()));
    painter.drawText(rect, flags, title1 + ":" + value1 + " " + title2 + ":" + value2);

    const int lineStep = static_cast<int>(15.0 * ry);
    // The same rectangle slides down line by line, and moveTop() keeps its height. With ry 1 the
    // tops are 0, 15, 30 and 45, the last two used just with a target.
    rect.moveTop(static_cast<int>(15.0 * ry + rect.top()));
    painter.drawText(rect, flags, (planeCoordinates() ? "h:" : "H:") + height);
    if (!m_target)
        return;
    QString eastWest;
    QString northSouth;
    GetXYDisString(eastWest, northSouth);
    rect.moveTop(rect.top() + lineStep);
    painter.drawText(rect, flags, eastWest);
    rect.moveTop(rect.top() + lineStep);
    painter.drawText(rect, flags, northSouth);
}

void CPLayOutWidget::GetXYDisString(QString& eastWest, QString& northSouth) const
{
    // The words name the way the rover has to go.
    eastWest = (m_east < 0 ? tr("East") : tr("West")) + ":" +
               frameGlobal::GetStrForLength(std::fabs(m_east));
    northSouth = (m_north < 0 ? tr("North") : tr("South")) + ":" +
                 frameGlobal::GetStrForLength(std::fabs(m_north));
}

void CPLayOutWidget::DrawBottomInfo(QPainter& painter, QRect& rect) const
{
    QString text;
    if (m_target)
        text = tr("Name:") + m_target->name;
    text += tr(" Scale:") + frameGlobal::GetStrForLength(m_scale);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void CPLayOutWidget::DrawAlarmFlag(QPainter& painter, QPoint& point)
{
    m_flagDrawn = false;
    // A distance equal to the limit still counts as arrived. Out of range the phase is not
    // toggled, so the blinking resumes where it left off.
    if (!m_target || m_distance > arrivalDistance())
        return;
    if (g_flagPhase) {
        painter.drawPixmap(point, QPixmap(QStringLiteral(":/images/map/pos.png")));
        m_flagDrawn = true;
    }
    g_flagPhase = !g_flagPhase;
}

void CPLayOutWidget::DrawTmTrack(QPainter& painter) const
{
    TckPtList points;
    CTrackMan::Instance()->GetTopTmpPtLst(points, kTrailPoints);
    qDebug() << "temp track size" << points.size();
    if (points.empty())
        return;
    // The trail needs the same origin as the rover: the target, or the last fix when there is
    // none.
    const double refLat = m_target ? m_target->lat : m_lastFix.dLat;
    const double refLon = m_target ? m_target->lon : m_lastFix.dLon;
    // The solid pen stays for the rover drawn after the trail.
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine));
    QPoint previous;
    bool first = true;
    QString noLabel;
    for (const TckPt& point : points) {
        double distance = 0;
        double east = 0;
        double north = 0;
        CalcDistance(point.dLat, point.dLon, refLat, refLon, distance, east, north);
        QPoint screen = screenPoint(east, north);
        if (!first)
            painter.drawLine(previous, screen);
        DrawPt(painter, screen, 1.0, noLabel, QColor(0, 255, 0));
        previous = screen;
        first = false;
    }
}

QPoint CPLayOutWidget::screenPoint(double east, double north) const
{
    // m_scale metres span m_ringSpacing pixels. With 25 pixels and 5 metres, a point 10 m east and
    // 5 m north lands 50 pixels right of the centre and 25 above it; north is subtracted because y
    // grows downwards. Zooming keeps m_scale at or above kMinScale, so the divisor is not zero.
    const double pixelsPerMetre = m_ringSpacing / m_scale;
    return QPoint(static_cast<int>(m_centre.x() + pixelsPerMetre * east),
                  static_cast<int>(m_centre.y() - pixelsPerMetre * north));
}

void CPLayOutWidget::DrawGpsPt(QPainter& painter) const
{
    QPoint rover = screenPoint(m_east, m_north);
    QString label = m_target ? tr("Rover Pt") : tr("Cur Pt");
    DrawPt(painter, rover, 1.5, label, QColor(0, 0, 255));
}

void CPLayOutWidget::DrawLayOutPt(QPainter& painter) const
{
    QPoint centre = m_centre;
    QString name = m_target->name;
    DrawPt(painter, centre, 1.0, name, QColor(255, 0, 0));
}

// Draws a box centred on the point, outlined with the painter's current pen, and starts the label
// at its right edge. The fill is one pixel smaller on each side so that the outline stays visible:
// with resize factors of 1, a factor of 1.0 makes a 4 by 4 box with a 2 by 2 fill.
void CPLayOutWidget::DrawPt(QPainter& painter, QPoint& point, double factor, QString& label,
                            const QColor& colour) const
{
    const double rx = frameGlobal::GetResizeX();
    const double ry = frameGlobal::GetResizeY();
    const int w = static_cast<int>(4.0 * rx * factor);
    const int h = static_cast<int>(4.0 * ry * factor);
    const QRect box(point.x() - w / 2, point.y() - h / 2, w, h);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.fillRect(box.adjusted(1, 1, -1, -1), colour);
    const int baseline =
        static_cast<int>(box.bottom() + 6.0 * ry + painter.fontMetrics().height() / 2);
    painter.drawText(QPoint(box.left() + box.width(), baseline), label);
}

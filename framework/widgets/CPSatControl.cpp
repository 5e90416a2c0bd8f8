/*
 * Draws the satellites of the latest fix as numbered discs on a polar plot. A new fix or a stop
 * goes through refresh(), which picks the list to show and requests a repaint; paintEvent() then
 * takes over the count and has DrawSat() render the plot into an off-screen pixmap. DrawSat()
 * works out the centre and radius first, because the ring, letter and satellite helpers read them.
 * Those helpers expect a painter whose origin is already at the centre.
 */
#include "framework/widgets/CPSatControl.h"

#include "framework/core/frameGlobal.h"
#include "framework/widgets/SatelliteLabel.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943278;
// The 45-degree circle sits a little outside half the radius.
constexpr double kInnerCircle = 0.50710678118655;
constexpr double kPerDegreeElevation = 0.011111111111111112;
constexpr int kLetterHalf = 8;

} // namespace

CPSatControl::CPSatControl(CGPSMan* manager)
    : QWidget(nullptr), m_circleSize(static_cast<int>(20.0 * frameGlobal::GetResizeX())),
      m_backgroundColour(255, 255, 255), m_manager(manager)
{}

void CPSatControl::Gpsupdate(CPGpsInfo fix)
{
    m_stopped = false;
    m_lastFix = fix;
    refresh();
}

void CPSatControl::GpsStop()
{
    m_stopped = true;
    refresh();
}

void CPSatControl::refresh()
{
    m_satCount = static_cast<int>(m_lastFix.lstPlanet.size());
    // The last fix stays stored, but a count of 0 makes the list below empty, so a stopped
    // receiver shows only rings and letters until the next fix clears the flag.
    if (m_stopped) {
        m_satCount = 0;
        m_drawnCount = 0;
    }
    m_satellites = m_lastFix.lstPlanet.mid(0, m_satCount);
    update();
}

void CPSatControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, QBrush(m_backgroundColour, Qt::SolidPattern));
    m_drawnCount = m_satCount;
    DrawSat(painter, area);
}

void CPSatControl::DrawSat(QPainter& target, QRect& rect)
{
    QPixmap canvas(rect.size());
    canvas.fill(m_backgroundColour);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_ringPenColour);
    painter.setBrush(QBrush(m_brushColour, Qt::SolidPattern));

    m_cx = (rect.left() + rect.right()) / 2;
    m_cy = (rect.top() + rect.bottom()) / 2;
    // The letter boxes reach 8 pixels beyond the horizon circle, so the margin of 10 keeps them
    // inside the rectangle.
    m_radius = qMin(rect.width(), rect.height()) / 2 - 10;
    const int inner = static_cast<int>(m_radius * kInnerCircle);

    painter.translate(m_cx, m_cy);
    drawRings(painter, inner);
    // Screen y grows downwards, so -90 degrees is the top. The rotation is added to the angle
    // instead of turning the painter, which moves the letters round the circle but keeps them
    // upright.
    drawLetter(painter, m_rotation - 90, QT_TR_NOOP("N"));
    drawLetter(painter, m_rotation + 90, QT_TR_NOOP("S"));
    drawLetter(painter, m_rotation + 180, QT_TR_NOOP("W"));
    drawLetter(painter, m_rotation, QT_TR_NOOP("E"));

    painter.resetTransform();
    painter.translate(m_cx, m_cy);
    painter.rotate(m_rotation);
    // The numbers take the widget's font, which grows with the screen as the discs do.
    painter.setFont(font());
    // SetSatCount() can change the count from outside, so the list size caps it before it is used
    // for indexing.
    const int count = qMin(m_drawnCount, static_cast<int>(m_satellites.size()));
    for (int i = 0; i < count; ++i)
        drawSatellite(painter, m_satellites[i]);
    painter.end();

    target.drawPixmap(0, 0, rect.width(), rect.height(), canvas);
}

void CPSatControl::drawRings(QPainter& painter, int inner) const
{
    const int R = m_radius;
    painter.drawEllipse(QRect(-R, -R, 2 * R, 2 * R));
    painter.drawEllipse(QRect(-inner, -inner, 2 * inner, 2 * inner));
    painter.drawLine(-3, 0, 3, 0);
    painter.drawLine(0, -3, 0, 3);
}

void CPSatControl::drawLetter(QPainter& painter, double angle, const char* letter) const
{
    int x = 0;
    int y = 0;
    CalSat(angle, x, y);
    const QRect box(x - kLetterHalf, y - kLetterHalf, 2 * kLetterHalf, 2 * kLetterHalf);
    painter.fillRect(box, m_textColour);
    painter.setPen(m_ringPenColour);
    painter.drawText(box, Qt::AlignCenter, tr(letter));
}

void CPSatControl::drawSatellite(QPainter& painter, const PLANET_INFO& planet) const
{
    int x = 0;
    int y = 0;
    CalSatStation(planet, x, y);
    const int half = m_circleSize / 2;
    // CalSatStation() includes the centre in its result, but the painter's origin is already
    // there, so it is taken off again.
    const QRect box(static_cast<int>(x - m_cx - half), static_cast<int>(y - m_cy - half),
                    m_circleSize, m_circleSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(colourOf(planet), Qt::SolidPattern));
    painter.drawEllipse(box);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(box, Qt::AlignCenter, QString::number(displayedSatelliteNumber(planet)));
}

QColor CPSatControl::colourOf(const PLANET_INFO& planet) const
{
    const bool glonass = planet.nSystem == kSystemGlonass;
    if (planet.bUsed)
        return glonass ? m_usedGlonass : m_usedGps;
    return glonass ? m_unusedGlonass : m_unusedGps;
}

void CPSatControl::CalSat(double angle, int& x, int& y) const
{
    x = static_cast<int>(std::cos(angle * kDegToRad) * m_radius);
    y = static_cast<int>(std::sin(angle * kDegToRad) * m_radius);
}

void CPSatControl::CalSatStation(const PLANET_INFO& planet, int& x, int& y) const
{
    // The zenith is the centre and the horizon the full radius. With a radius of 100, elevation 45
    // and azimuth 90 give r = 50 and phi = 0, which is 50 pixels right of the centre, to the east.
    const double r = m_radius - planet.dElevation * m_radius * kPerDegreeElevation;
    const double phi = (90 - planet.dAzimuth) * kDegToRad;
    x = m_cx + static_cast<int>(std::cos(phi) * r);
    y = m_cy - static_cast<int>(std::sin(phi) * r);
}

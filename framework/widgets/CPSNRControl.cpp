/*
 * Draws a bar for each satellite of the last fix, its height following nSnr, with the satellite's
 * number at its foot. Gpsupdate and GpsStop set the state, refresh copies the satellite list and
 * asks for a repaint, and paintEvent has DrawSNR fill m_pixmap before CalculatePixMapShowRect
 * picks the part to show. When the bars need more room than the widget has, m_offset scrolls the
 * picture; each paint puts it back in bounds, at zero or below.
 */
#include "framework/widgets/CPSNRControl.h"

#include "framework/core/frameGlobal.h"
#include "framework/widgets/SatelliteLabel.h"
#include "gnss/CGPSMan.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kFullLevel = 50;
constexpr int kGridLines = 6;

} // namespace

CPSNRControl::CPSNRControl(CGPSMan* manager)
    : QWidget(nullptr), m_backgroundColour(255, 255, 255), m_manager(manager), m_pixmap(size())
{}

void CPSNRControl::Gpsupdate(CPGpsInfo fix)
{
    m_stopped = false;
    m_lastFix = fix;
    refresh();
}

void CPSNRControl::GpsStop()
{
    m_stopped = true;
    refresh();
}

void CPSNRControl::refresh()
{
    // The manager's fix is the newest one, which may be ahead of the one signalled.
    if (m_manager)
        m_manager->GetGPSInfo(m_lastFix);
    m_satCount = static_cast<int>(m_lastFix.lstPlanet.size());
    if (m_stopped) {
        m_satCount = 0;
        m_drawnCount = 0;
    }
    // The renumbering works on this copy, so m_lastFix keeps the numbers it was given.
    m_satellites = m_lastFix.lstPlanet.mid(0, m_satCount);
    for (PLANET_INFO& planet : m_satellites)
        planet.nSatNum = displayedSatelliteNumber(planet);
    update();
}

QColor CPSNRControl::colourOf(const PLANET_INFO& planet) const
{
    // A system other than GLONASS takes the GPS colours.
    const bool glonass = planet.nSystem == kSystemGlonass;
    if (planet.bUsed)
        return glonass ? m_usedGlonass : m_usedGps;
    return glonass ? m_unusedGlonass : m_unusedGps;
}

void CPSNRControl::DrawSNR(QRect& rect)
{
    const double rx = frameGlobal::GetResizeX();
    const double ry = frameGlobal::GetResizeY();
    const int textShift = static_cast<int>(-2.0 * rx);
    const int bottomMargin = static_cast<int>(18.0 * ry);
    const int left0 = rect.left() + 12;
    const int baseY = rect.top() + rect.height() - bottomMargin;
    const int H = rect.height() - bottomMargin - 5;
    const int W = rect.width();
    const int n = qMin(m_drawnCount, static_cast<int>(m_satellites.size()));

    // A width of 324 with 10 satellites gives (324 - 24 - 50 + 5) / 10 = 25 per bar, with 5
    // between bars. With 40 satellites it gives 2, so at a scale of 1 the minimum of 10 applies
    // and the picture grows to 15 * 40 + 19 = 619, wider than the widget.
    int barW = n >= 1 ? (W - 24 - 5 * n + 5) / n : W - 19;
    if (barW < 10.0 * rx)
        barW = static_cast<int>(10.0 * rx);
    const int step = barW + 5;
    const int pixW = qMax(step * n + 19, W);
    if (m_pixmap.width() < pixW || m_pixmap.height() < rect.height())
        m_pixmap = QPixmap(pixW, rect.height());
    m_pixmap.fill(m_backgroundColour);

    QPainter painter(&m_pixmap);
    // The numbers take the widget's font, which grows with the screen as the bars do.
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_gridPenColour);
    for (int k = 0; k < kGridLines; ++k) {
        const int y = baseY - (10 * k * H) / kFullLevel;
        painter.drawLine(left0, y, left0 + pixW, y);
    }

    painter.setPen(m_linePenColour);
    const int labelW = static_cast<int>(20.0 * rx);
    const int oddLift = static_cast<int>(15.0 * rx);
    for (int i = 0; i < n; ++i) {
        const PLANET_INFO& planet = m_satellites[i];
        const int x = left0 + i * step;
        // With H at 200, an nSnr of 45 gives 180, 60 is cut to 200 and 0 still shows one pixel.
        // qMax keeps the upper bound from falling below the lower one in a very low widget.
        const int h = qBound(1, planet.nSnr * H / kFullLevel, qMax(1, H));
        painter.fillRect(QRect(x, baseY - h, barW, h), colourOf(planet));
        // Neighbouring numbers are staggered so that they do not run into each other.
        const int top = (i % 2 == 0 ? baseY : baseY - oddLift) + textShift;
        const QRect label(x + (barW / 2 - labelW / 2), top, labelW, labelW);
        painter.drawText(label, Qt::AlignCenter, QString::number(planet.nSatNum));
    }
}

QRect CPSNRControl::CalculatePixMapShowRect(QRect& widgetRect)
{
    const int pw = m_pixmap.width();
    const int avail = widgetRect.width() - 24;
    // With a picture of 600 and 300 available, an offset of -400 would leave only 200 to show, so
    // it becomes -300 and the right edges line up.
    if (m_offset + pw < avail && pw > avail)
        m_offset = avail - pw;
    if (m_offset > 0 || pw <= avail)
        m_offset = 0;
    return QRect(-m_offset, widgetRect.top(), avail, widgetRect.height());
}

void CPSNRControl::paintEvent(QPaintEvent* event)
{
    m_drawnCount = m_satCount;
    QRect area = rect();
    DrawSNR(area);
    const QRect shown = CalculatePixMapShowRect(area);
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_pixmap, shown);
}

void CPSNRControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pixmap = QPixmap(size());
}

void CPSNRControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pixmap.fill(m_backgroundColour);
}

void CPSNRControl::mousePressEvent(QMouseEvent* event)
{
    m_lastPosition = event->position();
}

void CPSNRControl::mouseMoveEvent(QMouseEvent* event)
{
    dragTo(event->position());
}

void CPSNRControl::mouseReleaseEvent(QMouseEvent* event)
{
    dragTo(event->position());
}

void CPSNRControl::dragTo(const QPointF& position)
{
    m_currentPosition = position;
    // Only the step since the last event is added; a drag to the left makes the offset more
    // negative and brings later bars into view.
    m_offset = static_cast<int>(m_offset + m_currentPosition.x() - m_lastPosition.x());
    m_lastPosition = m_currentPosition;
    repaint();
}

/*
 * Draws a chart of stored barometer samples, with the current reading, scales and a selection on
 * top. The samples of the window ending at m_windowEnd are loaded into m_list, and the curve and
 * grid are kept in the image m_memory until m_redraw asks for them again. Key handlers move or
 * zoom the window, reload if the time range changed, and call changed. Layout is given in design
 * units, scaled to pixels by m_rx and m_ry. drawCurve works out the averages that valueOffset
 * measures from, so the body is drawn before the selection.
 */
#include "framework/widgets/BarometerImp.h"

#include "framework/core/CPAppSettings.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/ViewSettings.h"

#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace {

// Length of the three tables below; both scale indices have to stay within 0 to 7.
constexpr int kScales = 8;
// Seconds per pixel of the time axis.
constexpr int kSecondsPerPixel[kScales] = {1, 3, 10, 30, 60, 180, 600, 1800};
// Pascals per design unit of the pressure curve.
constexpr int kPascalsPerUnit[kScales] = {1, 2, 5, 10, 20, 50, 100, 500};
// Metres per design unit of the height curve.
constexpr float kMetresPerUnit[kScales] = {0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 50.0f};

constexpr float kFeetPerMetre = 3.28083f;
// Timer polls a selection survives: sixteen successful readings are counted, and the next one
// hides it.
constexpr int kSelectionPolls = 16;
constexpr int kBlendOpacity = 150;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

// The second of the last timer repaint, shared by every chart.
int64_t g_lastRepaintTime = 0;

// Sized in pixels and not in points, so the text does not change with the screen's resolution
// setting.
QFont pixelFont(int height)
{
    QFont font;
    font.setPixelSize(height);
    font.setWeight(QFont::Normal);
    return font;
}

// Stored settings may hold any number: 9 becomes 7 and -1 becomes 0 before they index the tables.
int clampedScale(int index)
{
    return qBound(0, index, kScales - 1);
}

SYSTEMTIME systemTimeOf(int64_t time)
{
    SYSTEMTIME st;
    INT64TimeToSystemTime(time, &st);
    return st;
}

// The local time now with its milliseconds dropped.
int64_t localSecondNow()
{
    // Without milliseconds, two readings within the same second compare equal, which OnTimer
    // relies on.
    SYSTEMTIME st = systemTimeOf(GetLocalTime64());
    st.wMilliseconds = 0;
    return SystemTimetoINT64Time(&st);
}

QString dayAndTime(int64_t time)
{
    const SYSTEMTIME st = systemTimeOf(time);
    return QString::asprintf("%02d:%02d %02d:%02d:%02d", st.wMonth, st.wDay, st.wHour, st.wMinute,
                             st.wSecond);
}

QString timeOfDay(int64_t time)
{
    const SYSTEMTIME st = systemTimeOf(time);
    return QString::asprintf("%02d:%02d:%02d", st.wHour, st.wMinute, st.wSecond);
}

QString pressureText(int32_t pascals)
{
    // A hundred pascals make one hectopascal: 101300 is shown as 1013.0 hpa.
    return QString::asprintf("%.1f hpa", static_cast<double>(static_cast<float>(pascals * 0.01)));
}

// A copy of the picture in which white lets the target show through.
QImage whiteTransparent(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The mask ignores alpha, and only pure white is cleared; slightly tinted pixels at
            // the edges of smoothed text stay opaque.
            if ((line[x] & 0xffffff) == 0xffffff)
                line[x] = 0;
        }
    }
    return out;
}

} // namespace

BarometerImp::BarometerImp(QWidget* owner)
    : m_font14(pixelFont(14)), m_font15(pixelFont(15)), m_font18(pixelFont(18)),
      m_font21(pixelFont(21)), m_owner(owner), m_rx(frameGlobal::GetResizeX()),
      m_ry(frameGlobal::GetResizeY())
{
    // The canvas covers 240 by 320 design units, of which the chart body uses the upper 260.
    m_memory =
        QImage(static_cast<int>(240 * m_rx), static_cast<int>(320 * m_ry), QImage::Format_RGB32);
    m_memory.fill(kWhite);
    if (const CPAppSettings* settings = viewSettings()) {
        int timeScale = 0;
        int valueScale = 0;
        settings->getScale(timeScale, valueScale);
        m_timeScale = clampedScale(timeScale);
        m_valueScale = clampedScale(valueScale);
        if (settings->GetHeightUnit() == HeightFoot)
            m_unitFactor = kFeetPerMetre;
    }
    m_collect = Barometer_GetGatherState();
}

BarometerImp::~BarometerImp()
{
    Barometer_ReleaseData(m_list);
}

// The window end is set first because GetBaroMeter derives the range from it. The last sample is
// preselected; with no samples the index is -1, which the drawing code treats as no selection.
int BarometerImp::Create()
{
    m_windowEnd = GetLocalTime64();
    GetBaroMeter();
    m_selected = Barometer_GetDataCount(m_list) - 1;
    Barometer_GetCurrentData(&m_current);
    return 1;
}

void BarometerImp::Invalidate()
{
    if (m_owner)
        m_owner->update();
}

// For changes that alter the curve or its scale. Invalidate alone repaints with the cached body.
void BarometerImp::changed()
{
    m_redraw = 1;
    Invalidate();
}

int BarometerImp::secondsPerPixel() const
{
    return kSecondsPerPixel[m_timeScale];
}

// The plot is 200 design units wide: at 10 seconds per pixel and m_rx 1 it spans 2000 seconds, at
// m_rx 2 it spans 4000.
int BarometerImp::windowSeconds() const
{
    return static_cast<int>(secondsPerPixel() * m_rx * 200.0);
}

int BarometerImp::loadedCount() const
{
    return Barometer_GetDataCount(m_list);
}

const BAROMETER_DATA* BarometerImp::sampleAt(int index) const
{
    return Barometer_GetDataAt(m_list, index);
}

// The list is owned here, so the old one is released before it is replaced. In AddSubTime a last
// argument of 0 goes back in time and 1 goes forward.
void BarometerImp::GetBaroMeter()
{
    Barometer_ReleaseData(m_list);
    m_list = nullptr;
    const int64_t start = AddSubTime(m_windowEnd, windowSeconds(), 0);
    m_list = Barometer_GetData(start, m_windowEnd, secondsPerPixel());
}

void BarometerImp::OnTimer()
{
    // Without a reading the selection countdown stands still as well.
    if (!Barometer_GetCurrentData(&m_current))
        return;
    if (m_ticks < kSelectionPolls)
        ++m_ticks;
    else
        m_selShown = 0;
    const int64_t now = localSecondNow();
    // However often the timer fires, this lets through one repaint per second. The reading then
    // takes the local second as its time, which is what the clock text shows.
    if (now == g_lastRepaintTime)
        return;
    g_lastRepaintTime = now;
    m_current.time = now;
    Invalidate();
}

int BarometerImp::OnKeyLeft(int n)
{
    m_windowEnd = AddSubTime(m_windowEnd, secondsPerPixel() * n, 0);
    GetBaroMeter();
    changed();
    return 1;
}

int BarometerImp::OnKeyRight(int n)
{
    m_windowEnd = AddSubTime(m_windowEnd, secondsPerPixel() * n, 1);
    const int64_t now = GetLocalTime64();
    // The window cannot run past the present; moving right stops there.
    if (m_windowEnd >= now)
        m_windowEnd = now;
    GetBaroMeter();
    changed();
    return 1;
}

// Zooms around the middle of the window, which lies 100 design units from its end. From 10 to 30
// seconds per pixel at m_rx 1, the centre is 1000 seconds before the old end and the new end 3000
// seconds after the centre, so the end moves 2000 seconds later unless the present cuts it off.
int BarometerImp::OnKeyAddSub(int up)
{
    const int oldSeconds = secondsPerPixel();
    // At either end of the scale the handler returns without reloading or repainting.
    if (up && m_timeScale < kScales - 1)
        ++m_timeScale;
    else if (!up && m_timeScale >= 1)
        --m_timeScale;
    else
        return 1;
    const int64_t centre = AddSubTime(m_windowEnd, static_cast<int>(oldSeconds * m_rx * 100.0), 0);
    m_windowEnd = AddSubTime(centre, static_cast<int>(secondsPerPixel() * m_rx * 100.0), 1);
    const int64_t now = GetLocalTime64();
    if (m_windowEnd >= now)
        m_windowEnd = now;
    GetBaroMeter();
    changed();
    return 1;
}

int BarometerImp::OnKeyUP()
{
    // The value scale affects only the drawing, so the loaded samples stay as they are.
    if (m_valueScale < kScales - 1) {
        ++m_valueScale;
        changed();
    }
    return 1;
}

int BarometerImp::OnKeyDown()
{
    if (m_valueScale >= 1) {
        --m_valueScale;
        changed();
    }
    return 1;
}

// Turns a pixel column into a sample. The plot starts 15 design units from the left, so at m_rx 1
// a tap at 115 is column 100, or 100 pixels of time before the window end.
void BarometerImp::setCurSel(int x)
{
    m_selShown = 1;
    m_ticks = 0;
    m_selected = static_cast<int>(x - 15.0 * m_rx);
    const int64_t tapped = AddSubTime(
        m_windowEnd, static_cast<int>((200.0 * m_rx - m_selected) * secondsPerPixel()), 0);
    // The column is first tried as a list index, which fits only if the sample there has exactly
    // the tapped time. Otherwise the first sample within one pixel's seconds is taken, and if
    // there is none the selection stays hidden.
    const BAROMETER_DATA* under = sampleAt(m_selected);
    if (!under || under->time != tapped) {
        m_selShown = 0;
        const int count = loadedCount();
        for (int i = 0; i < count; ++i) {
            if (GetTimeDistance(sampleAt(i)->time, tapped) <= secondsPerPixel()) {
                m_selected = i;
                m_selShown = 1;
                break;
            }
        }
    }
    Invalidate();
}

void BarometerImp::setModel(int model)
{
    // Any value but zero draws pressure, zero draws height.
    m_model = model;
    changed();
}

void BarometerImp::setBCollect(int collect)
{
    m_collect = collect;
    Barometer_SetIsSaveData(collect);
    Invalidate();
}

void BarometerImp::clearData()
{
    Barometer_ClearBarometerData();
    Barometer_ReleaseData(m_list);
    // Cleared so that the next load or the destructor does not release the same list again.
    m_list = nullptr;
    changed();
}

void BarometerImp::save()
{
    if (CPAppSettings* settings = viewSettings())
        settings->setScale(m_timeScale, m_valueScale);
}

void BarometerImp::CalRect(QRect& rect) const
{
    // Adds the width to the left edge because QRect::right() lies one less than that sum.
    rect =
        designRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

// Scales the edges and takes the size from their difference, so rectangles sharing a design edge
// meet without a gap. At m_rx 1.5, edges 15 and 35 become 22 and 52, a width of 30.
QRect BarometerImp::designRect(int left, int top, int right, int bottom) const
{
    const int l = static_cast<int>(left * m_rx);
    const int t = static_cast<int>(top * m_ry);
    return QRect(l, t, static_cast<int>(right * m_rx) - l, static_cast<int>(bottom * m_ry) - t);
}

// Distance from the average in design units, up being positive. At 5 pascals per unit, a sample of
// 101350 against an average of 101300 gives 10. The averages come from the last drawCurve.
int BarometerImp::valueOffset(const BAROMETER_DATA& sample) const
{
    if (m_model)
        return (sample.pressure - m_avgPressure) / kPascalsPerUnit[m_valueScale];
    // In metres whatever the display unit, so that the curve matches its scale arrow.
    const float metresFromAverage = sample.barometerheight - m_avgHeightMetres;
    return static_cast<int>(metresFromAverage / kMetresPerUnit[m_valueScale]);
}

int BarometerImp::pixelsBack(const BAROMETER_DATA& sample) const
{
    const int elapsed = GetTimeDistance(m_windowEnd, sample.time);
    // Adding a half rounds to the nearest pixel: 25 seconds at 10 per pixel give 3.
    return static_cast<int>(static_cast<double>(elapsed) / secondsPerPixel() + 0.5);
}

int BarometerImp::columnOf(const BAROMETER_DATA& sample) const
{
    // The window end lies at 215, the plot's right edge: 15 units of margin plus 200 of width.
    return static_cast<int>(215.0 * m_rx - pixelsBack(sample));
}

void BarometerImp::drawBody()
{
    QPainter painter(&m_memory);
    painter.fillRect(designRect(0, 0, 240, 260), kWhite);
    drawCurve(painter);
    // Comes after the curve, whose bars would otherwise cover the grid.
    DrawScaleLine(painter);
}

void BarometerImp::drawCurve(QPainter& painter)
{
    const int n = loadedCount();
    if (n <= 0)
        return;
    painter.setPen(QPen(kGreen, 1, Qt::SolidLine));
    // Kept in 64 bits: 22000 samples of about 100000 pascals already exceed a 32-bit sum.
    int64_t pressureSum = 0;
    float heightSum = 0;
    float metresSum = 0;
    for (int i = 0; i < n; ++i) {
        pressureSum += sampleAt(i)->pressure;
        heightSum += sampleAt(i)->barometerheight * m_unitFactor;
        metresSum += sampleAt(i)->barometerheight;
    }
    // The averages must be complete before the second pass, where valueOffset measures each sample
    // from them.
    m_avgPressure = static_cast<int>(pressureSum / n);
    m_avgHeight = heightSum / n;
    m_avgHeightMetres = metresSum / n;

    const int bottom = static_cast<int>(235.0 * m_ry);
    for (int i = n - 1; i >= 0; --i) {
        const BAROMETER_DATA& sample = *sampleAt(i);
        const int v = valueOffset(sample);
        const int p = pixelsBack(sample);
        const int x = columnOf(sample);
        // The average sits at design row 140 and rows count downwards, so an offset of 10 ends the
        // bar at row 130.
        const int top = static_cast<int>((140 - v) * m_ry);
        painter.drawLine(x, bottom, x, top);
        // Close the gaps a sample per pixel would leave at the finest scales.
        if (p == 2 && m_timeScale < 3)
            painter.drawLine(x + 1, bottom, x + 1, top);
        if (p == 3 && m_timeScale == 0) {
            painter.drawLine(x + 1, bottom, x + 1, top);
            painter.drawLine(x + 2, bottom, x + 2, top);
        }
    }
}

// Five lines each way make four by four cells of 50 units, from 15 to 215 across and from 35 to
// 235 down. The scale labels refer to one such cell.
void BarometerImp::DrawScaleLine(QPainter& painter) const
{
    painter.setPen(QPen(kGrey, 1, Qt::SolidLine));
    const int left = static_cast<int>(15.0 * m_rx);
    const int top = static_cast<int>(35.0 * m_ry);
    const int stepX = static_cast<int>(50.0 * m_rx);
    const int stepY = static_cast<int>(50.0 * m_ry);
    const int bottom = static_cast<int>(200.0 * m_ry + 35 * m_ry);
    const int right = static_cast<int>(200.0 * m_rx + 15 * m_rx);
    for (int k = 0; k < 5; ++k) {
        painter.drawLine(left + k * stepX, top, left + k * stepX, bottom);
        painter.drawLine(left, top + k * stepY, right, top + k * stepY);
    }
}

// The cached body goes down first and the changing parts over it. Selection, texts and sliders are
// drawn after the cache is updated and so never become part of it.
int BarometerImp::Paint(QPainter& target)
{
    target.save();
    if (m_redraw)
        drawBody();
    target.drawImage(QPoint(0, 0), m_memory, designRect(0, 0, 240, 260));
    DrawHorScale(target);
    DrawVerScale(target);
    if (m_redraw) {
        // Whatever the host drew under the top texts stays in the cached body.
        if (auto* image = dynamic_cast<QImage*>(target.device())) {
            const QRect top = designRect(0, 0, 230, 26);
            QPainter back(&m_memory);
            // Replaces the cached pixels outright and does not blend them with the old ones.
            back.setCompositionMode(QPainter::CompositionMode_Source);
            back.drawImage(top.topLeft(), *image, top);
        }
        m_redraw = 0;
    }
    if (m_selShown) {
        DrawSelLine(target);
        DrawSelectData(target);
    }
    DrawTextInfo(target);
    if (m_showSliders)
        DrawScaleBar(target);
    target.restore();
    return 1;
}

void BarometerImp::DrawArrow(QPainter& painter, int x1, int y1, int x2, int y2) const
{
    const int dx = static_cast<int>(4 * m_rx);
    const int dy = static_cast<int>(4 * m_ry);
    const QPoint head1[] = {{x1, y1}, {x1 + dx, y1 - dy}, {x1 + dx, y1 + dy}};
    const QPoint head2[] = {{x2, y2}, {x2 - dx, y2 - dy}, {x2 - dx, y2 + dy}};
    painter.drawPolygon(head1, 3);
    painter.drawPolygon(head2, 3);
    painter.drawLine(x1 + 4, y1, x2 - 4, y2);
}

// Time covered by one grid cell of 50 pixels: 3 seconds per pixel read 150s, 30 read 25m, and 1800
// read 25h.
QString BarometerImp::timeScaleLabel() const
{
    const int seconds = secondsPerPixel() * 50;
    if (seconds < 1000)
        return QString::asprintf("%ds", seconds);
    const int minutes = seconds / 60;
    if (minutes < 1000)
        return QString::asprintf("%dm", minutes);
    return QString::asprintf("%dh", minutes / 60);
}

// Value covered by 50 units times m_rx. At m_rx 1, a step of 50 pascals reads 2500pa and one of
// 500 reads 25kpa.
QString BarometerImp::valueScaleLabel() const
{
    if (!m_model)
        return frameGlobal::GetStrForHeight(
            static_cast<int>(kMetresPerUnit[m_valueScale] * m_rx * 50.0));
    const int pascals = static_cast<int>(kPascalsPerUnit[m_valueScale] * 50 * m_rx);
    if (pascals <= 10000)
        return QString::asprintf("%dpa", pascals);
    return QString::asprintf("%dkpa", pascals / 1000);
}

void BarometerImp::DrawHorScale(QPainter& painter) const
{
    const QRect arrow = designRect(15, 215, 65, 215);
    DrawArrow(painter, arrow.left(), arrow.top(), arrow.left() + arrow.width(), arrow.top());
    painter.setFont(m_font14);
    painter.setPen(kBlack);
    painter.drawText(designRect(15, 195, 65, 215), Qt::AlignCenter, timeScaleLabel());
}

// Arrow and label are drawn lying down on a white picture and then turned. White is made
// transparent afterwards so that the curve stays visible behind them.
void BarometerImp::DrawVerScale(QPainter& painter) const
{
    QImage picture(static_cast<int>(52 * m_rx), static_cast<int>(24 * m_ry), QImage::Format_RGB32);
    picture.fill(kWhite);
    {
        // The inner block ends this painter before the picture is read for the turn.
        QPainter scale(&picture);
        scale.setPen(kBlack);
        scale.setBrush(kWhite);
        const int y = static_cast<int>(20 * m_ry);
        DrawArrow(scale, 0, y, static_cast<int>(50 * m_rx), y);
        scale.setFont(m_font14);
        scale.drawText(designRect(0, 0, 50, 20), Qt::AlignCenter, valueScaleLabel());
    }
    // A quarter turn clockwise: the arrow runs down the left of the grid.
    const QImage turned = picture.transformed(QTransform().rotate(90));
    painter.drawImage(QPoint(static_cast<int>(21 * m_rx), static_cast<int>(35 * m_ry)),
                      whiteTransparent(turned));
}

// Expects metres whatever the unit; a factor above 1 stands for feet, so 10 metres read 32.8 ft.
QString BarometerImp::heightText(float metres) const
{
    if (m_unitFactor > 1.0f)
        return QString::asprintf("%0.1f ft", static_cast<double>(metres * m_unitFactor));
    return QString::asprintf("%0.1f m", static_cast<double>(metres));
}

void BarometerImp::DrawTextInfo(QPainter& painter) const
{
    painter.setPen(kBlack);
    painter.setFont(m_font14);
    // The same range that GetBaroMeter loads, so the two dates below the chart match its edges.
    const int64_t start = AddSubTime(m_windowEnd, windowSeconds(), 0);
    painter.drawText(designRect(2, 222, 115, 250), Qt::AlignLeft | Qt::AlignTop, dayAndTime(start));
    painter.drawText(designRect(115, 222, 230, 250), Qt::AlignRight | Qt::AlignTop,
                     dayAndTime(m_windowEnd));
    painter.setFont(m_font15);
    painter.drawText(designRect(140, 30, 230, 50), Qt::AlignRight | Qt::AlignVCenter,
                     timeOfDay(m_current.time));
    painter.setFont(m_font21);
    painter.drawText(designRect(5, 0, 120, 40), Qt::AlignCenter, pressureText(m_current.pressure));
    painter.drawText(designRect(120, 0, 235, 40), Qt::AlignCenter,
                     heightText(m_current.barometerheight));
}

void BarometerImp::DrawSelLine(QPainter& painter) const
{
    // After a reload or a clearing the index may point at no sample; then no line is drawn.
    const BAROMETER_DATA* sample = sampleAt(m_selected);
    if (!sample)
        return;
    painter.setPen(QPen(kRed, 1, Qt::SolidLine));
    const int x = columnOf(*sample);
    if (x < 0)
        return;
    // The same formula as the curve's, so the cross meets the top of the sample's bar.
    const int y = static_cast<int>((140 - valueOffset(*sample)) * m_ry);
    painter.drawLine(x, static_cast<int>(240 * m_ry), x, static_cast<int>(30 * m_ry));
    painter.drawLine(static_cast<int>(10 * m_rx), y, static_cast<int>(230 * m_rx), y);
}

void BarometerImp::DrawSelectData(QPainter& painter) const
{
    if (loadedCount() <= 0)
        return;
    painter.save();
    // Save and restore limit the opacity to the backdrop; the texts over it are drawn solid.
    painter.setOpacity(kBlendOpacity / 255.0);
    painter.fillRect(designRect(35, 40, 215, 82), kBlack);
    painter.restore();
    const BAROMETER_DATA* sample = sampleAt(m_selected);
    if (!sample)
        return;
    painter.setPen(kWhite);
    painter.setFont(m_font14);
    painter.drawText(designRect(115, 65, 215, 80), Qt::AlignRight | Qt::AlignVCenter,
                     timeOfDay(sample->time));
    painter.setFont(m_font18);
    painter.drawText(designRect(35, 40, 125, 65), Qt::AlignCenter, pressureText(sample->pressure));
    painter.drawText(designRect(125, 40, 215, 65), Qt::AlignCenter,
                     heightText(sample->barometerheight));
    painter.setPen(kBlack);
}

void BarometerImp::DrawScaleBar(QPainter& painter) const
{
    // Outlines in the painter's pen, as the host set it.
    const QRect timeTrack = designRect(15, 230, 215, 240);
    painter.setBrush(kBlue);
    painter.drawRect(timeTrack);
    // Each step moves the slider 27 units: at the highest index, 7, it starts at 204 and its
    // 10-unit knob ends at 214, just inside the track's end at 215.
    const int X = static_cast<int>(timeTrack.left() / m_rx + 27 * m_timeScale);
    painter.setBrush(kYellow);
    painter.drawRect(designRect(15, 230, X, 240));
    painter.drawRect(designRect(X, 220, X + 10, 250));

    const QRect valueTrack = designRect(10, 35, 20, 235);
    painter.setBrush(kBlue);
    painter.drawRect(valueTrack);
    const int B = valueTrack.top() + valueTrack.height();
    // Counted upwards from the track's bottom at 235: index 7 gives 46, and the knob above it
    // reaches 36, just below the top at 35.
    const int Y = static_cast<int>(B / m_ry - 27 * m_valueScale);
    painter.setBrush(kYellow);
    painter.drawRect(designRect(10, Y, 20, 235));
    painter.drawRect(designRect(0, Y - 10, 30, Y));
}

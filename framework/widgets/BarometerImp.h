#pragma once

#include "kelvane_export.h"

#include "barometer/Barometer.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;
class QWidget;

// The altimeter page's chart engine: a time window of barometer samples drawn as a filled curve
// of pressure or height with grid, scale arrows, window times, the current values, optional
// scale sliders and a cross-hair on a tapped sample. Not a widget: the host hands a painter to
// Paint and forwards its keys, taps and a one-second timer. The body (curve, grid) is cached in
// an image of its own and drawn again only after the window, scale or model changed.
class KELVANE_EXPORT BarometerImp
{
    Q_DECLARE_TR_FUNCTIONS(BarometerImp)

public:
    explicit BarometerImp(QWidget* owner);
    ~BarometerImp();
    BarometerImp(const BarometerImp&) = delete;
    BarometerImp& operator=(const BarometerImp&) = delete;

    // Window ending now with its newest sample selected; returns 1.
    int Create();
    // Draws the chart; leaves the painter's pen, brush and font as they were. Returns 1.
    int Paint(QPainter& target);
    void Invalidate();
    // Called by the host every second.
    void OnTimer();

    // Move the window by n pixels; the right edge never passes now. Return 1.
    int OnKeyLeft(int n);
    int OnKeyRight(int n);
    // Raises (up non-zero) or lowers the seconds per pixel, keeping the window's centre.
    int OnKeyAddSub(int up);
    // Raise or lower the value per pixel.
    int OnKeyUP();
    int OnKeyDown();
    // Selects the sample under the pixel column x of the target.
    void setCurSel(int x);

    // 1 pressure, 0 height.
    int model() const { return m_model; }
    void setModel(int model);
    int bCollect() const { return m_collect; }
    void setBCollect(int collect);
    void clearData();
    // Writes both scale indexes to the settings.
    void save();
    int bShowScrollbar() const { return m_showSliders; }
    void bShowScrollbar(int show) { m_showSliders = show; }
    void resize(int, int) {}

    int timeScaleIndex() const { return m_timeScale; }
    int valueScaleIndex() const { return m_valueScale; }
    int64_t windowEnd() const { return m_windowEnd; }
    int selected() const { return m_selected; }
    bool selectionShown() const { return m_selShown != 0; }
    int loadedCount() const;
    // Window length in seconds, and the labels of the two scale arrows.
    int windowSeconds() const;
    QString timeScaleLabel() const;
    QString valueScaleLabel() const;

protected:
    void GetBaroMeter();
    void CalRect(QRect& rect) const;
    void DrawScaleLine(QPainter& painter) const;
    void DrawSelLine(QPainter& painter) const;
    void DrawScaleBar(QPainter& painter) const;
    void DrawHorScale(QPainter& painter) const;
    void DrawVerScale(QPainter& painter) const;
    void DrawTextInfo(QPainter& painter) const;
    void DrawSelectData(QPainter& painter) const;
    void DrawArrow(QPainter& painter, int x1, int y1, int x2, int y2) const;

private:
    void drawBody();
    void drawCurve(QPainter& painter);
    void changed();
    // The rectangle of design units (l, t)-(r, b) on this screen.
    QRect designRect(int left, int top, int right, int bottom) const;
    int secondsPerPixel() const;
    // Curve offset of a sample from the average, in design units.
    int valueOffset(const BAROMETER_DATA& sample) const;
    // Pixels from the window's right end, and the column they give.
    int pixelsBack(const BAROMETER_DATA& sample) const;
    int columnOf(const BAROMETER_DATA& sample) const;
    QString heightText(float metres) const;
    const BAROMETER_DATA* sampleAt(int index) const;

    int m_timeScale = 0;
    int m_valueScale = 0;
    int m_selected = 0;
    int64_t m_windowEnd = 0;
    int m_redraw = 1;
    QImage m_memory;
    int m_model = 1;
    int m_showSliders = 0;
    BAROMETER_DATA m_current{};
    float m_unitFactor = 1.0f;
    int m_avgPressure = 0;
    float m_avgHeight = 0;       // display units
    float m_avgHeightMetres = 0; // the curve's reference: its scale arrow is labelled in metres
    int m_selShown = 0;
    int m_ticks = 0;
    int m_collect = 0;
    HBAROMETERLIST m_list = nullptr;
    QFont m_font14;
    QFont m_font15;
    QFont m_font18;
    QFont m_font21;
    QWidget* m_owner;
    double m_rx;
    double m_ry;
};

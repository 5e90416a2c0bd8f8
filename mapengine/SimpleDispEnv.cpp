/*
 * Keeps the window rectangle, map centre and pixels-per-degree scale of one view, derives the
 * other view values from them and redraws into its own RGB565 buffer. Any change of scale must
 * also refresh m_minInterval, the split factors, the map rectangle and the map-scale number before
 * Invalidate draws. SetWinRect comes before fitting an extent, because the fit is computed from
 * the window size. Drawing goes through the selected map manager; without one the view values
 * still change but nothing is drawn.
 */
#include "mapengine/SimpleDispEnv.h"

#include "mapengine/DispEnv.h"
#include "mapengine/DispTools.h"
#include "mapengine/FixedMath.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/UserMap.h"
#include "mapengine/VectorMap.h"
#include "mapengine/ViewThinning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using ostrel::saturateI32;
using ostrel::truncToI32;
using ostrel::truncToI64;

CSimpleDispEnv::CSimpleDispEnv(int)
    : m_minInterval(static_cast<int32_t>(kUnitsPerDegree / 3.51)),
      m_pTools(std::make_unique<CDispTools>())
{
    // The buffer takes the process-wide screen size of this moment, with negative sizes counted as
    // zero. Later window changes do not resize it.
    m_width = static_cast<int>(std::max<long>(GetScreenWidth(), 0));
    m_height = static_cast<int>(std::max<long>(GetScreenHeight(), 0));
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_displayMem = std::make_unique<uint16_t[]>(count);
    // memset writes single bytes, so both halves of a pixel are equal: byte 255 gives 0xFFFF,
    // which is white in RGB565.
    std::memset(m_displayMem.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
    SplitScale();
}

CSimpleDispEnv::~CSimpleDispEnv() = default;

// Updates only the window and its centre. Scale, map rectangle and pixels stay as they were until
// another call such as SetMapRect or ChangeScreen recomputes them.
void CSimpleDispEnv::SetWinRect(const MAP_RECT& win)
{
    m_winRect = win;
    m_t.winCenter = {static_cast<int32_t>((static_cast<int64_t>(win.left) + win.right) / 2),
                     static_cast<int32_t>((static_cast<int64_t>(win.top) + win.bottom) / 2)};
}

void CSimpleDispEnv::SetBothScales(double scale)
{
    m_t.xScale = scale;
    m_t.yScale = scale;
}

void CSimpleDispEnv::SplitScale()
{
    // Both axes use the x zoom scale: pixels are square in degrees.
    ostrel::SplitScaleFactor(m_t.xScale, m_t.xFactor, m_t.xShift);
    // The y pair is a copy of the x pair, so a yScale that differs from xScale has no part in it.
    m_t.yFactor = m_t.xFactor;
    m_t.yShift = m_t.xShift;
}

void CSimpleDispEnv::CalcMapRect()
{
    m_mapRect = m_t.MapRect(m_winRect);
}

void CSimpleDispEnv::CalcAbsScale()
{
    // The map-scale number falls as the zoom scale rises: 10 pixels per degree give 702000.
    m_scale = 7020000.0 / m_t.xScale;
    if (m_pMapMgr)
        m_pMapMgr->OnChangeScale(m_scale);
}

// Fits m_extent into the window. u and v are degrees per pixel on each axis, and the larger one
// decides, so the whole extent stays visible: 20 by 10 degrees in a 200 by 200 window give u =
// 0.1, v = 0.05 and a scale of 10. An empty window falls back to scale 1. The zoom limits are
// applied by Zoom, not here.
void CSimpleDispEnv::CalcScale()
{
    const double w = GetRectWidth(m_winRect);
    const double h = GetRectHeight(m_winRect);
    double u = 0.0;
    double v = 0.0;
    if (w != 0.0 && h != 0.0) {
        u = GetDBRectWidth(m_extent) / w;
        v = GetDBRectHeight(m_extent) / h;
    }
    SetBothScales((u == 0.0 && v == 0.0) ? 1.0 : 1.0 / (u > v ? u : v));
    m_minInterval = truncToI32(kUnitsPerDegree / m_t.xScale);
    SplitScale();
    CalcMapRect();
    CalcAbsScale();
}

void CSimpleDispEnv::SetMapRect(double south, double west, double north, double east, bool)
{
    // South goes into top and north into bottom, so top holds the smaller latitude in map
    // rectangles, the reverse of window rows.
    m_extent = {west, south, east, north};
    m_t.xScale = GetRectWidth(m_winRect) / GetDBRectWidth(m_extent);
    m_t.yScale = GetRectHeight(m_winRect) / GetDBRectHeight(m_extent);
    m_t.mapCenter.x = truncToI32((m_extent.left + m_extent.right) * kUnitsPerDegree * 0.5);
    m_t.mapCenter.y = truncToI32((m_extent.top + m_extent.bottom) * kUnitsPerDegree * 0.5);
    m_minInterval = truncToI32(kUnitsPerDegree / m_t.xScale);
    SplitScale();
    CalcMapRect();
    CalcAbsScale();
    Invalidate();
}

void CSimpleDispEnv::SetMapRect(const MAP_POINT& centre, const double& scale)
{
    const double lon = centre.x * kDegreesPerUnit;
    const double lat = centre.y * kDegreesPerUnit;
    // A centre off the globe or a scale outside the limits is not clamped; the view falls back to
    // the full extent through ZoomAll.
    if (lon >= -180.0 && lon <= 180.0 && lat >= -90.0 && lat <= 90.0 && scale >= m_lowestScale &&
        scale <= m_highestScale) {
        m_t.mapCenter = centre;
        SetBothScales(scale);
        m_minInterval = truncToI32(kUnitsPerDegree / m_t.xScale);
        SplitScale();
        CalcMapRect();
        CalcAbsScale();
        Invalidate();
        return;
    }
    ZoomAll();
}

void CSimpleDispEnv::SetMapRect(const MAP_RECT* rect)
{
    m_extent = {rect->left * kDegreesPerUnit, rect->top * kDegreesPerUnit,
                rect->right * kDegreesPerUnit, rect->bottom * kDegreesPerUnit};
    // The sums are widened to 64 bits because two large coordinates of the same sign can overflow
    // 32.
    m_t.mapCenter = {static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2),
                     static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2)};
    CalcScale();
    CalcMapRect();
    Invalidate();
}

// Loads the manager's extent, centres on it and fits the scale, without redrawing. Returns 0 and
// leaves the view untouched when there is no manager or no extent.
long CSimpleDispEnv::Prepare()
{
    MAP_DBRect extent{};
    if (!m_pMapMgr || !m_pMapMgr->GetMapDbRect(&extent))
        return 0;
    m_extent = extent;
    const int64_t l = truncToI64(extent.left * kUnitsPerDegree);
    const int64_t r = truncToI64(extent.right * kUnitsPerDegree);
    const int64_t t = truncToI64(extent.top * kUnitsPerDegree);
    const int64_t b = truncToI64(extent.bottom * kUnitsPerDegree);
    m_t.mapCenter = {saturateI32((l + r) / 2), saturateI32((t + b) / 2)};
    CalcScale();
    return 1;
}

long CSimpleDispEnv::Zoom(double& scale, bool)
{
    // The clamped value is written back through the reference, so the caller sees the scale really
    // used. The map centre does not move.
    scale = ostrel::clampScale(scale, m_lowestScale, m_highestScale);
    SetBothScales(scale);
    m_minInterval = truncToI32(kUnitsPerDegree / scale);
    CalcAbsScale();
    SplitScale();
    CalcMapRect();
    Invalidate();
    return 1;
}

// Halves the pixels per degree, so the window takes in twice the span each way unless the lower
// limit stops it.
long CSimpleDispEnv::ZoomIn()
{
    double scale = m_t.xScale * 0.5;
    return Zoom(scale, true);
}

long CSimpleDispEnv::ZoomOut()
{
    double scale = m_t.xScale * 2.0;
    return Zoom(scale, true);
}

long CSimpleDispEnv::ZoomAll()
{
    // The result is not needed: if no extent is available, the current scale is simply applied
    // again and redrawn.
    Prepare();
    double scale = m_t.xScale;
    return Zoom(scale, true);
}

void CSimpleDispEnv::ChangeScreen(const MAP_RECT& win, int byWidth)
{
    SetWinRect(win);
    // m_mapRect still describes the old window here, so the new scale keeps the same ground width
    // or height in view. Ten degrees across a window now 400 pixels wide give 40 pixels per
    // degree.
    double scale = byWidth
                       ? GetRectWidth(m_winRect) / (GetRectWidth(m_mapRect) * kDegreesPerUnit)
                       : GetRectHeight(m_winRect) / (GetRectHeight(m_mapRect) * kDegreesPerUnit);
    Zoom(scale, true);
}

void CSimpleDispEnv::CenterToPt(const MAP_POINT* pt)
{
    m_t.mapCenter = *pt;
    CalcMapRect();
    Invalidate();
}

void CSimpleDispEnv::MoveXYPix(int dx, int dy)
{
    // Converts the pixel shift to map units: at 10 pixels per degree, dx = 50 moves the view 5
    // degrees west, so the picture moves right. Latitude grows upwards while rows grow downwards,
    // hence the opposite sign for wy.
    const int32_t wx = truncToI32(dx / m_t.xScale * kUnitsPerDegree);
    const int32_t wy = truncToI32(dy / m_t.yScale * kUnitsPerDegree);
    m_mapRect.left = saturateI32(static_cast<int64_t>(m_mapRect.left) - wx);
    m_mapRect.right = saturateI32(static_cast<int64_t>(m_mapRect.right) - wx);
    m_mapRect.top = saturateI32(static_cast<int64_t>(m_mapRect.top) + wy);
    m_mapRect.bottom = saturateI32(static_cast<int64_t>(m_mapRect.bottom) + wy);
    m_t.mapCenter.x = std::clamp(saturateI32(static_cast<int64_t>(m_t.mapCenter.x) - wx),
                                 -kWorldMaxX, kWorldMaxX);
    m_t.mapCenter.y = std::clamp(saturateI32(static_cast<int64_t>(m_t.mapCenter.y) + wy),
                                 -kWorldMaxY, kWorldMaxY);
    m_mapRect.left = std::max(m_mapRect.left, -kWorldMaxX);
    m_mapRect.right = std::min(m_mapRect.right, kWorldMaxX);
    m_mapRect.top = std::max(m_mapRect.top, -kWorldMaxY);
    m_mapRect.bottom = std::min(m_mapRect.bottom, kWorldMaxY);
    double ax = 0, ay = 0, bx = 0, by = 0;
    // The corners are converted after the centre has been moved and clamped, so they belong to the
    // final position. The window top gives the larger latitude, which is why ay feeds bottom and
    // by feeds top.
    WinToMap(static_cast<double>(m_winRect.left), static_cast<double>(m_winRect.top), ax, ay);
    WinToMap(static_cast<double>(m_winRect.right), static_cast<double>(m_winRect.bottom), bx, by);
    // When a corner lies past 180 * 8388608 across or 90 * 8388608 up or down, that side is pinned
    // to the world edge and the opposite side is taken from the other corner. Shifting alone would
    // leave the rectangle out of step with a clamped centre.
    if (ax < -1509949440.0) {
        m_mapRect.left = -kWorldMaxX;
        m_mapRect.right = truncToI32(bx);
    }
    if (bx > 1509949440.0) {
        m_mapRect.left = truncToI32(ax);
        m_mapRect.right = kWorldMaxX;
    }
    if (by < -754974720.0) {
        m_mapRect.top = -kWorldMaxY;
        m_mapRect.bottom = truncToI32(ay);
    }
    if (ay > 754974720.0) {
        m_mapRect.bottom = kWorldMaxY;
        m_mapRect.top = truncToI32(by);
    }
    Invalidate();
}

void CSimpleDispEnv::MapToWin(int x, int y, int& px, int& py) const
{
    m_t.MapToWin(x, y, px, py);
}

void CSimpleDispEnv::WinToMap(int px, int py, int& x, int& y) const
{
    m_t.WinToMap(px, py, x, y);
}

void CSimpleDispEnv::WinToMap(double px, double py, double& x, double& y) const
{
    m_t.WinToMap(px, py, x, y);
}

void CSimpleDispEnv::CalcDrawPt(const MAP_POINT* pts, int n, MAP_POINT* out, int& count,
                                MAP_RECT& box) const
{
    ostrel::ThinToWindow(*this, pts, n, out, count, box);
}

void CSimpleDispEnv::CalcDrawPt(const MAP_POINT* pts, const int* partSizes, int parts,
                                std::vector<MAP_POINT>& out, std::vector<int>& outSizes) const
{
    ostrel::ThinRingsToWindow(*this, pts, partSizes, parts, out, outSizes);
}

double CSimpleDispEnv::GetScalePixelbyDis(double metres) const
{
    // The factor is 1 / 108000, one degree taken as 108000 m: at 1080 pixels per degree, 500 m
    // cover 5 pixels.
    return m_t.xScale * metres * 9.259259259259259e-06;
}

// Returns the pair that SetMapRect(centre, scale) accepts, so a caller can save a view and restore
// it.
void CSimpleDispEnv::GetMapRect(MAP_POINT& centre, double& scale) const
{
    centre = m_t.mapCenter;
    scale = m_t.xScale;
}

int CSimpleDispEnv::GetToolState() const
{
    return m_pTools->GetState();
}

void CSimpleDispEnv::Invalidate()
{
    if (!m_pMapMgr)
        return;
    // MemDraw clears the buffer, so it has to run before the activity layer is drawn on top.
    MemDraw(m_mapRect);
    m_pMapMgr->GetUserMap()->DrawActivityLayerSim(*this);
}

void CSimpleDispEnv::MemDraw(const MAP_RECT& rect)
{
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    std::memset(m_displayMem.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
    // These are static members rather than state of this view, so they are set again for each
    // redraw before DrawSim runs.
    CMapDrawer::ReSetAnno();
    CMapDrawer::g_YRow = 0;
    // The simplified path of the map manager: the user map alone, no map units.
    CMapMgr::m_rectCurMap = rect;
    m_pMapMgr->GetUserMap()->DrawSim(*this);
}

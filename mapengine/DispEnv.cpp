/*
 * Ties window pixels to the world through a map centre, a window centre and one scale for each
 * axis, held in m_t. Setting an extent or zooming runs one chain: clamp the scale, reduce the x
 * scale for the latitude, split the scales into factors, then derive the visible rectangle and the
 * scale bar. In map rectangles top holds the lower latitude and bottom the higher, while window y
 * grows downward. m_extent holds the last extent that was set and does not follow zooming or
 * panning.
 */
#include "mapengine/DispEnv.h"

#include "mapengine/DispTools.h"
#include "mapengine/FixedMath.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/ViewThinning.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using ostrel::truncToI32;
using ostrel::truncToI64;

unsigned char CDispEnv::UsedOffset = 0;

bool EQ(int a, int b, int tolerance)
{
    const int64_t lo = static_cast<int64_t>(b) - tolerance;
    const int64_t hi = static_cast<int64_t>(b) + tolerance;
    return lo <= a && a <= hi;
}

CDispEnv::CDispEnv(int)
    : m_minInterval(static_cast<int32_t>(kUnitsPerDegree / 3.51)),
      m_pTools(std::make_unique<CDispTools>())
{
    AllocatePaper(static_cast<int>(GetScreenWidth()), static_cast<int>(GetScreenHeight()));
    SplitScale();
}

// Defined here because unique_ptr needs the full CDispTools type to delete it, and the header only
// declares that class.
CDispEnv::~CDispEnv() = default;

void CDispEnv::AllocatePaper(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_displayMem = std::make_unique<uint16_t[]>(count);
    m_backBuffer = std::make_unique<uint16_t[]>(count);
    // memset repeats one byte, so both halves of each pixel are equal: 255 gives 0xFFFF, white.
    std::memset(m_displayMem.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
    std::memset(m_backBuffer.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
}

int CDispEnv::NewPaper(int width, int height)
{
    // Releasing both buffers first avoids holding old and new memory at the same time. Pointers
    // obtained earlier from GetDisplayMem or GetDisplay become invalid here.
    m_displayMem.reset();
    m_backBuffer.reset();
    SetScreenWidth(width);
    SetScreenHeight(height);
    AllocatePaper(width, height);
    SetMapRect(m_t.mapCenter, m_t.xScale, true);
    return 1;
}

int CDispEnv::ResetPaper()
{
    ResetDisplaySetup();
    return NewPaper(static_cast<int>(GetScreenWidth()), static_cast<int>(GetScreenHeight()));
}

void CDispEnv::SetWindowCentre()
{
    m_t.winCenter.x =
        static_cast<int32_t>((static_cast<int64_t>(m_winRect.left) + m_winRect.right) / 2);
    m_t.winCenter.y =
        static_cast<int32_t>((static_cast<int64_t>(m_winRect.top) + m_winRect.bottom) / 2);
}

void CDispEnv::SetWinRect(const MAP_RECT& win)
{
    m_winRect = win;
    SetWindowCentre();
}

void CDispEnv::SetScaleMaxPixels(int pixels)
{
    if (pixels > 0)
        m_scaleMaxPixels = pixels;
}

void CDispEnv::SetScaleMinPixels(int pixels)
{
    if (pixels > 0)
        m_scaleMinPixels = pixels;
}

void CDispEnv::SetMaxScale(const double& mapScale)
{
    // A larger map scale number means fewer pixels per degree, so the maximum sets the lower
    // limit: 2000000 gives 3.51. The current scale is not touched until the next change.
    m_lowestScale = 7020000.0 / mapScale;
}

void CDispEnv::SetMinScale(const double& mapScale)
{
    m_highestScale = 7020000.0 / mapScale;
}

void CDispEnv::SetBothScales(double scale)
{
    m_t.yScale = scale;
    m_t.xScale = scale;
}

void CDispEnv::SetMapRect(double south, double west, double north, double east, bool redraw)
{
    m_extent = {west, south, east, north};
    const double w = GetRectWidth(m_winRect);
    const double h = GetRectHeight(m_winRect);
    // Each axis is fitted on its own here, but UpdateXScale replaces the x scale once the y scale
    // is above 20.
    m_t.xScale = ostrel::clampScale(w / GetDBRectWidth(m_extent), m_lowestScale, m_highestScale);
    m_t.yScale = ostrel::clampScale(h / GetDBRectHeight(m_extent), m_lowestScale, m_highestScale);
    m_t.mapCenter.x =
        truncToI32((m_extent.left * kUnitsPerDegree + m_extent.right * kUnitsPerDegree) * 0.5);
    m_t.mapCenter.y =
        truncToI32((m_extent.top * kUnitsPerDegree + m_extent.bottom * kUnitsPerDegree) * 0.5);
    // Map units covered by one pixel: at 100 pixels per degree, 8388608 / 100 gives 83886.
    m_minInterval = truncToI32(kUnitsPerDegree / m_t.yScale);
    UpdateXScale();
    SplitScale();
    CalcMapRect();
    CalcAbsScale();
    if (redraw)
        Invalidate(3);
}

bool CDispEnv::SetMapRect(const MAP_POINT& centre, double scale, bool redraw)
{
    // centre may refer to m_t.mapCenter itself, as in NewPaper, so both coordinates are read
    // before either is written.
    const double lon = std::clamp(centre.x * kDegreesPerUnit, -180.0, 180.0);
    const double lat = std::clamp(centre.y * kDegreesPerUnit, -90.0, 90.0);
    m_t.mapCenter.x = truncToI32(lon * kUnitsPerDegree);
    m_t.mapCenter.y = truncToI32(lat * kUnitsPerDegree);
    SetBothScales(ostrel::clampScale(scale, m_lowestScale, m_highestScale));
    UpdateXScale();
    m_minInterval = truncToI32(kUnitsPerDegree / m_t.xScale);
    SplitScale();
    CalcMapRect();
    CalcAbsScale();
    if (redraw)
        Invalidate(3);
    return true;
}

void CDispEnv::SetMapRect(const MAP_RECT* rect)
{
    m_extent = {rect->left * kDegreesPerUnit, rect->top * kDegreesPerUnit,
                rect->right * kDegreesPerUnit, rect->bottom * kDegreesPerUnit};
    m_t.mapCenter.x = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
    m_t.mapCenter.y = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
    CalcScale();
    CalcMapRect();
    Invalidate(3);
}

double CDispEnv::CalcScale()
{
    const double w = GetRectWidth(m_winRect);
    const double h = GetRectHeight(m_winRect);
    double u = 0.0;
    double v = 0.0;
    // u and v are degrees per pixel, and the larger one decides so that the whole extent fits: 4
    // by 2 degrees in 400 by 400 pixels give 0.01 and 0.005, hence a scale of 100. An empty window
    // or extent leaves 1.0 for the clamp.
    if (w != 0.0 && h != 0.0) {
        u = GetDBRectWidth(m_extent) / w;
        v = GetDBRectHeight(m_extent) / h;
    }
    double scale = 1.0;
    if (u != 0.0 || v != 0.0)
        scale = 1.0 / (u > v ? u : v);
    scale = ostrel::clampScale(scale, m_lowestScale, m_highestScale);
    SetBothScales(scale);
    UpdateXScale();
    m_minInterval = truncToI32(kUnitsPerDegree / scale);
    SplitScale();
    CalcMapRect();
    CalcAbsScale();
    return scale;
}

long CDispEnv::Zoom(double& scale, bool redraw)
{
    scale = ostrel::clampScale(scale, m_lowestScale, m_highestScale);
    SetBothScales(scale);
    UpdateXScale();
    m_minInterval = truncToI32(kUnitsPerDegree / scale);
    CalcAbsScale();
    SplitScale();
    CalcMapRect();
    if (redraw)
        Invalidate(3);
    return 1;
}

long CDispEnv::ZoomIn()
{
    // Half the pixels per degree, so the view covers more of the world. The y scale is the base
    // because UpdateXScale may have reduced the x scale.
    double scale = m_t.yScale * 0.5;
    return Zoom(scale, true);
}

long CDispEnv::ZoomOut()
{
    double scale = m_t.yScale * 2.0;
    return Zoom(scale, true);
}

void CDispEnv::ChangeScreen(const MAP_RECT& win, int byWidth)
{
    if (win == m_winRect)
        return;
    SetWinRect(win);
    // The new window size is divided by the degrees still held in the old m_mapRect, so this must
    // happen before Zoom recomputes it. A height of 800 pixels for 2 degrees gives 400.
    double scale = byWidth
                       ? GetRectWidth(m_winRect) / (GetRectWidth(m_mapRect) * kDegreesPerUnit)
                       : GetRectHeight(m_winRect) / (GetRectHeight(m_mapRect) * kDegreesPerUnit);
    Zoom(scale, true);
}

long CDispEnv::ChangeModeScale(double& scale)
{
    scale = ostrel::clampScale(scale, m_lowestScale, m_highestScale);
    // Unlike Zoom, this leaves both axes at the same scale and keeps m_mapRect, which
    // SetRotateMapRect sets for the rotated view.
    SetBothScales(scale);
    m_minInterval = truncToI32(kUnitsPerDegree / scale);
    CalcAbsScale();
    SplitScale();
    Invalidate(3);
    return 1;
}

void CDispEnv::ChangeRotateScreen(const MAP_RECT& win, int)
{
    SetWinRect(win);
    double scale = GetRectHeight(m_winRect) / (GetRectHeight(m_mapRect) * kDegreesPerUnit);
    ChangeModeScale(scale);
}

void CDispEnv::SetRotateMapRect(const MAP_RECT* rect)
{
    m_mapRect = *rect;
    m_extent = {rect->left * kDegreesPerUnit, rect->top * kDegreesPerUnit,
                rect->right * kDegreesPerUnit, rect->bottom * kDegreesPerUnit};
    m_t.mapCenter.x = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
    m_t.mapCenter.y = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
    Invalidate(3);
}

void CDispEnv::CenterToPt(const MAP_POINT* pt)
{
    m_t.mapCenter = *pt;
    CalcMapRect();
    Invalidate(3);
}

void CDispEnv::CenterToRotatePt(const MAP_POINT* pt)
{
    m_t.mapCenter = *pt;
    Invalidate(3);
}

void CDispEnv::ClampCentreToWorld()
{
    m_t.mapCenter.x = std::clamp(m_t.mapCenter.x, -kWorldMaxX, kWorldMaxX);
    m_t.mapCenter.y = std::clamp(m_t.mapCenter.y, -kWorldMaxY, kWorldMaxY);
}

void CDispEnv::ClampMapRectToWorld()
{
    m_mapRect.left = std::max(m_mapRect.left, -kWorldMaxX);
    m_mapRect.right = std::min(m_mapRect.right, kWorldMaxX);
    m_mapRect.top = std::max(m_mapRect.top, -kWorldMaxY);
    m_mapRect.bottom = std::min(m_mapRect.bottom, kWorldMaxY);
}

void CDispEnv::FixMapRectAtWorldEdge()
{
    int ax = 0, ay = 0, bx = 0, by = 0;
    // The clamped centre may no longer match the shifted rectangle, so the window corners are
    // mapped again. The window's top edge has the higher latitude, which is why ay goes to bottom
    // and by to top.
    WinToMap(m_winRect.left, m_winRect.top, ax, ay);
    WinToMap(m_winRect.right, m_winRect.bottom, bx, by);
    if (ax < -kWorldMaxX) {
        m_mapRect.left = -kWorldMaxX;
        m_mapRect.right = bx;
    }
    if (bx > kWorldMaxX) {
        m_mapRect.left = ax;
        m_mapRect.right = kWorldMaxX;
    }
    if (by < -kWorldMaxY) {
        m_mapRect.top = -kWorldMaxY;
        m_mapRect.bottom = ay;
    }
    if (ay > kWorldMaxY) {
        m_mapRect.bottom = kWorldMaxY;
        m_mapRect.top = by;
    }
}

void CDispEnv::MoveXYPix(int dx, int dy, int redraw)
{
    // Dragging right shows ground further west and dragging down ground further north, hence minus
    // for x and plus for y. At 100 pixels per degree, 50 pixels are half a degree, 4194304 units.
    const int32_t wx = truncToI32(dx / m_t.xScale * kUnitsPerDegree);
    const int32_t wy = truncToI32(dy / m_t.yScale * kUnitsPerDegree);
    m_mapRect.left = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.left) - wx);
    m_mapRect.right = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.right) - wx);
    m_mapRect.top = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.top) + wy);
    m_mapRect.bottom = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.bottom) + wy);
    m_t.mapCenter.x = ostrel::saturateI32(static_cast<int64_t>(m_t.mapCenter.x) - wx);
    m_t.mapCenter.y = ostrel::saturateI32(static_cast<int64_t>(m_t.mapCenter.y) + wy);
    // The centre is clamped first because WinToMap in FixMapRectAtWorldEdge works from it.
    ClampCentreToWorld();
    ClampMapRectToWorld();
    FixMapRectAtWorldEdge();
    if (redraw)
        Invalidate(3);
}

void CDispEnv::UpdateXScale()
{
    // Up to 20 pixels per degree both axes keep the scales the caller set.
    if (m_t.yScale <= 20.0)
        return;
    double phi = m_t.mapCenter.y * kDegreesPerUnit;
    // The cosine nears zero toward the poles, so the latitude is held at 80 degrees; the int cast
    // lets values just below 81 through. At 60 degrees a y scale of 100 gives an x scale of 50.
    if (std::abs(static_cast<int>(phi)) > 80)
        phi = phi < 0 ? -80.0 : 80.0;
    m_t.xScale = m_t.yScale * std::cos(phi * 0.017453293);
}

void CDispEnv::SplitScale()
{
    // Has to follow every scale change, because MapToWin multiplies by the factors and not by the
    // doubles.
    ostrel::SplitScaleFactor(m_t.xScale, m_t.xFactor, m_t.xShift);
    ostrel::SplitScaleFactor(m_t.yScale, m_t.yFactor, m_t.yShift);
}

void CDispEnv::CalcMapRect()
{
    m_mapRect = m_t.MapRect(m_winRect);
}

void CDispEnv::MapToWin(int x, int y, int& px, int& py) const
{
    m_t.MapToWin(x, y, px, py);
}

void CDispEnv::WinToMap(int px, int py, int& x, int& y) const
{
    m_t.WinToMap(px, py, x, y);
}

void CDispEnv::WinToMap(double px, double py, double& x, double& y) const
{
    m_t.WinToMap(px, py, x, y);
}

void CDispEnv::CalcDrawPt(const MAP_POINT* pts, int n, MAP_POINT* out, int& count,
                          MAP_RECT& box) const
{
    ostrel::ThinToWindow(*this, pts, n, out, count, box);
}

void CDispEnv::CalcDrawPt(const MAP_POINT* pts, const int* partSizes, int parts,
                          std::vector<MAP_POINT>& out, std::vector<int>& outSizes) const
{
    ostrel::ThinRingsToWindow(*this, pts, partSizes, parts, out, outSizes);
}

double CDispEnv::GetScalePixelbyDis(double metres) const
{
    // The constant is 1 / 108000, so one degree counts as 108000 metres: at 100 pixels per degree,
    // 1080 metres are one pixel.
    return m_t.yScale * metres * 9.259259259259259e-06;
}

void CDispEnv::CalcAbsScale()
{
    double length = m_scale;
    const double pixels =
        m_pTools->GetScalePixels(length, 1, *this, m_scaleMinPixels, m_scaleMaxPixels);
    // m_scale has to be stored before NotifyScaleChange, which passes it to the map manager.
    m_scale = length;
    m_scalePixels = truncToI32(pixels);
    NotifyScaleChange();
}

void CDispEnv::GetMapRect(MAP_POINT& centre, double& scale) const
{
    centre = m_t.mapCenter;
    scale = m_t.xScale;
}

void CDispEnv::StartMeasure()
{
    m_pTools->StartMeasure(m_t.mapCenter);
}

void CDispEnv::StopMeasure()
{
    m_pTools->StopMeasure();
}

void CDispEnv::StopNavi()
{
    m_pTools->StopNavi();
}

int CDispEnv::GetToolState() const
{
    return m_pTools->GetState();
}

void CDispEnv::SetScaleVisible()
{
    m_pTools->SetScaleVisible();
}

void CDispEnv::SetScaleInvisible()
{
    m_pTools->SetScaleInvisible();
}

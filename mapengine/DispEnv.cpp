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

namespace ostrel {

void SplitScaleFactor(double scale, uint32_t& factor, int16_t& shift)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &scale, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    factor = 0x80000000u | static_cast<uint32_t>(fraction >> 21);
    shift = static_cast<int16_t>(1045 - exponent);
}

int64_t ScaleByFactor(int64_t d, uint32_t factor, int16_t shift)
{
    // A shift past 62 leaves only the sign (scales far below the clamp range).
    const int total = std::clamp(32 + static_cast<int>(shift), 0, 63);
    return (d * static_cast<int64_t>(factor)) >> total;
}

} // namespace ostrel

CDispEnv::CDispEnv(int)
    : m_xZoomScale(3.51), m_zoomScale(3.51),
      m_minInterval(static_cast<int32_t>(kUnitsPerDegree / 3.51)),
      m_pTools(std::make_unique<CDispTools>())
{
    AllocatePaper(static_cast<int>(GetScreenWidth()), static_cast<int>(GetScreenHeight()));
    SplitScale();
}

CDispEnv::~CDispEnv() = default;

void CDispEnv::AllocatePaper(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_displayMem = std::make_unique<uint16_t[]>(count);
    m_backBuffer = std::make_unique<uint16_t[]>(count);
    std::memset(m_displayMem.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
    std::memset(m_backBuffer.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
}

int CDispEnv::NewPaper(int width, int height)
{
    m_displayMem.reset();
    m_backBuffer.reset();
    SetScreenWidth(width);
    SetScreenHeight(height);
    AllocatePaper(width, height);
    SetMapRect(m_mapCenter, m_xZoomScale, true);
    return 1;
}

int CDispEnv::ResetPaper()
{
    ResetDisplaySetup();
    return NewPaper(static_cast<int>(GetScreenWidth()), static_cast<int>(GetScreenHeight()));
}

void CDispEnv::SetWindowCentre()
{
    m_winCenter.x =
        static_cast<int32_t>((static_cast<int64_t>(m_winRect.left) + m_winRect.right) / 2);
    m_winCenter.y =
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
    m_lowestScale = 7020000.0 / mapScale;
}

void CDispEnv::SetMinScale(const double& mapScale)
{
    m_highestScale = 7020000.0 / mapScale;
}

void CDispEnv::SetBothScales(double scale)
{
    m_zoomScale = scale;
    m_xZoomScale = scale;
}

void CDispEnv::SetMapRect(double south, double west, double north, double east, bool redraw)
{
    m_extent = {west, south, east, north};
    const double w = GetRectWidth(m_winRect);
    const double h = GetRectHeight(m_winRect);
    m_xZoomScale = ostrel::clampScale(w / GetDBRectWidth(m_extent), m_lowestScale, m_highestScale);
    m_zoomScale = ostrel::clampScale(h / GetDBRectHeight(m_extent), m_lowestScale, m_highestScale);
    m_mapCenter.x =
        truncToI32((m_extent.left * kUnitsPerDegree + m_extent.right * kUnitsPerDegree) * 0.5);
    m_mapCenter.y =
        truncToI32((m_extent.top * kUnitsPerDegree + m_extent.bottom * kUnitsPerDegree) * 0.5);
    m_minInterval = truncToI32(kUnitsPerDegree / m_zoomScale);
    UpdateXScale();
    SplitScale();
    CalcMapRect();
    CalcAbsScale();
    if (redraw)
        Invalidate(3);
}

bool CDispEnv::SetMapRect(const MAP_POINT& centre, double scale, bool redraw)
{
    const double lon = std::clamp(centre.x * kDegreesPerUnit, -180.0, 180.0);
    const double lat = std::clamp(centre.y * kDegreesPerUnit, -90.0, 90.0);
    m_mapCenter.x = truncToI32(lon * kUnitsPerDegree);
    m_mapCenter.y = truncToI32(lat * kUnitsPerDegree);
    SetBothScales(ostrel::clampScale(scale, m_lowestScale, m_highestScale));
    UpdateXScale();
    m_minInterval = truncToI32(kUnitsPerDegree / m_xZoomScale);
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
    m_mapCenter.x = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
    m_mapCenter.y = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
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
    double scale = m_zoomScale * 0.5;
    return Zoom(scale, true);
}

long CDispEnv::ZoomOut()
{
    double scale = m_zoomScale * 2.0;
    return Zoom(scale, true);
}

void CDispEnv::ChangeScreen(const MAP_RECT& win, int byWidth)
{
    if (win == m_winRect)
        return;
    SetWinRect(win);
    double scale = byWidth
                       ? GetRectWidth(m_winRect) / (GetRectWidth(m_mapRect) * kDegreesPerUnit)
                       : GetRectHeight(m_winRect) / (GetRectHeight(m_mapRect) * kDegreesPerUnit);
    Zoom(scale, true);
}

long CDispEnv::ChangeModeScale(double& scale)
{
    scale = ostrel::clampScale(scale, m_lowestScale, m_highestScale);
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
    m_mapCenter.x = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
    m_mapCenter.y = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
    Invalidate(3);
}

void CDispEnv::CenterToPt(const MAP_POINT* pt)
{
    m_mapCenter = *pt;
    CalcMapRect();
    Invalidate(3);
}

void CDispEnv::CenterToRotatePt(const MAP_POINT* pt)
{
    m_mapCenter = *pt;
    Invalidate(3);
}

void CDispEnv::ClampCentreToWorld()
{
    m_mapCenter.x = std::clamp(m_mapCenter.x, -kWorldMaxX, kWorldMaxX);
    m_mapCenter.y = std::clamp(m_mapCenter.y, -kWorldMaxY, kWorldMaxY);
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
    const int32_t wx = truncToI32(dx / m_xZoomScale * kUnitsPerDegree);
    const int32_t wy = truncToI32(dy / m_zoomScale * kUnitsPerDegree);
    m_mapRect.left = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.left) - wx);
    m_mapRect.right = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.right) - wx);
    m_mapRect.top = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.top) + wy);
    m_mapRect.bottom = ostrel::saturateI32(static_cast<int64_t>(m_mapRect.bottom) + wy);
    m_mapCenter.x = ostrel::saturateI32(static_cast<int64_t>(m_mapCenter.x) - wx);
    m_mapCenter.y = ostrel::saturateI32(static_cast<int64_t>(m_mapCenter.y) + wy);
    ClampCentreToWorld();
    ClampMapRectToWorld();
    FixMapRectAtWorldEdge();
    if (redraw)
        Invalidate(3);
}

void CDispEnv::UpdateXScale()
{
    if (m_zoomScale <= 20.0)
        return;
    double phi = m_mapCenter.y * kDegreesPerUnit;
    if (std::abs(static_cast<int>(phi)) > 80)
        phi = phi < 0 ? -80.0 : 80.0;
    m_xZoomScale = m_zoomScale * std::cos(phi * 0.017453293);
}

void CDispEnv::SplitScale()
{
    ostrel::SplitScaleFactor(m_xZoomScale, m_xFactor, m_xShift);
    ostrel::SplitScaleFactor(m_zoomScale, m_yFactor, m_yShift);
}

void CDispEnv::CalcMapRect()
{
    const int64_t halfW = truncToI64(GetRectWidth(m_winRect) / m_xZoomScale * kUnitsPerDegree) / 2;
    const int64_t halfH = truncToI64(GetRectHeight(m_winRect) / m_zoomScale * kUnitsPerDegree) / 2;
    m_mapRect.left = static_cast<int32_t>(std::max<int64_t>(m_mapCenter.x - halfW, -kWorldMaxX));
    m_mapRect.right = static_cast<int32_t>(std::min<int64_t>(m_mapCenter.x + halfW, kWorldMaxX));
    m_mapRect.top = static_cast<int32_t>(std::max<int64_t>(m_mapCenter.y - halfH, -kWorldMaxY));
    m_mapRect.bottom = static_cast<int32_t>(std::min<int64_t>(m_mapCenter.y + halfH, kWorldMaxY));
}

void CDispEnv::MapToWin(int x, int y, int& px, int& py) const
{
    const int64_t dy = static_cast<int64_t>(m_mapCenter.y) - y;
    py = ostrel::saturateI32(m_winCenter.y + ostrel::ScaleByFactor(dy, m_yFactor, m_yShift));
    const int64_t dx = static_cast<int64_t>(x) - m_mapCenter.x;
    if (dx < 0 || dx > 0x7FFFFFFF) {
        // West of the centre (and far east) the column is computed in doubles.
        const int64_t offset = truncToI64(-dx * m_xZoomScale * kDegreesPerUnit);
        px = ostrel::saturateI32(m_winCenter.x - offset);
    } else {
        px = ostrel::saturateI32(m_winCenter.x + ostrel::ScaleByFactor(dx, m_xFactor, m_xShift));
    }
}

void CDispEnv::WinToMap(int px, int py, int& x, int& y) const
{
    const double dx = static_cast<double>(static_cast<int64_t>(px) - m_winCenter.x);
    const double dy = static_cast<double>(static_cast<int64_t>(m_winCenter.y) - py);
    x = ostrel::saturateI32(m_mapCenter.x + truncToI64(dx / m_xZoomScale * kUnitsPerDegree));
    y = ostrel::saturateI32(m_mapCenter.y + truncToI64(dy / m_zoomScale * kUnitsPerDegree));
}

void CDispEnv::WinToMap(double px, double py, double& x, double& y) const
{
    const double dx = static_cast<double>(truncToI64(px) - m_winCenter.x);
    const double dy = std::trunc(m_winCenter.y - py);
    x = static_cast<double>(m_mapCenter.x + truncToI64(dx / m_xZoomScale * kUnitsPerDegree));
    y = static_cast<double>(m_mapCenter.y + truncToI64(dy / m_zoomScale * kUnitsPerDegree));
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
    return m_zoomScale * metres * 9.259259259259259e-06;
}

void CDispEnv::CalcAbsScale()
{
    double length = m_scale;
    const double pixels =
        m_pTools->GetScalePixels(length, 1, *this, m_scaleMinPixels, m_scaleMaxPixels);
    m_scale = length;
    m_scalePixels = truncToI32(pixels);
    NotifyScaleChange();
}

void CDispEnv::GetMapRect(MAP_POINT& centre, double& scale) const
{
    centre = m_mapCenter;
    scale = m_xZoomScale;
}

void CDispEnv::StartMeasure()
{
    m_pTools->StartMeasure(m_mapCenter);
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

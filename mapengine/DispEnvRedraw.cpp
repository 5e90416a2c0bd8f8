/*
 * Paints the view into display memory and pans it without a full redraw. MoveXPix and MoveYPix
 * shift the visible rectangle and the centre, let DrawStrip paint the newly exposed band, copy the
 * rest from the back buffer and save the joined picture there. The back buffer is saved before the
 * activity layer and the annotations are drawn, so that a later pan does not drag them along.
 * CMapDrawer keeps the annotation list and the choice of layers in static state, so the order of
 * resets and draws matters.
 */
#include "mapengine/DispEnv.h"

#include "mapengine/BitmapText.h"
#include "mapengine/DispTools.h"
#include "mapengine/FixedMath.h"
#include "mapengine/Gcj02.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/PoiClass.h"
#include "mapengine/RasterDraw.h"
#include "mapengine/UserMap.h"
#include "mapengine/UserPt.h"
#include "mapengine/VectorMap.h"

#include <algorithm>
#include <cstring>

// The redraw pipeline: the map layers are drawn into display memory and saved in the back
// buffer; the activity layer and the annotations are drawn over a copy of it on every redraw.

namespace {

// Used by both MemDraw and StripColour, so that panned strips match the ground of a full draw.
constexpr uint16_t kVersion2Ground = 0xEF7C;

} // namespace

void CDispEnv::SaveToBackBuffer()
{
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    std::memcpy(m_backBuffer.get(), m_displayMem.get(), count * sizeof(uint16_t));
}

void CDispEnv::RestoreFromBackBuffer()
{
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    std::memcpy(m_displayMem.get(), m_backBuffer.get(), count * sizeof(uint16_t));
}

void CDispEnv::Invalidate(long flags)
{
    if (!m_pMapMgr)
        return;
    if (flags & 1) {
        CMapDrawer::ReSetAnno();
        // A pan without annotations leaves m_DrawInfos at DrawLinesAndAreas, which would otherwise
        // carry over into this draw.
        CMapDrawer::ResetDrawInfos();
        MemDraw(m_mapRect);
        SaveToBackBuffer();
    } else {
        // The annotation list is not reset on this path, so DispAnno paints the entries already
        // there.
        RestoreFromBackBuffer();
    }
    m_pMapMgr->GetUserMap()->DrawActivityLayer(*this);
    if (flags & 2)
        DispAnno();
}

void CDispEnv::DrawTools()
{
    RestoreFromBackBuffer();
    DispAnno();
}

void CDispEnv::DrawAnno()
{
    if (!m_pMapMgr)
        return;
    // Lines and areas are already in display memory after a pan, so only names and points are
    // asked for.
    CMapDrawer::m_DrawInfos = CMapDrawer::DrawLineNames | CMapDrawer::DrawPoints;
    CMapDrawer::ReSetAnno();
    MAP_RECT rect = m_mapRect;
    m_pMapMgr->Draw(*this, &rect);
    m_pMapMgr->GetUserMap()->DrawActivityLayer(*this);
    DispAnno();
    CMapDrawer::ResetDrawInfos();
}

void CDispEnv::FillWindow(uint16_t colour)
{
    const DisplayMem mem = GetDisplay();
    const int64_t x0 = std::max<int64_t>(m_winRect.left, 0);
    const int64_t y0 = std::max<int64_t>(m_winRect.top, 0);
    const int64_t x1 = std::min<int64_t>(m_winRect.right, m_width);
    const int64_t y1 = std::min<int64_t>(m_winRect.bottom, m_height);
    // Right and bottom are exclusive. For a window wholly to the right of the buffer, max makes
    // the range empty: left 700 and width 640 give 700 to 700.
    for (int64_t y = y0; y < y1; ++y)
        std::fill(mem.pixels + y * m_width + x0, mem.pixels + y * m_width + std::max(x0, x1),
                  colour);
}

void CDispEnv::MemDraw(const MAP_RECT& rect)
{
    CMapDrawer::ReSetAnno();
    if (CMapMgr::MaxMapVersion == 2) {
        FillWindow(kVersion2Ground);
    } else {
        const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
        std::memset(m_displayMem.get(), static_cast<uint8_t>(m_bkByte), count * sizeof(uint16_t));
    }
    CMapDrawer::g_YRow = 0;
    if (m_pMapMgr) {
        MAP_RECT r = rect;
        m_pMapMgr->Draw(*this, &r);
    }
}

void CDispEnv::DispAnno()
{
    const DisplayMem mem = GetDisplay();
    for (int i = 0; i < CMapDrawer::GetAnnoCount(); ++i) {
        const tagAnno& a = *CMapDrawer::GetAnno(i);
        switch (a.kind) {
        case tagAnno::Icon: {
            const MAP_BITMAP* bitmap = a.iconSource == tagAnno::MapIcon
                                           ? GetPOIIcon(a.iconNumber)
                                           : CUserPt::GetIcon(a.iconNumber);
            if (bitmap) {
                // Centres the bitmap in the box: a box from 100 to 140 and a width of 20 give x =
                // 110.
                const int x = ((a.box.left + a.box.right) >> 1) - bitmap->width / 2;
                const int y = ((a.box.top + a.box.bottom) >> 1) - bitmap->height / 2;
                DrawBitmap(mem, bitmap, x, y);
            }
            break;
        }
        case tagAnno::Text:
            if (a.text && a.textLength) {
                // The white pass has to come first, because the pass in the text's own colour goes
                // over it.
                DisplayText(mem, a.box.left, a.box.top, a.text, a.textLength, 0xFFFF, true);
                DisplayText(mem, a.box.left, a.box.top, a.text, a.textLength,
                            static_cast<uint16_t>(a.colour), false);
            }
            break;
        case tagAnno::Doorplate:
            if (a.text && a.textLength)
                CMapDrawer::DrawDoorplate(mem, a.box, a.text, a.textLength,
                                          static_cast<uint16_t>(a.colour),
                                          static_cast<uint16_t>(a.bkColour));
            break;
        default:
            break;
        }
    }
}

uint16_t CDispEnv::StripColour() const
{
    if (CMapMgr::MaxMapVersion == 2)
        return kVersion2Ground;
    return m_bkByte == 255 ? 0xFFFF : 0x0000;
}

void CDispEnv::DrawStrip(const MAP_RECT& winStrip, const MAP_RECT& mapStrip)
{
    const MAP_RECT savedWin = m_winRect;
    const MAP_RECT savedMap = m_mapRect;
    // FillWindow works on m_winRect, so the strip takes its place for a while. The direct
    // assignment, without SetWinRect, keeps m_t.winCenter, so map points still land where they do
    // in the full view.
    m_winRect = winStrip;
    FillWindow(StripColour());
    m_mapRect = mapStrip;
    CMapDrawer::m_DrawInfos = CMapDrawer::DrawLinesAndAreas;
    if (m_pMapMgr) {
        MAP_RECT r = mapStrip;
        m_pMapMgr->Draw(*this, &r);
    }
    // Both rectangles must be put back, since the copy loops of the callers read m_winRect.
    m_winRect = savedWin;
    m_mapRect = savedMap;
}

void CDispEnv::MoveXPix(int dx, int anno)
{
    const int32_t wx = ostrel::truncToI32(dx / m_t.xScale * kUnitsPerDegree);
    m_mapRect.left =
        std::max(ostrel::saturateI32(static_cast<int64_t>(m_mapRect.left) - wx), -kWorldMaxX);
    m_mapRect.right =
        std::min(ostrel::saturateI32(static_cast<int64_t>(m_mapRect.right) - wx), kWorldMaxX);
    m_t.mapCenter.x = std::clamp(ostrel::saturateI32(static_cast<int64_t>(m_t.mapCenter.x) - wx),
                                 -kWorldMaxX, kWorldMaxX);
    const int64_t extra = ostrel::truncToI64(134217728.0 / m_t.xScale); // 16 pixels
    MAP_RECT winStrip = m_winRect;
    MAP_RECT mapStrip = m_mapRect;
    if (dx >= 0) {
        // A move to the right exposes the left side. With left 0 and dx 30 the strip fills columns
        // 0 to 45 and the copy starts at 38, so the old picture overlaps the strip by 8 columns.
        winStrip.right = ostrel::saturateI32(int64_t{m_winRect.left} + dx + 16);
        mapStrip.right = ostrel::saturateI32(int64_t{m_mapRect.left} + wx + extra);
    } else {
        winStrip.left = ostrel::saturateI32(int64_t{m_winRect.right} + dx - 16);
        mapStrip.left = ostrel::saturateI32(int64_t{m_mapRect.right} + wx - extra);
    }
    DrawStrip(winStrip, mapStrip);
    // The rest of each row moves with the pan, leaving the 8 columns next to the strip drawn.
    const int64_t from = dx >= 0 ? int64_t{m_winRect.left} + dx + 8 : m_winRect.left;
    const int64_t to = dx >= 0 ? m_winRect.right : int64_t{m_winRect.right} + dx - 8;
    for (int64_t y = std::max<int64_t>(m_winRect.top, 0);
         y <= std::min<int64_t>(m_winRect.bottom, m_height - 1); ++y) {
        for (int64_t x = std::max<int64_t>(from, 0); x <= std::min<int64_t>(to, m_width - 1); ++x) {
            // The source is the back buffer, which is not written in this loop, so the copy order
            // does not matter.
            const int64_t src = x - dx;
            if (src >= 0 && src < m_width)
                m_displayMem[static_cast<size_t>(y * m_width + x)] =
                    m_backBuffer[static_cast<size_t>(y * m_width + src)];
        }
    }
    // Saved before DrawAnno, so that the next pan starts from the moved map without the new
    // annotations.
    SaveToBackBuffer();
    if (anno)
        DrawAnno();
}

void CDispEnv::MoveYPix(int dy, int anno)
{
    // The x scale is not recomputed for the new latitude, so the strip is drawn at the scale of
    // the picture it joins.
    const int32_t wy = ostrel::truncToI32(dy / m_t.yScale * kUnitsPerDegree);
    m_mapRect.top =
        std::max(ostrel::saturateI32(static_cast<int64_t>(m_mapRect.top) + wy), -kWorldMaxY);
    m_mapRect.bottom =
        std::min(ostrel::saturateI32(static_cast<int64_t>(m_mapRect.bottom) + wy), kWorldMaxY);
    m_t.mapCenter.y = std::clamp(ostrel::saturateI32(static_cast<int64_t>(m_t.mapCenter.y) + wy),
                                 -kWorldMaxY, kWorldMaxY);
    const int64_t extra = 2 * ostrel::truncToI64(30.0 * kUnitsPerDegree / m_t.xScale);
    MAP_RECT winStrip = m_winRect;
    MAP_RECT mapStrip = m_mapRect;
    if (dy >= 0) {
        // Moving down exposes the north side, which is the bottom of m_mapRect. With top 0 and dy
        // 20 the strip fills rows 0 to 49 and the copy starts at row 35.
        winStrip.bottom = ostrel::saturateI32(int64_t{m_winRect.top} + dy + 30);
        mapStrip.top = ostrel::saturateI32(int64_t{m_mapRect.bottom} - wy - extra);
    } else {
        winStrip.top = ostrel::saturateI32(int64_t{m_winRect.bottom} + dy - 30);
        mapStrip.bottom = ostrel::saturateI32(int64_t{m_mapRect.top} - wy + extra);
    }
    DrawStrip(winStrip, mapStrip);
    const int64_t from = dy >= 0 ? int64_t{m_winRect.top} + dy + 15 : m_winRect.top;
    const int64_t to = dy >= 0 ? m_winRect.bottom : int64_t{m_winRect.bottom} + dy - 15;
    for (int64_t y = std::max<int64_t>(from, 0); y <= std::min<int64_t>(to, m_height - 1); ++y) {
        const int64_t src = y - dy;
        if (src < 0 || src >= m_height)
            continue;
        std::memcpy(m_displayMem.get() + y * m_width, m_backBuffer.get() + src * m_width,
                    static_cast<size_t>(m_width) * sizeof(uint16_t));
    }
    SaveToBackBuffer();
    if (anno)
        DrawAnno();
}

long CDispEnv::Prepare()
{
    MAP_DBRect extent{};
    if (!m_pMapMgr || !m_pMapMgr->GetMapDbRect(&extent))
        return 0;
    m_extent = extent;
    const int64_t l = ostrel::truncToI64(extent.left * kUnitsPerDegree);
    const int64_t r = ostrel::truncToI64(extent.right * kUnitsPerDegree);
    const int64_t t = ostrel::truncToI64(extent.top * kUnitsPerDegree);
    const int64_t b = ostrel::truncToI64(extent.bottom * kUnitsPerDegree);
    m_t.mapCenter = {ostrel::saturateI32((l + r) / 2), ostrel::saturateI32((t + b) / 2)};
    // CalcScale reads m_extent, and the latitude of the centre for the x scale, so both are set
    // before it. Nothing is redrawn here.
    CalcScale();
    return 1;
}

long CDispEnv::ZoomAll()
{
    // If Prepare fails, the centre and extent stay as they are and Zoom redraws at the current y
    // scale.
    Prepare();
    double scale = m_t.yScale;
    return Zoom(scale, true);
}

void CDispEnv::NotifyScaleChange()
{
    if (m_pMapMgr)
        m_pMapMgr->OnChangeScale(m_scale);
}

void CDispEnv::SetFillAdm(long on)
{
    CMapDrawer::m_bIsFillAdm = on;
}

void CDispEnv::CenterToPt(double lat, double lon)
{
    // The input is taken as WGS-84 and shifted only when the base map is in GCJ-02. The point's x
    // is the longitude, although lat comes first in the parameters.
    if (UsedOffset == 1)
        ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    m_t.mapCenter = {ostrel::truncToI32(lon * kUnitsPerDegree),
                     ostrel::truncToI32(lat * kUnitsPerDegree)};
    CalcMapRect();
    Invalidate(3);
}

void CDispEnv::NaviTo(const double& lat, const double& lon)
{
    // Local copies are needed because the conversion writes over its input and the parameters are
    // const.
    double la = lat;
    double lo = lon;
    if (UsedOffset == 1)
        ConvertWgs84ToGcj02(&la, &lo, &la, &lo);
    m_pTools->SetNaviPt(
        {ostrel::truncToI32(lo * kUnitsPerDegree), ostrel::truncToI32(la * kUnitsPerDegree)});
}

/*
 * Stores the points of lines and areas in map units with a bounding rectangle, and turns them into
 * window pixels at each draw. The setters widen the rectangle, which the line's Draw and both hit
 * tests compare with the view's map rectangle before any costlier work. Areas reuse the line's
 * storage but draw and test through two shared ring functions that take plain points.
 */
#include "mapengine/UserLine.h"

#include "mapengine/Colour.h"
#include "mapengine/DispEnv.h"
#include "mapengine/Geometry.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/OverlayDraw.h"
#include "mapengine/RectOps.h"
#include "mapengine/SimpleDispEnv.h"

#include <algorithm>

namespace ostrel {

bool RingHit(const CDispEnv& view, const MAP_RECT& rect, const MAP_POINT* pts, int n,
             const MAP_POINT& pt)
{
    if (!IsRectIntersect(rect, view.GetMapRect()))
        return false;
    const int sizes[] = {n};
    return IsPtNearPolygon(pts, sizes, 1, pt, static_cast<int>(CUserData::Tolerance(view)));
}

// The fill goes down first so that the outline stays visible on it. The polyline joins neighbours
// only: a ring of 4 points gets edges 0-1, 1-2 and 2-3, and closeOutline adds 3-0. A nonzero style
// returns before that step.
void DrawAreaRing(const DisplayMem& mem, const std::vector<MAP_POINT>& ring, uint16_t fill,
                  int width, uint16_t colour, int style, bool closeOutline)
{
    if (ring.size() < 2)
        return;
    FillRing(mem, ring, fill);
    const int n = static_cast<int>(ring.size());
    if (style != 0) {
        DrawPolyLineByStyle(mem, ring.data(), n, width, colour, style);
        return;
    }
    if (closeOutline)
        DrawLine(mem, ring.front(), ring.back(), width, colour);
    DrawPolyLine(mem, ring.data(), n, width, colour);
}

} // namespace ostrel

void CUserLine::WidenRect(const MAP_POINT& pt)
{
    ZoomRect(pt, m_rect);
}

// pts must not point into this line's own array, which is freed before the copy. A negative n
// counts as 0 and leaves the rectangle empty.
void CUserLine::ClonPt(const MAP_POINT* pts, int n)
{
    n = std::max(n, 0);
    m_pts = std::make_unique<MAP_POINT[]>(static_cast<size_t>(n) + 1);
    std::copy(pts, pts + n, m_pts.get());
    m_ptCount = n;
    m_rect = kEmptyRect;
    for (int i = 0; i < n; ++i)
        WidenRect(pts[i]);
}

// Discards the old points; the new ones are (0, 0) until SetPiont fills them. An n of 0 or less
// gives a count of 1.
void CUserLine::SetPtCount(int n)
{
    n = std::max(n, 1);
    m_pts = std::make_unique<MAP_POINT[]>(static_cast<size_t>(n) + 1);
    m_ptCount = n;
}

bool CUserLine::SetPiont(int i, const MAP_POINT* pt)
{
    if (!pt || i < 0 || i >= m_ptCount || !m_pts)
        return false;
    m_pts[static_cast<size_t>(i)] = *pt;
    WidenRect(*pt);
    return true;
}

void CUserLine::DrawRun(CDispEnv& view, const MAP_POINT* pts, int n, int selectionExtra) const
{
    std::vector<MAP_POINT> win;
    if (ostrel::LineToWindow(view, pts, n, win) < 2)
        return;
    const int count = static_cast<int>(win.size());
    // The selection line is drawn first and wider, so it shows as a border: width 1 with an extra
    // of 2 puts 3 pixels under a line of 1.
    if (m_selected && selectionExtra > 0)
        DrawPolyLine(view.GetDisplay(), win.data(), count, m_width + selectionExtra,
                     kSelectionColour);
    DrawPolyLineByStyle(view.GetDisplay(), win.data(), count, m_width, m_color, m_style);
}

void CUserLine::Draw(CDispEnv& view, bool, bool)
{
    if (!IsRectIntersect(m_rect, view.GetMapRect()))
        return;
    std::vector<MAP_POINT> win;
    if (ostrel::LineToWindow(view, m_pts.get(), m_ptCount, win) < 2)
        return;
    const int count = static_cast<int>(win.size());
    DrawPolyLineByStyle(view.GetDisplay(), win.data(), count, m_width, m_color, m_style);
    if (GetName())
        CMapDrawer::CalcAnno1(view, GetName(), win.data(), count, 0, false, 0, 0);
}

void CUserLine::DrawSim(CSimpleDispEnv& view, bool, bool)
{
    std::vector<MAP_POINT> win;
    if (ostrel::LineToWindow(view, m_pts.get(), m_ptCount, win) < 2)
        return;
    const int count = static_cast<int>(win.size());
    const DisplayMem mem = view.GetDisplay();
    // The highlight is wider than the selection and has the same colour: with width 1 a selected
    // line gets 3 and a highlighted one 5, selected or not.
    if (m_selected)
        DrawPolyLine(mem, win.data(), count, m_width + 2, kSelectionColour);
    if (m_highlight)
        DrawPolyLine(mem, win.data(), count, m_width + 4, kSelectionColour);
    DrawPolyLineByStyle(mem, win.data(), count, m_width, m_color, m_style);
}

CUserData* CUserLine::Find(CDispEnv& view, const MAP_POINT& pt)
{
    if (!m_visible || !IsRectIntersect(m_rect, view.GetMapRect()))
        return nullptr;
    return IsPtNearPolyline(m_pts.get(), m_ptCount, pt, static_cast<int>(Tolerance(view)))
               ? this
               : nullptr;
}

// No rectangle test is made here: a ring that leaves fewer than 2 window points makes DrawAreaRing
// return at once.
void CUserArea::Draw(CDispEnv& view, bool, bool)
{
    std::vector<MAP_POINT> ring;
    ostrel::RingToWindow(view, m_pts.get(), m_ptCount, ring);
    const uint16_t fill = (m_selected || m_highlight) ? kSelectionColour : m_fillColor;
    ostrel::DrawAreaRing(view.GetDisplay(), ring, fill, m_width, m_color, m_style, true);
}

void CUserArea::DrawSim(CSimpleDispEnv& view, bool, bool)
{
    if (m_ptCount <= 0)
        return;
    std::vector<MAP_POINT> ring;
    std::vector<int> sizes;
    const int parts[] = {m_ptCount};
    view.CalcDrawPt(m_pts.get(), parts, 1, ring, sizes);
    const uint16_t fill = (m_selected || m_highlight) ? kSelectionColour : m_fillColor;
    ostrel::DrawAreaRing(view.GetDisplay(), ring, fill, m_width, m_color, m_style, false);
}

CUserData* CUserArea::Find(CDispEnv& view, const MAP_POINT& pt)
{
    if (!m_visible)
        return nullptr;
    return ostrel::RingHit(view, m_rect, m_pts.get(), m_ptCount, pt) ? this : nullptr;
}

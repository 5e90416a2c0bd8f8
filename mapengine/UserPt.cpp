/*
 * Draws a user point as an icon with a name and hit-tests it, both from the single stored map
 * point. Bitmaps come from one callback shared by all points; until it is registered GetIcon gives
 * null.
 */
#include "mapengine/UserPt.h"

#include "mapengine/Colour.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/RectOps.h"

#include <cstdlib>
#include <cstring>

CUserPt::IconCallback CUserPt::m_pfGetIcon = nullptr;

const MAP_BITMAP* CUserPt::GetIcon(int icon)
{
    return m_pfGetIcon ? m_pfGetIcon(icon) : nullptr;
}

void CUserPt::Draw(CDispEnv& view, bool, bool)
{
    if (!IsPtInRect(&m_pt, &view.GetMapRect()))
        return;
    MAP_POINT w{};
    view.MapToWin(m_pt.x, m_pt.y, w.x, w.y);
    if (m_selected || m_highlight) {
        const MAP_POINT square[] = {
            {w.x - 8, w.y - 8}, {w.x + 8, w.y - 8}, {w.x + 8, w.y + 8}, {w.x - 8, w.y + 8}};
        const int sizes[] = {4};
        EdgeState edges[4];
        FillPolygon(view.GetDisplay(), square, sizes, 1, kSelectionColour, edges, FillSolid);
    }
    // The name is offered only when the icon call succeeds; its length counts the terminating
    // zero.
    if (!CMapDrawer::CalcPOIIcon(view, w, m_icon, tagAnno::UserIcon))
        return;
    const char* name = GetName();
    if (name)
        CMapDrawer::CalcPOIAnno(view, w, static_cast<int>(std::strlen(name)) + 1, name, 0);
}

CUserData* CUserPt::Find(CDispEnv& view, const MAP_POINT& pt)
{
    if (!m_visible)
        return nullptr;
    // Widening to 64 bits keeps the difference of distant coordinates from overflowing. The hit
    // area is a square: with tolerance 10, offsets (10, 10) hit and (11, 0) miss.
    const int64_t t = Tolerance(view);
    const int64_t dx = std::llabs(static_cast<int64_t>(m_pt.x) - pt.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(m_pt.y) - pt.y);
    return dx <= t && dy <= t ? this : nullptr;
}

void CUserPt::GetRect(MAP_RECT& rect) const
{
    rect = {m_pt.x, m_pt.y, m_pt.x, m_pt.y};
}

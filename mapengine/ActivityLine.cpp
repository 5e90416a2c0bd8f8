/*
 * Collects the points of a shape while it is being recorded. On a line, AddPt thins out points
 * that lie too close together, fills the array up to the capacity, then replaces the oldest from
 * slot 0 upward, with m_ringPos as the next slot to overwrite. An area stops at its capacity
 * instead. AddPt stores nothing until the array exists, so a line needs SetPtCount or SetPiont
 * first, while an area allocates in its constructor.
 */
#include "mapengine/ActivityLine.h"

#include "mapengine/Colour.h"
#include "mapengine/DispEnv.h"
#include "mapengine/OverlayDraw.h"
#include "mapengine/RectOps.h"
#include "mapengine/SimpleDispEnv.h"

#include <algorithm>

namespace {

int64_t SquaredDistance(const MAP_POINT& a, const MAP_POINT& b)
{
    // Widened before subtracting: a gap of 50000 already squares to 2.5 billion, past a 32-bit
    // int.
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

CActivityLine::CActivityLine(int capacity) : m_capacity(std::max(capacity, 0)) {}

bool CActivityLine::IsAddPt(const MAP_POINT& p, const MAP_POINT& q)
{
    // The limit is 4 units, squared: (4, 0) gives 16 and fails, (3, 3) gives 18 and passes.
    return SquaredDistance(p, q) > 16;
}

void CActivityLine::SetPtCount(int n)
{
    n = std::max(n, 0);
    m_storageSize = static_cast<int32_t>(std::min<int64_t>(int64_t{n} + 1000, m_capacity));
    m_ptCount = std::min(n, m_capacity);
    m_added = n;
    m_pts = std::make_unique<MAP_POINT[]>(static_cast<size_t>(m_storageSize) + 1);
}

bool CActivityLine::SetPiont(int i, const MAP_POINT* pt)
{
    if (i < 0)
        return false;
    ReSize(i + 1);
    return CUserLine::SetPiont(i, pt);
}

void CActivityLine::ReSize(int n)
{
    if (m_storageSize >= n)
        return;
    // The cap can leave the size below n, so AddPt checks the storage again before writing.
    const int32_t size = static_cast<int32_t>(std::min<int64_t>(int64_t{n} + 1000, m_capacity));
    auto grown = std::make_unique<MAP_POINT[]>(static_cast<size_t>(size) + 1);
    if (m_pts)
        std::copy(m_pts.get(), m_pts.get() + std::min(m_ptCount, size), grown.get());
    m_pts = std::move(grown);
    m_storageSize = size;
}

bool CActivityLine::KeepsPoint(const MAP_POINT& pt, const MAP_POINT& last) const
{
    return m_keepAll || IsAddPt(pt, last);
}

void CActivityLine::AddPt(const MAP_POINT& pt)
{
    if (!m_pts || m_capacity <= 0)
        return;
    ++m_added;
    if (m_ptCount < m_capacity) {
        // ReSize adds its own 1000: with 1000 slots and a capacity of 5000, this asks for 2000 and
        // gets 3000.
        if (m_ptCount >= m_storageSize)
            ReSize(std::min(m_storageSize + 1000, m_capacity));
        const bool first = m_added == 1 || m_ptCount == 0;
        if (m_ptCount < m_storageSize && (first || KeepsPoint(pt, m_pts[m_ptCount - 1])))
            m_pts[static_cast<size_t>(m_ptCount++)] = pt;
    } else if (m_ringPos < 2 || KeepsPoint(pt, m_pts[m_ringPos - 1])) {
        // Slots 0 and 1 take any point; slot 0 has none before it to measure from.
        m_pts[static_cast<size_t>(m_ringPos++)] = pt;
        if (m_ringPos >= m_capacity)
            m_ringPos = 0;
    }
    WidenRect(pt);
}

void CActivityLine::DelLastPt()
{
    if (m_ptCount <= 0)
        return;
    --m_ptCount;
    --m_added;
}

void CActivityLine::Draw(CDispEnv& view, bool, bool)
{
    if (!IsRectIntersect(m_rect, view.GetMapRect()))
        return;
    // Once wrapped, the slots before m_ringPos hold newer points than the rest, so each run stays
    // in recording order. Before that m_ringPos is 0 and this run is empty.
    DrawRun(view, m_pts.get(), m_ringPos, 2);
    DrawRun(view, m_pts.get() + m_ringPos, m_ptCount - m_ringPos, 2);
}

CActivityArea::CActivityArea(int capacity) : CActivityLine(capacity)
{
    ReSize(m_capacity);
}

bool CActivityArea::SetPiont(int i, const MAP_POINT* pt)
{
    if (i >= m_storageSize)
        return false;
    return CActivityLine::SetPiont(i, pt);
}

void CActivityArea::AddPt(const MAP_POINT& pt)
{
    if (!m_pts || m_ptCount >= m_capacity)
        return;
    // (8, 3) gives 73 and is dropped, (8, 4) gives 80 and is kept.
    if (m_ptCount > 0 && SquaredDistance(pt, m_pts[m_ptCount - 1]) < 80)
        return;
    m_pts[static_cast<size_t>(m_ptCount++)] = pt;
    WidenRect(pt);
}

template <class View>
void CActivityArea::DrawInto(View& view)
{
    std::vector<MAP_POINT> ring;
    ostrel::RingToWindow(view, m_pts.get(), m_ptCount, ring);
    const uint16_t fill = m_selected ? kSelectionColour : m_fillColor;
    ostrel::DrawAreaRing(view.GetDisplay(), ring, fill, m_width, m_color, m_style, false);
}

void CActivityArea::Draw(CDispEnv& view, bool, bool)
{
    if (IsRectIntersect(m_rect, view.GetMapRect()))
        DrawInto(view);
}

void CActivityArea::Draw(CSimpleDispEnv& view, bool, bool)
{
    if (IsRectIntersect(m_rect, view.GetMapRect()))
        DrawInto(view);
}

CUserData* CActivityArea::Find(CDispEnv& view, const MAP_POINT& pt)
{
    if (!m_visible)
        return nullptr;
    return ostrel::RingHit(view, m_rect, m_pts.get(), m_ptCount, pt) ? this : nullptr;
}

void CActivityTrack::DelFrontPt()
{
    if (m_ptCount <= 0)
        return;
    // The ranges overlap, which std::copy allows because the target starts before the source.
    std::copy(m_pts.get() + 1, m_pts.get() + m_ptCount, m_pts.get());
    --m_ptCount;
    --m_added;
}

/*
 * Builds a rotated grid of lines plus a set of marker points and treats them as one overlay
 * object. Set the grid size, the point count and at least point 0 before Prepare, which computes
 * the lines around that point and the bounding box. Drawing and selection are passed on to the
 * lines and points, and a hit on a line reports the whole grid.
 */
#include "mapengine/UserGrid.h"

#include "mapengine/DegreeTrig.h"
#include "mapengine/FixedMath.h"
#include "mapengine/RectOps.h"

#include <algorithm>
#include <cmath>

namespace {

// Map units per metre, one degree taken as 108000 m.
constexpr double kUnitsPerMetre = 77.6722962962963;

} // namespace

void CUserGrid::SetGridInfo(int rows, int columns, double angle, double spacing)
{
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_angle = angle;
    m_spacing = spacing;
    m_lineCount = m_rows + m_columns;
    // The old lines are dropped, so pointers from GetLine go stale here, and the new ones have no
    // grid positions until Prepare runs.
    m_lines =
        m_lineCount > 0 ? std::make_unique<CUserLine[]>(static_cast<size_t>(m_lineCount)) : nullptr;
}

void CUserGrid::SetPtCount(int n)
{
    m_pointCount = std::max(n, 0);
    // Replaces the whole array, so earlier points are lost and SetPtInfo must fill them in again.
    m_points =
        m_pointCount > 0 ? std::make_unique<CUserPt[]>(static_cast<size_t>(m_pointCount)) : nullptr;
}

void CUserGrid::SetPtInfo(int i, const MAP_POINT& pt, int icon)
{
    if (i < 0 || i >= m_pointCount)
        return;
    m_points[static_cast<size_t>(i)].m_pt = pt;
    m_points[static_cast<size_t>(i)].m_icon = icon;
}

const CUserLine* CUserGrid::GetLine(int i) const
{
    return i >= 0 && i < m_lineCount ? &m_lines[static_cast<size_t>(i)] : nullptr;
}

void CUserGrid::Prepare()
{
    if (m_lineCount <= 0 || m_pointCount <= 0)
        return;
    // Spacing becomes whole map units: 100 m give 7767.
    const int64_t s = ostrel::truncToI64(m_spacing * kUnitsPerMetre);
    const double c = TableCos(m_angle);
    const double n = TableSin(m_angle);
    const MAP_POINT origin = m_points[0].m_pt;
    // Turns a grid offset around the first point and adds that point's position. With cosine 1 the
    // offset is unchanged; with cosine 0 and sine 1, (1000, 0) becomes (0, -1000), a clockwise
    // turn when y grows northwards.
    auto place = [&](int64_t x, int64_t y) {
        const double tx = static_cast<double>(x) * c + static_cast<double>(y) * n;
        const double ty = static_cast<double>(y) * c - static_cast<double>(x) * n;
        return MAP_POINT{ostrel::truncToI32(std::trunc(tx) + origin.x),
                         ostrel::truncToI32(std::trunc(ty) + origin.y)};
    };
    auto setLine = [&](int index, MAP_POINT a, MAP_POINT b) {
        CUserLine& line = m_lines[static_cast<size_t>(index)];
        line.SetPtCount(2);
        line.SetPiont(0, &a);
        line.SetPiont(1, &b);
        line.m_color = 0;
        line.m_width = 3;
        line.m_style = 0x81;
    };
    for (int k = 0; k < m_columns; ++k)
        setLine(k, place(k * s, 0), place(k * s, (m_rows - 1) * s));
    for (int k = 0; k < m_rows; ++k)
        setLine(m_columns + k, place(0, k * s), place((m_columns - 1) * s, k * s));
    m_rect = kEmptyRect;
    for (int i = 0; i < m_lineCount; ++i)
        UnionRect(m_rect, m_rect, m_lines[static_cast<size_t>(i)].GetRect());
    // Points can lie away from the lines, so they widen the box too.
    for (int i = 0; i < m_pointCount; ++i)
        ZoomRect(m_points[static_cast<size_t>(i)].m_pt, m_rect);
}

void CUserGrid::Draw(CDispEnv& view, bool a, bool b)
{
    for (int i = 0; i < m_lineCount; ++i)
        m_lines[static_cast<size_t>(i)].Draw(view, a, b);
    // Points come after the lines so that they appear on top.
    for (int i = 0; i < m_pointCount; ++i)
        m_points[static_cast<size_t>(i)].Draw(view, a, b);
}

// Tests the lines only; points do not take part in the hit test.
CUserData* CUserGrid::Find(CDispEnv& view, const MAP_POINT& pt)
{
    if (!m_visible || m_lineCount <= 0)
        return nullptr;
    for (int i = 0; i < m_lineCount; ++i) {
        if (m_lines[static_cast<size_t>(i)].Find(view, pt))
            return this;
    }
    return nullptr;
}

void CUserGrid::SetSelected()
{
    CUserData::SetSelected();
    for (int i = 0; i < m_lineCount; ++i)
        m_lines[static_cast<size_t>(i)].SetSelected();
    for (int i = 0; i < m_pointCount; ++i)
        m_points[static_cast<size_t>(i)].SetSelected();
}

void CUserGrid::SetUnSelected()
{
    CUserData::SetUnSelected();
    for (int i = 0; i < m_lineCount; ++i)
        m_lines[static_cast<size_t>(i)].SetUnSelected();
    for (int i = 0; i < m_pointCount; ++i)
        m_points[static_cast<size_t>(i)].SetUnSelected();
}

/*
 * Appends a position to a line or an area once enough seconds have passed since its last vertex;
 * the area call is the line call under another name.
 */
#include "framework/mapview/record/CPTimeMode.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/InsertVertex.h"

#include <cstdint>

bool CPTimeMode::InsertPtToLineTimeMode(CPGpsLine* line, const PositionInfo& candidate)
{
    if (!line)
        return false;
    if (record::takeFirstVertex(*line, candidate))
        return true;
    const unsigned least =
        g_MainFrm && g_MainFrm->GetDoc() ? g_MainFrm->GetDoc()->GetSettings().GetGisTimePara() : 0;
    // Unsigned on purpose: a candidate older than the last vertex counts as far apart.
    const uint32_t elapsed = candidate.uUtcTime - line->m_last.uUtcTime;
    // With least at 5 and the last vertex at 100, 104 is refused and 105 taken.
    if (elapsed < least)
        return false;
    record::takeVertex(*line, candidate);
    return true;
}

bool CPTimeMode::InsertPtToPolyTimeMode(CPGpsLine* area, const PositionInfo& candidate)
{
    return InsertPtToLineTimeMode(area, candidate);
}

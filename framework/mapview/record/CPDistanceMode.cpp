/*
 * Decides by distance whether a candidate position joins a line or area: the first is taken at
 * once, later ones are measured against the last vertex.
 */
#include "framework/mapview/record/CPDistanceMode.h"

#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/InsertVertex.h"

bool CPDistanceMode::InsertPtToLineDisMode(CPGpsLine* line, const PositionInfo& candidate)
{
    if (!line)
        return false;
    if (record::takeFirstVertex(*line, candidate))
        return true;
    // Without a document the threshold is 0, so no candidate is too near.
    const double least =
        g_MainFrm && g_MainFrm->GetDoc() ? g_MainFrm->GetDoc()->GetSettings().GetGisDisPara() : 0;
    double distance = 0;
    double bearing = 0;
    Globe::CalDistance(candidate.dLat, candidate.dLon, line->m_last.dLat, line->m_last.dLon, 0,
                       distance, bearing);
    // A distance equal to the threshold is accepted.
    if (distance < least)
        return false;
    record::takeVertex(*line, candidate);
    return true;
}

bool CPDistanceMode::InsertPtToPolyDisMode(CPGpsLine* area, const PositionInfo& candidate)
{
    // Areas arrive as CPGpsLine too, so one rule serves both.
    return InsertPtToLineDisMode(area, candidate);
}

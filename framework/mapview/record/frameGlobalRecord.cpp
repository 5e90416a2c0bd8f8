/*
 * Offers a candidate vertex to the insertion mode chosen for lines or for areas. Both entry points
 * find the document through the main frame, read the mode for their kind and share one dispatcher.
 * False also comes back without a document or for an unknown mode.
 */
#include "framework/core/frameGlobal.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPDistanceMode.h"
#include "framework/mapview/record/CPTimeMode.h"
#include "projectdb/CPGpsPolygon.h"

namespace {

// The mode is read afresh for every candidate, so a changed setting acts at the next fix.
bool insertByMode(int mode, CPGpsLine* line, const PositionInfo& candidate)
{
    switch (mode) {
    case GisModeTime:
        return CPTimeMode::InsertPtToLineTimeMode(line, candidate);
    case GisModeDistance:
        return CPDistanceMode::InsertPtToLineDisMode(line, candidate);
    default:
        return false;
    }
}

CPDocument* document()
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

} // namespace

bool frameGlobal::GisSaveLineData(CPGpsLine* line, const PositionInfo& candidate)
{
    CPDocument* doc = document();
    return doc && insertByMode(doc->GetSettings().GetGisLineMode(), line, candidate);
}

// The area is passed on as a CPGpsLine, so both modes serve it unchanged.
bool frameGlobal::GisSavePolyData(CPGpsPolygon* area, const PositionInfo& candidate)
{
    CPDocument* doc = document();
    return doc && insertByMode(doc->GetSettings().GetGisPolyMode(), area, candidate);
}

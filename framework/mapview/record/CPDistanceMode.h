#pragma once

#include "framework/mapview/record/CPBaseMode.h"

class CPGpsLine;
class PositionInfo;

// Distance mode: a candidate becomes a vertex when it lies at least GisModeSet/DisPara metres
// from the last vertex (the first candidate always does).
class KELVANE_EXPORT CPDistanceMode : public CPBaseMode
{
public:
    static bool InsertPtToLineDisMode(CPGpsLine* line, const PositionInfo& candidate);
    static bool InsertPtToPolyDisMode(CPGpsLine* area, const PositionInfo& candidate);
};

#pragma once

#include "framework/mapview/record/CPBaseMode.h"

class CPGpsLine;
class PositionInfo;

// Time mode: a candidate becomes a vertex when it lies at least GisModeSet/TimePara seconds
// after the last vertex (the first candidate always does).
class KELVANE_EXPORT CPTimeMode : public CPBaseMode
{
public:
    // Areas are lines with a closing edge; one operation serves both.
    static bool InsertPtToLineTimeMode(CPGpsLine* line, const PositionInfo& candidate);
    static bool InsertPtToPolyTimeMode(CPGpsLine* area, const PositionInfo& candidate);
};

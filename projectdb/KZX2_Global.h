#pragma once

#include "morvask_export.h"
#include "projectdb/PosList.h"

#include "common/MyRect.h"
#include "tracks/TckPt.h"

// Helpers over position lists shared by the recorded objects, the geometry readers and the
// map: bounding rectangles (with an optional display shift), freeing lists and thinning them
// into track points for drawing.
class MORVASK_EXPORT KZX2_Global
{
public:
    using CoordOffsetFun = bool (*)(double& lat, double& lon);
    using TckPtList = std::vector<TckPt, je_allocator<TckPt>>;

    // Shift applied to display coordinates (the map's datum offset); null switches it off.
    static void SetCoordOffsetCallFun(CoordOffsetFun fun);
    static void ShiftForDisplay(double& lat, double& lon);

    // Rectangle of a list: left/right the smallest and largest latitude, top/bottom the
    // smallest and largest longitude; the two corners are shifted after the extremes are found.
    // False for an empty list (the rectangle is not touched).
    static bool CalBorderRect(const PosList& list, MyRect& rect);
    // Widens a rectangle that already holds a position by one (shifted) position.
    static bool CalBorderRect(const PositionInfo& pos, MyRect& rect);
    static bool CalBorderRect(const TckPt& point, MyRect& rect);
    // Frees every record and empties the list.
    static void ClearPosLst(PosList& list);
    // Replaces out by the track points of the list, thinned for drawing in two halves (lists of
    // three or fewer positions stay whole).
    static void SimplifyPt(const PosList& list, TckPtList& out);

private:
    static CoordOffsetFun m_pCoordOffSetCallFun;
};

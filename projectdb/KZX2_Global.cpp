/*
 * Computes bounding rectangles of positions in display coordinates and frees position lists. The
 * rectangle methods pass their coordinates through one shift function shared by the whole program,
 * which may be unset.
 */
#include "projectdb/KZX2_Global.h"

#include <algorithm>

KZX2_Global::CoordOffsetFun KZX2_Global::m_pCoordOffSetCallFun = nullptr;

void KZX2_Global::SetCoordOffsetCallFun(CoordOffsetFun fun)
{
    m_pCoordOffSetCallFun = fun;
}

void KZX2_Global::ShiftForDisplay(double& lat, double& lon)
{
    // The function changes both values in place and its result is ignored.
    if (m_pCoordOffSetCallFun)
        m_pCoordOffSetCallFun(lat, lon);
}

bool KZX2_Global::CalBorderRect(const PosList& list, MyRect& rect)
{
    if (list.empty())
        return false;
    double minLat = list.front()->dLat;
    double maxLat = minLat;
    double minLon = list.front()->dLon;
    double maxLon = minLon;
    for (const PositionInfo* pos : list) {
        minLat = std::min(minLat, pos->dLat);
        maxLat = std::max(maxLat, pos->dLat);
        minLon = std::min(minLon, pos->dLon);
        maxLon = std::max(maxLon, pos->dLon);
    }
    // Only the two extreme corners are shifted, not each position, so the function runs twice
    // whatever the list's length.
    ShiftForDisplay(minLat, minLon);
    ShiftForDisplay(maxLat, maxLon);
    rect = MyRect(minLat, maxLat, minLon, maxLon);
    return true;
}

bool KZX2_Global::CalBorderRect(const PositionInfo& pos, MyRect& rect)
{
    double lat = pos.dLat;
    double lon = pos.dLon;
    ShiftForDisplay(lat, lon);
    // The rectangle must already be in shifted coordinates: latitudes 10 to 12 widened by a
    // shifted 13 become 10 to 13.
    rect = MyRect(std::min(rect.Left(), lat), std::max(rect.Right(), lat),
                  std::min(rect.Top(), lon), std::max(rect.Bottom(), lon));
    return true;
}

bool KZX2_Global::CalBorderRect(const TckPt& point, MyRect& rect)
{
    PositionInfo pos;
    pos.dLat = point.dLat;
    pos.dLon = point.dLon;
    return CalBorderRect(pos, rect);
}

void KZX2_Global::ClearPosLst(PosList& list)
{
    // Each pointer is freed as often as it is listed, so a record may stand in the list only once.
    for (PositionInfo* pos : list)
        platform::jeFree(pos);
    list.clear();
}

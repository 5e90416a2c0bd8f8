/*
 * Builds the point's box from local copies, so the display shift never alters m_pos.
 */
#include "projectdb/CPGpsPoint.h"

#include "projectdb/KZX2_Global.h"

MyRect CPGpsPoint::GetShowRect() const
{
    constexpr double margin = 0.00001;
    double lat = m_pos.dLat;
    double lon = m_pos.dLon;
    KZX2_Global::ShiftForDisplay(lat, lon);
    return MyRect(lat - margin, lat + margin, lon - margin, lon + margin);
}

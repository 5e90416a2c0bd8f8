#pragma once

#include "common/MyRect.h"
#include "common/PositionInfo.h"
#include "projectdb/CPGpsGisData.h"

// A point feature: one position and its icon number.
class MORVASK_EXPORT CPGpsPoint : public CPGpsGisData
{
public:
    // The point's bounding box (display coordinates when the offset is set), widened by
    // 0.00001 degrees on every side.
    MyRect GetShowRect() const;

    PositionInfo m_pos;
    int32_t m_style = 0;
};

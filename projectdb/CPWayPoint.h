#pragma once

#include "common/PositionInfo.h"
#include "projectdb/CPGpsBaseData.h"

// A named position; kept for the interface, nothing in the program stores one.
class MORVASK_EXPORT CPWayPoint : public CPGpsBaseData
{
public:
    PositionInfo m_pos;
    int m_value = 0;
};

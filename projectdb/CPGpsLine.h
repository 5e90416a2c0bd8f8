#pragma once

#include "projectdb/CPGpsBaseLine.h"

// A line feature. The recorder that appends vertices keeps first, last, previous and count:
// on the first vertex all three are that vertex; later, previous takes the old last and last
// the new vertex.
class MORVASK_EXPORT CPGpsLine : public CPGpsBaseLine
{
public:
    // Adds the newest edge (previous to last) to the length and returns it.
    virtual double ReCalLengthAtInsertPt();
    // Distance from previous to last, or 0 with fewer than two vertices.
    double CalLst2EndPtLen() const;

    PositionInfo m_first;
    PositionInfo m_last;
    PositionInfo m_previous;
    int m_count = 0;
};

#pragma once

#include "common/PositionInfo.h"
#include "projectdb/CPGpsLine.h"

namespace record {

// The first candidate of an empty line is its first, last and previous vertex.
inline bool takeFirstVertex(CPGpsLine& line, const PositionInfo& candidate)
{
    if (line.m_count != 0)
        return false;
    line.m_previous = candidate;
    line.m_last = candidate;
    line.m_first = candidate;
    ++line.m_count;
    return true;
}

inline void takeVertex(CPGpsLine& line, const PositionInfo& candidate)
{
    line.m_previous = line.m_last;
    line.m_last = candidate;
    ++line.m_count;
}

} // namespace record

/*
 * Keeps a line's length current by adding just the newest edge per vertex.
 */
#include "projectdb/CPGpsLine.h"

#include "projectdb/GeoMath.h"

double CPGpsLine::ReCalLengthAtInsertPt()
{
    m_length += CalLst2EndPtLen();
    return m_length;
}

double CPGpsLine::CalLst2EndPtLen() const
{
    return m_count >= 2 ? geomath::distance(m_previous, m_last) : 0.0;
}

/*
 * Marks both ends of a track's time span as UTC.
 */
#include "projectdb/CPGpsTrack.h"

CPGpsTrack::CPGpsTrack()
{
    m_startTime.setTimeSpec(Qt::UTC);
    m_endTime.setTimeSpec(Qt::UTC);
}

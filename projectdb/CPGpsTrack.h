#pragma once

#include "projectdb/CPGpsBaseLine.h"

// A track shown from the track store: its time span and whether it is drawn.
class MORVASK_EXPORT CPGpsTrack : public CPGpsBaseLine
{
public:
    CPGpsTrack();

    QDateTime m_startTime;
    QDateTime m_endTime;
    bool m_visible = false;
};

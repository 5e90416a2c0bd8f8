/*
 * Holds the shared pair-input record and copies points into a pair's halves.
 */
#include "app/coords/CalibPtPair.h"

CalibPtInput g_CalibPtInput;

void CalibPtPair::setSource(const ST_PT& point)
{
    B = point.x;
    L = point.y;
    H = point.h;
}

void CalibPtPair::setTarget(const ST_PT& point)
{
    x = point.x;
    y = point.y;
    h = point.h;
}

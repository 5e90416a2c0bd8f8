#pragma once

#include "framework/core/CoordRecords.h"

// One control-point pair: a WGS84 position (source) and the same point in a datum slot (target),
// always in degrees and metres.
struct CalibPtPair
{
    double B = 0.0; // source latitude, degrees
    double L = 0.0; // source longitude, degrees
    double H = 0.0; // source height, metres
    double x = 0.0; // target B of a geographic slot, northing of a plane slot
    double y = 0.0; // target L, or easting
    double h = 0.0; // target height, metres

    ST_PT source() const { return ST_PT{B, L, H}; }
    ST_PT target() const { return ST_PT{x, y, h}; }
    void setSource(const ST_PT& point);
    void setTarget(const ST_PT& point);
    ST_CTRLPT toCtrlPt() const { return ST_CTRLPT(B, L, H, x, y, h); }
};

// The pair the list page (400) asks the input page (401) for, with the coordinate type and point
// format of the slot the target is typed in. GUI thread only.
struct CalibPtInput
{
    enumCoorType coordType = CoordGeographic;
    enumPoiFormat poiFormat = PoiDegree;
    CalibPtPair pair;
};

extern CalibPtInput g_CalibPtInput;

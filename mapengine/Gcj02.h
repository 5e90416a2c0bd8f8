#pragma once

#include "ostrel_export.h"

#include <cstdint>

// WGS-84 to GCJ-02, the offset coordinate system of base maps of mainland China. Positions are
// carried in units of 1/3686400 degree; the offset itself is computed in doubles on the
// Krasovsky ellipsoid. Pure functions.

// Shifts a position given in degrees; outside the validity box (and for negative, huge or NaN
// inputs) the outputs are the inputs unchanged. Outputs may alias the inputs.
OSTREL_EXPORT void ConvertWgs84ToGcj02(const double* lat, const double* lon, double* outLat,
                                       double* outLon);
// The same shift for the callers that draw fixes over an offset map: they test
// CDispEnv::UsedOffset first. Outputs may be the inputs.
OSTREL_EXPORT void OffsetWgsPos(const double& lat, const double& lon, double& outLat,
                                double& outLon);
// 0 after writing the shifted position in units; -27137 after writing 0 to both outputs when the
// position lies outside the box.
OSTREL_EXPORT int OffsetWgs84ToGcj02(uint32_t lngUnits, uint32_t latUnits, uint32_t* outLng,
                                     uint32_t* outLat);

OSTREL_EXPORT double GcjLonPolynomial(double dx, double dy);
OSTREL_EXPORT double GcjLatPolynomial(double dx, double dy);
OSTREL_EXPORT double GcjLonScale(double lat, double metres);
OSTREL_EXPORT double GcjLatScale(double lat, double metres);
OSTREL_EXPORT double GcjSine(double x);

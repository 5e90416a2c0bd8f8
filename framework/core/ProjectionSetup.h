#pragma once

#include "kelvane_export.h"

#include "framework/core/CoordRecords.h"

class OGRSpatialReference;

// Turns a coordinate-system record into a GDAL spatial reference: a geographic system on the
// record's ellipsoid tied to WGS84 by its seven parameters, with its national projection on top
// for plane coordinates. Every reference keeps x as longitude or easting (traditional GIS order).
// Part of libKelvaneGdal.so (GdalTransform.h).
KELVANE_EXPORT void FillSpatialRef(const ST_COORSYSPARA& record, OGRSpatialReference* reference);
KELVANE_EXPORT void FillProjection(const ST_COORSYSPARA& record, OGRSpatialReference* reference);

#pragma once

#include "kelvane_export.h"

#include "framework/core/CoordRecords.h"

namespace kelvane {

// Converts one point between two coordinate systems through GDAL: each end is a record in the
// form its coordType names, or WGS84 geographic when null. x carries the longitude or easting,
// y the latitude or northing, z the height (null: a horizontal conversion). threeD promotes both
// references to 3D so that the datum shift acts on the height too.
// False, with x, y and z untouched, when GDAL builds no transformation, the point does not
// transform or a result is not finite.
KELVANE_EXPORT bool transformPoint(const ST_COORSYSPARA* source, const ST_COORSYSPARA* target,
                                   bool threeD, double& x, double& y, double* z);

// Transformations are kept, keyed by the two records and the 2D/3D choice, because building one
// costs milliseconds; switched off, each call builds and frees its own (for measurements).
KELVANE_EXPORT void setTransformCacheEnabled(bool enabled);

} // namespace kelvane

#pragma once

#include "framework/core/CoordRecords.h"

// The coordinate conversions through GDAL live in their own library, libKelvaneGdal.so, loaded
// at the first conversion (CoordTransform.cpp), which the program starts in the background once
// its home page shows: GDAL and the libraries it needs would otherwise lengthen every start.
// These are its entry points, with C names for the loader.
extern "C" {

// kelvane::transformPoint's arguments and result; 1 converted, 0 not.
using GdalTransformPointFn = int (*)(const ST_COORSYSPARA* source, const ST_COORSYSPARA* target,
                                     int threeD, double* x, double* y, double* z);
// kelvane::setTransformCacheEnabled.
using GdalSetTransformCacheFn = void (*)(int enabled);

} // extern "C"

#define KELVANE_GDAL_MODULE "libKelvaneGdal.so"
#define KELVANE_GDAL_TRANSFORM_POINT "kelvane_gdal_transform_point"
#define KELVANE_GDAL_SET_TRANSFORM_CACHE "kelvane_gdal_set_transform_cache"

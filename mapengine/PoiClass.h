#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

// The 31 classes of POI and DEM point codes, each with a built-in icon.
constexpr int kPoiClassCount = 31;

// The class 0..30 of a 16-bit POI or DEM point code, or -1.
OSTREL_EXPORT int GetPOIClass(int code);
// The icon of a class; values above 30 (-1 included) give the icon of class 19.
OSTREL_EXPORT const MAP_BITMAP* GetPOIIcon(unsigned int poiClass);

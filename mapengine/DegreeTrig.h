#pragma once

#include "ostrel_export.h"

// Sine and cosine of whole degrees from one table of 91 values, for view rotation and grids.

// Reduces a whole-degree angle to 0..359.
OSTREL_EXPORT void NormalizeDegree(int& degrees);
// The angle is rounded to whole degrees (a + 0.5 truncated toward zero) first.
OSTREL_EXPORT double TableSin(double degrees);
OSTREL_EXPORT double TableCos(double degrees);

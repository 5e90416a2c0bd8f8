#pragma once

#include "ostrel_export.h"

// The process-wide screen size: the size new views take for their display memory. Each view
// keeps its own dimensions afterwards, so changing these never affects a view's buffers.
OSTREL_EXPORT long GetScreenWidth();
OSTREL_EXPORT long GetScreenHeight();
OSTREL_EXPORT long SetScreenWidth(long width);
OSTREL_EXPORT long SetScreenHeight(long height);
// Reads the size of the primary screen again (240 x 320 without a screen).
OSTREL_EXPORT void ResetDisplaySetup();

OSTREL_EXPORT extern const long PIXPERCM;

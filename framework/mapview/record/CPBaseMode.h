#pragma once

#include "kelvane_export.h"

// Common base of the vertex insertion modes; the modes are sets of static operations that keep
// their state in the line or area itself.
class KELVANE_EXPORT CPBaseMode
{
public:
    virtual ~CPBaseMode();
};

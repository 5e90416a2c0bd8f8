#pragma once

#include "curvale_export.h"

// The library's exported marker class; it holds nothing.
class CURVALE_EXPORT Curvale
{
public:
    Curvale();
    ~Curvale();
    Curvale(const Curvale&);
    Curvale& operator=(const Curvale&);
};

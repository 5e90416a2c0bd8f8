#pragma once

#include "morvask_export.h"

// Marker class of the database library; it holds nothing.
class MORVASK_EXPORT Morvask
{
public:
    Morvask();
    ~Morvask();
};

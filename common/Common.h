#pragma once

#include "common_export.h"

// An empty class the library has always exported; kept for callers that name it.
class COMMON_EXPORT Common
{
public:
    Common();
    ~Common();
    Common(const Common& other);
    Common& operator=(const Common& other);
};

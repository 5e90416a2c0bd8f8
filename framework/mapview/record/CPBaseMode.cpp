/*
 * Defining the virtual destructor out of line keeps it in one translation unit.
 */
#include "framework/mapview/record/CPBaseMode.h"

CPBaseMode::~CPBaseMode() = default;

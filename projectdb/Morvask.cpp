/*
 * Defines an empty constructor and destructor; there is no state.
 */
#include "projectdb/Morvask.h"

Morvask::Morvask() = default;

Morvask::~Morvask() = default;

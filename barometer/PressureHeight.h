#pragma once

#include <cstdint>

namespace dunmere {

// Barometric height in metres from a pressure in pascals: a quadratic per 50 hPa band from 300
// to 1200 hPa, in 32-bit floats as the device computed it; 0 outside that range.
float heightFromPressure(int32_t pascals);

} // namespace dunmere

#pragma once

#include <string_view>

// Latitudes and longitudes in WGS 84 degrees. Files of other programs and stores of earlier
// versions may hold what is no place on the globe (NaN, infinities, 91, 1e300, text): such a
// position is refused where it comes in and named where it goes out.
namespace platform {

constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;

// Finite and within ±90 and ±180.
bool isPossibleLatLon(double latitude, double longitude);

// The whole text (blanks around it and a leading '+' allowed) is a finite number whose magnitude
// does not exceed limit; otherwise false and value is left alone.
bool parseCoordinate(std::string_view text, double limit, double& value);

} // namespace platform

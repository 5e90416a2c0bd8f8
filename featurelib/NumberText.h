#pragma once

#include <string>

// C-locale number texts of the library model (never printf, whose decimal point follows the
// user's locale once Qt has set it).
namespace numbertext {

// Precision as stored may come from a file: only 0 to 10 decimals are ever formatted.
int clampPrecision(int precision);
// The integer part, truncated toward zero and held inside the 32-bit range (NaN gives 0).
int truncToInt(double value);
// value with the clamped number of decimals.
std::string fixed(double value, int precision);
std::string integer(long long value);
// Six decimals when they give the value back exactly, else as many as it takes (C locale).
std::string exact(double value);

} // namespace numbertext

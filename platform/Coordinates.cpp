/*
 * Judges whether numbers or text can be a coordinate, with one test of finiteness and magnitude
 * behind both public functions.
 */
#include "platform/Coordinates.h"

#include "platform/Numbers.h"

#include <cmath>

namespace platform {

namespace {

bool withinLimit(double value, double limit)
{
    // The limit itself passes: 90.0 is a latitude, 90.1 is not.
    return std::isfinite(value) && std::fabs(value) <= limit;
}

std::string_view trimmedBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

bool isPossibleLatLon(double latitude, double longitude)
{
    return withinLimit(latitude, kMaxLatitude) && withinLimit(longitude, kMaxLongitude);
}

bool parseCoordinate(std::string_view text, double limit, double& value)
{
    // Parsed into a local, so "91" against a limit of 90 is refused without touching value.
    double parsed = 0.0;
    if (!parseDouble(trimmedBlanks(text), parsed) || !withinLimit(parsed, limit))
        return false;
    value = parsed;
    return true;
}

} // namespace platform

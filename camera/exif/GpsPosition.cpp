/*
 * Splits a coordinate into degrees, minutes and thousandths of a second, and supplies the range
 * checks and hemisphere letters. The split drops the sign, so the letter has to be stored with it.
 */
#include "camera/exif/GpsPosition.h"

#include <cmath>

GpsDms GpsDms::fromDegrees(float coordinate)
{
    // Kept in single precision on purpose: the stored seconds are those of the float position.
    const float magnitude = std::fabs(coordinate);
    const float wholeDegrees = std::floor(magnitude);
    const float minutes = (magnitude - wholeDegrees) * 60.0f;
    const float wholeMinutes = std::floor(minutes);
    const float secondsThousandths = (minutes - wholeMinutes) * 60000.0f;
    GpsDms dms;
    // The casts cut off fractions. 10.2578125 gives 10 degrees, 15 minutes (of 15.46875) and 28125
    // thousandths (0.46875 * 60000).
    dms.degrees = static_cast<uint32_t>(wholeDegrees);
    dms.minutes = static_cast<uint32_t>(wholeMinutes);
    dms.secondsThousandths = static_cast<uint32_t>(secondsThousandths);
    return dms;
}

namespace gps {

bool validLatitude(float latitude)
{
    return std::isfinite(latitude) && std::fabs(latitude) <= 90.0f;
}

bool validLongitude(float longitude)
{
    return std::isfinite(longitude) && std::fabs(longitude) <= 180.0f;
}

char latitudeRef(float latitude)
{
    // Zero, including negative zero, counts as north.
    return latitude >= 0.0f ? 'N' : 'S';
}

char longitudeRef(float longitude)
{
    return longitude >= 0.0f ? 'E' : 'W';
}

} // namespace gps

#pragma once

#include <cstdint>

// A coordinate's magnitude as the GPS directory stores it: three rationals, degrees over 1,
// minutes over 1 and seconds over 1000, each part computed in 32-bit floats.
struct GpsDms
{
    uint32_t degrees = 0;
    uint32_t minutes = 0;
    uint32_t secondsThousandths = 0;

    static GpsDms fromDegrees(float coordinate);
};

namespace gps {
// Finite and within -90..90 (latitude) or -180..180 (longitude).
bool validLatitude(float latitude);
bool validLongitude(float longitude);
char latitudeRef(float latitude);   // 'N' or 'S'
char longitudeRef(float longitude); // 'E' or 'W'
} // namespace gps

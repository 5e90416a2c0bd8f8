#pragma once

#include "gnss/GnssRecords.h"

// The number shown for a satellite: GPS numbers from 33 on are SBAS satellites, shown by their
// PRN (NMEA 33 to 64 are PRN 120 to 151).
inline int displayedSatelliteNumber(const PLANET_INFO& planet)
{
    if (planet.nSystem == kSystemGps && planet.nSatNum >= 33)
        return planet.nSatNum + 87;
    return planet.nSatNum;
}

#pragma once

#include <cstdint>

// File times (100 ns units since 1601-01-01) and the conversions the sampler needs. Every
// operation is total: times read from a database of another device may be anything.
namespace dunmere {

constexpr int64_t kTicksPerSecond = 10000000;

// Milliseconds since 1970 UTC as a file time, and back (saturating at the int64 range).
int64_t fileTimeFromMSecs(int64_t msecsSinceEpoch);
int64_t msecsFromFileTime(int64_t fileTime);

// Local time by the zone's rules at that instant.
int64_t localFromUtc(int64_t utcFileTime);
int64_t utcFromLocal(int64_t localFileTime);
// The zone's offset from UTC in seconds at that instant, and a time moved by such an offset.
int64_t zoneOffsetSeconds(int64_t utcFileTime);
int64_t shiftedBy(int64_t fileTime, int64_t offsetSeconds);

// time plus or minus whole seconds, wrapping as two's complement arithmetic does.
int64_t addSeconds(int64_t time, int64_t seconds);
// Whole seconds between two times whatever their order, saturated at INT32_MAX.
int timeDistance(int64_t a, int64_t b);

} // namespace dunmere

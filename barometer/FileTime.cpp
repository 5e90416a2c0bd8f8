#include "barometer/FileTime.h"

#include "platform/SystemTime.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace dunmere {
namespace {

constexpr int64_t kTicksPerMSec = 10000;
// Zone rules are looked up for instants between 1601 and 3000; beyond, the nearest end's rules.
constexpr int64_t kFirstRuleSecond = -11644473600LL;
constexpr int64_t kLastRuleSecond = 32503680000LL;

int64_t saturate(__int128 value)
{
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::clamp<__int128>(value, lo, hi));
}

int64_t floorDiv(int64_t value, int64_t divisor)
{
    const int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// Offset of local time from UTC in seconds at the given instant (seconds since 1970).
int64_t zoneOffsetAt(int64_t unixSeconds)
{
    const std::time_t at =
        static_cast<std::time_t>(std::clamp(unixSeconds, kFirstRuleSecond, kLastRuleSecond));
    std::tm local{};
    if (!localtime_r(&at, &local))
        return 0;
    return local.tm_gmtoff;
}

int64_t unixSecondsOf(int64_t fileTime)
{
    return floorDiv(msecsFromFileTime(fileTime), 1000);
}

} // namespace

int64_t fileTimeFromMSecs(int64_t msecsSinceEpoch)
{
    return saturate(static_cast<__int128>(msecsSinceEpoch) * kTicksPerMSec +
                    platform::kUnixEpochFileTime);
}

int64_t msecsFromFileTime(int64_t fileTime)
{
    return floorDiv(saturate(static_cast<__int128>(fileTime) - platform::kUnixEpochFileTime),
                    kTicksPerMSec);
}

int64_t zoneOffsetSeconds(int64_t utcFileTime)
{
    return zoneOffsetAt(unixSecondsOf(utcFileTime));
}

int64_t shiftedBy(int64_t fileTime, int64_t offsetSeconds)
{
    return saturate(static_cast<__int128>(fileTime) +
                    static_cast<__int128>(offsetSeconds) * kTicksPerSecond);
}

int64_t localFromUtc(int64_t utcFileTime)
{
    return shiftedBy(utcFileTime, zoneOffsetSeconds(utcFileTime));
}

int64_t utcFromLocal(int64_t localFileTime)
{
    // The offset that applies is the one at the UTC instant; two rounds settle it except in the
    // hour a zone repeats, where the earlier reading wins.
    int64_t offset = zoneOffsetAt(unixSecondsOf(localFileTime));
    const int64_t guess = saturate(static_cast<__int128>(localFileTime) - offset * kTicksPerSecond);
    offset = zoneOffsetAt(unixSecondsOf(guess));
    return saturate(static_cast<__int128>(localFileTime) - offset * kTicksPerSecond);
}

int64_t addSeconds(int64_t time, int64_t seconds)
{
    const uint64_t ticks = static_cast<uint64_t>(seconds) * static_cast<uint64_t>(kTicksPerSecond);
    return static_cast<int64_t>(static_cast<uint64_t>(time) + ticks);
}

int timeDistance(int64_t a, int64_t b)
{
    __int128 seconds = (static_cast<__int128>(a) - b) / kTicksPerSecond;
    if (seconds < 0)
        seconds = -seconds;
    return static_cast<int>(std::min<__int128>(seconds, std::numeric_limits<int>::max()));
}

} // namespace dunmere

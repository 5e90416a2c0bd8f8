#pragma once

#include "tools/mapwriter/Manifest.h"

#include <QByteArray>

#include <cstdint>

namespace sondrix::test {

// How a lying layer entry states its inflated size; its block stays as it is.
enum class LyingClaim
{
    ShareOfTheLimit, // its share of the most a unit may take (64 MiB)
    AllowedRatio,    // exactly the most its block may inflate to: compressed x 1040 + 64
};

enum class LyingUnits
{
    None,
    WestHalf, // the units whose bounds are centred west of the map's middle
    Every,
};

struct LyingSummary
{
    int units = 0;                   // units that lie
    int passingTheRatio = 0;         // of them, units whose every claim passes the ratio check
    std::uint64_t smallestUnit = 0;  // the least room a lying unit claims in all
    std::uint64_t smallestEntry = 0; // the least room one of its layers claims
};

// Rewrites the layer entries of a version-2 image's units as the claim says.
LyingSummary makeUnitsLie(QByteArray& image, const mapwriter::Manifest& manifest, LyingClaim claim,
                          LyingUnits which);

} // namespace sondrix::test

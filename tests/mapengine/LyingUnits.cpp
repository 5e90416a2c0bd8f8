/*
 * Overwrites the inflated sizes stated in a map image's layer entries, in place, and leaves all
 * other bytes alone. makeUnitsLie takes the unit positions from the manifest, so image and
 * manifest must belong together. It returns how many units were changed and the smallest sizes
 * claimed.
 */
#include "tests/mapengine/LyingUnits.h"

#include <algorithm>

namespace sondrix::test {

namespace {

// The format's limits: a unit takes at most 64 MiB, a block inflates at most 1040 to 1 (+ 64).
constexpr std::uint64_t kMostAUnitTakes = 64u * 1024 * 1024;
constexpr std::uint64_t kRatio = 1040;

// Reads little-endian; the cast to uint8_t keeps a negative char from setting the higher bits.
std::uint32_t getU32(const QByteArray& bytes, std::uint64_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(bytes[static_cast<qsizetype>(at) + i])) << (8 * i);
    return v;
}

void putU32(QByteArray& bytes, std::uint64_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<qsizetype>(at) + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool lies(const mapwriter::UnitInfo& unit, std::int32_t middle, LyingUnits which)
{
    // Widened to 64 bits because the sum of two int32_t edges could overflow.
    const std::int64_t centre = (std::int64_t(unit.bounds.left) + unit.bounds.right) / 2;
    return which == LyingUnits::Every || (which == LyingUnits::WestHalf && centre < middle);
}

void keepLeast(std::uint64_t& kept, std::uint64_t value)
{
    // Zero stands for nothing recorded yet.
    kept = kept == 0 ? value : std::min(kept, value);
}

} // namespace

LyingSummary makeUnitsLie(QByteArray& image, const mapwriter::Manifest& manifest, LyingClaim claim,
                          LyingUnits which)
{
    const std::int32_t middle = manifest.mapRect.centreX();
    LyingSummary summary;
    for (const mapwriter::UnitInfo& unit : manifest.units) {
        if (!lies(unit, middle, which))
            continue;
        const std::uint32_t count = getU32(image, unit.position);
        // Sets aside 64 bytes per layer, divides the rest and rounds down to a multiple of 4:
        // three layers get 67108672 / 3 = 22369557, so 22369556 each. The count must not be 0.
        const std::uint64_t share = ((kMostAUnitTakes - 64 * count) / count) & ~std::uint64_t(3);
        std::uint64_t total = 0;
        bool passing = true;
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::uint64_t entry = unit.position + 4 + 20 * n;
            // An entry is 20 bytes, with the inflated size at 12 and the compressed size at 16. A
            // block of 100 bytes allows 104064.
            const std::uint64_t allowed = getU32(image, entry + 16) * kRatio + 64;
            const std::uint64_t claimed =
                claim == LyingClaim::ShareOfTheLimit ? share : std::min(allowed, kMostAUnitTakes);
            passing = passing && claimed <= allowed;
            putU32(image, entry + 12, static_cast<std::uint32_t>(claimed));
            keepLeast(summary.smallestEntry, claimed);
            total += claimed;
        }
        keepLeast(summary.smallestUnit, total);
        ++summary.units;
        summary.passingTheRatio += passing;
    }
    return summary;
}

} // namespace sondrix::test

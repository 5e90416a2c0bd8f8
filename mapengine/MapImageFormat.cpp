#include "mapengine/MapImageFormat.h"

namespace {

// zlib cannot expand data by more than about 1032 to 1.
constexpr std::uint64_t kMaxInflateRatio = 1040;

} // namespace

bool InflatedSizeAllowed(std::uint64_t compressedSize, std::uint64_t decompressedSize)
{
    return compressedSize <= kMaxCompressedBlock && decompressedSize <= kMaxInflatedBlock &&
           decompressedSize <= compressedSize * kMaxInflateRatio + 64;
}

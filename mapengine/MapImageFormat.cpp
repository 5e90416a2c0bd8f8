#include "mapengine/MapImageFormat.h"

#include <zlib.h>

namespace {

// zlib cannot expand data by more than about 1032 to 1.
constexpr std::uint64_t kMaxInflateRatio = 1040;

} // namespace

AlignedBytes AllocAligned(std::uint64_t bytes)
{
    const std::uint64_t words = (bytes + 3) / 4;
    return AlignedBytes(new std::uint32_t[words == 0 ? 1 : words]());
}

bool InflatedSizeAllowed(std::uint64_t compressedSize, std::uint64_t decompressedSize)
{
    return compressedSize <= kMaxCompressedBlock && decompressedSize <= kMaxInflatedBlock &&
           decompressedSize <= compressedSize * kMaxInflateRatio + 64;
}

bool InflateBlock(const std::uint8_t* compressed, std::uint64_t compressedSize, std::uint8_t* out,
                  std::uint64_t decompressedSize)
{
    if (!compressed || compressedSize == 0 ||
        !InflatedSizeAllowed(compressedSize, decompressedSize))
        return false;
    uLongf length = static_cast<uLongf>(decompressedSize);
    const int rc = uncompress(out, &length, compressed, static_cast<uLong>(compressedSize));
    return rc == Z_OK && length == decompressedSize;
}

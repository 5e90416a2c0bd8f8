#pragma once

#include "mapengine/MapImageFormat.h"

#include <cstdint>

// The inflated blocks of one unit or R-tree, back to back, each starting 4-byte aligned. The room
// grows only as a block really inflates, so a block that claims more than it holds takes no more
// room than it fills, and nothing is zero-filled ahead of the inflate.
class InflatedBytes
{
public:
    // tailZeros zero bytes follow the data once it is taken (Take).
    explicit InflatedBytes(std::uint64_t tailZeros) : m_tailZeros(tailZeros) {}

    // Appends one zlib block at the next 4-byte boundary: true only when the block is within the
    // format's limits and inflates to exactly declaredSize bytes. On false nothing is appended.
    bool Append(const std::uint8_t* compressed, std::uint64_t compressedSize,
                std::uint64_t declaredSize);

    // Where the next block would start.
    std::uint64_t NextStart() const { return padded(m_size); }

    // Hands the data over, followed by the tail's zero bytes; this object is empty afterwards.
    AlignedBytes Take();

private:
    static std::uint64_t padded(std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); }
    // The room taken so far, in bytes.
    std::uint64_t Room() const { return 4 * m_words; }
    // Makes room for at least one more byte, growing towards limit (the most the block may need).
    void Grow(std::uint64_t limit);
    void Reserve(std::uint64_t bytes);
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(m_data.get()); }

    AlignedBytes m_data;
    std::uint64_t m_words = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_tailZeros;
};

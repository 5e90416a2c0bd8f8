/*
 * Inflates zlib blocks one behind the other into a single growing word buffer. Append rounds the
 * fill level up to a word boundary, streams the block in, calls Grow whenever the room is used up,
 * and puts the fill level back on failure. Take ends the sequence by adding the tail and giving
 * the buffer away.
 */
#include "mapengine/InflatedBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The first room a block gets; it then doubles up to the size the block claims.
constexpr std::uint64_t kFirstRoom = 64 * 1024;

} // namespace

void InflatedBytes::Reserve(std::uint64_t bytes)
{
    const std::uint64_t words = (bytes + 3) / 4;
    if (words <= m_words)
        return;
    AlignedBytes larger(new std::uint32_t[words]); // filled by the inflate, not before
    if (m_size > 0)
        std::memcpy(larger.get(), m_data.get(), m_size);
    m_data = std::move(larger);
    m_words = words;
}

void InflatedBytes::Grow(std::uint64_t limit)
{
    // With 64 KiB full and a limit of 100 KiB the room becomes 100 KiB, not 128.
    const std::uint64_t doubled = std::max(Room() * 2, m_size + kFirstRoom);
    Reserve(std::min(limit, doubled));
}

bool InflatedBytes::Append(const std::uint8_t* compressed, std::uint64_t compressedSize,
                           std::uint64_t declaredSize)
{
    if (!compressed || compressedSize == 0 || !InflatedSizeAllowed(compressedSize, declaredSize))
        return false;
    const std::uint64_t before = m_size;
    const std::uint64_t start = padded(m_size);
    const std::uint64_t end = start + declaredSize;
    Reserve(std::min(end + m_tailZeros, start + kFirstRoom));
    // With 5 bytes held the block starts at 8; bytes 5 to 7 are cleared here because Reserve
    // leaves new room unset.
    if (start > m_size)
        std::memset(Bytes() + m_size, 0, start - m_size);
    m_size = start;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        m_size = before;
        return false;
    }
    z.next_in = const_cast<Bytef*>(compressed);
    z.avail_in = static_cast<uInt>(compressedSize);
    int rc = Z_OK;
    while (rc == Z_OK) {
        // Past the claimed size only the end of the stream may follow: one spare byte tells.
        std::uint8_t spare = 0;
        if (m_size < end) {
            if (m_size == Room())
                Grow(end + m_tailZeros);
            z.next_out = Bytes() + m_size;
            z.avail_out = static_cast<uInt>(std::min(Room(), end) - m_size);
        } else {
            z.next_out = &spare;
            z.avail_out = 1;
        }
        const uInt offered = z.avail_out;
        // Input that stops short makes inflate return Z_BUF_ERROR once it can get no further,
        // which ends the loop.
        rc = inflate(&z, Z_NO_FLUSH);
        const uInt written = offered - z.avail_out;
        if (m_size == end && written > 0)
            rc = Z_BUF_ERROR; // the block holds more than it claims
        else
            m_size += written;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || m_size != end) {
        // The old fill level drops the partial block; earlier blocks and the enlarged room stay.
        m_size = before;
        return false;
    }
    return true;
}

AlignedBytes InflatedBytes::Take()
{
    Reserve(m_size + m_tailZeros);
    if (m_tailZeros > 0)
        std::memset(Bytes() + m_size, 0, m_tailZeros);
    m_words = 0;
    m_size = 0;
    return std::move(m_data);
}

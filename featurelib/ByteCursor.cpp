/*
 * Packs and unpacks little-endian fields by shifting, whatever the byte order of the host. The
 * writer appends to the caller's vector and builds its fields on raw. The reader checks lengths
 * against what remains before it moves.
 */
#include "featurelib/ByteCursor.h"

#include <cstring>

namespace bytes {

void putU32(uint8_t* at, uint32_t value)
{
    // Low byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getU32(const uint8_t* at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

std::string fixedText(const uint8_t* field, size_t length)
{
    const auto* text = reinterpret_cast<const char*>(field);
    // The search stops at length, so a field filled to the end needs no terminator.
    const void* zero = std::memchr(text, 0, length);
    return std::string(text, zero ? static_cast<const char*>(zero) - text : length);
}

void Writer::u32(uint32_t value)
{
    uint8_t field[4];
    putU32(field, value);
    raw(field, sizeof field);
}

void Writer::f64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    u32(static_cast<uint32_t>(bits));
    u32(static_cast<uint32_t>(bits >> 32));
}

void Writer::raw(const void* data, size_t length)
{
    const auto* begin = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), begin, begin + length);
}

void Writer::string(const std::string& text)
{
    u32(static_cast<uint32_t>(text.size()));
    raw(text.data(), text.size());
}

bool Reader::raw(void* out, uint64_t length)
{
    // Comparing with the rest, instead of adding to the position, cannot overflow for a huge
    // length.
    if (length > remaining())
        return false;
    if (length > 0)
        std::memcpy(out, m_data + m_position, static_cast<size_t>(length));
    m_position += length;
    return true;
}

bool Reader::skip(uint64_t length)
{
    if (length > remaining())
        return false;
    m_position += length;
    return true;
}

bool Reader::u32(uint32_t& value)
{
    uint8_t field[4];
    if (!raw(field, sizeof field))
        return false;
    value = getU32(field);
    return true;
}

bool Reader::i32(int32_t& value)
{
    uint32_t bits = 0;
    if (!u32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool Reader::f64(double& value)
{
    uint32_t low = 0;
    uint32_t high = 0;
    // Eight bytes are required up front, so a failure cannot leave the cursor between the halves.
    if (remaining() < 8 || !u32(low) || !u32(high))
        return false;
    const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool Reader::string(std::string& text)
{
    const uint64_t start = m_position;
    uint32_t length = 0;
    if (!u32(length) || length > remaining()) {
        // The length may already have been consumed, so the cursor goes back before it.
        m_position = start;
        return false;
    }
    text = fixedText(m_data + m_position, length);
    // Moves by the stored length, not the text's: five bytes with a zero in third place give two
    // characters but advance five.
    m_position += length;
    return true;
}

} // namespace bytes

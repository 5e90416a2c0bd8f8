/*
 * Builds a binary buffer field by field: integers are cut into bytes by shifts, so the output is
 * little-endian on any host, and floating-point values go through u32 as raw bits.
 */
#include "tools/mapwriter/ByteSink.h"

#include <cstring>

namespace mapwriter {

void ByteSink::u8(std::uint8_t v)
{
    m_data.append(static_cast<char>(v));
}

void ByteSink::u16(std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    m_data.append(bytes, 2);
}

void ByteSink::u32(std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    m_data.append(bytes, 4);
}

void ByteSink::f32(float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteSink::f64(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Low word first: with u32's own order this gives the eight bytes of a little-endian 64-bit
    // value.
    u32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    u32(static_cast<std::uint32_t>(bits >> 32));
}

void ByteSink::zeros(int count)
{
    m_data.append(count, '\0');
}

void ByteSink::pad4()
{
    while (m_data.size() % 4 != 0)
        u8(0);
}

void ByteSink::patchU32(qsizetype pos, std::uint32_t v)
{
    // The four bytes must already exist; this fills room reserved earlier.
    for (int i = 0; i < 4; ++i)
        m_data[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void ByteSink::patch(qsizetype pos, const QByteArray& bytes)
{
    // Swaps in as many bytes as it takes out, so later positions stay valid.
    m_data.replace(pos, bytes.size(), bytes);
}

} // namespace mapwriter

/*
 * Computes and checks a CRC through one table-driven register loop, with the table built at
 * compile time.
 */
#include "featurelib/Crc16.h"

#include <array>

namespace {

constexpr uint16_t kReflectedPolynomial = 0x8408;
constexpr uint16_t kResidue = 0xF0B8;

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    // Each entry is the register after eight shifts of that byte value; entry 1 becomes 0x1189.
    for (unsigned value = 0; value < 256; ++value) {
        uint16_t reg = static_cast<uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? static_cast<uint16_t>((reg >> 1) ^ kReflectedPolynomial)
                             : static_cast<uint16_t>(reg >> 1);
        table[value] = reg;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

uint16_t runRegister(const unsigned char* data, int32_t length)
{
    uint16_t reg = 0xFFFF;
    // The reflected register shifts out at its low end, so its low byte picks the entry.
    for (int32_t i = 0; i < length; ++i)
        reg = static_cast<uint16_t>(kTable[(data[i] ^ reg) & 0xFFu] ^ (reg >> 8));
    return reg;
}

} // namespace

uint16_t GetCrc16(const unsigned char* data, int32_t length)
{
    if (!data || length <= 0)
        return 0;
    return static_cast<uint16_t>(~runRegister(data, length));
}

bool IsCrc16_OK(const unsigned char* data, int32_t length)
{
    if (!data || length <= 0)
        return false;
    // The stored CRC runs through the register too, so it need not be split off and compared.
    return runRegister(data, length) == kResidue;
}

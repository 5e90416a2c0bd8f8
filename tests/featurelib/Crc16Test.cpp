/*
 * Tests the 16-bit checksum against known values, then the way records use it: data followed by
 * its CRC, which the checker accepts or refuses as a whole. A helper appends the CRC so that sound
 * records can be built and then damaged bit by bit.
 */
#include "featurelib/Crc16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Crc16Test_cpp {

namespace {

const unsigned char* bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// Appends the CRC with its low byte first, so 0x906E is stored as 6E 90. In the opposite order the
// check over the whole record would fail.
std::vector<unsigned char> withCrc(std::vector<unsigned char> data)
{
    const uint16_t crc = GetCrc16(data.data(), static_cast<int32_t>(data.size()));
    data.push_back(static_cast<unsigned char>(crc & 0xFF));
    data.push_back(static_cast<unsigned char>(crc >> 8));
    return data;
}

TEST(Crc16Test, PublishedCheckValues)
{
    EXPECT_EQ(GetCrc16(bytes("123456789"), 9), 0x906E);
    // Other published X.25 values: a single "A" and the empty run.
    EXPECT_EQ(GetCrc16(bytes("A"), 1), 0xA3F5);
    EXPECT_EQ(GetCrc16(bytes(""), 0), 0);
    // A negative length counts as an empty run and gives 0.
    EXPECT_EQ(GetCrc16(bytes("123"), -1), 0);
    EXPECT_FALSE(IsCrc16_OK(bytes(""), 0));
    EXPECT_FALSE(IsCrc16_OK(nullptr, 4));
}

TEST(Crc16Test, RecordFollowedByItsCrcChecksAndAnyFlippedBitFails)
{
    const char* digits = "123456789";
    const auto record = withCrc(std::vector<unsigned char>(digits, digits + 9));
    ASSERT_EQ(record[9], 0x6E);
    ASSERT_EQ(record[10], 0x90);
    EXPECT_TRUE(IsCrc16_OK(record.data(), static_cast<int32_t>(record.size())));
    // The register over a record and its CRC ends at the residue 0xF0B8 (complemented here).
    EXPECT_EQ(GetCrc16(record.data(), static_cast<int32_t>(record.size())), 0xF0B8 ^ 0xFFFF);

    // 11 bytes of 8 bits make 88 damaged records. The two CRC bytes are included, so damage to the
    // checksum itself must be noticed too.
    for (size_t byte = 0; byte < record.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            auto damaged = record;
            damaged[byte] ^= static_cast<unsigned char>(1u << bit);
            EXPECT_FALSE(IsCrc16_OK(damaged.data(), static_cast<int32_t>(damaged.size())))
                << "byte " << byte << " bit " << bit;
        }
    }
}

// All 256 byte values in falling order, zero and values above 127 included, so a signed char or a
// stop at zero would show.
TEST(Crc16Test, BinaryRecordsOfEveryByteValueCheck)
{
    std::vector<unsigned char> data(256);
    for (int i = 0; i < 256; ++i)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>(255 - i);
    const auto record = withCrc(data);
    EXPECT_TRUE(IsCrc16_OK(record.data(), static_cast<int32_t>(record.size())));
}

} // namespace

} // namespace Crc16Test_cpp

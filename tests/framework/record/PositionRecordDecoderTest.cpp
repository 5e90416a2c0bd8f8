/*
 * Checks the test decoder for position records against the library's own writer, and then its
 * handling of input with the wrong length. Other tests can rely on decoded geometry only if both
 * sides agree on the place and width of each field.
 */
#include "tests/support/PositionRecordDecoder.h"

#include "common/PositionInfo.h"

#include <gtest/gtest.h>

namespace sondrix::test::PositionRecordDecoderTest_cpp {
namespace {

// The library's writer against the decoder written from the record's table.
TEST(PositionRecordDecoderTest, ReadsWhatTheLibraryWrites)
{
    PositionInfo pos;
    pos.dLon = 116.25;
    pos.dLat = -39.5;
    pos.dHeight = 1234.5;
    // The top bit is set and all four bytes differ, so a signed reading or a wrong byte order
    // would show.
    pos.uUtcTime = 0x89abcdefu;
    pos.dPdop = 1.5;
    pos.dDop2 = 1.5;
    pos.dSpeed = 3.25;
    pos.usSatNum = 0x1234;
    pos.dHdop = 0.75;
    // The reserved doubles get different values, so that swapped fields are noticed.
    pos.dReserved1 = 7;
    pos.dReserved2 = 8;
    pos.fGeoidSep = -12.5f;
    pos.ucReserved = 0xa5;
    pos.dReserved3 = 9;
    pos.dReserved4 = 10;
    pos.dReserved5 = 11;
    QByteArray bytes;
    pos.writeToBuffer(bytes);
    ASSERT_EQ(bytes.size(), kPositionRecordSize);
    const auto decoded = decodePosition(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->lon, 116.25);
    EXPECT_EQ(decoded->lat, -39.5);
    EXPECT_EQ(decoded->height, 1234.5);
    EXPECT_EQ(decoded->utc, 0x89abcdefu);
    EXPECT_EQ(decoded->pdop, 1.5);
    EXPECT_EQ(decoded->dop2, 1.5);
    EXPECT_EQ(decoded->speed, 3.25);
    EXPECT_EQ(decoded->satellites, 0x1234);
    // Padding has no field in PositionInfo, and the writer is expected to fill it with zero.
    EXPECT_EQ(decoded->padding, 0);
    EXPECT_EQ(decoded->hdop, 0.75);
    EXPECT_EQ(decoded->reserved1, 7);
    EXPECT_EQ(decoded->reserved2, 8);
    EXPECT_EQ(decoded->geoidSep, -12.5f);
    EXPECT_EQ(decoded->reserved, 0xa5);
    EXPECT_EQ(decoded->reserved3, 9);
    EXPECT_EQ(decoded->reserved4, 10);
    EXPECT_EQ(decoded->reserved5, 11);
}

TEST(PositionRecordDecoderTest, ShortAndRaggedInputIsRefused)
{
    const QByteArray two(2 * kPositionRecordSize, '\0');
    EXPECT_FALSE(decodePosition(QByteArray(kPositionRecordSize - 1, '\0')));
    // Starting one byte past the second record's start leaves one byte too few.
    EXPECT_FALSE(decodePosition(two, kPositionRecordSize + 1));
    EXPECT_FALSE(decodePosition(two, -1));
    // The last offset that fits, with exactly one record left after it.
    EXPECT_TRUE(decodePosition(two, kPositionRecordSize));
    // One extra byte makes the whole list fail, instead of returning the two complete records.
    EXPECT_FALSE(decodePositions(two + 'x'));
    ASSERT_TRUE(decodePositions(two));
    EXPECT_EQ(decodePositions(two)->size(), 2);
}

} // namespace
} // namespace sondrix::test::PositionRecordDecoderTest_cpp

/*
 * Checks the conversion between QString and GB bytes in both directions, including the byte count
 * and the reading of C strings.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace TextTest_cpp {

namespace {

TEST(TextTest, ChineseRoundTripsThroughTwoBytesPerCharacter)
{
    const QString text = QStringLiteral("测量点 A1");
    const QByteArray gb = platform::toGb(text);
    // 测 is B2 E2 in GB2312.
    EXPECT_EQ(static_cast<unsigned char>(gb.at(0)), 0xB2);
    EXPECT_EQ(static_cast<unsigned char>(gb.at(1)), 0xE2);
    // Three Chinese characters take two bytes each; the space, A and 1 take one each, giving 9.
    EXPECT_EQ(gb.size(), 3 * 2 + 3);
    EXPECT_EQ(platform::gbLength(text), 9);
    EXPECT_EQ(platform::fromGb(gb), text);
    EXPECT_EQ(platform::fromGb(platform::toGbString(text)), text);
}

TEST(TextTest, NullAndExplicitLengthAreHonoured)
{
    EXPECT_TRUE(platform::fromGb(static_cast<const char*>(nullptr)).isEmpty());
    // The length ends the read before the d.
    EXPECT_EQ(platform::fromGb("abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(platform::fromGb("abc"), QStringLiteral("abc"));
}

} // namespace

} // namespace TextTest_cpp

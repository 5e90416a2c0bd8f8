/*
 * Checks the two small text codecs behind the library tables: key:value pairs joined by
 * semicolons, and UUIDs as hex digits. A KeyValueText collects pairs through append() and yields
 * them with text(), while the static value() finds one key in such a text. The parameterized suite
 * feeds value() with fixed texts, and the later tests send escaped values through both halves.
 */
#include "projectdb/featurelibdb/KeyValueText.h"
#include "projectdb/featurelibdb/LibUuidText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>

namespace KeyValueTextTest_cpp {

using featurelibdb::KeyValueText;

namespace {

struct ValueCase
{
    const char* text;
    const char* key;
    const char* expected;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" key " << c.key;
}

class KeyValueLookup : public ::testing::TestWithParam<ValueCase>
{};

// A missing key and an empty value both pass as an empty expected text, because QString compares
// null and empty as equal.
TEST_P(KeyValueLookup, FindsWholeKeysOnly)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(KeyValueText::value(QString::fromUtf8(c.text), QString::fromUtf8(c.key)),
              QString::fromUtf8(c.expected));
}

// In the escaped cases a backslash is dropped only before a semicolon or another backslash. So
// C:\path\\x reads as C:\path\x, where the first backslash stays because p follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, KeyValueLookup,
    ::testing::Values(ValueCase{"width:1;color:16711680;type:1", "color", "16711680"},
                      ValueCase{"width:1;color:16711680;type:1", "type", "1"},
                      ValueCase{"color:255;type:2", "width", ""},
                      ValueCase{"width:3;color:;type:1", "color", ""},
                      // A key inside another key or inside a value is no match.
                      ValueCase{"FillColor:65280;LineColor:0", "Color", ""},
                      ValueCase{"default:max length;length:60", "length", "60"},
                      ValueCase{"default:a\\;b;length:7", "default", "a;b"},
                      ValueCase{"default:a\\;b;length:7", "length", "7"},
                      ValueCase{"default:C:\\path\\\\x;length:7", "default", "C:\\path\\x"},
                      // Texts written before escaping existed read as they always did.
                      ValueCase{"default:C:\\temp;length:5", "default", "C:\\temp"},
                      ValueCase{"default:a;b;length:5", "default", "a"},
                      ValueCase{"noseparator;key:v", "key", "v"},
                      ValueCase{"Key:upper;key:lower", "key", "lower"}, ValueCase{"", "key", ""}));

TEST(KeyValueText, EscapedValuesRoundTrip)
{
    const QStringList values = {QString(),
                                QStringLiteral("plain"),
                                QStringLiteral("a;b;;c"),
                                QStringLiteral("back\\slash\\"),
                                QStringLiteral("length:60"),
                                QStringLiteral("\\;"),
                                QString::fromUtf8("测量;点")};
    for (const QString& value : values) {
        KeyValueText text;
        text.append(QStringLiteral("default"), value);
        text.append(QStringLiteral("length"), QStringLiteral("60"));
        EXPECT_EQ(KeyValueText::value(text.text(), QStringLiteral("default")), value)
            << text.text().toStdString();
        // The value length:60 and the semicolons inside other values must not be taken for the
        // real length pair that follows.
        EXPECT_EQ(KeyValueText::value(text.text(), QStringLiteral("length")), QStringLiteral("60"))
            << text.text().toStdString();
    }
}

TEST(KeyValueText, PlainValuesAreWrittenUnchanged)
{
    KeyValueText text;
    text.append(QStringLiteral("default"), QString());
    text.append(QStringLiteral("length"), QStringLiteral("60"));
    EXPECT_EQ(text.text(), QStringLiteral("default:;length:60"));
}

TEST(LibUuidText, ReadsPairsAndKeepsTheRest)
{
    std::array<uint8_t, 16> bytes{};
    featurelibdb::uuidFromText(QStringLiteral("00112233445566778899AABBCCDDEEFF"), bytes.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0x11 * i) << i;
    EXPECT_EQ(featurelibdb::uuidToText(bytes.data()),
              QStringLiteral("00112233445566778899aabbccddeeff"));

    // Seven digits make three pairs; the leftover d is ignored, so byte 3 keeps its 0x77.
    bytes.fill(0x77);
    featurelibdb::uuidFromText(QStringLiteral("a1b2c3d"), bytes.data());
    EXPECT_EQ(bytes[0], 0xA1);
    EXPECT_EQ(bytes[1], 0xB2);
    EXPECT_EQ(bytes[2], 0xC3);
    EXPECT_EQ(bytes[3], 0x77);

    // A character that is not a hex digit counts as 0: zz gives 0x00 and 9g gives 0x90.
    featurelibdb::uuidFromText(QStringLiteral("zz9g"), bytes.data());
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x90);
}

} // namespace

} // namespace KeyValueTextTest_cpp

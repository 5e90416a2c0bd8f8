/*
 * Checks number formatting and parsing that must not depend on the locale, along with coordinates
 * and numbers beyond a double's range. Each test runs under a German locale set by the fixture,
 * where a comma is the decimal sign. The QString parsers return the value and report success
 * through a flag, while the string_view parsers return success and write the value to a reference.
 */
#include "platform/Numbers.h"

#include "platform/Coordinates.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>

namespace NumbersTest_cpp {

namespace {

// Both locale settings belong to the whole process, so they are set before each test and put back
// to C afterwards.
class NumbersTest : public testing::Test
{
protected:
    // A comma-decimal locale must change nothing.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(NumbersTest, FormatsWithPointWhateverTheLocale)
{
    // No grouping separator appears either: a German format could give 1.234,50.
    EXPECT_EQ(platform::formatNumber(1234.5, 'f', 2), QStringLiteral("1234.50"));
    EXPECT_EQ(platform::formatNumber(-0.125), QStringLiteral("-0.125"));
    EXPECT_EQ(platform::formatNumber(qint64{-42}), QStringLiteral("-42"));
}

TEST_F(NumbersTest, ParsesTextTable)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // A number has one sign: from_chars alone would read the rest of "+-5" as -5.
    const Case cases[] = {{"1.5", true, 1.5}, {" -2.25 ", true, -2.25}, {"1,5", false, 0},
                          {"", false, 0},     {"abc", false, 0},        {"1e3", true, 1000},
                          {"+7", true, 7},    {"+-5", false, 0},        {"-+5", false, 0},
                          {"--5", false, 0},  {"++5", false, 0},        {"+", false, 0},
                          {"-5", true, -5}};
    for (const Case& c : cases) {
        bool ok = false;
        const double v = platform::parseDouble(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // A refused text must also return 0, not the part that could be read.
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        double raw = 0;
        // Only the QString overload trims spaces, so " -2.25 " succeeds there and fails here.
        EXPECT_EQ(platform::parseDouble(std::string_view(c.text), raw), c.ok && c.text[0] != ' ')
            << c.text;
    }
}

TEST_F(NumbersTest, ParsesIntegers)
{
    bool ok = false;
    EXPECT_EQ(platform::parseInt(QStringLiteral("123"), &ok), 123);
    EXPECT_TRUE(ok);
    // Trailing characters refuse the whole text; the leading 12 is not returned.
    EXPECT_EQ(platform::parseInt(QStringLiteral("12x"), &ok), 0);
    EXPECT_FALSE(ok);
    long long v = 0;
    EXPECT_TRUE(platform::parseInt(std::string_view("-9"), v));
    EXPECT_EQ(v, -9);
    EXPECT_FALSE(platform::parseInt(std::string_view("9-"), v));
    for (const char* twoSigns : {"+-9", "-+9", "--9", "++9"}) {
        EXPECT_FALSE(platform::parseInt(std::string_view(twoSigns), v)) << twoSigns;
        EXPECT_EQ(platform::parseInt(QString::fromLatin1(twoSigns), &ok), 0) << twoSigns;
        EXPECT_FALSE(ok) << twoSigns;
    }
}

// A coordinate is one signed number within its limit: a doubled sign is refused, not read as the
// opposite hemisphere.
TEST_F(NumbersTest, CoordinatesHaveOneSign)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // The limit itself is allowed, so 90 passes and -90.5 does not. Spaces may surround the number
    // but not follow its sign. NaN needs its own refusal, because it compares false with any
    // limit.
    const Case cases[] = {{"+5", true, 5},    {" -5 ", true, -5}, {"+-5", false, 0},
                          {"-+5", false, 0},  {"--5", false, 0},  {"++5", false, 0},
                          {"+ 5", false, 0},  {"+90", true, 90},  {"-90.5", false, 0},
                          {"+inf", false, 0}, {"-nan", false, 0}};
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(platform::parseCoordinate(c.text, platform::kMaxLatitude, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Which side of a double's range a number that from_chars finds out of range lies on.
TEST_F(NumbersTest, OutOfRangeNumbersAreTooSmallOrTooLarge)
{
    struct Case
    {
        const char* text;
        bool tooSmall;
    };
    // The exponent alone does not decide, as the digits shift it: 0.0001e-320 is 1e-324, below the
    // smallest double, though 1e-320 could still be held. Likewise 12345e305 is 1.2345e309, above
    // the largest double of about 1.8e308.
    const Case cases[] = {{"1e-400", true},      {"-1e-400", true},    {"999e-400", true},
                          {"0.0001e-320", true}, {"1e309", false},     {"-1e309", false},
                          {"1e+400", false},     {"0.001e312", false}, {"12345e305", false},
                          {"1E-999999999", true}};
    for (const Case& c : cases) {
        const std::string_view text(c.text);
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars gives the same error for both ends of the range and leaves the value
        // unchanged, so isTooSmallForDouble has to tell them apart from the text.
        ASSERT_EQ(result.ec, std::errc::result_out_of_range) << c.text;
        EXPECT_EQ(platform::isTooSmallForDouble(text), c.tooSmall) << c.text;
    }
}

} // namespace

} // namespace NumbersTest_cpp

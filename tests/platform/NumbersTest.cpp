#include "platform/Numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace NumbersTest_cpp {

namespace {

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
    const Case cases[] = {{"1.5", true, 1.5}, {" -2.25 ", true, -2.25}, {"1,5", false, 0},
                          {"", false, 0},     {"abc", false, 0},        {"1e3", true, 1000},
                          {"+7", true, 7}};
    for (const Case& c : cases) {
        bool ok = false;
        const double v = platform::parseDouble(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        double raw = 0;
        EXPECT_EQ(platform::parseDouble(std::string_view(c.text), raw), c.ok && c.text[0] != ' ')
            << c.text;
    }
}

TEST_F(NumbersTest, ParsesIntegers)
{
    bool ok = false;
    EXPECT_EQ(platform::parseInt(QStringLiteral("123"), &ok), 123);
    EXPECT_TRUE(ok);
    EXPECT_EQ(platform::parseInt(QStringLiteral("12x"), &ok), 0);
    EXPECT_FALSE(ok);
    long long v = 0;
    EXPECT_TRUE(platform::parseInt(std::string_view("-9"), v));
    EXPECT_EQ(v, -9);
    EXPECT_FALSE(platform::parseInt(std::string_view("9-"), v));
}

} // namespace

} // namespace NumbersTest_cpp

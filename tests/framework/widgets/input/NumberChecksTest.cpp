/*
 * Checks number input at two moments: QValidatorDelgate corrects a finished text, and
 * CPMyDoubleValidator judges a text while it is typed. The first two tables hold one case per row,
 * and a test builds a fresh object for each row so that no range carries over. Both classes edit
 * or read the text through a reference, so the tests work on named QString variables. A fixture
 * swaps the default locale to show that the decimal point does not depend on it.
 */
#include "framework/widgets/CPMyDoubleValidator.h"
#include "framework/widgets/QValidatorDelgate.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

#include <gtest/gtest.h>

namespace NumberChecksTest_cpp {

namespace {

// One call of CheckNumString(): ok is the expected return value and result the text expected
// afterwards. With ok false the text was usually corrected, but for NoneType it is refused and
// left as it was.
struct CheckCase
{
    const char* name;
    QValidatorDelgate::enumDataTp type;
    double bottom;
    double top;
    int decimals;
    const char* text;
    bool ok;
    const char* result;
};

// Corrections of finished texts: nearest bound for out-of-range or no number, fixed decimals.
const CheckCase kChecks[] = {
    {"int no number", QValidatorDelgate::IntType, 1, 10, 0, "abc", false, "1"},
    {"int below", QValidatorDelgate::IntType, 1, 10, 0, "0", false, "1"},
    {"int above", QValidatorDelgate::IntType, 1, 10, 0, "11", false, "10"},
    {"int inside", QValidatorDelgate::IntType, 1, 10, 0, "7", true, "7"},
    {"int keeps leading zeros", QValidatorDelgate::IntType, 1, 10, 0, "007", true, "007"},
    {"int reversed bounds widen", QValidatorDelgate::IntType, 10.0, 1.0, 0, "-999999999", true,
     "-999999999"},
    {"int bounds truncated", QValidatorDelgate::IntType, 1.9, 5.7, 0, "6", false, "5"},
    {"int bounds truncated low", QValidatorDelgate::IntType, 1.9, 5.7, 0, "0", false, "1"},
    {"real gets decimals", QValidatorDelgate::DoubleType, 0, 100, 2, "5", false, "5.00"},
    {"real already fixed", QValidatorDelgate::DoubleType, 0, 100, 2, "5.00", true, "5.00"},
    {"real above", QValidatorDelgate::DoubleType, 0, 100, 2, "150", false, "100.00"},
    {"real no number", QValidatorDelgate::DoubleType, 0, 100, 2, "x", false, "0.00"},
    {"real comma is no number", QValidatorDelgate::DoubleType, 0, 100, 2, "5,5", false, "0.00"},
    // Decimals outside 0 to 10 write none.
    {"real 12 decimals write none", QValidatorDelgate::DoubleType, 0, 10, 12, "3.14159", false,
     "3"},
    {"real 11 decimals write none", QValidatorDelgate::DoubleType, 0, 10, 11, "2", true, "2"},
    {"real 10 decimals write ten", QValidatorDelgate::DoubleType, 0, 10, 10, "2", false,
     "2.0000000000"},
    {"none leaves text", QValidatorDelgate::NoneType, 0, 10, 0, "abc", false, "abc"},
};

// Runs the rows of kChecks. Integer bounds lose their fraction first, so 1.9 to 5.7 becomes 1 to 5
// and "6" turns into "5". A real number inside the range still returns false when its decimals
// must be written out, as "5" does on becoming "5.00".
TEST(QValidatorDelgateTest, CorrectsFinishedTexts)
{
    for (const CheckCase& c : kChecks) {
        QValidatorDelgate check;
        check.SetValidator(c.type, c.bottom, c.top, c.decimals);
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(check.CheckNumString(text), c.ok) << c.name;
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.name;
    }
}

// A new object has no validator: the check returns false and must not touch the text, since there
// is no bound to move it to.
TEST(QValidatorDelgateTest, WithoutValidatorRefusesAndLeavesText)
{
    QValidatorDelgate check;
    EXPECT_EQ(check.GetValidator(), nullptr);
    QString text = QStringLiteral("12");
    EXPECT_FALSE(check.CheckNumString(text));
    EXPECT_EQ(text, QStringLiteral("12"));
}

TEST(QValidatorDelgateTest, CopiesTheRangeOfAFieldsValidator)
{
    QValidatorDelgate check;
    QIntValidator whole(1, 10);
    // Here the type and range come from an existing validator. The copied range 1 to 10 is proved
    // by "15" being pulled down to "10".
    check.SetValidator(&whole);
    EXPECT_EQ(check.GetDataType(), QValidatorDelgate::IntType);
    QString text = QStringLiteral("15");
    check.CheckNumString(text);
    EXPECT_EQ(text, QStringLiteral("10"));

    // The same object is set again without a reset, so the integer type and range must give way.
    // "-7" lies below -5.5 and becomes that bound written with three decimals.
    CPMyDoubleValidator real(-5.5, 10, 3, nullptr);
    check.SetValidator(&real);
    EXPECT_EQ(check.GetDataType(), QValidatorDelgate::DoubleType);
    text = QStringLiteral("-7");
    check.CheckNumString(text);
    EXPECT_EQ(text, QStringLiteral("-5.500"));

    // A null pointer is a valid argument and takes the object back to having no type and no
    // validator.
    check.SetValidator(nullptr);
    EXPECT_EQ(check.GetDataType(), QValidatorDelgate::NoneType);
    EXPECT_EQ(check.GetValidator(), nullptr);
}

// Comma-decimal locales must not change what a field takes.
class GermanLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale is a copy of the current default, so it has to be taken
        // before setDefault() replaces it.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The default locale belongs to the whole process. Without this, tests that run later would
    // work with German number rules.
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

TEST_F(GermanLocale, NumberFieldTakesPointNotComma)
{
    // The validator is built after SetUp(), when German is already the default, so a dependence on
    // that default would show up here.
    CPMyDoubleValidator field(0, 100, 2, nullptr);
    int pos = 0;
    QString point = QStringLiteral("5.5");
    QString comma = QStringLiteral("5,5");
    EXPECT_EQ(field.validate(point, pos), QValidator::Acceptable);
    EXPECT_EQ(field.validate(comma, pos), QValidator::Invalid);

    QValidatorDelgate check;
    check.SetValidator(QValidatorDelgate::DoubleType, 0, 100, 2);
    // The corrected text is also written with a point: two decimals turn "5.5" into "5.50", not
    // "5,50".
    QString text = QStringLiteral("5.5");
    check.CheckNumString(text);
    EXPECT_EQ(text, QStringLiteral("5.50"));
}

// One call of validate() on a text as it stands in the middle of typing, with the state expected
// for the given range and number of decimals.
struct ValidateCase
{
    const char* name;
    double bottom;
    double top;
    int decimals;
    const char* text;
    QValidator::State state;
};

// While typing: a prefix that can still reach the range is Intermediate, one that cannot is
// Invalid.
const ValidateCase kValidates[] = {
    {"prefix of 50 in 10-100", 10, 100, 2, "5", QValidator::Intermediate},
    {"50 in 10-100", 10, 100, 2, "50", QValidator::Acceptable},
    {"1000 cannot shrink", 10, 100, 2, "1000", QValidator::Invalid},
    {"91 over 90", -90, 90, 2, "91", QValidator::Invalid},
    {"lone minus", -90, 90, 2, "-", QValidator::Intermediate},
    {"empty", -90, 90, 2, "", QValidator::Intermediate},
    {"-9 on the way to -95", -100, -90, 0, "-9", QValidator::Intermediate},
    {"0.5 cannot grow to 10", 10, 100, 2, "0.5", QValidator::Invalid},
    {"1.0 on the way to 1.05", 1.05, 2, 2, "1.0", QValidator::Intermediate},
    {"too many decimals", 0, 100, 2, "5.123", QValidator::Invalid},
    {"positive into negative range", -100, -10, 2, "5", QValidator::Invalid},
};

// Runs the rows of kValidates. "5" can still become 50 in 10 to 100, so it is Intermediate, but
// digits added to "0.5" never lift it to 10, so it is Invalid. Negative ranges work the same way:
// "-9" may grow to -95.
TEST(CPMyDoubleValidatorTest, TypedPrefixesStayIntermediateWhileReachable)
{
    for (const ValidateCase& c : kValidates) {
        CPMyDoubleValidator v(c.bottom, c.top, c.decimals, nullptr);
        QString text = QString::fromUtf8(c.text);
        // The cursor is put behind the last character, where it stands after typing.
        int pos = int(text.size());
        EXPECT_EQ(v.validate(text, pos), c.state) << c.name;
    }
}

// A number outside the range becomes the bound in general notation, the decimals counting as
// significant digits.
TEST(CPMyDoubleValidatorTest, FixupWritesTheBoundWithTheDecimalsAsSignificantDigits)
{
    // General notation turns to an exponent once the number has more whole digits than the
    // precision. 1000 has four, so a precision of 2 writes "1e+03" and the precision of 4 used
    // below writes "1000".
    CPMyDoubleValidator two(0, 1000, 2, nullptr);
    QString text = QStringLiteral("2000");
    two.fixup(text);
    EXPECT_EQ(text, QStringLiteral("1e+03"));

    CPMyDoubleValidator four(-1000, 1000, 4, nullptr);
    text = QStringLiteral("2000");
    four.fixup(text);
    EXPECT_EQ(text, QStringLiteral("1000"));
    text = QStringLiteral("-2000");
    four.fixup(text);
    EXPECT_EQ(text, QStringLiteral("-1000"));

    text = QStringLiteral("12.5");
    four.fixup(text);
    EXPECT_EQ(text, QStringLiteral("12.5")) << "inside the range the input stays";
}

} // namespace

} // namespace NumberChecksTest_cpp

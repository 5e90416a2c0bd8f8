/*
 * Checks how a pair of points, six numbers, becomes a line of text and is read back. The tests
 * call CalibPtFile directly, with no page open: formatLine under a comma-decimal locale, parseLine
 * on accepted and refused lines, parseText on several lines at once, then nextFreePath and
 * readFile on a temporary folder. A refused line gives false from parseLine and is left out of
 * what parseText returns.
 */
#include "app/coords/CalibPtFile.h"
#include "tests/support/TempDeviceRoot.h"

#include <QByteArray>
#include <QFile>

#include <clocale>
#include <gtest/gtest.h>

namespace CalibPtFileTest_cpp {

namespace {

TEST(CalibPtFile, LinesAreWrittenInTheCLocaleWhateverTheUsers)
{
    // The suite runs under a comma-decimal locale; set it here too in case it is run alone.
    const char* kept = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the pointer setlocale returns may be overwritten by the next
    // setlocale call, and the old locale is needed for the restore below.
    const std::string restore = kept ? kept : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QByteArray line = CalibPtFile::formatLine(CalibPtPair{30.5, 114.25, 20, 12.5, 34.25, 18});
    std::setlocale(LC_NUMERIC, restore.c_str());
    EXPECT_EQ(line, QByteArray("30.500000,114.250000,20.000000,12.500000,34.250000,18.000000\n"));
}

TEST(CalibPtFile, OnlyLinesOfSixFiniteNumbersWithinTheGlobeEnter)
{
    struct Case
    {
        const char* name;
        QByteArray line;
        bool taken;
        // Compared only where taken is true; the 0 in the refused rows is a filler.
        double firstB;
    };
    const Case cases[] = {
        {"six fields", "30.5,114.25,20,12.5,34.25,18", true, 30.5},
        {"CR LF", "30.5,114.25,20,12.5,34.25,18\r\n", true, 30.5},
        {"blanks around numbers", " 1 , 2 ,3,4,5 , 6 ", true, 1.0},
        {"five fields", "1,2,3,4,5", false, 0},
        {"seven fields", "1,2,3,4,5,6,7", false, 0},
        {"a letter reads as 0", "a,2,3,4,5,6", true, 0.0},
        {"nan", "nan,2,3,4,5,6", false, 0},
        {"inf", "1,inf,3,4,5,6", false, 0},
        {"target inf", "1,2,3,4,-inf,6", false, 0},
        {"B 91", "91,2,3,4,5,6", false, 0},
        {"L -180.5", "1,-180.5,3,4,5,6", false, 0},
        {"empty field reads as 0", "1,,3,4,5,6", true, 1.0},
        {"empty line", "", false, 0},
        {"comma decimals", "1,5,2,3,4,5,6", false, 0},
    };
    for (const Case& c : cases) {
        CalibPtPair pair;
        EXPECT_EQ(CalibPtFile::parseLine(c.line, pair), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(pair.B, c.firstB) << c.name;
        }
    }
}

TEST(CalibPtFile, AFieldThatIsNoNumberReadsAsZero)
{
    CalibPtPair pair;
    ASSERT_TRUE(CalibPtFile::parseLine("x,114.25,20,12.5,34.25,18\n", pair));
    EXPECT_EQ(pair.B, 0.0);
    EXPECT_EQ(pair.L, 114.25);
    EXPECT_EQ(pair.h, 18.0);

    // A field counts as a number only when all of it parses: "1x8" gives 0, not 1, just as the
    // empty field before it does.
    ASSERT_TRUE(CalibPtFile::parseLine("30.5,114.25,20,12.5,,1x8", pair));
    EXPECT_EQ(pair.B, 30.5);
    EXPECT_EQ(pair.y, 0.0);
    EXPECT_EQ(pair.h, 0.0);

    const std::vector<CalibPtPair> pairs =
        CalibPtFile::parseText("1,2,3,4,5\nA,B,C,D,E,F\n1,2,3,4,5,6,7\n");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].B, 0.0);
    EXPECT_EQ(pairs[0].h, 0.0);
}

TEST(CalibPtFile, ALongLineStaysOneLine)
{
    // 300 characters: a long run of leading zeros before a good number.
    const QByteArray good = "1.5,2,3,4,5,6";
    // 300 less 2 for CR LF and 13 for the good text leaves 285 zeros. They all belong to the first
    // field, so it still reads as 1.5; a reader that cut the line short would lose the fields at
    // its end.
    const QByteArray longLine = QByteArray(300 - 2 - good.size(), '0') + good + "\r\n";
    ASSERT_EQ(longLine.size(), 300);
    const std::vector<CalibPtPair> pairs =
        CalibPtFile::parseText("30.5,114.25,20,12.5,34.25,18\n" + longLine + "1,2,3\n");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].B, 1.5);
    EXPECT_EQ(pairs[1].h, 6.0);
}

TEST(CalibPtFile, NextFreeNameAndAMissingFile)
{
    sondrix::test::TempDeviceRoot root;
    const QString folder = root.makeFolder(QStringLiteral("card"));
    EXPECT_TRUE(CalibPtFile::nextFreePath(folder).endsWith(QStringLiteral("/calibrationpts0.csv")));
    root.writeFile(QStringLiteral("card/calibrationpts1.csv"), "");
    // The lowest free number wins, so a lone file 1 leaves 0 on offer. Once 0 and 1 both exist the
    // answer moves to 2.
    EXPECT_TRUE(CalibPtFile::nextFreePath(folder).endsWith(QStringLiteral("/calibrationpts0.csv")));
    root.writeFile(QStringLiteral("card/calibrationpts0.csv"), "");
    EXPECT_TRUE(CalibPtFile::nextFreePath(folder).endsWith(QStringLiteral("/calibrationpts2.csv")));
    EXPECT_FALSE(CalibPtFile::readFile(folder + QStringLiteral("/none.csv")).has_value());
}

} // namespace

} // namespace CalibPtFileTest_cpp

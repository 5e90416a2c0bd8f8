/*
 * Pins chosen entries and sizes of the constant tables for colours, keyboard, icons, units and
 * lines. Other code reaches such entries by position, so an entry added, dropped or moved shows
 * here as a wrong size or a wrong text at a known index.
 */
#include "framework/core/ConstTables.h"

#include "framework/core/CPMachTypeConfig.h"

#include <gtest/gtest.h>

#include <iterator>

namespace ConstTablesTest_cpp {

namespace {

TEST(ConstTablesTest, ColourTables)
{
    // The four tables must agree colour by colour. lineColor is the reference and also takes part,
    // for its own fixed entries.
    for (const colStruct* table : {lineColor, polygonLineColor, polygonFillColor, m_trackColor}) {
        EXPECT_EQ(table[1].color, QColor(128, 128, 128));
        EXPECT_STREQ(table[1].name, "Dark grey");
        EXPECT_EQ(table[13].color, QColor(255, 255, 125));
        EXPECT_STREQ(table[13].name, "Light Yellow");
        EXPECT_EQ(table[14].color, QColor(255, 128, 64));
        EXPECT_STREQ(table[15].name, "Fuchsia");
        for (int i = 0; i < kColourCount; ++i) {
            EXPECT_EQ(table[i].color.alpha(), 255);
            EXPECT_EQ(table[i].color, lineColor[i].color);
        }
    }
    // Asked of the array itself, since the pointer in the loop above no longer knows its size.
    EXPECT_EQ(std::size(m_trackColor), 16u);
    EXPECT_FALSE(colStruct().color.isValid());
}

TEST(ConstTablesTest, KeyboardAndIconTables)
{
    EXPECT_EQ(std::size(g_keyCapitals), 42u);
    EXPECT_EQ(std::size(g_keySmall), 42u);
    EXPECT_EQ(std::size(g_keyPageBar), 8u);
    EXPECT_EQ(std::size(g_keyLetterRow), 27u);
    EXPECT_EQ(std::size(g_keyCandidates), 14u);
    EXPECT_EQ(std::size(g_keyNumbers), 12u);
    EXPECT_EQ(std::size(g_keySymbols), 26u);
    // The key at 40 shows the case of the other table: "ab" among the capitals, "AB" among the
    // small letters.
    EXPECT_STREQ(g_keyCapitals[40], "ab");
    EXPECT_STREQ(g_keySmall[40], "AB");
    EXPECT_STREQ(g_keySymbols[24], "ab");
    EXPECT_STREQ(g_keySymbols[25], "AB");
    EXPECT_STREQ(g_keySymbols[15], "\\");
    EXPECT_STREQ(g_keyCandidates[13], "cn");
    EXPECT_STREQ(g_signalIcons[3], ":/images/titlebar/signal3D.png");
    EXPECT_STREQ(g_batteryIcons[4], ":/images/titlebar/usbpower.png");
    EXPECT_STREQ(g_rawRecordIcons[4], ":/images/titlebar/vennork2.png");
}

TEST(ConstTablesTest, ConsumerTables)
{
    EXPECT_STREQ(heightUnit[1].name, "Foot");
    EXPECT_EQ(heightUnit[1].value, 1);
    EXPECT_STREQ(disUnit[2].name, "English");
    EXPECT_STREQ(areaUnit[0].name, "metric");
    EXPECT_STREQ(areaUnit[1].name, "Chinese");
    EXPECT_STREQ(langUnit[0].name, "Simple Chinese");
    EXPECT_STREQ(langUnit[1].name, "En");
    for (const lineTypeStruct* table : {lineType, polygonLineType}) {
        EXPECT_EQ(table[0].style, Qt::SolidLine);
        // Compared as a number: 4 is Qt::DashDotLine, which the name in the next check has to
        // match.
        EXPECT_EQ(int(table[3].style), 4);
        EXPECT_STREQ(table[3].name, "Dash & Dot");
    }
    EXPECT_EQ(lineWidth[2], QStringLiteral("3"));
    EXPECT_EQ(polygonLineWidth[0], QStringLiteral("1"));
    // Stops the test when the size is wrong, before index 2 is used.
    ASSERT_EQ(builtInMachineTypes().size(), 3);
    EXPECT_EQ(builtInMachineTypes()[2].name, QStringLiteral("PX307K"));
}

} // namespace

} // namespace ConstTablesTest_cpp

/*
 * Checks how bitmap text is drawn, measured, split and searched, for ASCII and for two-byte GB2312
 * characters. The drawing tests paint onto a Canvas and compare its whole set of painted pixels
 * with a set that GlyphPixels rebuilds from the glyph tables, so a stray pixel fails as surely as
 * a missing one. The remaining tests need no canvas and compare returned widths in pixels and
 * offsets in bytes.
 */
#include "mapengine/BitmapText.h"
#include "tests/mapengine/Canvas.h"

#include <gtest/gtest.h>

#include <string>

namespace TextTest_cpp {

using sondrix::test::Canvas;

namespace {

// Pixels the glyph rows put at (x, y), for comparing with what DisplayText drew.
std::set<std::pair<int, int>> GlyphPixels(const unsigned char* rows, int bytesPerRow, int columns,
                                          int x, int y)
{
    // Bit 7 of a row's first byte is the leftmost column. With two bytes per row, k = 9 reads bit
    // 6 of the second byte.
    std::set<std::pair<int, int>> out;
    for (int r = 0; r < 12; ++r)
        for (int k = 0; k < columns; ++k)
            if ((rows[r * bytesPerRow + k / 8] >> (7 - k % 8)) & 1)
                out.insert({x + k, y + r});
    return out;
}

// "中国" as iconv -t GB2312 gives it.
const char kZhongGuo[] = "\xd6\xd0\xb9\xfa";

} // namespace

TEST(BitmapText, AsciiCellsAdvanceBySix)
{
    Canvas canvas(60, 40);
    DisplayText(canvas.mem(), 10, 20, "ab", 2, 0xFFFF, false);
    auto expected = GlyphPixels(AsciiGlyph('a'), 1, 8, 10, 20);
    // The glyph row is read 8 columns wide but the pen moves only 6, so 'b' starts at 10 + 6 = 16.
    const auto b = GlyphPixels(AsciiGlyph('b'), 1, 8, 16, 20);
    expected.insert(b.begin(), b.end());
    EXPECT_EQ(canvas.painted(), expected);
    for (const auto& p : canvas.painted()) {
        EXPECT_GE(p.second, 20);
        EXPECT_LE(p.second, 31);
    }
    Canvas bold(60, 40);
    DisplayText(bold.mem(), 10, 20, "ab", 2, 0xFFFF, true);
    // Bold may spread past the 12-row cell, by up to two rows above (18) and one below (32).
    for (const auto& p : bold.painted()) {
        EXPECT_GE(p.second, 18);
        EXPECT_LE(p.second, 32);
    }
}

TEST(BitmapText, Gb2312DrawsTheGeneratedGlyphs)
{
    Canvas canvas(60, 20);
    DisplayText(canvas.mem(), 3, 4, kZhongGuo, 4, 0xFFFF, false);
    auto expected = GlyphPixels(GbGlyph(0xD6, 0xD0), 2, 12, 3, 4);
    const auto guo = GlyphPixels(GbGlyph(0xB9, 0xFA), 2, 12, 15, 4);
    expected.insert(guo.begin(), guo.end());
    // Two blank glyphs would make the comparison below pass without proving anything.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(canvas.painted(), expected);
}

TEST(BitmapText, ControlBytesAndMissingGlyphsMoveThePenByFixedSteps)
{
    struct Case
    {
        std::string text;
        int expectedPenForX; // where the trailing 'x' is drawn
    };
    // The trailing 'x' is a probe: the column it lands on shows how far the bytes before it moved
    // the pen. A tab moves it 48, eight cells of 6.
    const Case cases[] = {
        {" x", 6},         {"\tx", 48}, {"\x01x", 0}, // control byte: no advance
        {"\xd6x", 0},      // lone lead byte dropped, the letter takes its place
        {"\xf8\xa1x", 12}, // lead byte above the table: blank, advances 12
        {"\x7fx", 6},      // 0x7F has no glyph but advances
    };
    for (const Case& c : cases) {
        Canvas canvas(80, 14);
        DisplayText(canvas.mem(), 0, 0, c.text.data(), static_cast<int>(c.text.size()), 0xFFFF,
                    false);
        EXPECT_EQ(canvas.painted(), GlyphPixels(AsciiGlyph('x'), 1, 8, c.expectedPenForX, 0))
            << c.expectedPenForX;
    }
    // A lead byte that ends the text has no trail byte to pair with, so nothing is drawn.
    Canvas last(40, 14);
    DisplayText(last.mem(), 0, 0, "\xd6", 1, 0xFFFF, false);
    EXPECT_TRUE(last.painted().empty());
}

TEST(BitmapText, WidthsAndSplitting)
{
    EXPECT_EQ(GetStringWidth(nullptr), 0);
    // Measuring counts a tab as one 6-pixel cell, 3 * 6 = 18, although DisplayText moves the pen
    // 48 for it.
    EXPECT_EQ(GetStringWidth("a\tb"), 18);
    EXPECT_EQ(GetStringWidth(kZhongGuo), 24);
    // 161 is 0xA1, the lowest GB2312 lead byte, so double width starts exactly there.
    EXPECT_EQ(GetCharWidth(160), 6);
    EXPECT_EQ(GetCharWidth(161), 12);

    tagCharIndex index[8];
    // The space separates the entries and gets none itself, so the second starts at byte 2.
    ASSERT_EQ(TextProcess("a b", 3, index), 2);
    EXPECT_EQ(index[0].offset, 0);
    EXPECT_EQ(index[1].offset, 2);

    int kind = 0;
    // An ASCII word stays one entry of kind 2, while Chinese text gives kind 1 and one two-byte
    // entry per character.
    ASSERT_EQ(TextProcessEx("abc", 3, index, kind), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(index[0].length, 3);
    ASSERT_EQ(TextProcessEx(kZhongGuo, 4, index, kind), 2);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index[1].offset, 2);
    EXPECT_EQ(index[1].length, 2);
}

TEST(BitmapText, FindRespectsCharacterBoundaries)
{
    EXPECT_EQ(FindString("abcabc", "ca"), 2);
    EXPECT_EQ(FindString("abc", "abcd"), -1);
    // A search text of 64 bytes is refused even though it occurs; 63 is the longest that is found.
    EXPECT_EQ(FindString(std::string(100, 'a').c_str(), std::string(64, 'a').c_str()), -1);
    EXPECT_EQ(FindString(std::string(100, 'a').c_str(), std::string(63, 'a').c_str()), 0);
    // "\xd0\xb9" spans the trail byte of the first character and the lead of the second.
    EXPECT_EQ(FindString(kZhongGuo, "\xd0\xb9"), -1);
    // The result is a byte offset: the second character is at 2, not 1.
    EXPECT_EQ(FindString(kZhongGuo, "\xb9\xfa"), 2);
    EXPECT_EQ(FindString(nullptr, "a"), -1);
}

} // namespace TextTest_cpp

/*
 * Checks the PCF font parser against the font file named at build time and against damaged copies
 * of it. Each copy starts from the good bytes with one thing cut, overwritten or left out
 * entirely, and parse must refuse it and give a reason.
 */
#include "mapengine/fontgen/PcfFont.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace PcfFontTest_cpp {

namespace {

std::vector<uint8_t> fontBytes()
{
    QFile file(QStringLiteral(OSTREL_GLYPH_FONT_PATH));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

// Writes v with its lowest byte first, the order used by the file's header. The caller makes sure
// that four bytes exist from at onwards.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TEST(PcfFont, ReadsTheBuildFont)
{
    const std::vector<uint8_t> bytes = fontBytes();
    ASSERT_FALSE(bytes.empty());
    fontgen::PcfFont font;
    std::string error;
    ASSERT_TRUE(font.parse(bytes, error)) << error;
    const fontgen::PcfGlyph* a = font.glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->ascent, 5);
    EXPECT_NE(font.glyph(0x4E2D), nullptr); // a CJK ideograph
    EXPECT_EQ(font.glyph(0x10000), nullptr);
}

TEST(PcfFont, DamagedFilesFailWithAReason)
{
    const std::vector<uint8_t> good = fontBytes();
    ASSERT_GT(good.size(), 200u);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    cases.push_back(
        {"cut in the tables", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)});
    cases.push_back({"cut in the contents", std::vector<uint8_t>(good.begin(), good.begin() + 40)});
    auto badMagic = good;
    badMagic[0] = 'X';
    cases.push_back({"bad magic", badMagic});
    auto manyTables = good;
    putU32(manyTables, 4, 0xFFFFFFFFu);
    cases.push_back({"table count", manyTables});
    auto farOffset = good;
    // Table entries are 16 bytes each after the 8-byte header, with the offset in their last four.
    // The eighth offset is written at bytes 132 to 135, within the 200 asserted at the start.
    for (int t = 0; t < 8; ++t)
        putU32(farOffset, 8 + 16 * t + 12, 0xFFFFFFF0u);
    cases.push_back({"offsets past the end", farOffset});
    for (const Case& c : cases) {
        fontgen::PcfFont font;
        std::string error;
        EXPECT_FALSE(font.parse(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace PcfFontTest_cpp

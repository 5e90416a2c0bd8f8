// Builds the map engine's two glyph tables from a 12-pixel PCF bitmap font: 95 ASCII glyphs of
// 12 rows x 8 columns and the 87 x 94 GB2312 glyphs of 12 x 12, written as a C++ source file.

#include "mapengine/fontgen/PcfFont.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 12;
// Row of the cell on which the baseline lies: ten rows above it, two for descenders.
constexpr int kBaseline = 10;

// Unicode of a GB2312 byte pair, 0 when it has none.
uint32_t GbToUnicode(iconv_t cd, unsigned char lead, unsigned char trail)
{
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 2;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 4)
        return 0;
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

// Renders a glyph into a cell of `columns` pixels: bit 7 of the first byte is the leftmost.
void RenderCell(const fontgen::PcfGlyph* g, int columns, int bytesPerRow, uint8_t* cell)
{
    if (!g)
        return;
    const int top = kBaseline - g->ascent;
    const int height = g->ascent + g->descent;
    for (int r = 0; r < height; ++r) {
        const int row = top + r;
        if (row < 0 || row >= kRows)
            continue;
        for (int c = 0; c < g->rightBearing - g->leftBearing; ++c) {
            const int col = g->leftBearing + c;
            if (col < 0 || col >= columns || !g->pixel(c, r))
                continue;
            cell[row * bytesPerRow + col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
        }
    }
}

void WriteTable(std::FILE* out, const char* name, const std::vector<uint8_t>& data)
{
    std::fprintf(out, "extern const unsigned char %s[%zu];\nconst unsigned char %s[%zu] = {", name,
                 data.size(), name, data.size());
    for (size_t i = 0; i < data.size(); ++i)
        std::fprintf(out, "%s0x%02x,", i % 24 == 0 ? "\n" : "", data[i]);
    std::fprintf(out, "\n};\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s font.pcf out.cpp\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    fontgen::PcfFont font;
    std::string error;
    if (!font.parse(bytes, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> ascii(95 * kRows, 0);
    for (int c = 0x20; c <= 0x7E; ++c)
        RenderCell(font.glyph(static_cast<uint32_t>(c)), 8, 1, &ascii[(c - 0x20) * kRows]);

    iconv_t cd = iconv_open("UTF-32LE", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        return 1;
    }
    std::vector<uint8_t> gb(87 * 94 * 2 * kRows, 0);
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const uint32_t code = GbToUnicode(cd, static_cast<unsigned char>(lead),
                                              static_cast<unsigned char>(trail));
            const size_t index = static_cast<size_t>(lead - 0xA1) * 94 + (trail - 0xA1);
            if (code)
                RenderCell(font.glyph(code), 12, 2, &gb[index * 2 * kRows]);
        }
    }
    iconv_close(cd);

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "// Generated from %s by GlyphTableGen; do not edit.\n\n", argv[1]);
    WriteTable(out, "kOstrelAsciiGlyphs", ascii);
    WriteTable(out, "kOstrelGbGlyphs", gb);
    return std::fclose(out) == 0 ? 0 : 1;
}

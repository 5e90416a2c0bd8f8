#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// One glyph of a PCF bitmap font: its metrics and its rows of bits, leftmost pixel first.
struct PcfGlyph
{
    int leftBearing = 0;
    int rightBearing = 0;
    int width = 0; // advance
    int ascent = 0;
    int descent = 0;
    int rowBytes = 0;
    std::vector<uint8_t> rows; // (ascent + descent) rows of rowBytes, MSB leftmost

    bool pixel(int col, int row) const;
};

// The glyphs and encoding of a PCF font file (the X11 compiled bitmap font format). Every count
// and offset is checked against the file's size; a damaged file fails with an error text.
class PcfFont
{
public:
    bool parse(const std::vector<uint8_t>& bytes, std::string& error);

    int fontAscent() const { return m_fontAscent; }
    int fontDescent() const { return m_fontDescent; }
    // The glyph of an encoding value (Unicode for ISO10646 fonts), or null.
    const PcfGlyph* glyph(uint32_t code) const;

private:
    struct Table
    {
        uint32_t type;
        uint32_t format;
        uint32_t size;
        uint32_t offset;
    };

    bool readMetrics(const Table& t, std::string& error);
    bool readBitmaps(const Table& t, std::string& error);
    bool readEncodings(const Table& t, std::string& error);
    bool readAccelerators(const Table& t, std::string& error);

    const std::vector<uint8_t>* m_bytes = nullptr;
    std::vector<PcfGlyph> m_glyphs;
    int m_fontAscent = 0;
    int m_fontDescent = 0;
    int m_minByte2 = 0;
    int m_maxByte2 = -1;
    int m_minByte1 = 0;
    int m_maxByte1 = -1;
    std::vector<uint16_t> m_glyphIndex;
};

} // namespace fontgen

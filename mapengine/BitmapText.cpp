/*
 * Draws, measures, splits and searches 8-bit GB2312 text. The functions that walk a text treat two
 * successive bytes from 0xA1 up as one character, and DisplayText looks up its glyph rows and
 * plots their set bits while a pen moves right. An ASCII cell is 6 pixels wide and a double-byte
 * cell 12, so a pair is as wide as two single bytes, which lets the width functions simply
 * multiply the byte count by 6.
 */
#include "mapengine/BitmapText.h"

#include "mapengine/RasterDraw.h"

#include <cstring>

// 95 codes of 12 bytes make 1140; below, 87 lead bytes times 94 trail bytes times 24 make 196272.
// The range checks in the lookups must match these sizes.
extern const unsigned char kOstrelAsciiGlyphs[1140];
extern const unsigned char kOstrelGbGlyphs[196272];

namespace {

constexpr int kRows = 12;
constexpr int kAsciiAdvance = 6;
constexpr int kGbAdvance = 12;
constexpr int kTabAdvance = 48;
constexpr int kLongestPattern = 63;

bool IsHigh(unsigned char b)
{
    return b >= 0xA1;
}

void PlotGlyph(const DisplayMem& mem, int x, int y, const unsigned char* rows, int bytesPerRow,
               int columns, uint16_t colour, bool bold)
{
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < columns; ++k) {
            // The leftmost pixel is the highest bit. In a 12-column glyph, k = 9 reads bit 6 of
            // the row's second byte.
            const unsigned char byte = rows[r * bytesPerRow + k / 8];
            if (!((byte >> (7 - k % 8)) & 1))
                continue;
            if (bold)
                SetPixel(mem, x + k, y + r, 4, colour);
            else
                SetPixel(mem, x + k, y + r, colour);
        }
    }
}

} // namespace

const unsigned char* AsciiGlyph(unsigned char code)
{
    if (code < 0x20 || code > 0x7E)
        return nullptr;
    return kOstrelAsciiGlyphs + (code - 0x20) * kRows;
}

const unsigned char* GbGlyph(unsigned char lead, unsigned char trail)
{
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE)
        return nullptr;
    // Each lead byte spans 94 glyphs of 24 bytes: 0xB0 0xA1 is glyph 15 * 94 = 1410, at offset
    // 33840.
    return kOstrelGbGlyphs + ((lead - 0xA1) * 94 + (trail - 0xA1)) * 2 * kRows;
}

void DisplayText(const DisplayMem& mem, int x, int y, const char* text, int count, uint16_t colour,
                 bool bold)
{
    if (!text)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int pen = x;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        if (b <= 0xA0) {
            if (b == ' ') {
                pen += kAsciiAdvance;
            } else if (b == '\t') {
                pen += kTabAdvance;
            } else if (b >= 0x21 && b <= 0x7F) {
                if (const unsigned char* glyph = AsciiGlyph(b))
                    PlotGlyph(mem, pen, y, glyph, 1, 8, colour, bold);
                // 0x7F has no glyph but still takes a cell; other control bytes, and 0x80 to 0xA0,
                // take no width.
                pen += kAsciiAdvance;
            }
            continue;
        }
        // A high byte without a high partner is skipped with no advance, and the next byte is read
        // on its own.
        if (i + 1 < count && IsHigh(bytes[i + 1])) {
            if (const unsigned char* glyph = GbGlyph(b, bytes[i + 1]))
                PlotGlyph(mem, pen, y, glyph, 2, 12, colour, bold);
            pen += kGbAdvance;
            ++i;
        }
    }
}

int GetStringWidth(const char* text)
{
    return text ? kAsciiAdvance * static_cast<int>(std::strlen(text)) : 0;
}

int GetStrWidth(const char*, int count)
{
    return kAsciiAdvance * count;
}

int GetCharWidth(int16_t code)
{
    return code <= 160 ? kAsciiAdvance : kGbAdvance;
}

int GetFontHeight()
{
    return kRows;
}

int TextProcess(const char* text, int count, tagCharIndex* index)
{
    if (!text)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int entries = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        if (b >= 0x21 && b <= 0x7F) {
            index[entries++] = {i, 1, 0};
        } else if (IsHigh(b) && i + 1 < count && IsHigh(bytes[i + 1])) {
            // Offsets count bytes of the original text, skipped ones included: "A", a space and a
            // pair give offsets 0 and 2.
            index[entries++] = {i, 2, 0};
            ++i;
        }
    }
    return entries;
}

int TextProcessEx(const char* text, int count, tagCharIndex* index, int& kind)
{
    if (!text)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int length = 0;
    bool wide = false;
    while (length < count && bytes[length] != 0) {
        // One high byte is enough for kind 1, even unpaired.
        wide = wide || IsHigh(bytes[length]);
        ++length;
    }
    if (wide) {
        kind = 1;
        return TextProcess(text, count, index);
    }
    kind = 2;
    // One entry holds at most 255 bytes; a longer text is taken as its first 255.
    if (length == 0)
        return 0;
    index[0] = {0, static_cast<uint8_t>(length > 255 ? 255 : length), 1};
    return 1;
}

int FindString(const char* text, const char* pattern)
{
    if (!text || !pattern)
        return -1;
    const size_t textLength = std::strlen(text);
    const size_t patternLength = std::strlen(pattern);
    if (patternLength > kLongestPattern || patternLength > textLength)
        return -1;
    size_t at = 0;
    while (at + patternLength <= textLength) {
        if (std::memcmp(text + at, pattern, patternLength) == 0)
            return static_cast<int>(at);
        // Stepping over whole pairs keeps a match from starting on a trail byte: in B0 A1 B0 A1,
        // the pattern A1 B0 is not found at offset 1.
        at += static_cast<unsigned char>(text[at]) > 0x7F ? 2 : 1;
    }
    return -1;
}

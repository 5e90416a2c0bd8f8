#pragma once

#include "mapengine/DisplayMem.h"
#include "ostrel_export.h"

#include <cstdint>

// Text drawn with two built-in 12-row bitmap fonts: ASCII with an advance of 6 pixels and the
// double-byte characters of GB2312 with an advance of 12. Texts are 8-bit GB2312 strings.

// One character of a split text: start offset, length in bytes (1 or 2) and a word that only
// annotation placement writes.
struct tagCharIndex
{
    int32_t offset;
    uint8_t length;
    int32_t extra;
};

// Draws count bytes of text with the first cell's top-left corner at (x, y); bold fills a
// 4 x 4 square per set bit (heavy strokes, or a halo when drawn first in another colour).
OSTREL_EXPORT void DisplayText(const DisplayMem& mem, int x, int y, const char* text, int count,
                               uint16_t colour, bool bold);
OSTREL_EXPORT int GetStringWidth(const char* text);
OSTREL_EXPORT int GetStrWidth(const char* text, int count);
OSTREL_EXPORT int GetCharWidth(int16_t code);
OSTREL_EXPORT int GetFontHeight();
// Splits a text into characters; index needs room for count entries. Returns the entry count.
OSTREL_EXPORT int TextProcess(const char* text, int count, tagCharIndex* index);
// Kind 2 and one entry for a text without double-byte characters, else kind 1 and TextProcess.
OSTREL_EXPORT int TextProcessEx(const char* text, int count, tagCharIndex* index, int& kind);
// Byte offset of the first match of pattern in text on a character boundary, or -1.
OSTREL_EXPORT int FindString(const char* text, const char* pattern);

// The glyph rows of one character: 12 bytes for ASCII 0x20..0x7E, 24 for a GB2312 pair; null
// when the character has no glyph.
OSTREL_EXPORT const unsigned char* AsciiGlyph(unsigned char code);
OSTREL_EXPORT const unsigned char* GbGlyph(unsigned char lead, unsigned char trail);

#pragma once

#include "quillon_export.h"

#include <string>

// Conversions between the device's 8-bit code page (GB2312 family) and UTF-8, and the kind names
// of the XML forms.

// Set to 1 at load; the library database clears it around its XML import. Nothing here reads it.
QUILLON_EXPORT extern bool g_sameCode;

// Convert a zero-terminated source into dest (size bytes). Returns the bytes written with the
// terminator when they leave room for one more zero byte (which is then written), -1 when they
// fill dest exactly, and 0 (dest starting with a zero byte) when the text does not fit or cannot
// be converted.
QUILLON_EXPORT int MultiByteToUTF8(const char* source, char* dest, int size);
QUILLON_EXPORT int UTF8ToMultiByte(const char* source, char* dest, int size);

// Rewrites a code-page text file as UTF-8 (through a temporary file and a rename). False, with
// the file untouched, when it cannot be read, is empty or cannot be written.
QUILLON_EXPORT bool FileToUTF8(const char* path);

// Whole-string forms of the conversions, without length limits.
QUILLON_EXPORT std::string GbToUtf8(const std::string& text);
QUILLON_EXPORT std::string Utf8ToGb(const std::string& text);

// "point", "line", "area", "grid"; any other name reads as 0 and any other kind writes "none".
QUILLON_EXPORT int FeatureType(const std::string& name);
QUILLON_EXPORT void FeatureTypeString(int kind, std::string& name);
// "number", "text", "menu"; any other name reads as 10 and any other kind writes "\n".
QUILLON_EXPORT int AttribType(const std::string& name);
QUILLON_EXPORT void AttribTypeString(int kind, std::string& name);

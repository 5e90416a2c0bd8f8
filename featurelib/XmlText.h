#pragma once

#include <string>

namespace xmltext {

// Deeper than any library or menu text goes.
constexpr int MaxNesting = 64;

// Escapes the characters XML reserves in attribute values and text (& < > " ').
std::string escape(const std::string& text);

// The leading decimal digits of an attribute value (with an optional sign), held inside the
// 32-bit range; none read as 0.
int leadingInt(const char* text);
// The leading decimal number of an attribute value in the C locale; none reads as 0.
double leadingDouble(const char* text);

// Whether text is complete, well-formed UTF-8. TinyXML steps over multi-byte sequences by their
// lead byte alone and reads past the end of a truncated one, so UTF-8 input is checked first.
bool isValidUtf8(const std::string& text);

// False when the elements of a text may nest deeper than maxDepth (an estimate that errs on the
// deep side), so a hostile text cannot exhaust the stack of a recursive parser.
bool nestingWithin(const std::string& text, int maxDepth);

} // namespace xmltext

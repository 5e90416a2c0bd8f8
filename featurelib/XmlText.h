#pragma once

#include <string>

namespace xmltext {

// Escapes the characters XML reserves in attribute values and text (& < > " ').
std::string escape(const std::string& text);

// The leading decimal digits of an attribute value (with an optional sign), held inside the
// 32-bit range; none read as 0.
int leadingInt(const char* text);

} // namespace xmltext

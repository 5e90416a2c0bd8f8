/*
 * Helpers around an XML parser: escape() prepares values for writing, the leading-number functions
 * read attribute values leniently, and the two checks are meant to run on a text before it is
 * parsed. The functions share no state and can be called in any order.
 */
#include "featurelib/XmlText.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace xmltext {

// Works character by character, so an ampersand it adds is not escaped again. Text that is already
// escaped gains a second layer, so pass each value through once.
std::string escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

int leadingInt(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Holding the value at 2147483648 after each digit keeps the next multiplication inside
        // long long, however long the digit run. That is one above INT_MAX, so that "-2147483648"
        // still comes out exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

double leadingDouble(const char* text)
{
    if (!text)
        return 0.0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (*text == '+' && (*++text == '-' || *text == '+'))
        return 0.0; // one sign: "+-5" is no number
    double value = 0.0;
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    return result.ec == std::errc() ? value : 0.0;
}

bool isValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        // C0 and C1 could only start overlong forms and F5 upwards codes beyond U+10FFFF; they are
        // refused along with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else if (lead >= 0x80)
            return false;
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

bool nestingWithin(const std::string& text, int maxDepth)
{
    int depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Declarations, comments and sections open no element: skip to their end.
        const char* end = nullptr;
        // The comment and CDATA openings are tested first, because both also begin with the
        // shorter declaration mark and may contain a '>' before their end.
        if (text.compare(i, 4, "<!--") == 0)
            end = "-->";
        else if (text.compare(i, 9, "<![CDATA[") == 0)
            end = "]]>";
        else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0)
            end = ">";
        if (end) {
            const size_t close = text.find(end, i + 2);
            if (close == std::string::npos)
                return true;
            i = close + std::strlen(end);
            continue;
        }
        const bool closing = text.compare(i, 2, "</") == 0;
        // Find the end of the tag, stepping over quoted attribute values.
        char quote = 0;
        size_t j = i + 1;
        for (; j < text.size(); ++j) {
            const char c = text[j];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // With maxDepth 1, an element holding a self-closing child passes, while one holding an
        // open child reaches depth 2 and gives false. Stray closing tags stop at 0, so they earn
        // no extra depth for later elements.
        const bool empty = j < text.size() && text[j - 1] == '/';
        if (closing)
            depth = depth > 0 ? depth - 1 : 0;
        else if (!empty && ++depth > maxDepth)
            return false;
        i = j;
    }
    return true;
}

} // namespace xmltext

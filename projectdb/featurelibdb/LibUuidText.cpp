/*
 * Converts between 16 raw bytes and 32 hexadecimal digits. Both directions put the high half of a
 * byte first, so uuidFromText undoes uuidToText.
 */
#include "projectdb/featurelibdb/LibUuidText.h"

namespace featurelibdb {
namespace {

int hexValue(QChar c)
{
    const int digit = c.digitValue();
    // digitValue also knows the digits of other scripts; the limit of 0x80 admits the ASCII ones
    // alone.
    if (digit >= 0 && digit <= 9 && c.unicode() < 0x80)
        return digit;
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

} // namespace

QString uuidToText(const uint8_t* bytes)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(2 * kUuidBytes);
    for (int i = 0; i < kUuidBytes; ++i) {
        text += QLatin1Char(digits[bytes[i] >> 4]);
        text += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return text;
}

void uuidFromText(const QString& text, uint8_t* bytes)
{
    // A pair needs both its digits, so "abc" sets the first byte to 0xAB and leaves the rest.
    for (int i = 0; i < kUuidBytes && 2 * i + 1 < text.size(); ++i)
        bytes[i] =
            static_cast<uint8_t>(hexValue(text.at(2 * i)) << 4 | hexValue(text.at(2 * i + 1)));
}

} // namespace featurelibdb

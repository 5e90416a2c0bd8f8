#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// Numbers in files, SQL text, settings and XML always use the C locale, whatever the user's.
namespace platform {

QString formatNumber(double value, char format = 'g', int precision = 6);
QString formatNumber(qint64 value);

// Whole text must be a number; otherwise ok is false and the result 0.
double parseDouble(QStringView text, bool* ok = nullptr);
qint64 parseInt(QStringView text, bool* ok = nullptr);

// Byte forms for parsers that work on raw 8-bit buffers (sentences, XML attributes). A leading
// '+' is taken; "+-5", "-+5", "--5" and "++5" are no numbers.
bool parseDouble(std::string_view text, double& value);
bool parseInt(std::string_view text, long long& value);

// Drops one leading '+', which from_chars does not take. False when another sign follows it: a
// number has one sign, and from_chars would read the rest of "+-5" as -5.
bool dropPlusSign(std::string_view& text);

// For a number from_chars found out of a double's range: true when it is too small (it is 0 to a
// double), false when too large. number is the text from_chars read.
bool isTooSmallForDouble(std::string_view number);

} // namespace platform

/*
 * Converts numbers without regard to the user's locale, in two families. The QString forms go
 * through Qt, ignore surrounding blanks and give 0 on failure; the byte forms use from_chars and
 * take no blanks.
 */
#include "platform/Numbers.h"

#include <QLocale>

#include <charconv>

namespace platform {

// "+5" becomes "5" and "-5" stays as it is. A lone "+" becomes empty and still returns true; the
// parsers then reject the empty text.
bool dropPlusSign(std::string_view& text)
{
    if (text.empty() || text.front() != '+')
        return true;
    text.remove_prefix(1);
    return text.empty() || (text.front() != '+' && text.front() != '-');
}

// Only the decimal magnitude is worked out, not the value. "0.00012e-400" has its first
// significant digit at -4, and -4 - 400 is below 0: too small. "1234e400" gives 3 + 400: too
// large.
bool isTooSmallForDouble(std::string_view number)
{
    std::size_t at = 0;
    const auto isDigit = [&number](std::size_t i) {
        return i < number.size() && number[i] >= '0' && number[i] <= '9';
    };
    if (at < number.size() && (number[at] == '-' || number[at] == '+'))
        ++at;
    while (isDigit(at) && number[at] == '0')
        ++at;
    // The decimal exponent of the first significant digit, before the written exponent.
    long long magnitude = -1;
    for (; isDigit(at); ++at)
        ++magnitude;
    if (at < number.size() && number[at] == '.') {
        ++at;
        // Zeros after the point count only while no significant digit came before it.
        for (; magnitude < 0 && isDigit(at) && number[at] == '0'; ++at)
            --magnitude;
        while (isDigit(at))
            ++at;
    }
    long long exponent = 0;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        const bool negative = at < number.size() && number[at] == '-';
        if (at < number.size() && (number[at] == '-' || number[at] == '+'))
            ++at;
        // The bound keeps a very long exponent from overflowing; by then its sign has long decided
        // the result.
        for (; isDigit(at) && exponent < 1000000; ++at)
            exponent = exponent * 10 + (number[at] - '0');
        exponent = negative ? -exponent : exponent;
    }
    return magnitude + exponent < 0;
}

QString formatNumber(double value, char format, int precision)
{
    return QString::number(value, format, precision);
}

QString formatNumber(qint64 value)
{
    return QString::number(value);
}

double parseDouble(QStringView text, bool* ok)
{
    bool parsed = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &parsed);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0.0;
}

qint64 parseInt(QStringView text, bool* ok)
{
    bool parsed = false;
    const qint64 value = QLocale::c().toLongLong(text.trimmed(), &parsed);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

bool parseDouble(std::string_view text, double& value)
{
    if (!dropPlusSign(text))
        return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Requiring the end to be reached rejects "12x". By then value already holds 12, so callers
    // must not use it after a false return.
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool parseInt(std::string_view text, long long& value)
{
    if (!dropPlusSign(text))
        return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

} // namespace platform

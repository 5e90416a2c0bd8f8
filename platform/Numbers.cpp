#include "platform/Numbers.h"

#include <QLocale>

#include <charconv>

namespace platform {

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
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool parseInt(std::string_view text, long long& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

} // namespace platform

/*
 * Turns doubles and integers into text or a bounded int, limiting decimals and range before any
 * conversion.
 */
#include "featurelib/NumberText.h"

#include "platform/Numbers.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace numbertext {

int clampPrecision(int precision)
{
    return std::clamp(precision, 0, 10);
}

int truncToInt(double value)
{
    // NaN fails every comparison below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(whole);
}

std::string fixed(double value, int precision)
{
    return platform::formatNumber(value, 'f', clampPrecision(precision)).toStdString();
}

std::string exact(double value)
{
    // 0.5 reads back equal from 0.500000 and keeps that form; 1e-7 becomes 0.000000, reads back as
    // 0 and takes the shortest form.
    const QString six = platform::formatNumber(value, 'f', 6);
    double back = 0;
    if (platform::parseDouble(std::string_view(six.toStdString()), back) && back == value)
        return six.toStdString();
    return platform::formatNumber(value, 'f', QLocale::FloatingPointShortest).toStdString();
}

std::string integer(long long value)
{
    return std::to_string(value);
}

} // namespace numbertext

/*
 * Compares number templates within a tolerance taken from their precision, and formats values
 * after clamping them to the range.
 */
#include "featurelib/AttributeNumber.h"

#include "featurelib/NumberText.h"

#include <cmath>

namespace {

bool withinPrecision(double a, double b, int precision)
{
    // Integer parts decide here: 2.1 equals 2.9, but 2.9 differs from 3.0.
    if (precision == 0)
        return numbertext::truncToInt(a) == numbertext::truncToInt(b);
    // Precision 2 accepts a difference of about 0.01.
    return std::fabs(a - b) <= std::pow(0.1, precision);
}

} // namespace

bool AttributeNumber::operator==(const AttributeNumber& other) const
{
    if (m_precision != other.m_precision)
        return false;
    return withinPrecision(m_defaultVal, other.m_defaultVal, m_precision) &&
           withinPrecision(m_minVal, other.m_minVal, m_precision) &&
           withinPrecision(m_maxVal, other.m_maxVal, m_precision);
}

std::string AttributeNumber::toString(double value) const
{
    if (value < m_minVal)
        value = m_minVal;
    // Tested last, so the maximum wins if the limits are crossed.
    if (value > m_maxVal)
        value = m_maxVal;
    const int precision = numbertext::clampPrecision(m_precision);
    if (precision != 0)
        return numbertext::fixed(value, precision);
    return numbertext::integer(numbertext::truncToInt(value));
}

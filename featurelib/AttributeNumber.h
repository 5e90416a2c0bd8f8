#pragma once

#include "quillon_export.h"

#include <cstdint>
#include <string>

// Template of a number attribute.
class QUILLON_EXPORT AttributeNumber
{
public:
    AttributeNumber() = default;

    bool operator==(const AttributeNumber& other) const;
    bool operator!=(const AttributeNumber& other) const { return !(*this == other); }

    // The value clamped to the range, with the precision's decimals (0 to 10), or its integer
    // part for precision 0.
    std::string toString(double value) const;

    int32_t m_precision = 0;
    double m_minVal = -999999999.0;
    double m_maxVal = 999999999.0;
    double m_defaultVal = 0.0;
};

/*
 * Carries the length limit and default text that AttributeItem owns for a text attribute and
 * writes as parameter text.
 */
#pragma once

#include "quillon_export.h"

#include <cstdint>
#include <string>

// Template of a text attribute.
class QUILLON_EXPORT AttributeText
{
public:
    AttributeText() = default;

    bool operator==(const AttributeText& other) const;
    bool operator!=(const AttributeText& other) const { return !(*this == other); }

    int32_t m_maxLength = 60;
    std::string m_defaultText;
};

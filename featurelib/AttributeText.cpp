/*
 * Text templates are equal when length limit and default text match exactly.
 */
#include "featurelib/AttributeText.h"

bool AttributeText::operator==(const AttributeText& other) const
{
    return m_maxLength == other.m_maxLength && m_defaultText == other.m_defaultText;
}

/*
 * Stores one attribute value together with its kind. Each setter writes its member and the kind
 * together, and assignment goes through the setters, so the two stay in step.
 */
#include "featurelib/AttrValue.h"

#include "featurelib/Kinds.h"

CAttrValue::CAttrValue() = default;

// Members other than the copied one start at their defaults, as assignment fills only the active
// one.
CAttrValue::CAttrValue(const CAttrValue& other) : CAttrValue()
{
    *this = other;
}

CAttrValue::~CAttrValue() = default;

CAttrValue& CAttrValue::operator=(const CAttrValue& other)
{
    if (this == &other)
        return *this;
    switch (other.m_type) {
    case attrkind::Number:
        SetNum(other.m_num);
        break;
    case attrkind::Text:
        SetText(other.m_text);
        break;
    case attrkind::Menu:
        SetMenuSel(other.m_menuSel);
        break;
    // Copying a group copies its rows, whose values may themselves hold groups.
    case attrkind::Group:
        SetGroup(other.m_group);
        break;
    default:
        break;
    }
    return *this;
}

void CAttrValue::SetNum(double value)
{
    m_num = value;
    m_type = attrkind::Number;
}

void CAttrValue::SetText(const std::string& text)
{
    m_text = text;
    m_type = attrkind::Text;
}

void CAttrValue::SetMenuSel(const std::string& selection)
{
    m_menuSel = selection;
    m_type = attrkind::Menu;
}

void CAttrValue::SetGroup(const CAttrGroup& group)
{
    m_type = attrkind::Group;
    m_group = group;
}

// Strips all trailing colons but keeps inner ones: "a:b:" gives "a:b", and a selection of only
// colons gives an empty string.
std::string MenuChoice(const std::string& selection)
{
    // ':' is never a byte inside a double-byte character, so the cut cannot split one.
    const size_t end = selection.find_last_not_of(':');
    return end == std::string::npos ? std::string() : selection.substr(0, end + 1);
}

#pragma once

#include "featurelib/AttrGroup.h"

#include <cstdint>
#include <string>
#include <vector>

// One attribute value of a recorded object: a number (11), a text (12), a menu selection (13) or
// group rows (14). The kind names the member that holds the value; the others keep what they
// held.
class QUILLON_EXPORT CAttrValue
{
public:
    CAttrValue();
    CAttrValue(const CAttrValue& other);
    // Copies only the member of the source's kind and takes that kind; a source without kind
    // changes nothing.
    CAttrValue& operator=(const CAttrValue& other);
    ~CAttrValue();

    double GetNum() const { return m_num; }
    std::string GetText() const { return m_text; }
    std::string GetMenuSel() const { return m_menuSel; }
    int16_t GetType() const { return m_type; }
    CAttrGroup& GetGroup() { return m_group; }

    void SetNum(double value);
    void SetText(const std::string& text);
    void SetMenuSel(const std::string& selection);
    void SetGroup(const CAttrGroup& group);

private:
    double m_num = 0.0;
    std::string m_menuSel;
    std::string m_text;
    CAttrGroup m_group;
    int16_t m_type = 0;
};

// The choice a stored menu selection names. Selections stored by older versions end in ":" after
// the last level chosen, newer ones do not: both name one choice, so the choice is what is shown,
// compared and exported. The stored bytes stay as they are until the user picks again.
QUILLON_EXPORT std::string MenuChoice(const std::string& selection);

// The values of one recorded object, in the order of its feature type's attribute templates.
using AttrValueList = std::vector<CAttrValue>;

#pragma once

#include "quillon_export.h"

#include <vector>

class AttributeItem;
using AttributeList = std::vector<AttributeItem*>;

// Template of a group attribute: member templates that may be entered as repeated rows.
class QUILLON_EXPORT AttributeGroup
{
public:
    AttributeGroup() = default;
    ~AttributeGroup();
    AttributeGroup(const AttributeGroup&) = delete;

    // Deep copy of the repeat flag and every member with its whole template.
    AttributeGroup& operator=(const AttributeGroup& source);
    // Repeat flag, then per member in order: kind, title and, for number, text and menu
    // members, the template.
    bool operator==(const AttributeGroup& other) const;
    bool operator!=(const AttributeGroup& other) const { return !(*this == other); }

    // Destroys every member.
    void clear();

    AttributeList m_members;
    bool m_repeat = false;
};

// Destroys every attribute template of the list and empties it.
QUILLON_EXPORT void DeleteAttributeList(AttributeList& list);

/*
 * Owns and deep-copies the member templates of a group attribute. Clearing, assignment and
 * destruction all end in DeleteAttributeList, so a member pointer must belong to one list alone.
 */
#include "featurelib/AttributeGroup.h"

#include "featurelib/AttributeItem.h"
#include "featurelib/Kinds.h"

void DeleteAttributeList(AttributeList& list)
{
    for (AttributeItem* item : list)
        delete item;
    list.clear();
}

AttributeGroup::~AttributeGroup()
{
    clear();
}

void AttributeGroup::clear()
{
    DeleteAttributeList(m_members);
}

AttributeGroup& AttributeGroup::operator=(const AttributeGroup& source)
{
    if (this == &source)
        return *this;
    m_repeat = source.m_repeat;
    clear();
    for (AttributeItem* member : source.m_members) {
        // Kind None allocates no template; the item's own assignment then creates the right one
        // and recurses into nested groups.
        auto* copy = new AttributeItem(attrkind::None);
        *copy = *member;
        m_members.push_back(copy);
    }
    return *this;
}

bool AttributeGroup::operator==(const AttributeGroup& other) const
{
    if (m_repeat != other.m_repeat || m_members.size() != other.m_members.size())
        return false;
    for (size_t i = 0; i < m_members.size(); ++i) {
        AttributeItem& a = *m_members[i];
        AttributeItem& b = *other.m_members[i];
        // Member ids and hidden flags do not count here, and a nested group matches on kind and
        // title alone.
        if (a.GetAttributeType() != b.GetAttributeType() || a.GetTitle() != b.GetTitle())
            return false;
        if (!a.TemplateEquals(b))
            return false;
    }
    return true;
}

/*
 * Keeps the rows of a repeated group and guards row access by index. Reading through getCount or
 * getVals first creates a row if needed, so a new group reports a count of 1. The special members
 * are defined here because copying or destroying rows needs the complete CAttrValue.
 */
#include "featurelib/AttrGroup.h"

#include "featurelib/AttrValue.h"

CAttrGroup::CAttrGroup() = default;
CAttrGroup::CAttrGroup(const CAttrGroup& other) = default;
CAttrGroup& CAttrGroup::operator=(const CAttrGroup& other) = default;
CAttrGroup::~CAttrGroup() = default;

void CAttrGroup::ensureRow()
{
    if (m_rows.empty())
        m_rows.emplace_back();
}

int32_t CAttrGroup::getCount()
{
    ensureRow();
    return static_cast<int32_t>(m_rows.size());
}

// The reference lasts only until rows are added or removed.
CAttrGroup::Row& CAttrGroup::getVals(int32_t index)
{
    ensureRow();
    if (index >= 0 && index < static_cast<int32_t>(m_rows.size()))
        return m_rows[static_cast<size_t>(index)];
    return m_rows.front();
}

CAttrGroup::Row& CAttrGroup::addVal(int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(m_rows.size()))
        return *m_rows.emplace(m_rows.begin() + index);
    return m_rows.emplace_back();
}

// Unlike the overload that returns a row, an index outside -1..count is ignored.
void CAttrGroup::addVal(const Row& row, int32_t index)
{
    if (index == -1) {
        m_rows.push_back(row);
    } else if (index >= 0 && index <= static_cast<int32_t>(m_rows.size())) {
        m_rows.insert(m_rows.begin() + index, row);
    }
}

void CAttrGroup::delVal(int32_t index)
{
    if (m_rows.empty()) {
        m_rows.emplace_back();
        return;
    }
    // The sole row stays with its values.
    if (m_rows.size() == 1)
        return;
    if (index == -1)
        m_rows.pop_back();
    else if (index >= 0 && index < static_cast<int32_t>(m_rows.size()))
        m_rows.erase(m_rows.begin() + index);
}

#include "framework/widgets/CPTitleItems.h"

#include "framework/widgets/CPTitleItem.h"

CPTitleItems::CPTitleItems() = default;

CPTitleItems::CPTitleItems(const CPTitleItems& other)
    : QObject(), m_items(other.m_items), m_itemsWidth(other.m_itemsWidth)
{}

CPTitleItems& CPTitleItems::operator=(const CPTitleItems& other)
{
    m_items = other.m_items;
    m_itemsWidth = other.m_itemsWidth;
    return *this;
}

CPTitleItems::~CPTitleItems() = default;

CPTitleItem* CPTitleItems::GetItem(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

CPTitleItem* CPTitleItems::GetItem(const QString& name) const
{
    for (CPTitleItem* item : m_items) {
        if (item->Name() == name)
            return item;
    }
    return nullptr;
}

bool CPTitleItems::AddItem(CPTitleItem* item)
{
    if (!item)
        return false;
    if (item->Expanded())
        ClearExpanded();
    m_items.append(item);
    item->setKeeper(this);
    setItemsLeft();
    emit ItemValueChanged();
    return true;
}

bool CPTitleItems::DelAllItems()
{
    m_items.clear();
    emit ItemValueChanged();
    return true;
}

void CPTitleItems::ClearExpanded()
{
    for (CPTitleItem* item : m_items)
        item->setExpanded(false);
}

bool CPTitleItems::setItemsLeft()
{
    if (m_items.isEmpty() || m_itemsWidth < 0)
        return false;
    CPTitleItem* expanded = nullptr;
    int fixedWidth = 0;
    for (CPTitleItem* item : m_items) {
        if (!item->Expanded()) {
            fixedWidth += item->Width();
        } else if (expanded) {
            return false;
        } else {
            expanded = item;
        }
    }
    if (expanded)
        expanded->setWidth(qMax(0, m_itemsWidth - fixedWidth));
    int left = 0;
    for (CPTitleItem* item : m_items) {
        item->setLeft(left);
        left += item->Width();
    }
    return true;
}

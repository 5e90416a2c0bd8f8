/*
 * Keeps a row of item pointers and works out where the cells stand in the title bar. Adding or
 * removing an item goes through rowChanged, which lays the row out and then signals, even when the
 * layout was refused. setItemsWidth only stores the total, so a new width takes effect at the next
 * setItemsLeft.
 */
#include "framework/widgets/CPTitleItems.h"

#include "framework/widgets/CPTitleItem.h"

#include <algorithm>

CPTitleItems::CPTitleItems() = default;

// QObject cannot be copied, so that part starts fresh, without connections. The pointers are
// copied: both rows share the same items, whose keeper stays as it was.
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
    return InsertItem(ItemsCount(), item);
}

bool CPTitleItems::InsertItem(int index, CPTitleItem* item)
{
    if (!item || index < 0 || index > ItemsCount())
        return false;
    // At most one expanded item: the newcomer wins.
    if (item->Expanded())
        ClearExpanded();
    // The other flags were cleared before a newcomer joins the row, so its own flag survives.
    m_items.insert(index, item);
    item->setKeeper(this);
    rowChanged();
    return true;
}

bool CPTitleItems::DelItem(int index)
{
    if (index < 0 || index >= ItemsCount())
        return false;
    m_items.removeAt(index);
    rowChanged();
    return true;
}

bool CPTitleItems::DelItem(const QString& name)
{
    CPTitleItem* item = GetItem(name);
    return item && DelItem(static_cast<int>(m_items.indexOf(item)));
}

bool CPTitleItems::DelAllItems()
{
    m_items.clear();
    // Signals directly, since setItemsLeft has nothing to lay out in an empty row.
    emit ItemValueChanged();
    return true;
}

bool CPTitleItems::EditItem(CPTitleItem* item, const QPixmap& picture)
{
    if (!item)
        return false;
    item->setPicture(picture);
    emit ItemValueChanged();
    return true;
}

bool CPTitleItems::EditItem(int index, const QPixmap& picture)
{
    return EditItem(GetItem(index), picture);
}

bool CPTitleItems::EditItem(const QString& name, const QPixmap& picture)
{
    return EditItem(GetItem(name), picture);
}

void CPTitleItems::rowChanged()
{
    setItemsLeft();
    emit ItemValueChanged();
}

int CPTitleItems::ExpandedItemCount() const
{
    return static_cast<int>(
        std::count_if(m_items.cbegin(), m_items.cend(),
                      [](const CPTitleItem* item) { return item->Expanded(); }));
}

bool CPTitleItems::isMorethanOneItemExpanded() const
{
    return ExpandedItemCount() > 1;
}

void CPTitleItems::ClearExpanded()
{
    for (CPTitleItem* item : m_items)
        item->setExpanded(false);
}

bool CPTitleItems::setItemsLeft()
{
    // Two expanded items would both claim the same remainder, so the old edges stay.
    if (m_items.isEmpty() || m_itemsWidth < 0 || isMorethanOneItemExpanded())
        return false;
    CPTitleItem* expanded = nullptr;
    int fixedWidth = 0;
    for (CPTitleItem* item : m_items) {
        if (item->Expanded())
            expanded = item;
        else
            fixedWidth += item->Width();
    }
    // Must precede the edge loop, which reads this width. With a total of 300 and cells of 50,
    // expanded, 70, it becomes 180 and the edges are 0, 50 and 230. Fixed cells wider than the
    // total leave it 0.
    if (expanded)
        expanded->setWidth(qMax(0, m_itemsWidth - fixedWidth));
    int left = 0;
    for (CPTitleItem* item : m_items) {
        item->setLeft(left);
        left += item->Width();
    }
    return true;
}

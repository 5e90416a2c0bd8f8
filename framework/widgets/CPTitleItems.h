#pragma once

#include "kelvane_export.h"

#include <QList>
#include <QObject>
#include <QString>

class CPTitleItem;

// The ordered row of title items; lays them out across a total width, giving what is left to
// the one expanded item. Does not own the items. Every change ends with ItemValueChanged().
class KELVANE_EXPORT CPTitleItems : public QObject
{
    Q_OBJECT

public:
    CPTitleItems();
    CPTitleItems(const CPTitleItems& other);
    CPTitleItems& operator=(const CPTitleItems& other);
    ~CPTitleItems() override;

    void setItemsWidth(int width) { m_itemsWidth = width; }
    int ItemsWidth() const { return m_itemsWidth; }
    int ItemsCount() const { return static_cast<int>(m_items.size()); }
    CPTitleItem* GetItem(int index) const;
    CPTitleItem* GetItem(const QString& name) const;
    bool AddItem(CPTitleItem* item);
    bool DelAllItems();
    // Left edges and the expanded width; false for an empty list, a negative total width or
    // more than one expanded item.
    bool setItemsLeft();
    // Clears the expanded flag of every item (used when one item becomes expanded).
    void ClearExpanded();

signals:
    void ItemValueChanged();

private:
    QList<CPTitleItem*> m_items;
    int m_itemsWidth = 0;
};

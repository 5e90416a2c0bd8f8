#pragma once

#include "kelvane_export.h"

#include <QList>
#include <QObject>
#include <QPixmap>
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
    // index from 0 to the count (the count appends); false otherwise, nothing changed.
    bool InsertItem(int index, CPTitleItem* item);
    // Takes the item out of the row (it is not deleted); false when there is none.
    bool DelItem(int index);
    // The first item of that name only.
    bool DelItem(const QString& name);
    bool DelAllItems();
    // Gives the item a new picture; the item need not be in the row. False without an item.
    bool EditItem(CPTitleItem* item, const QPixmap& picture);
    bool EditItem(int index, const QPixmap& picture);
    bool EditItem(const QString& name, const QPixmap& picture);
    // Left edges and the expanded width; false for an empty list, a negative total width or
    // more than one expanded item.
    bool setItemsLeft();
    // Clears the expanded flag of every item (used when one item becomes expanded).
    void ClearExpanded();

signals:
    // Any change of the row or of an item's picture: the title bar repaints.
    void ItemValueChanged();

protected:
    int ExpandedItemCount() const;
    bool isMorethanOneItemExpanded() const;

private:
    // The row changed: lays it out again and tells.
    void rowChanged();

    QList<CPTitleItem*> m_items;
    int m_itemsWidth = 0;
};

/*
 * Answers a row's roles from the base item's stored values first and falls back to the row's own
 * members only where the base has none.
 */
#include "app/projects/DataListItem.h"

DataListItem::DataListItem(const QString& name, const QIcon& icon, QSize size, bool checkable)
    : m_name(name), m_icon(icon), m_size(size), m_checkable(checkable)
{
    if (checkable)
        setFlags(flags() | Qt::ItemIsUserCheckable);
}

QVariant DataListItem::data(int role) const
{
    QVariant stored = QListWidgetItem::data(role);
    if (stored.isValid())
        return stored;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_name;
    case Qt::DecorationRole:
        return m_icon.isNull() ? QVariant() : QVariant(m_icon);
    case Qt::SizeHintRole:
        return m_size;
    case Qt::CheckStateRole:
        // Without this first Unchecked a checkable row would show no box until ticked.
        return m_checkable ? QVariant(int(Qt::Unchecked)) : QVariant();
    default:
        return stored;
    }
}

#pragma once

#include <QStyledItemDelegate>

// A check cell of a table switches on a tap anywhere in it, on its text as on its small box:
// a finger that lands on "Visible" means the box beside it.
class CheckCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CheckCellDelegate(QObject* parent = nullptr);

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

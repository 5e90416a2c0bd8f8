/*
 * Lets a left click anywhere in a checkable cell toggle it, where QStyledItemDelegate itself
 * reacts only to the check indicator; other events and cells go to the base class.
 */
#include "app/shell/CheckCellDelegate.h"

#include <QMouseEvent>

CheckCellDelegate::CheckCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool CheckCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const Qt::ItemFlags flags = model->flags(index);
    const bool checkable = flags.testFlag(Qt::ItemIsUserCheckable) &&
                           flags.testFlag(Qt::ItemIsEnabled) &&
                           index.data(Qt::CheckStateRole).isValid();
    if (!checkable || event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    // A partially checked cell counts as unchecked here, so a click makes it fully checked. The
    // result of setData tells the view whether the model accepted the change.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

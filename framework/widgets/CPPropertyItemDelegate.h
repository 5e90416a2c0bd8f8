#pragma once

#include "kelvane_export.h"

#include <QItemDelegate>

#include <vector>

class AttributeItem;

// Edits the value column of a table of attributes with an editor that fits each row's kind:
// a spin box for numbers, a line edit for text, a combo box of the menu values for menus.
// Other columns keep the standard editors. The attributes are not owned.
class KELVANE_EXPORT CPPropertyItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    CPPropertyItemDelegate(int column, const std::vector<AttributeItem*>& attributes,
                           QObject* parent = nullptr);
    ~CPPropertyItemDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private slots:
    void commitAndCloseEditor();

private:
    const AttributeItem* attributeOf(const QModelIndex& index) const;

    int m_column;
    std::vector<AttributeItem*> m_attributes;
};

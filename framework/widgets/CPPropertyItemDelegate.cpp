/*
 * Chooses, fills and reads the editor for one column of an attribute table, with the row number as
 * the index into m_attributes. createEditor picks the editor from the attribute's kind;
 * setEditorData and setModelData then go by the editor's class instead, so a new kind of editor
 * needs a branch in both and in commitAndCloseEditor. The editors' editingFinished signal leads to
 * commitAndCloseEditor, which has the view store the value through setModelData and close the
 * editor.
 */
#include "framework/widgets/CPPropertyItemDelegate.h"

#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/TreeNode.h"
#include "framework/core/CPFormBase.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/cpFcsSnlCombox.h"
#include "platform/Text.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// These values decide which class the attribute data is cast to, so a wrong one would make the
// static_cast read the wrong type.
enum Kind : uint32_t
{
    KindNumber = 11,
    KindText = 12,
    KindMenu = 13
};

// Cuts towards zero and clamps before the cast, since converting an out-of-range double to int is
// undefined: 2.9 gives 2, -2.9 gives -2, 1e12 gives INT_MAX and NaN gives 0.
int truncatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

const AttributeNumber* numberOf(const AttributeItem* a)
{
    return a->GetAttributeType() == KindNumber
               ? static_cast<const AttributeNumber*>(a->GetAttributeData())
               : nullptr;
}

} // namespace

CPPropertyItemDelegate::CPPropertyItemDelegate(int column,
                                               const std::vector<AttributeItem*>& attributes,
                                               QObject* parent)
    : QItemDelegate(parent), m_column(column), m_attributes(attributes)
{}

CPPropertyItemDelegate::~CPPropertyItemDelegate() = default;

// Null for a row outside the list, a null entry or an attribute without data; the callers then
// offer no editor or leave the data untouched.
const AttributeItem* CPPropertyItemDelegate::attributeOf(const QModelIndex& index) const
{
    const int row = index.row();
    if (row < 0 || row >= int(m_attributes.size()))
        return nullptr;
    const AttributeItem* a = m_attributes[size_t(row)];
    return a && a->GetAttributeData() ? a : nullptr;
}

QWidget* CPPropertyItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (index.column() != m_column)
        return QItemDelegate::createEditor(parent, option, index);
    const AttributeItem* a = attributeOf(index);
    if (!a)
        return nullptr;
    if (const AttributeNumber* number = numberOf(a)) {
        // Decimals call for the double spin box; a precision of 0 means whole numbers. The range
        // is set here, before setEditorData runs, because setValue() clamps to it.
        if (number->m_precision != 0) {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setDecimals(number->m_precision);
            spin->setRange(number->m_minVal, number->m_maxVal);
            connect(spin, &QAbstractSpinBox::editingFinished, this,
                    &CPPropertyItemDelegate::commitAndCloseEditor);
            return spin;
        }
        auto* spin = new QSpinBox(parent);
        spin->setRange(truncatedInt(number->m_minVal), truncatedInt(number->m_maxVal));
        connect(spin, &QAbstractSpinBox::editingFinished, this,
                &CPPropertyItemDelegate::commitAndCloseEditor);
        return spin;
    }
    if (a->GetAttributeType() == KindText) {
        auto* line = new QLineEdit(parent);
        connect(line, &QLineEdit::editingFinished, this,
                &CPPropertyItemDelegate::commitAndCloseEditor);
        return line;
    }
    if (a->GetAttributeType() == KindMenu) {
        auto* combo = new cpFcsSnlCombox(parent);
        const auto* menu = static_cast<const AttributeMenu*>(a->GetAttributeData());
        const TreeNode* root = menu->GetRoot();
        // Only the root's direct children become entries; deeper levels are not visited, and a
        // menu without a root gives an empty list.
        for (const TreeNode* item = root ? root->m_firstChild : nullptr; item;
             item = item->m_nextSibling)
            combo->addItem(platform::fromGb(item->m_value));
        CPFormBase::ReSetComboxItemHeight(int(frameGlobal::GetResizeY() * 23), combo);
        connect(combo, &cpFcsSnlCombox::editingFinished, this,
                &CPPropertyItemDelegate::commitAndCloseEditor);
        return combo;
    }
    return nullptr;
}

void CPPropertyItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() != m_column) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    const AttributeItem* a = attributeOf(index);
    if (!a)
        return;
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // Text that is no number reads as 0, which the spin box then moves into its range: with
        // limits 5 to 10 it shows 5.
        spin->setValue(text.toDouble());
    } else if (auto* whole = qobject_cast<QSpinBox*>(editor)) {
        whole->setValue(text.toInt());
    } else if (auto* combo = qobject_cast<cpFcsSnlCombox*>(editor)) {
        // Without a match the current entry stays; among equal entries the last one wins.
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i) == text)
                combo->setCurrentIndex(i);
        }
        combo->showPopup();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Shown as the model holds it: Chinese text survives.
        line->setText(text);
    }
}

void CPPropertyItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                          const QModelIndex& index) const
{
    if (index.column() != m_column) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (!attributeOf(index))
        return;
    QVariant value;
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        value = spin->value();
    else if (auto* whole = qobject_cast<QSpinBox*>(editor))
        value = whole->value();
    else if (auto* combo = qobject_cast<cpFcsSnlCombox*>(editor))
        value = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        value = line->text();
    else
        return;
    // The spin boxes hand over a double or an int, the combo box and the line edit a string, so
    // the model has to accept each of them.
    model->setData(index, value, Qt::EditRole);
}

void CPPropertyItemDelegate::updateEditorGeometry(QWidget* editor,
                                                  const QStyleOptionViewItem& option,
                                                  const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void CPPropertyItemDelegate::commitAndCloseEditor()
{
    // sender() is the editor that finished; a direct call, with no sender, ends at the null check
    // below.
    QObject* from = sender();
    QWidget* editor = nullptr;
    if (auto* spin = qobject_cast<QSpinBox*>(from))
        editor = spin;
    else if (auto* spin2 = qobject_cast<QDoubleSpinBox*>(from))
        editor = spin2;
    else if (auto* line = qobject_cast<QLineEdit*>(from))
        editor = line;
    else if (auto* combo = qobject_cast<cpFcsSnlCombox*>(from))
        editor = combo;
    if (!editor)
        return;
    // The order matters: commitData makes the view read the editor, and closeEditor lets the view
    // dispose of it.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

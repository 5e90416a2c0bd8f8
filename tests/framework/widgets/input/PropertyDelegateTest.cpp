/*
 * Checks which editor the property delegate creates for each kind of attribute, and how values
 * travel from the model into the editor and back. The fixture builds one attribute per row, hands
 * the delegate raw pointers to them and keeps a model whose row numbers match that list. Tests
 * create an editor for a cell, fill it with setEditorData() and write it back with setModelData().
 * A separate test sends focus events to the combo box used for menus and counts its end-of-editing
 * signals.
 */
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "framework/widgets/CPPropertyItemDelegate.h"
#include "framework/widgets/cpFcsSnlCombox.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace PropertyDelegateTest_cpp {

namespace {

// The type 11 and the cast belong together: static_cast does not check that the item really holds
// an AttributeNumber. A precision of 0 is what makes the delegate choose a whole-number editor.
std::unique_ptr<AttributeItem> number(int precision, double min, double max)
{
    auto a = std::make_unique<AttributeItem>(11);
    auto* n = static_cast<AttributeNumber*>(a->GetAttributeData());
    n->m_precision = precision;
    n->m_minVal = min;
    n->m_maxVal = max;
    return a;
}

// The root "kind" holds the items but is not offered as a choice: two items give a combo box with
// a count of 2.
std::unique_ptr<AttributeItem> menu(const QStringList& items)
{
    auto a = std::make_unique<AttributeItem>(13);
    auto* m = static_cast<AttributeMenu*>(a->GetAttributeData());
    m->SetRoot(platform::toGbString(QStringLiteral("kind")), 0);
    for (const QString& item : items) {
        int id = 0;
        m->InsertNode(platform::toGbString(item), id, 0, true);
    }
    return a;
}

class PropertyDelegateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rows.push_back(number(2, -5.5, 10));
        rows.push_back(number(0, -5.5, 10));
        rows.push_back(std::make_unique<AttributeItem>(12));
        rows.push_back(menu({QStringLiteral("林地"), QStringLiteral("水田")}));
        rows.push_back(std::make_unique<AttributeItem>(14));
        std::vector<AttributeItem*> list;
        // The list borrows the items from rows, which must therefore stay unchanged while the
        // delegate is in use. A position in the list is the model row the attribute belongs to.
        for (const auto& r : rows)
            list.push_back(r.get());
        delegate = std::make_unique<CPPropertyItemDelegate>(1, list);
        // One row more than there are attributes, so that row 5 is a valid model index with no
        // attribute behind it.
        model.setRowCount(int(rows.size()) + 1);
        model.setColumnCount(2);
    }
    // Tests do not delete the editor they get; its lifetime is left to the parent widget passed
    // here.
    QWidget* editorFor(int row, int column = 1)
    {
        return delegate->createEditor(&parent, QStyleOptionViewItem(), model.index(row, column));
    }

    std::vector<std::unique_ptr<AttributeItem>> rows;
    std::unique_ptr<CPPropertyItemDelegate> delegate;
    QStandardItemModel model;
    QWidget parent;
};

TEST_F(PropertyDelegateTest, EditorsFitTheAttributeKind)
{
    auto* real = qobject_cast<QDoubleSpinBox*>(editorFor(0));
    ASSERT_TRUE(real);
    EXPECT_EQ(real->decimals(), 2);
    EXPECT_DOUBLE_EQ(real->minimum(), -5.5);
    EXPECT_DOUBLE_EQ(real->maximum(), 10.0);

    auto* whole = qobject_cast<QSpinBox*>(editorFor(1));
    ASSERT_TRUE(whole);
    // The limit -5.5 is cut towards zero. Rounding down to -6 would admit a value below the
    // attribute's minimum.
    EXPECT_EQ(whole->minimum(), -5);
    EXPECT_EQ(whole->maximum(), 10);

    EXPECT_TRUE(qobject_cast<QLineEdit*>(editorFor(2)));
    auto* combo = qobject_cast<cpFcsSnlCombox*>(editorFor(3));
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("林地"));
    EXPECT_EQ(editorFor(4), nullptr) << "a group cannot be edited";
    EXPECT_EQ(editorFor(5), nullptr) << "a row outside the list";
    EXPECT_FALSE(qobject_cast<QSpinBox*>(editorFor(1, 0))) << "other columns: standard editor";
}

TEST_F(PropertyDelegateTest, TextReachesTheEditorUnchangedAndGoesBack)
{
    model.setData(model.index(2, 1), QStringLiteral("测量点 A"));
    QWidget* editor = editorFor(2);
    delegate->setEditorData(editor, model.index(2, 1));
    auto* line = qobject_cast<QLineEdit*>(editor);
    EXPECT_EQ(line->text(), QStringLiteral("测量点 A"));
    line->setText(QStringLiteral("新值"));
    delegate->setModelData(editor, &model, model.index(2, 1));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("新值"));
}

TEST_F(PropertyDelegateTest, NumbersAndMenusRoundTrip)
{
    // The model starts with text, as the editor must parse it; after the write-back the cell holds
    // a double, which the type check shows.
    model.setData(model.index(0, 1), QStringLiteral("3.25"));
    QWidget* real = editorFor(0);
    delegate->setEditorData(real, model.index(0, 1));
    EXPECT_DOUBLE_EQ(qobject_cast<QDoubleSpinBox*>(real)->value(), 3.25);
    delegate->setModelData(real, &model, model.index(0, 1));
    EXPECT_EQ(model.data(model.index(0, 1)).typeId(), QMetaType::Double);

    model.setData(model.index(1, 1), QStringLiteral("7"));
    QWidget* whole = editorFor(1);
    delegate->setEditorData(whole, model.index(1, 1));
    EXPECT_EQ(qobject_cast<QSpinBox*>(whole)->value(), 7);
    delegate->setModelData(whole, &model, model.index(1, 1));
    EXPECT_EQ(model.data(model.index(1, 1)).typeId(), QMetaType::Int);

    // The second menu item, so the expected index 1 differs from the index 0 a freshly filled
    // combo box would have.
    model.setData(model.index(3, 1), QStringLiteral("水田"));
    auto* combo = qobject_cast<cpFcsSnlCombox*>(editorFor(3));
    delegate->setEditorData(combo, model.index(3, 1));
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->hidePopup();
    model.setData(model.index(3, 1), QStringLiteral("none of them"));
    delegate->setEditorData(combo, model.index(3, 1));
    EXPECT_EQ(combo->currentIndex(), 1) << "no match keeps the current item";
    combo->hidePopup();
    // The unmatched text does not survive: the editor still stands on item 1, and writing it back
    // replaces "none of them" in the model with that item's text.
    delegate->setModelData(combo, &model, model.index(3, 1));
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), QStringLiteral("水田"));
}

// Opening the combo box's own list takes the focus with PopupFocusReason; ending the edit then
// would close the editor before a choice is made. Leaving by mouse or Tab does end it.
TEST(FocusComboTest, ReportsEndOfEditingOnRealFocusLossOnly)
{
    cpFcsSnlCombox combo;
    QSignalSpy finished(&combo, &cpFcsSnlCombox::editingFinished);
    struct Case
    {
        Qt::FocusReason reason;
        int count;
    };
    for (const Case c : {Case{Qt::PopupFocusReason, 0}, Case{Qt::OtherFocusReason, 0},
                         Case{Qt::MouseFocusReason, 1}, Case{Qt::TabFocusReason, 1}}) {
        // The spy collects signals over the whole loop, so it is emptied to make each count belong
        // to one case.
        finished.clear();
        // The event is built by hand and delivered at once, so the test needs neither a shown
        // window nor real focus.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&combo, &out);
        EXPECT_EQ(finished.count(), c.count) << c.reason;
    }
}

} // namespace

} // namespace PropertyDelegateTest_cpp

// The title bar's row of items: insertion, removal and picture changes with their edge cases,
// the layout over the total width, the centred text item of the graphics layouts and the bar's
// base size.

#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPTextItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "framework/widgets/CPTitleItem.h"
#include "framework/widgets/CPTitleItems.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QMetaObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace TitleItemsTest_cpp {

namespace {

// The row with its expanded-item counts in reach.
class Row : public CPTitleItems
{
public:
    using CPTitleItems::ExpandedItemCount;
    using CPTitleItems::isMorethanOneItemExpanded;

    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < ItemsCount(); ++i)
            list.append(GetItem(i)->Name());
        return list;
    }
    // In a row that has been laid out, each left is the sum of the widths before it.
    QList<int> lefts() const
    {
        QList<int> list;
        for (int i = 0; i < ItemsCount(); ++i)
            list.append(GetItem(i)->Left());
        return list;
    }
};

// Owns the items, which the row merely points to. The fixture outlives the rows made in the test
// bodies, so a row never holds a dead pointer.
class TitleItemsTest : public testing::Test
{
protected:
    // The returned pointer stays valid while more items are made: a growing vector moves the
    // unique_ptrs, not the items they point to.
    CPTitleItem* item(const QString& name, int width, bool expanded = false)
    {
        m_items.push_back(std::make_unique<CPTitleItem>(name, width, expanded, QString(), true));
        return m_items.back().get();
    }

    std::vector<std::unique_ptr<CPTitleItem>> m_items;
};

TEST_F(TitleItemsTest, InsertingAtTheCountAppendsAndBeyondItIsRefused)
{
    Row row;
    row.setItemsWidth(240);
    QSignalSpy changed(&row, &CPTitleItems::ItemValueChanged);
    ASSERT_TRUE(row.AddItem(item("signal", 30)));
    // Goes in front of "signal", which moves right: battery is 20 wide and signal 30, hence the
    // lefts 0, 20 and 50.
    ASSERT_TRUE(row.InsertItem(0, item("battery", 20)));
    EXPECT_TRUE(row.InsertItem(2, item("time", 40))) << "the count appends";
    EXPECT_FALSE(row.InsertItem(4, item("late", 10))) << "count + 1";
    EXPECT_FALSE(row.InsertItem(-1, item("early", 10)));
    EXPECT_FALSE(row.InsertItem(0, nullptr));
    EXPECT_EQ(row.names(), (QStringList{"battery", "signal", "time"}));
    EXPECT_EQ(row.lefts(), (QList<int>{0, 20, 50}));
    // One signal for AddItem and one for each of the two accepted insertions.
    EXPECT_EQ(changed.count(), 3) << "a refused insertion changes nothing";
    // Joining a row makes that row the item's keeper.
    EXPECT_EQ(row.GetItem(1)->Keeper(), &row);
}

TEST_F(TitleItemsTest, AnExpandedItemInsertedBeforeTheExpandedLastOneTakesItsPlace)
{
    Row row;
    row.setItemsWidth(240);
    row.AddItem(item("signal", 30));
    row.AddItem(item("name", 0, true));
    // The row holds at most one expanded item, so accepting "title" takes the mark away from
    // "name".
    ASSERT_TRUE(row.InsertItem(1, item("title", 0, true)));
    EXPECT_EQ(row.ExpandedItemCount(), 1);
    EXPECT_TRUE(row.GetItem("title")->Expanded());
    EXPECT_FALSE(row.GetItem("name")->Expanded());
    // The width of "name" is read back rather than written as a number, because the test does not
    // fix what width an item has once it loses its expansion.
    EXPECT_EQ(row.GetItem("title")->Width(), 240 - 30 - row.GetItem("name")->Width());
}

TEST_F(TitleItemsTest, DeletingByNameRemovesTheFirstOfTwoAndKeepsTheItem)
{
    Row row;
    row.setItemsWidth(240);
    // The two clocks differ in width, 40 and 50, so the test can tell which one was removed.
    CPTitleItem* first = item("clock", 40);
    row.AddItem(item("signal", 30));
    row.AddItem(first);
    row.AddItem(item("clock", 50));
    QSignalSpy changed(&row, &CPTitleItems::ItemValueChanged);
    ASSERT_TRUE(row.DelItem(QStringLiteral("clock")));
    EXPECT_EQ(row.names(), (QStringList{"signal", "clock"}));
    EXPECT_EQ(row.GetItem(1)->Width(), 50) << "the second one stays";
    // The remaining clock closes the gap and starts right after the 30 px signal.
    EXPECT_EQ(row.lefts(), (QList<int>{0, 30}));
    EXPECT_EQ(first->Name(), QStringLiteral("clock")) << "the row does not own its items";
    EXPECT_FALSE(row.DelItem(QStringLiteral("none")));
    // Two items are left, so index 2 is the first one past the end.
    EXPECT_FALSE(row.DelItem(2));
    EXPECT_FALSE(row.DelItem(-1));
    ASSERT_TRUE(row.DelItem(0));
    EXPECT_EQ(row.names(), QStringList{QStringLiteral("clock")});
    EXPECT_EQ(row.lefts(), QList<int>{0});
    // Just the two successful removals send the signal; the three refused ones are silent.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TitleItemsTest, EditingAPictureFindsTheItemByPointerIndexOrName)
{
    Row row;
    row.setItemsWidth(240);
    CPTitleItem* battery = item("battery", 20);
    row.AddItem(battery);
    QPixmap full(8, 8);
    full.fill(Qt::green);
    // Connected after the item was added, so the count starts at zero.
    QSignalSpy changed(&row, &CPTitleItems::ItemValueChanged);
    struct Case
    {
        const char* name;
        std::function<bool(const QPixmap&)> edit;
        bool done;
    };
    CPTitleItem* outside = item("outside", 10);
    // A pointer is taken as given: an item outside the row still gets its picture and the row
    // still signals. An index or a name has to match something in the row, and a null pointer is
    // refused.
    const Case cases[] = {
        {"by pointer", [&](const QPixmap& p) { return row.EditItem(battery, p); }, true},
        {"by index", [&](const QPixmap& p) { return row.EditItem(0, p); }, true},
        {"by name", [&](const QPixmap& p) { return row.EditItem(QStringLiteral("battery"), p); },
         true},
        {"an item not in the row", [&](const QPixmap& p) { return row.EditItem(outside, p); },
         true},
        {"no item", [&](const QPixmap& p) { return row.EditItem(nullptr, p); }, false},
        {"index past the end", [&](const QPixmap& p) { return row.EditItem(1, p); }, false},
        {"unknown name", [&](const QPixmap& p) { return row.EditItem(QStringLiteral("x"), p); },
         false},
    };
    int expectedSignals = 0;
    for (const Case& c : cases) {
        // Takes away the picture an earlier case set. The count checked below also shows that
        // setting it on the item directly sends no signal from the row.
        battery->setPicture(QPixmap());
        EXPECT_EQ(c.edit(full), c.done) << c.name;
        if (c.done)
            ++expectedSignals;
        EXPECT_EQ(changed.count(), expectedSignals) << c.name;
    }
    EXPECT_EQ(outside->Picture().size(), QSize(8, 8));
    EXPECT_EQ(row.ItemsCount(), 1) << "editing adds nothing";
}

TEST_F(TitleItemsTest, LayoutGivesTheRestToTheExpandedItemAndRefusesTwo)
{
    struct Case
    {
        const char* name;
        int total;
        QList<int> widths; // -1: expanded
        bool laidOut;
        QList<int> lefts;
        int expandedWidth;
    };
    // With 240 in total the expanded item gets 240 - 30 - 40 = 170 and the last one starts at 200.
    // With 60 the rest would be -10, so the width stops at 0 and the last two share left 30. An
    // expandedWidth of -1 means that no width is checked.
    const Case cases[] = {
        {"one expanded", 240, {30, -1, 40}, true, {0, 30, 200}, 170},
        {"fixed widths over the total", 60, {30, -1, 40}, true, {0, 30, 30}, 0},
        {"none expanded keeps the widths", 240, {30, 40}, true, {0, 30}, -1},
        {"negative total", -1, {30, -1}, false, {0, 30}, -1},
    };
    for (const Case& c : cases) {
        Row row;
        // A width of -1 in the table marks the expanded item, which is created with width 0.
        for (int i = 0; i < c.widths.size(); ++i)
            row.AddItem(item(QString::number(i), qMax(0, c.widths[i]), c.widths[i] < 0));
        row.setItemsWidth(c.total);
        EXPECT_EQ(row.setItemsLeft(), c.laidOut) << c.name;
        EXPECT_EQ(row.lefts(), c.lefts) << c.name;
        for (int i = 0; i < c.widths.size(); ++i) {
            if (c.widths[i] < 0 && c.expandedWidth >= 0)
                EXPECT_EQ(row.GetItem(i)->Width(), c.expandedWidth) << c.name;
        }
    }
    EXPECT_FALSE(Row().setItemsLeft()) << "an empty row";
}

TEST_F(TitleItemsTest, TwoItemsMarkedExpandedWithoutAKeeperStopTheLayout)
{
    Row row;
    row.setItemsWidth(240);
    CPTitleItem* a = item("a", 30);
    CPTitleItem* b = item("b", 40);
    row.AddItem(a);
    row.AddItem(b);
    ASSERT_EQ(row.lefts(), (QList<int>{0, 30}));
    // Cut off from their keeper, both items can be marked expanded at once, although the row still
    // holds them. With the keeper in place the row would keep a single expanded item.
    a->setKeeper(nullptr);
    b->setKeeper(nullptr);
    a->setExpanded(true);
    b->setExpanded(true);
    EXPECT_EQ(row.ExpandedItemCount(), 2);
    EXPECT_TRUE(row.isMorethanOneItemExpanded());
    // A layout would put the first item at 0, so a left of 7 that survives proves the refused
    // layout moved nothing.
    a->setLeft(7);
    EXPECT_FALSE(row.setItemsLeft());
    EXPECT_EQ(row.lefts(), (QList<int>{7, 30})) << "the lefts stay as they were";
    EXPECT_EQ(a->Width(), 30);
}

TEST(TextItemTest, SitsCentredInTheRectangleItsLayoutGives)
{
    QGraphicsScene scene;
    // The scene owns the holder, and the holder owns its layout and the text item, so nothing here
    // is deleted by hand.
    auto* holder = new QGraphicsWidget;
    scene.addItem(holder);
    auto* layout = new QGraphicsLinearLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new CPTextItem(holder);
    text->setText(QStringLiteral("12:30"));
    layout->addItem(text);
    const QSizeF bounds = text->boundingRect().size();
    // A minimum of zero lets the layout squeeze the item below its text, while the preferred size
    // is the text's own bounds.
    EXPECT_EQ(text->sizeHint(Qt::MinimumSize), QSizeF(0, 0));
    EXPECT_EQ(text->sizeHint(Qt::PreferredSize), bounds);
    EXPECT_EQ(text->sizeHint(Qt::MinimumDescent), bounds);
    EXPECT_EQ(text->sizeHint(Qt::MaximumSize), QSizeF(90000, 90000));
    EXPECT_EQ(text->graphicsItem(), text);

    text->setGeometry(QRectF(10, 20, 200, 40));
    // The rectangle's centre is (10 + 200 / 2, 20 + 40 / 2) = (110, 40); the item's top left
    // corner lies half its bounds before that.
    EXPECT_DOUBLE_EQ(text->pos().x(), 110 - bounds.width() * 0.5);
    EXPECT_DOUBLE_EQ(text->pos().y(), 40 - bounds.height() * 0.5);

    const QMetaObject& meta = CPTextItem::staticMetaObject;
    // moc lists a slot with a default argument once with and once without it, so both forms of
    // sizeHint must be found. indexOfSlot gives -1 for an unknown signature.
    for (const char* slot :
         {"sizeHint(Qt::SizeHint,QSizeF)", "sizeHint(Qt::SizeHint)", "setGeometry(QRectF)"})
        EXPECT_GE(meta.indexOfSlot(slot), 0) << slot;
}

// The bar's base size: the parent's width, or the design width without a parent, by the bar's
// height of 20 design units.
TEST(TitleBarConstructionTest, BaseSizeIsTheParentsWidthOrTheDesignWidth)
{
    const float oldX = frameGlobal::GetResizeX();
    const float oldY = frameGlobal::GetResizeY();
    frameGlobal::SetResizeX(2.0f);
    frameGlobal::SetResizeY(1.5f);
    {
        // The block ends the bars' lives before the old factors come back.
        const CPTitleBar alone;
        // Without a parent the width follows the horizontal factor, and the height is 20 * 1.5 =
        // 30.
        EXPECT_EQ(alone.baseSize(), QSize(480, 30));
        QWidget parent;
        parent.setGeometry(0, 0, 300, 200);
        const CPTitleBar child(&parent);
        // The parent's 300 px are already screen pixels and are taken unscaled.
        EXPECT_EQ(child.baseSize(), QSize(300, 30));
    }
    frameGlobal::SetResizeX(oldX);
    frameGlobal::SetResizeY(oldY);
}

} // namespace

} // namespace TitleItemsTest_cpp

/*
 * Opens the menu value page over small item trees and checks which level lists show, what they
 * select and which path the page returns. node() and setTree() build a tree, openMenu() hands it
 * to the page with a starting value and switches to it, and shown() reads the visible lists back.
 * Paths join the item texts of the levels with ":". Only OK emits returnStr; Back leaves without
 * it.
 */
#include "AttributesFixture.h"
#include "app/collect/CPFrmPropertyMenu.h"
#include "featurelib/AttrValue.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sondrix::test::MenuValuePageTest_cpp {
namespace {

// Nested calls build the tree from the leaves up, and the children are chained in the order given.
// A node may be passed to one parent only, since it has a single sibling link that a second use
// would overwrite.
TreeNode* node(const char* text, std::initializer_list<TreeNode*> children = {})
{
    auto* item = new TreeNode(text);
    TreeNode** next = &item->m_firstChild;
    for (TreeNode* child : children) {
        *next = child;
        next = &child->m_nextSibling;
    }
    return item;
}

// A menu template over a tree of items; the root's own text is never shown.
void setTree(AttributeMenu& menu, std::initializer_list<TreeNode*> items)
{
    // The root has to exist before its child link can be taken. Unlike fillMenu(), this does not
    // renumber the items.
    menu.SetRoot("menu", 0);
    TreeNode** next = &menu.GetRoot()->m_firstChild;
    for (TreeNode* item : items) {
        *next = item;
        next = &item->m_nextSibling;
    }
}

// What a user would see: the number of visible lists and their chosen texts from the top level
// down.
struct Shown
{
    int levels = 0;
    QStringList selections;
};

Shown shown(CPFrmPropertyMenu& page)
{
    Shown result;
    for (int level = 0; level < CPFrmPropertyMenu::kLevels; ++level) {
        QComboBox* combo = page.levelCombo(level);
        // Qt reports a widget as visible only when its parents are shown too, so this gives
        // meaningful counts only once the page is open.
        if (combo->isVisible()) {
            ++result.levels;
            result.selections << combo->currentText();
        }
    }
    return result;
}

CPFrmPropertyMenu* openMenu(AttributesHarness& h, AttributeMenu* menu, const QString& value)
{
    auto* page = qobject_cast<CPFrmPropertyMenu*>(h.frame().getPageMgr().GetPageFromType(256));
    if (!page)
        return nullptr;
    // The source is set before the switch, so the page already has its menu and value when it
    // appears.
    page->SetMenuSource(menu, value);
    return qobject_cast<CPFrmPropertyMenu*>(h.open(256));
}

TEST(MenuValuePageTest, TreeAndValueGiveLevelsSelectionsAndPath)
{
    struct Case
    {
        const char* name;
        std::function<void(AttributeMenu&)> tree;
        const char* value;
        int levels;
        QStringList selections;
        const char* ok;
    };
    // A has the children B and C, while X is a leaf, so the same tree gives two levels or one
    // depending on the value.
    const auto abx = [](AttributeMenu& m) {
        setTree(m, {node("A", {node("B"), node("C")}), node("X")});
    };
    // Take "Q:": no first-level item has that text, so the first one, A, is chosen, then its first
    // child B, and OK returns "A:B". A tree without items shows no list and returns an empty
    // string.
    const Case cases[] = {
        // Older values end in ":"; what OK returns never does.
        {"two levels", abx, "A:B:", 2, {"A", "B"}, "A:B"},
        {"second item", abx, "A:C:", 2, {"A", "C"}, "A:C"},
        {"value without a final separator", abx, "A:C", 2, {"A", "C"}, "A:C"},
        {"empty value picks first items", abx, "", 2, {"A", "B"}, "A:B"},
        {"unknown part picks the first", abx, "Q:", 2, {"A", "B"}, "A:B"},
        {"leaf on level one", abx, "X:", 1, {"X"}, "X"},
        {"leaf on level one, newer value", abx, "X", 1, {"X"}, "X"},
        {"one level",
         [](AttributeMenu& m) {
             setTree(m, {node("A"), node("Z")});
         },
         "",
         1,
         {"A"},
         "A"},
        {"three levels",
         [](AttributeMenu& m) {
             setTree(m, {node("A", {node("B", {node("C"), node("D")})})});
         },
         "A:B:C",
         3,
         {"A", "B", "C"},
         "A:B:C"},
        {"empty tree", [](AttributeMenu& m) { m.SetRoot("menu", 0); }, "A:", 0, {}, ""},
        {"no root", [](AttributeMenu&) {}, "", 0, {}, ""},
    };
    // One harness serves all the cases, so a list or selection left over from the previous case
    // would show up as a failure in the next.
    AttributesHarness h(QSize(240, 320));
    for (const Case& c : cases) {
        AttributeMenu menu;
        c.tree(menu);
        CPFrmPropertyMenu* page = openMenu(h, &menu, QString::fromLatin1(c.value));
        ASSERT_NE(page, nullptr) << c.name;
        const Shown seen = shown(*page);
        EXPECT_EQ(seen.levels, c.levels) << c.name;
        EXPECT_EQ(seen.selections, c.selections) << c.name;
        // A fresh spy for each case, attached before the click, so the count of one covers this OK
        // alone.
        QSignalSpy returned(page, &CPFrmPropertyMenu::returnStr);
        QTest::mouseClick(page->okButton(), Qt::LeftButton);
        ASSERT_EQ(returned.count(), 1) << c.name;
        EXPECT_EQ(returned.at(0).at(0).toString(), QString::fromLatin1(c.ok)) << c.name;
        ASSERT_TRUE(AttributesHarness::settle());
        EXPECT_EQ(h.currentId(), 101) << c.name;
    }
}

TEST(MenuValuePageTest, ChangingALevelRefillsTheLevelsBelow)
{
    AttributesHarness h;
    AttributeMenu menu;
    setTree(menu, {node("A", {node("B", {node("B1")}), node("C")}),
                   node("X", {node("Y", {node("Y1"), node("Y2")})}), node("Z")});
    CPFrmPropertyMenu* page = openMenu(h, &menu, QStringLiteral("A:C:"));
    ASSERT_NE(page, nullptr);
    // B has a child but C has none, so the value A:C shows two levels, not three.
    EXPECT_EQ(shown(*page).selections, (QStringList{"A", "C"}));

    // The lists below are refilled from X and take their first items, Y and then Y1.
    page->levelCombo(0)->setCurrentIndex(1); // X
    EXPECT_EQ(shown(*page).selections, (QStringList{"X", "Y", "Y1"}));
    page->levelCombo(2)->setCurrentIndex(1); // Y2: the third level changes nothing else
    EXPECT_EQ(shown(*page).selections, (QStringList{"X", "Y", "Y2"}));
    page->levelCombo(0)->setCurrentIndex(2); // Z has no children
    EXPECT_EQ(shown(*page).levels, 1);
    // Returning to A selects B, the first child, and not the C the page was opened with: earlier
    // choices below a changed level are not remembered.
    page->levelCombo(0)->setCurrentIndex(0);
    EXPECT_EQ(shown(*page).selections, (QStringList{"A", "B", "B1"}));

    QSignalSpy returned(page, &CPFrmPropertyMenu::returnStr);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    EXPECT_EQ(returned.count(), 0) << "Back returns nothing";
    EXPECT_EQ(h.currentId(), 101);
}

// A choice that names no single item of its level (two items of the same text) fills nothing
// below: the lists there are cleared and hidden, their titles stay as they were.
TEST(MenuValuePageTest, AChoiceOfNoSingleItemClearsTheListsBelowAndKeepsTheirTitles)
{
    AttributesHarness h;
    AttributeMenu menu;
    // The two A items have different children, so a list filled from either would be visible in
    // the counts below.
    setTree(menu, {node("A", {node("B")}), node("A", {node("C")}), node("X", {node("Y")})});
    CPFrmPropertyMenu* page = openMenu(h, &menu, QStringLiteral("X:Y"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(shown(*page).selections, (QStringList{"X", "Y"}));
    // Checked beforehand, so that the later check proves the title stayed rather than appeared.
    ASSERT_TRUE(page->levelLabel(1)->isVisible());

    page->levelCombo(0)->setCurrentIndex(0); // one of the two A
    EXPECT_EQ(shown(*page).levels, 1);
    EXPECT_EQ(page->levelCombo(1)->count(), 0);
    EXPECT_EQ(page->levelCombo(2)->count(), 0);
    EXPECT_TRUE(page->levelLabel(1)->isVisible()) << "the second level's title stays";

    QSignalSpy returned(page, &CPFrmPropertyMenu::returnStr);
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    ASSERT_EQ(returned.count(), 1);
    // With the lower lists empty, the returned path ends at the first level.
    EXPECT_EQ(MenuChoice(returned.first().first().toString().toStdString()), "A");
}

} // namespace
} // namespace sondrix::test::MenuValuePageTest_cpp

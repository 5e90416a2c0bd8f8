/*
 * Checks the value holder and the row group that can be nested inside it. A value remembers the
 * kind of its last setter, 11 for numbers, 12 for text, 13 for a menu choice and 14 for a group,
 * while the members of other kinds keep their contents. The group tests run one operation on a
 * small group and compare the first text of its rows. Asking a group for its count is not a pure
 * read, since an empty group gains a row by it.
 */
#include "featurelib/AttrValue.h"

#include <gtest/gtest.h>

namespace AttrValueTest_cpp {

namespace {

CAttrValue textValue(const std::string& text)
{
    CAttrValue value;
    value.SetText(text);
    return value;
}

// Row contents as their texts, to compare groups at a glance.
std::vector<std::string> firstTexts(CAttrGroup& group)
{
    // An empty group comes out as a single "-", because getCount adds a row to it before the loop
    // compares.
    std::vector<std::string> out;
    for (int32_t i = 0; i < group.getCount(); ++i) {
        const auto& row = group.getVals(i);
        out.push_back(row.empty() ? std::string("-") : row.front().GetText());
    }
    return out;
}

// Builds one row with one text value per string. Position -1 appends, so the order of the list is
// kept.
CAttrGroup groupOf(std::initializer_list<const char*> rows)
{
    CAttrGroup group;
    for (const char* text : rows)
        group.addVal(CAttrGroup::Row{textValue(text)}, -1);
    return group;
}

TEST(CAttrValueTest, KindFollowsTheLastSetterAndOtherMembersStay)
{
    CAttrValue value;
    EXPECT_EQ(value.GetType(), 0);
    value.SetNum(4.5);
    value.SetText("t");
    EXPECT_EQ(value.GetType(), 12);
    // The number set earlier is still readable although the kind has moved on to text.
    EXPECT_EQ(value.GetNum(), 4.5);

    CAttrValue number;
    number.SetNum(2.0);
    CAttrValue target = textValue("keep");
    // Assignment takes over the kind and the number but leaves the target's own text, because the
    // source is not a text.
    target = number;
    EXPECT_EQ(target.GetType(), 11);
    EXPECT_EQ(target.GetNum(), 2.0);
    EXPECT_EQ(target.GetText(), "keep");

    CAttrValue none;
    // Assigning a value that was never set changes nothing: the kind stays 11.
    target = none;
    EXPECT_EQ(target.GetType(), 11);

    CAttrValue menu;
    menu.SetMenuSel("red");
    CAttrValue copy(menu);
    EXPECT_EQ(copy.GetType(), 13);
    EXPECT_EQ(copy.GetMenuSel(), "red");

    CAttrValue group;
    CAttrGroup rows = groupOf({"a", "b"});
    rows.setTypes({11, 12});
    group.SetGroup(rows);
    CAttrValue groupCopy(group);
    EXPECT_EQ(groupCopy.GetType(), 14);
    EXPECT_EQ(firstTexts(groupCopy.GetGroup()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(groupCopy.GetGroup().getTypes(), (std::vector<int32_t>{11, 12}));
    // Editing the copy's row must not show in the source, so copying a value has to copy its group
    // rows as well.
    groupCopy.GetGroup().getVals(0).front().SetText("changed");
    EXPECT_EQ(firstTexts(group.GetGroup()).front(), "a");
}

TEST(CAttrGroupTest, RowOperationsTable)
{
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> rows;
        // Works on the group in place. Results of getCount or getVals are ignored, as only the
        // rows left behind are compared.
        std::function<void(CAttrGroup&)> operation;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"count of an empty group adds a row", {}, [](CAttrGroup& g) { g.getCount(); }, {"-"}},
        {"getVals out of range is row 0",
         {"a", "b"},
         [](CAttrGroup& g) { g.getVals(5).front().SetText("z"); },
         {"z", "b"}},
        {"addVal -1 appends", {"a", "b"}, [](CAttrGroup& g) { g.addVal(-1); }, {"a", "b", "-"}},
        {"addVal 0 inserts first", {"a", "b"}, [](CAttrGroup& g) { g.addVal(0); }, {"-", "a", "b"}},
        {"delVal -1 removes the last",
         {"a", "b", "c"},
         [](CAttrGroup& g) { g.delVal(-1); },
         {"a", "b"}},
        {"delVal keeps a single row", {"a"}, [](CAttrGroup& g) { g.delVal(0); }, {"a"}},
        {"delVal 7 does nothing",
         {"a", "b", "c"},
         [](CAttrGroup& g) { g.delVal(7); },
         {"a", "b", "c"}},
        {"delVal 1", {"a", "b", "c"}, [](CAttrGroup& g) { g.delVal(1); }, {"a", "c"}},
        {"addVal row at count appends",
         {"a", "b"},
         [](CAttrGroup& g) { g.addVal(CAttrGroup::Row{textValue("n")}, 2); },
         {"a", "b", "n"}},
        {"addVal row past count does nothing",
         {"a", "b"},
         [](CAttrGroup& g) { g.addVal(CAttrGroup::Row{textValue("n")}, 3); },
         {"a", "b"}},
        {"addVal row at 0",
         {"a", "b"},
         [](CAttrGroup& g) { g.addVal(CAttrGroup::Row{textValue("n")}, 0); },
         {"n", "a", "b"}},
    };
    for (const Case& c : cases) {
        CAttrGroup group = groupOf(c.rows);
        c.operation(group);
        EXPECT_EQ(firstTexts(group), c.expected) << c.name;
    }
    // Deleting from a group that never had rows must be harmless, and the count then reports the
    // one row a group is given at least.
    CAttrGroup empty;
    empty.delVal(0);
    EXPECT_EQ(empty.getCount(), 1);
}

} // namespace

} // namespace AttrValueTest_cpp

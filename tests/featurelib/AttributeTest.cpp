/*
 * Covers the attribute item and the template it holds for its kind: number (11), text (12), menu
 * (13) or group (14). Tests set the kind first and then reach the template through a cast, because
 * changing the kind replaces the template object. The tables go through the text forms, the rules
 * of equality and what a copy keeps. Equality of two items and equality of two group templates
 * follow different rules, and both are fixed here.
 */
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace AttributeTest_cpp {

namespace {

// The cast is unchecked, so the item must be of kind 11 at the time of the call. The pointer is
// good only until the item changes its kind.
AttributeNumber* number(AttributeItem& item)
{
    return static_cast<AttributeNumber*>(item.GetAttributeData());
}

// Needs an item of kind 12, under the same conditions as number.
AttributeText* text(AttributeItem& item)
{
    return static_cast<AttributeText*>(item.GetAttributeData());
}

// Needs an item of kind 13.
AttributeMenu* menu(AttributeItem& item)
{
    return static_cast<AttributeMenu*>(item.GetAttributeData());
}

// Needs an item of kind 14.
AttributeGroup* group(AttributeItem& item)
{
    return static_cast<AttributeGroup*>(item.GetAttributeData());
}

TEST(AttributeItemTest, NewItemIsAWholeNumberOverTheDefaultRange)
{
    AttributeItem item;
    ASSERT_EQ(item.GetAttributeType(), 11u);
    EXPECT_EQ(number(item)->m_precision, 0);
    EXPECT_EQ(number(item)->m_minVal, -999999999.0);
    EXPECT_EQ(number(item)->m_maxVal, 999999999.0);
    EXPECT_EQ(number(item)->m_defaultVal, 0.0);
    EXPECT_EQ(item.GetAid(), 0);
    EXPECT_FALSE(item.GetHidden());
    // Only a group can take members, so a number item refuses.
    EXPECT_FALSE(item.InsertGroupItem(nullptr));
}

TEST(AttributeItemTest, ChangingTheKindReplacesTheTemplate)
{
    AttributeItem item(13);
    menu(item)->SetRoot("colour", 0);
    int id = 0;
    menu(item)->InsertNode("red", id, 0, true);
    // Setting the kind the item already has returns the existing template, and the menu tree built
    // above survives.
    EXPECT_EQ(item.SetAttributeType(13), item.GetAttributeData());
    EXPECT_EQ(menu(item)->GetRoot()->m_firstChild->m_value, "red");

    ASSERT_NE(item.SetAttributeType(12), nullptr);
    EXPECT_EQ(text(item)->m_maxLength, 60);
    EXPECT_TRUE(text(item)->m_defaultText.empty());

    ASSERT_NE(item.SetAttributeType(14), nullptr);
    EXPECT_TRUE(group(item)->m_members.empty());
    EXPECT_FALSE(group(item)->m_repeat);
    // Set through one pointer and read through a freshly fetched one, which shows that the item
    // hands out its own template and not a copy.
    group(item)->m_repeat = true;
    EXPECT_TRUE(static_cast<AttributeGroup*>(item.GetAttributeData())->m_repeat);

    // An unknown kind is not ignored: the old template is dropped and the item is left with kind 0
    // and no data.
    EXPECT_EQ(item.SetAttributeType(15), nullptr);
    EXPECT_EQ(item.GetAttributeType(), 0u);
    EXPECT_EQ(item.GetAttributeData(), nullptr);
    std::string style = "unchanged";
    // Without a template the output string is left as it was, unlike a group, which writes an
    // empty text.
    item.GetAttributeStyle(style);
    EXPECT_EQ(style, "unchanged");
}

TEST(AttributeNumberTest, ToStringClampsAndFormats)
{
    struct Case
    {
        int precision;
        double min, max, value;
        const char* expected;
    };
    // Clamping comes first: 123.456 is held to 100 and then written with two decimals. With
    // decimals the value is rounded, so 1.23456 gives 1.235. At precision 0 it is cut toward zero,
    // so -7.9 gives -7. In the last row 1e200 lies within its limits, yet the whole number stops
    // at 2147483647.
    const Case cases[] = {
        {2, 0, 100, 123.456, "100.00"},
        {2, 0, 100, -5, "0.00"},
        {0, -999999999, 999999999, 7.9, "7"},
        {0, -999999999, 999999999, -7.9, "-7"},
        {3, -10, 10, 1.23456, "1.235"},
        {10, -1, 1, 0.1234567891, "0.1234567891"},
        // A precision from a damaged file is held to 0..10 decimals.
        {99, 0, 1, 0.5, "0.5000000000"},
        {-4, 0, 10, 3.7, "3"},
        {0, -1e300, 1e300, 1e200, "2147483647"},
    };
    for (const Case& c : cases) {
        AttributeNumber n;
        n.m_precision = c.precision;
        n.m_minVal = c.min;
        n.m_maxVal = c.max;
        EXPECT_EQ(n.toString(c.value), c.expected) << c.precision << " " << c.value;
    }
}

TEST(AttributeNumberTest, TextIgnoresTheUserLocale)
{
    // Qt sets the process locale from the environment; CI runs with a comma-decimal one.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the next setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    AttributeNumber n;
    n.m_precision = 2;
    EXPECT_EQ(n.toString(1.5), "1.50");
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(AttributeItemTest, ParameterTexts)
{
    struct Case
    {
        const char* name;
        std::function<void(AttributeItem&)> setup;
        const char* expected;
    };
    // Keys, order and spelling are compared literally, "prcsicion" included. The numbers follow
    // the precision: 2.7 is written as 2 at precision 0, and 2.346 as 2.35 at precision 2.
    const Case cases[] = {
        {"whole number", [](AttributeItem& i) { number(i)->m_defaultVal = 2.7; },
         "defaultVal:2;maxVal:999999999;minVal:-999999999;prcsicion:0"},
        {"two decimals",
         [](AttributeItem& i) {
             *number(i) = AttributeNumber{2, -1.5, 10, 2.346};
         },
         "defaultVal:2.35;maxVal:10.00;minVal:-1.50;prcsicion:2"},
        {"empty default text", [](AttributeItem& i) { i.SetAttributeType(12); },
         "maxLength:60;defaultText:"},
        {"text",
         [](AttributeItem& i) {
             // A new item holds a number template, so the kind must change before the cast in text
             // is valid.
             i.SetAttributeType(12);
             *text(i) = AttributeText{12, "abc"};
         },
         "maxLength:12;defaultText:abc"},
        {"group", [](AttributeItem& i) { i.SetAttributeType(14); }, ""},
        {"empty menu", [](AttributeItem& i) { i.SetAttributeType(13); },
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Item value=\"\"></Item>"},
    };
    for (const Case& c : cases) {
        AttributeItem item;
        c.setup(item);
        // The old content shows that the text is replaced and not appended to, even when the
        // result is empty.
        std::string out = "stale";
        item.GetAttributeStyle(out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// Equality of templates and items, and what a copy keeps.
TEST(AttributeItemTest, EqualityTable)
{
    struct Case
    {
        const char* name;
        // Receives two fresh items, both whole numbers with the default range, so a case states
        // only what differs.
        std::function<void(AttributeItem&, AttributeItem&)> setup;
        bool equal;
    };
    // Title and id do not count, but the hidden flag and the kind do. Defaults are compared at the
    // stored precision: at one decimal a gap of 0.05 is equal and 0.25 is not, and at precision 0
    // both 3.2 and 3.9 stand for 3.
    const Case cases[] = {
        {"differ only in title and id",
         [](AttributeItem& a, AttributeItem& b) {
             a.SetTitle("a");
             b.SetTitle("b");
             b.SetAid(9);
         },
         true},
        {"differ in hidden flag", [](AttributeItem&, AttributeItem& b) { b.SetHidden(true); },
         false},
        {"differ in kind", [](AttributeItem&, AttributeItem& b) { b.SetAttributeType(12); }, false},
        {"precision 1, defaults 1.00 and 1.05",
         [](AttributeItem& a, AttributeItem& b) {
             number(a)->m_precision = number(b)->m_precision = 1;
             number(a)->m_defaultVal = 1.0;
             number(b)->m_defaultVal = 1.05;
         },
         true},
        {"precision 1, defaults 1.00 and 1.25",
         [](AttributeItem& a, AttributeItem& b) {
             number(a)->m_precision = number(b)->m_precision = 1;
             number(a)->m_defaultVal = 1.0;
             number(b)->m_defaultVal = 1.25;
         },
         false},
        {"precision 0, defaults 3.2 and 3.9",
         [](AttributeItem& a, AttributeItem& b) {
             number(a)->m_defaultVal = 3.2;
             number(b)->m_defaultVal = 3.9;
         },
         true},
        {"different precision",
         [](AttributeItem&, AttributeItem& b) { number(b)->m_precision = 1; }, false},
        {"texts differ in default",
         [](AttributeItem& a, AttributeItem& b) {
             a.SetAttributeType(12);
             b.SetAttributeType(12);
             text(b)->m_defaultText = "x";
         },
         false},
        {"menus differ in an item",
         [](AttributeItem& a, AttributeItem& b) {
             a.SetAttributeType(13);
             b.SetAttributeType(13);
             menu(a)->SetRoot("m", 0);
             menu(b)->SetRoot("m", 0);
             int id = 0;
             menu(a)->InsertNode("x", id, 0, true);
             menu(b)->InsertNode("y", id, 0, true);
         },
         false},
        {"groups with different members",
         [](AttributeItem& a, AttributeItem& b) {
             a.SetAttributeType(14);
             b.SetAttributeType(14);
             // One group has a member and the other has none, yet the items are equal. Members
             // count only when the group templates themselves are compared.
             group(a)->m_members.push_back(new AttributeItem(12));
         },
         true},
    };
    for (const Case& c : cases) {
        AttributeItem a;
        AttributeItem b;
        c.setup(a, b);
        EXPECT_EQ(a == b, c.equal) << c.name;
        EXPECT_EQ(a != b, !c.equal) << c.name;

        // A copy always equals its source and keeps title, id and hidden flag.
        AttributeItem copy(12);
        // The copy begins as a text item, so for most rows the assignment also has to replace a
        // template of another kind.
        copy = b;
        EXPECT_TRUE(copy == b) << c.name;
        EXPECT_EQ(copy.GetTitle(), b.GetTitle()) << c.name;
        EXPECT_EQ(copy.GetAid(), b.GetAid()) << c.name;
        EXPECT_EQ(copy.GetHidden(), b.GetHidden()) << c.name;
    }
}

// Here the member lists do count. Hidden flag and id of a member are ignored, although the hidden
// flag matters when two items are compared directly.
TEST(AttributeGroupTest, MembersAreComparedByKindTitleAndTemplate)
{
    AttributeGroup a;
    AttributeGroup b;
    a.m_members.push_back(new AttributeItem(11));
    b.m_members.push_back(new AttributeItem(11));
    a.m_members[0]->SetTitle("depth");
    b.m_members[0]->SetTitle("depth");
    b.m_members[0]->SetHidden(true);
    b.m_members[0]->SetAid(4);
    EXPECT_TRUE(a == b);
    b.m_members[0]->SetTitle("width");
    EXPECT_TRUE(a != b);
    // Each difference is undone before the next is tried, so an inequality has one cause only.
    b.m_members[0]->SetTitle("depth");
    number(*b.m_members[0])->m_defaultVal = 5;
    EXPECT_TRUE(a != b);
    number(*b.m_members[0])->m_defaultVal = 0;
    b.m_repeat = true;
    EXPECT_TRUE(a != b);
}

TEST(AttributeItemTest, CopyOfAGroupKeepsItsMembersDeeply)
{
    AttributeItem source(14);
    source.SetTitle("layer");
    group(source)->m_repeat = true;
    auto* depth = new AttributeItem(11);
    depth->SetTitle("depth");
    // Hidden flag and id are set because equality of groups ignores them, so they need their own
    // checks after the copy.
    depth->SetHidden(true);
    depth->SetAid(3);
    number(*depth)->m_precision = 2;
    auto* soil = new AttributeItem(13);
    soil->SetTitle("soil");
    menu(*soil)->SetRoot("soil", 0);
    int id = 0;
    menu(*soil)->InsertNode("clay", id, 0, true);
    group(source)->m_members = {depth, soil};

    AttributeItem copy;
    copy = source;
    ASSERT_EQ(copy.GetAttributeType(), 14u);
    // Fetched after the assignment, which turned the copy from a number into a group and so
    // replaced its template.
    AttributeGroup& copied = *group(copy);
    EXPECT_TRUE(copied.m_repeat);
    ASSERT_EQ(copied.m_members.size(), 2u);
    // A different address proves that the member was cloned. With a shared pointer, changing the
    // source would also change the copy.
    EXPECT_NE(copied.m_members[0], depth);
    EXPECT_EQ(copied.m_members[0]->GetTitle(), "depth");
    EXPECT_TRUE(copied.m_members[0]->GetHidden());
    EXPECT_EQ(copied.m_members[0]->GetAid(), 3);
    EXPECT_EQ(number(*copied.m_members[0])->m_precision, 2);
    EXPECT_TRUE(copied == *group(source));

    // The copy is independent of its source.
    source.SetAttributeType(11);
    // The source has since become a number item and given up its group, but the menu tree in the
    // copy is still complete.
    EXPECT_EQ(menu(*copied.m_members[1])->GetRoot()->m_firstChild->m_value, "clay");
}

} // namespace

} // namespace AttributeTest_cpp

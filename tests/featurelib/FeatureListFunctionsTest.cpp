/*
 * Exercises the free functions that create, copy, search and merge features and attributes, and
 * the menu functions that work on a tree below a root node. Created and copied objects belong to
 * the caller, so the tests hold them in a unique_ptr or a ListGuard or delete them as a list,
 * while an attribute added to a feature is left to that feature. The kind number decides which
 * type GetAttributeData points to, and the static casts depend on it: 11 is a number, 12 a text,
 * 13 a menu and 14 a group. Copies made here start visible and not hidden, and groups lose their
 * members.
 */
#include "featurelib/FeatureListFunctions.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"

#include <gtest/gtest.h>

namespace FeatureListFunctionsTest_cpp {

namespace {

// The cast is unchecked, so pass only attributes of kind 13; with another kind the pointer would
// refer to an object of the wrong type.
AttributeMenu* menuOf(AttributeItem* item)
{
    return static_cast<AttributeMenu*>(item->GetAttributeData());
}

AttributeItem* makeMenu(const std::string& title, std::initializer_list<const char*> items)
{
    AttributeItem* item = CreateAttribute(title, 13, false, false);
    // The root carries the menu's own title. The items hang below it, and removing the text of the
    // root removes the whole tree.
    menuOf(item)->SetRoot(title, 0);
    for (const char* text : items) {
        int id = 0;
        menuOf(item)->InsertNode(text, id, 0, true);
    }
    return item;
}

// Lists the children of the root in menu order and leaves out the root's own text, so an expected
// list names only the items.
std::vector<std::string> itemTexts(AttributeMenu* menu)
{
    AttributeMenu::NodeList items;
    AttributeMenu::CollectChildren(menu->GetRoot(), items);
    std::vector<std::string> out;
    for (const TreeNode* node : items)
        out.push_back(node->m_value);
    return out;
}

// Frees the features when the test ends, also when an ASSERT leaves it early. Don't copy a guard,
// since both copies would delete the same items.
struct ListGuard
{
    FeatureItemList list;
    ~ListGuard() { DeleteFeatureList(list); }
};

TEST(FeatureListFunctionsTest, CreationCutsTitlesAndFillsStyles)
{
    std::unique_ptr<FeatureItem> longTitle(CreateFeature(std::string(40, 'x'), 1));
    EXPECT_EQ(longTitle->GetTitle().size(), 31u);
    // A title of exactly 31 characters stays whole, so together with the 40-character case this
    // fixes the limit at 31.
    std::unique_ptr<FeatureItem> exact(CreateFeature(std::string(31, 'y'), 2));
    EXPECT_EQ(exact->GetTitle(), std::string(31, 'y'));
    // CreateFeature sets a style of its own: the icon is 1 here, while a FeatureItem constructed
    // directly with kind 1 has icon 103.
    EXPECT_EQ(static_cast<FeaturePoint*>(longTitle->GetFeatureData())->m_icon, 1);
    EXPECT_EQ(*static_cast<FeatureLine*>(exact->GetFeatureData()), (FeatureLine{1, 0, 1}));
    std::unique_ptr<FeatureItem> area(CreateFeature("a", 3));
    EXPECT_EQ(static_cast<FeatureArea*>(area->GetFeatureData())->m_fillStyle, 131074);
    std::unique_ptr<FeatureItem> grid(CreateFeature("g", 4));
    EXPECT_EQ(*static_cast<FeatureGrid*>(grid->GetFeatureData()),
              (FeatureGrid{10, 10, 50.0, 0, 0.0}));
    std::unique_ptr<FeatureItem> none(CreateFeature("n", 9));
    // An unknown kind such as 9 still yields an object, with kind 0, and not a null pointer.
    EXPECT_EQ(none->GetFeatureType(), 0u);

    std::unique_ptr<AttributeItem> hidden(CreateAttribute(std::string(32, 'h'), 12, true, false));
    EXPECT_EQ(hidden->GetTitle().size(), 31u);
    EXPECT_TRUE(hidden->GetHidden());
    EXPECT_EQ(static_cast<AttributeText*>(hidden->GetAttributeData())->m_maxLength, 60);
}

TEST(FeatureListFunctionsTest, MenuLookupAndRemoval)
{
    std::unique_ptr<AttributeItem> soil(makeMenu("soil", {"clay", "", "sand", "clay"}));
    AttributeMenu* menu = menuOf(soil.get());
    EXPECT_EQ(GetMenuSel("sand", menu), 2);
    // Item 1 has an empty text, but an empty search text is answered with -1 and never matches it.
    EXPECT_EQ(GetMenuSel("", menu), -1);
    EXPECT_EQ(GetMenuSel("rock", menu), -1);
    EXPECT_EQ(GetMenuSel("sand", nullptr), -1);
    std::string text = "stale";
    GetMenuSelString(text, 2, menu);
    EXPECT_EQ(text, "sand");
    // The items have indexes 0 to 3, so 4 is out of range; the output is emptied and doesn't keep
    // its former text.
    GetMenuSelString(text, 4, menu);
    EXPECT_EQ(text, "");

    // Both items named "clay" go, at indexes 0 and 3, and the empty item stays.
    DeleteMenuAttribute(soil.get(), "clay");
    EXPECT_EQ(itemTexts(menu), (std::vector<std::string>{"", "sand"}));
    // This text is that of the root, so the whole tree goes. The menu object remains, with a null
    // root.
    DeleteMenuAttribute(soil.get(), "soil");
    EXPECT_EQ(menu->GetRoot(), nullptr);
    // A null attribute is accepted and nothing happens.
    DeleteMenuAttribute(nullptr, "x");
}

TEST(FeatureListFunctionsTest, CopiesDropIdAndHidden)
{
    AttributeItem source(12);
    source.SetTitle("note");
    source.SetAid(7);
    source.SetHidden(true);
    std::unique_ptr<AttributeItem> copy(CopyAttributeItem(&source));
    EXPECT_EQ(copy->GetAid(), 0);
    EXPECT_FALSE(copy->GetHidden());
    EXPECT_EQ(copy->GetTitle(), "note");

    FeatureItem feature(2);
    feature.SetTitle("road");
    feature.SetId(3);
    feature.SetVisible(false);
    feature.AddAttributeItem(CreateAttribute("lanes", 11, true, false));
    feature.AddAttributeItem(makeMenu("surface", {"asphalt"}));
    std::unique_ptr<FeatureItem> featureCopy(CopyFeatureItem(&feature));
    EXPECT_EQ(featureCopy->GetTitle(), "road");
    EXPECT_TRUE(featureCopy->GetVisible());
    // The test fixes only that the id of the source isn't taken over, not which id the copy gets.
    EXPECT_NE(featureCopy->GetId(), 3);
    ASSERT_EQ(featureCopy->GetAttributeListSize(), 2);
    EXPECT_FALSE(featureCopy->GetAttributeItem(0)->GetHidden());
    EXPECT_EQ(itemTexts(menuOf(featureCopy->GetAttributeItem(1))),
              std::vector<std::string>{"asphalt"});
}

// A copy of a group attribute is a group without members, whichever function makes it.
TEST(FeatureListFunctionsTest, GroupMembersAreNotCopied)
{
    // Builds a group with a repeat flag and two members, one of them a menu with items, so that
    // anything a copy carried over would show. The caller owns the result.
    const auto makeGroup = [] {
        AttributeItem* group = CreateAttribute("pipe", 14, false, false);
        auto* data = static_cast<AttributeGroup*>(group->GetAttributeData());
        data->m_repeat = true;
        data->m_members.push_back(CreateAttribute("diameter", 11, false, false));
        data->m_members.push_back(makeMenu("material", {"steel", "cast iron"}));
        return group;
    };
    // Returns the member count and on the way checks that kind and title were copied and the
    // repeat flag was not, so each use covers all of these.
    const auto members = [](AttributeItem* item) {
        EXPECT_EQ(item->GetAttributeType(), 14u);
        EXPECT_EQ(item->GetTitle(), "pipe");
        const auto* group = static_cast<AttributeGroup*>(item->GetAttributeData());
        EXPECT_FALSE(group->m_repeat);
        return group->m_members.size();
    };

    std::unique_ptr<AttributeItem> source(makeGroup());
    std::unique_ptr<AttributeItem> copy(CopyAttributeItem(source.get()));
    EXPECT_EQ(members(copy.get()), 0u);
    EXPECT_EQ(static_cast<AttributeGroup*>(source->GetAttributeData())->m_members.size(), 2u)
        << "the source keeps its members";

    AttributeList copies;
    // The temporary list only borrows the pointer, which the unique_ptr still owns; only the
    // copies may go to DeleteAttributeList.
    CopyAttributeList(AttributeList{source.get()}, copies);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(members(copies[0]), 0u);
    DeleteAttributeList(copies);

    FeatureItem feature(2);
    feature.SetTitle("sewer");
    feature.AddAttributeItem(makeGroup());
    std::unique_ptr<FeatureItem> featureCopy(CopyFeatureItem(&feature));
    ASSERT_EQ(featureCopy->GetAttributeListSize(), 1);
    EXPECT_EQ(members(featureCopy->GetAttributeItem(0)), 0u);

    ListGuard target, from;
    from.list.push_back(CopyFeatureItem(&feature));
    // Copying has already emptied this group, so a member is put back. Without it the count of 0
    // after combining would prove nothing about CombineFeatureList.
    static_cast<AttributeGroup*>(from.list[0]->GetAttributeItem(0)->GetAttributeData())
        ->m_members.push_back(CreateAttribute("depth", 11, false, false));
    ASSERT_TRUE(CombineFeatureList(target.list, from.list, false));
    EXPECT_EQ(members(target.list[0]->GetAttributeItem(0)), 0u);
}

TEST(FeatureListFunctionsTest, InPlaceCopyAndListCopy)
{
    ListGuard target, source;
    target.list.push_back(CreateFeature("t", 2));
    // Three old items against two in the source: a copy that merged or overwrote item by item
    // would leave "z" behind.
    target.list.back()->AddAttributeItem(makeMenu("old", {"x", "y", "z"}));
    target.list.back()->AddAttributeItem(CreateAttribute("n", 11, false, false));
    source.list.push_back(CreateFeature("s", 2));
    *static_cast<FeatureLine*>(source.list.back()->GetFeatureData()) = FeatureLine{4, 5, 6};
    source.list.back()->AddAttributeItem(makeMenu("new", {"a", "b"}));
    source.list.back()->AddAttributeItem(CreateAttribute("m", 12, false, false));

    // Features are matched by position, not by title: "t" receives the style and attributes of "s"
    // but keeps its own title.
    EXPECT_TRUE(CopyFeatureList(&target.list, &source.list));
    FeatureItem* copied = target.list.front();
    EXPECT_EQ(copied->GetTitle(), "t");
    EXPECT_EQ(*static_cast<FeatureLine*>(copied->GetFeatureData()), (FeatureLine{4, 5, 6}));
    EXPECT_EQ(copied->GetAttributeItem(0)->GetTitle(), "new");
    AttributeMenu* menu = menuOf(copied->GetAttributeItem(0));
    EXPECT_EQ(menu->GetRoot()->m_value, "new");
    EXPECT_EQ(itemTexts(menu), (std::vector<std::string>{"a", "b"}));
    // Kinds differ at the second position: the title moves, the number template is untouched.
    EXPECT_EQ(copied->GetAttributeItem(1)->GetTitle(), "m");
    EXPECT_EQ(copied->GetAttributeItem(1)->GetAttributeType(), 11u);

    source.list.push_back(CreateFeature("extra", 1));
    // The surplus feature in the source is ignored and not appended, and the call still counts as
    // a success.
    EXPECT_TRUE(CopyFeatureList(&target.list, &source.list));
    EXPECT_EQ(target.list.size(), 1u);
    EXPECT_FALSE(CopyFeatureList(nullptr, &source.list));
    // Copying in place needs an existing target, so a pointer to a null item is refused and no new
    // one is created.
    FeatureItem* null = nullptr;
    EXPECT_FALSE(CopyFeatureItem(&null, &source.list.front()));
}

TEST(FeatureListFunctionsTest, CombineAppendsMissingTypesOnce)
{
    ListGuard target, source;
    target.list.push_back(CreateFeature("road", 2));
    source.list.push_back(CreateFeature("road", 3));
    source.list.push_back(CreateFeature("well", 1));
    source.list.push_back(CreateFeature("well", 1));
    source.list.push_back(CreateFeature("road", 2));
    // Title and kind together form the key. "road" of kind 3 and the first "well" are added, the
    // second "well" and "road" of kind 2 are already there, which gives 1 + 2 = 3. Both guards
    // free their lists, so the added entries must be copies.
    EXPECT_TRUE(CombineFeatureList(target.list, source.list, false));
    ASSERT_EQ(target.list.size(), 3u);
    EXPECT_EQ(FindFeatureItem(target.list, "road", 3)->GetFeatureType(), 3u);
    EXPECT_EQ(FindFeatureItem(target.list, "well", 2), nullptr);
    // False here means that nothing was added, since the first call has already brought in each
    // missing pair.
    EXPECT_FALSE(CombineFeatureList(target.list, source.list, false));
    EXPECT_FALSE(CombineFeatureList(target.list, FeatureItemList{}, false));

    FeatureItem* road = target.list.front();
    road->AddAttributeItem(CreateAttribute("lanes", 11, false, false));
    EXPECT_EQ(FindAttribute(road, "lanes"), road->GetAttributeItem(0));
    // Attribute titles are compared with regard to case.
    EXPECT_EQ(FindAttribute(road, "Lanes"), nullptr);
    EXPECT_EQ(FindAttribute(nullptr, "lanes"), nullptr);

    AttributeList copies;
    CopyAttributeList(road->GetAttributeList(), copies);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0], road->GetAttributeItem(0));
    DeleteAttributeList(copies);
}

} // namespace

} // namespace FeatureListFunctionsTest_cpp

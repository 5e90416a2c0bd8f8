/*
 * Exercises the model in memory: a FeatureLib holds FeatureItems, and each of these holds
 * attributes and style data whose type follows its kind, 1 for point, 2 for line, 3 for area, 4
 * for grid and 0 for none. Adding by pointer hands the object over, adding by reference stores a
 * copy, and removing a feature from a library only unlinks it, so the caller must delete it.
 * Assignment copies deeply, down to the members of groups. Several tests are tables whose
 * functions alter fresh objects before one shared loop checks them.
 */
#include "featurelib/FeatureLib.h"

#include "featurelib/AttributeNumber.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace FeatureModelTest_cpp {

namespace {

// The cast is unchecked, so Style must fit the kind the item has now. Fetch the pointer again
// after SetFeatureType, which can drop the data, and don't use it for kind 0, where the data is
// null.
template <typename Style>
Style* style(FeatureItem& item)
{
    return static_cast<Style*>(item.GetFeatureData());
}

// GB2312 bytes of the Chinese default names as `iconv -t GB2312` gives them.
const struct
{
    // The rows stand in the order of the names array in the test below, point, line, area and
    // library name, because one index runs through both.
    QString text;
    QByteArray gb2312;
} kChineseNames[] = {
    {QStringLiteral("点"), QByteArray::fromHex("b5e3")},
    {QStringLiteral("线"), QByteArray::fromHex("cfdf")},
    {QStringLiteral("面"), QByteArray::fromHex("c3e6")},
    {QStringLiteral("默认"), QByteArray::fromHex("c4acc8cf")},
};

TEST(FeatureLibTest, DefaultLibraryNamesAreGb2312)
{
    struct Case
    {
        int language;
        bool chinese;
    };
    // Of the values tried, only 1 gives English names; 5 and -1 give Chinese ones just as 0 does.
    for (const Case c : {Case{0, true}, Case{5, true}, Case{-1, true}, Case{1, false}}) {
        FeatureLib lib;
        // Id and UUID are set beforehand to show what GetDefaultLib leaves alone and what it
        // resets: the id stays 42, the UUID becomes all zeros.
        lib.SetId(42);
        lib.SetLibUUId(reinterpret_cast<const uint8_t*>("0123456789abcdef"), 16);
        FeatureLib::GetDefaultLib(lib, c.language);
        // Has to stop the test on failure, since the lines below dereference items 0 to 2.
        ASSERT_EQ(lib.GetFeatureItemCounts(), 3);
        const std::string names[4] = {lib.GetFeatureItem(0)->GetTitle(),
                                      lib.GetFeatureItem(1)->GetTitle(),
                                      lib.GetFeatureItem(2)->GetTitle(), lib.GetLibName()};
        for (int i = 0; i < 4; ++i) {
            if (c.chinese) {
                // Compares the raw bytes first and the decoded text after that, so a matching
                // error in encoding and decoding can't hide.
                EXPECT_EQ(QByteArray::fromStdString(names[i]), kChineseNames[i].gb2312);
                EXPECT_EQ(platform::fromGb(names[i]), kChineseNames[i].text);
            }
        }
        if (!c.chinese) {
            EXPECT_EQ(names[0], "Point");
            EXPECT_EQ(names[1], "Line");
            EXPECT_EQ(names[2], "Area");
            EXPECT_EQ(names[3], "Default");
        }
        EXPECT_EQ(lib.GetId(), 42);
        EXPECT_FALSE(lib.GetVisible());
        // The explicit length is needed because the expected bytes are NULs, at which a plain C
        // string would end.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(lib.GetLibUUId()), 16),
                  std::string(16, '\0'));
        EXPECT_EQ(style<FeaturePoint>(*lib.GetFeatureItem(0))->m_icon, 103);
        EXPECT_EQ(*style<FeatureLine>(*lib.GetFeatureItem(1)), (FeatureLine{1, 0xFF0000, 1}));
        EXPECT_EQ(*style<FeatureArea>(*lib.GetFeatureItem(2)), (FeatureArea{1, 0, 1, 1, 0xFF00}));
        EXPECT_TRUE(lib.isDefaultLib());
    }
}

TEST(FeatureLibTest, DefaultLibraryTestTable)
{
    struct Case
    {
        const char* name;
        // Receives the English default library and makes one change to it, after which
        // isDefaultLib is asked again.
        std::function<void(FeatureLib&)> change;
        bool isDefault;
    };
    const Case cases[] = {
        {"named Default, no types",
         [](FeatureLib& lib) {
             lib.DeleteFeatureList();
             // With no types left, the name alone decides, and "Default" is enough.
             lib.SetLibName("Default");
         },
         true},
        {"four types", [](FeatureLib& lib) { lib.AddFeatureItem(new FeatureItem(4)); }, false},
        {"grid of any title",
         [](FeatureLib& lib) {
             FeatureItem* area = lib.GetFeatureItem(2);
             // Unlink before deleting: the library doesn't free the item here, and deleting it
             // first would leave a dangling pointer in the list.
             lib.DeleteFeatureItem(area);
             delete area;
             auto* grid = new FeatureItem(4);
             // A grid in third place passes under any title, while the point below fails once it
             // is retitled. The count stays at three, which matters because a fourth type makes
             // the answer false.
             grid->SetTitle("anything");
             lib.AddFeatureItem(grid);
         },
         true},
        {"line width changed",
         [](FeatureLib& lib) { style<FeatureLine>(*lib.GetFeatureItem(1))->m_width = 2; }, false},
        {"renamed library", [](FeatureLib& lib) { lib.SetLibName("Mine"); }, false},
        {"retitled point", [](FeatureLib& lib) { lib.GetFeatureItem(0)->SetTitle("Dot"); }, false},
        {"attributes ignored",
         [](FeatureLib& lib) { lib.GetFeatureItem(0)->AddAttributeItem(new AttributeItem); }, true},
    };
    for (const Case& c : cases) {
        FeatureLib lib;
        FeatureLib::GetDefaultLib(lib, 1);
        c.change(lib);
        EXPECT_EQ(lib.isDefaultLib(), c.isDefault) << c.name;
    }
}

TEST(FeatureItemTest, LookupsAndOwnership)
{
    FeatureItem item(1);
    EXPECT_EQ(item.GetAttributeItem(-1), nullptr);
    EXPECT_EQ(item.GetAttributeItem(0), nullptr);
    auto* outsider = new AttributeItem;
    item.InsertAttributeItem(outsider, 0); // empty list: refused, caller keeps it
    EXPECT_EQ(item.GetAttributeListSize(), 0);
    // From here on the item owns the attribute, so the test doesn't delete it.
    item.AddAttributeItem(outsider);
    auto* second = new AttributeItem(14);
    second->SetTitle("g");
    item.InsertAttributeItem(second, 1); // index == size: refused
    EXPECT_EQ(item.GetAttributeListSize(), 1);
    // Index 0 is now valid because the list has one entry; the new attribute goes in front and the
    // older one moves to index 1.
    item.InsertAttributeItem(second, 0);
    EXPECT_EQ(item.GetAttributeItem(0), second);
    EXPECT_EQ(item.GetAttributeItem(2), nullptr);
    EXPECT_EQ(item.GetAttributeIndexFromName("g"), 0);
    EXPECT_EQ(item.GetAttributeIndexFromName("G"), -1);
    // Only the attribute of kind 14 counts as a group, so the result is 1 of 2.
    EXPECT_EQ(item.GetGroupAttributeCount(), 1);
    // Index 5 is out of range and changes nothing; the next call removes one of the two
    // attributes.
    item.DeleteAttributeItem(5);
    item.DeleteAttributeItem(0);
    EXPECT_EQ(item.GetAttributeListSize(), 1);

    style<FeaturePoint>(item)->m_icon = 7;
    // Setting the kind it already has keeps the style data, so the icon stays 7 and isn't reset to
    // the default.
    item.SetFeatureType(1);
    EXPECT_EQ(style<FeaturePoint>(item)->m_icon, 7);
    // An unknown kind turns the item into kind 0 and discards the style data, hence the null
    // result.
    EXPECT_EQ(item.SetFeatureType(5), nullptr);
    EXPECT_EQ(item.GetFeatureType(), 0u);
    EXPECT_EQ(item.GetFeatureData(), nullptr);
    item.Clear();
    // Clear brings back the starting state: id -1, visible, no attributes.
    EXPECT_EQ(item.GetId(), -1);
    EXPECT_TRUE(item.GetVisible());
    EXPECT_EQ(item.GetAttributeListSize(), 0);
}

TEST(FeatureLibTest, ListOperations)
{
    FeatureLib lib;
    EXPECT_TRUE(lib.IsEmpty());
    lib.SetLibName("n");
    // A name alone makes a library count as not empty, even without features.
    EXPECT_FALSE(lib.IsEmpty());
    auto* line = new FeatureItem(2);
    line->SetTitle("road");
    line->SetId(12);
    EXPECT_EQ(lib.AddFeatureItem(line), 0);
    // The return value is the index of the new entry, or -1 if this very object is already in the
    // list. Holding one pointer twice would mean freeing it twice.
    EXPECT_EQ(lib.AddFeatureItem(line), -1);
    // This overload stores a copy, so an equal item is accepted at index 1 where the same pointer
    // was refused.
    EXPECT_EQ(lib.AddFeatureItem(*line), 1);
    EXPECT_EQ(lib.GetFeatureItemCounts(), 2);
    EXPECT_NE(lib.GetFeatureItem(1), line);
    EXPECT_EQ(lib.GetFeatureItem(-1), nullptr);
    EXPECT_EQ(lib.GetFeatureItem(2), nullptr);
    // Both entries are titled "road"; the search returns the first.
    EXPECT_EQ(lib.GetFeatureItem("road"), line);
    EXPECT_EQ(lib.GetFeatureItem("road", 3), nullptr);
    EXPECT_EQ(lib.GetFeatureItem("road", 2), line);
    EXPECT_EQ(lib.GetFeatureItemById(12), line);
    EXPECT_EQ(lib.GetFeatureItemById(99), nullptr);

    EXPECT_TRUE(lib.DeleteFeatureItem(line));
    EXPECT_FALSE(lib.DeleteFeatureItem(line));
    EXPECT_EQ(line->GetTitle(), "road"); // unlinked, still ours
    EXPECT_EQ(lib.GetFeatureIndex(line), -1);
    lib.SetAllFeatureItemsVisible(false);
    EXPECT_FALSE(lib.GetFeatureItem(0)->GetVisible());

    FeatureItemList mine = {line};
    // The library copies the items, so the test still owns those in its own list and deletes them
    // further down.
    lib.SetFeatureList(mine);
    EXPECT_EQ(lib.GetFeatureItemCounts(), 1);
    EXPECT_NE(lib.GetFeatureItem(0), line);
    // The argument is the library's own list. Clearing the target before copying would lose the
    // one entry, so this must be handled as a special case or by copying first.
    lib.SetFeatureList(lib.GetFeatureList());
    EXPECT_EQ(lib.GetFeatureItemCounts(), 1);
    DeleteFeatureList(mine);
    EXPECT_TRUE(mine.empty());

    uint8_t uuid[20];
    for (int i = 0; i < 20; ++i)
        uuid[i] = uint8_t(i + 1);
    // Only 16 bytes are kept of the 20; byte 15 holds 15 + 1 = 16.
    lib.SetLibUUId(uuid, 20);
    EXPECT_EQ(lib.GetLibUUId()[15], 16);
    // A short UUID is padded with zeros: byte 3 becomes 0 and doesn't keep the 4 from the call
    // before.
    lib.SetLibUUId(uuid, 3);
    EXPECT_EQ(lib.GetLibUUId()[2], 3);
    EXPECT_EQ(lib.GetLibUUId()[3], 0);
    lib.SetId(5);
    lib.Clear();
    EXPECT_TRUE(lib.IsEmpty());
    // Clear empties name, features and UUID but leaves the id.
    EXPECT_EQ(lib.GetId(), 5);
    EXPECT_EQ(lib.GetLibUUId()[0], 0);
}

// Equality, copies and style texts of feature types and libraries in one table.
TEST(FeatureItemTest, EqualityCopyAndStyleTable)
{
    struct Case
    {
        const char* name;
        // Gets two fresh items of kind 1 that are equal until the function changes them.
        std::function<void(FeatureItem&, FeatureItem&)> setup;
        bool equal;
        // Style text expected from the second item only, after setup has run.
        const char* styleOfSecond;
    };
    const Case cases[] = {
        {"differ only in id", [](FeatureItem&, FeatureItem& b) { b.SetId(77); }, true, "icon:103"},
        {"differ in title", [](FeatureItem&, FeatureItem& b) { b.SetTitle("x"); }, false,
         "icon:103"},
        {"differ in visibility", [](FeatureItem&, FeatureItem& b) { b.SetVisible(false); }, false,
         "icon:103"},
        {"differ in icon", [](FeatureItem&, FeatureItem& b) { style<FeaturePoint>(b)->m_icon = 4; },
         false, "icon:4"},
        {"line style text, colour first",
         [](FeatureItem& a, FeatureItem& b) {
             // The members are style, colour and width, so 2, 255, 3 comes out as colour 255,
             // style 2, width 3.
             a.SetFeatureType(2);
             *style<FeatureLine>(a) = FeatureLine{2, 255, 3};
             b.SetFeatureType(2);
             *style<FeatureLine>(b) = FeatureLine{2, 255, 3};
         },
         true, "color:255;style:2;width:3"},
        {"area style text",
         [](FeatureItem& a, FeatureItem& b) {
             // Five different numbers show which member each part of the text comes from: the
             // fifth, the fill colour, is written first, and the line width 3 last.
             a.SetFeatureType(3);
             b.SetFeatureType(3);
             *style<FeatureArea>(b) = FeatureArea{1, 2, 3, 4, 5};
         },
         false, "mFillColor:5;mFillStyle:4;mLineColor:2;mLineType:1;mLineWidth:3"},
        {"grid spacing within 1e-8",
         [](FeatureItem& a, FeatureItem& b) {
             // The spacings differ by 1e-9, which is inside the tolerance; the next case differs
             // by 1e-7 and is unequal. A grid has an empty style text.
             a.SetFeatureType(4);
             b.SetFeatureType(4);
             *style<FeatureGrid>(a) = FeatureGrid{1, 2, 50.0, 3, 10.0};
             *style<FeatureGrid>(b) = FeatureGrid{1, 2, 50.0 + 1e-9, 3, 10.0};
         },
         true, ""},
        {"grid spacing off by 1e-7",
         [](FeatureItem& a, FeatureItem& b) {
             a.SetFeatureType(4);
             b.SetFeatureType(4);
             *style<FeatureGrid>(a) = FeatureGrid{1, 2, 50.0, 3, 10.0};
             *style<FeatureGrid>(b) = FeatureGrid{1, 2, 50.0 + 1e-7, 3, 10.0};
         },
         false, ""},
        {"attribute differs",
         [](FeatureItem& a, FeatureItem& b) {
             a.AddAttributeItem(new AttributeItem(11));
             b.AddAttributeItem(new AttributeItem(12));
         },
         false, "icon:103"},
        {"attributes differ only in title",
         [](FeatureItem& a, FeatureItem& b) {
             // Unlike the title of a feature, the title of an attribute takes no part in the
             // comparison, so these two count as equal.
             a.AddAttributeItem(new AttributeItem(11));
             b.AddAttributeItem(new AttributeItem(11));
             b.GetAttributeItem(0)->SetTitle("t");
         },
         true, "icon:103"},
        {"kind none",
         [](FeatureItem& a, FeatureItem& b) {
             // Neither item has style data, so comparing, copying and writing the style text must
             // all cope with a null pointer.
             a.SetFeatureType(0);
             b.SetFeatureType(0);
         },
         true, ""},
    };
    for (const Case& c : cases) {
        FeatureItem a(1);
        FeatureItem b(1);
        c.setup(a, b);
        EXPECT_EQ(a == b, c.equal) << c.name;
        EXPECT_EQ(a != b, !c.equal) << c.name;
        // The old text has to disappear even when the style text is empty, as it is for grids and
        // kind none.
        std::string text = "stale";
        b.GetFeaturesStyle(text);
        EXPECT_EQ(text, c.styleOfSecond) << c.name;

        // The target begins with another kind and an attribute of its own, so the assignment has
        // to exchange the style data and drop the old attribute.
        FeatureItem copy(3);
        copy.AddAttributeItem(new AttributeItem);
        copy = b;
        EXPECT_TRUE(copy == b) << c.name;
        EXPECT_EQ(copy.GetId(), b.GetId()) << c.name;
        if (b.GetFeatureData()) {
            // Each item needs its own style data; a shared block would let a change to one item
            // alter the other.
            EXPECT_NE(copy.GetFeatureData(), b.GetFeatureData()) << c.name;
        }

        // Libraries compare names and types, never UUID or id; assignment keeps the target's id.
        FeatureLib first, second;
        first.SetLibName("lib");
        // Adding by reference matters here, since a and b live on the stack and must not be freed
        // by the libraries.
        first.AddFeatureItem(a);
        second.SetLibName("lib");
        second.AddFeatureItem(b);
        second.SetId(3);
        second.SetLibUUId(reinterpret_cast<const uint8_t*>("u"), 1);
        EXPECT_EQ(first == second, c.equal) << c.name;
        FeatureLib target;
        target.SetId(9);
        target = second;
        EXPECT_EQ(target.GetId(), 9) << c.name;
        EXPECT_TRUE(target == second) << c.name;
        // Unlike the id, the UUID is taken over by assignment.
        EXPECT_EQ(target.GetLibUUId()[0], 'u') << c.name;
    }
}

TEST(FeatureItemTest, CopyingAFeatureTypeKeepsGroupMembers)
{
    FeatureItem source(2);
    auto* layer = new AttributeItem(14);
    layer->SetTitle("layer");
    auto* groupData = static_cast<AttributeGroup*>(layer->GetAttributeData());
    groupData->m_repeat = true;
    auto* depth = new AttributeItem(11);
    depth->SetTitle("depth");
    static_cast<AttributeNumber*>(depth->GetAttributeData())->m_precision = 3;
    groupData->m_members.push_back(depth);
    source.AddAttributeItem(layer);

    FeatureLib lib;
    // The group is copied twice, first when the item is added by reference and again when the
    // library is assigned, and the loop checks both results.
    lib.AddFeatureItem(source);
    FeatureLib libCopy;
    libCopy = lib;
    for (FeatureItem* copy : {lib.GetFeatureItem(0), libCopy.GetFeatureItem(0)}) {
        ASSERT_EQ(copy->GetGroupAttributeCount(), 1);
        const auto* copied =
            static_cast<AttributeGroup*>(copy->GetAttributeItem(0)->GetAttributeData());
        // The repeat flag and the members come along here, whereas CopyFeatureItem leaves both
        // behind.
        EXPECT_TRUE(copied->m_repeat);
        ASSERT_EQ(copied->m_members.size(), 1u);
        EXPECT_EQ(copied->m_members[0]->GetTitle(), "depth");
        EXPECT_EQ(
            static_cast<AttributeNumber*>(copied->m_members[0]->GetAttributeData())->m_precision,
            3);
    }
}

TEST(FeatureLibTest, SameTitleDifferentKind)
{
    // The library takes over the new item, so nothing is deleted in this test.
    const auto make = [](FeatureLib& lib, const char* title, uint32_t kind) {
        auto* item = new FeatureItem(kind);
        item->SetTitle(title);
        lib.AddFeatureItem(item);
    };
    FeatureLib a, b, c, empty;
    make(a, "river", 2);
    make(b, "pond", 3);
    make(b, "river", 3);
    make(c, "river", 2);
    // "river" is kind 2 in one library and 3 in the other. It comes second in b, after "pond", so
    // the search can't stop at the first title that doesn't match.
    EXPECT_TRUE(a.isExistSameNameAndDiffTypeFea(b));
    EXPECT_FALSE(a.isExistSameNameAndDiffTypeFea(c));
    // With an empty library on either side there is no title to share, so both directions give
    // false.
    EXPECT_FALSE(a.isExistSameNameAndDiffTypeFea(empty));
    EXPECT_FALSE(empty.isExistSameNameAndDiffTypeFea(a));
}

} // namespace

} // namespace FeatureModelTest_cpp

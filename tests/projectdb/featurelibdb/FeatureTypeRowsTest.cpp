/*
 * Checks how a feature type's style text is built and parsed, and how the library manager stores,
 * names, lists and deletes feature types. The FeatureStyleText tests need no database: they turn
 * style structs into text, or text into a FeatureItem whose kind decides which struct its data
 * pointer may be cast to. The LibDbTest tests go through the fixture's mgr on a fresh database,
 * where a library must be created before types are inserted under its id. Stored rows are read
 * back either through mgr or with the fixture's sql().
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "projectdb/featurelibdb/FeatureStyleText.h"

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"

#include <memory>

namespace FeatureTypeRowsTest_cpp {

using sondrix::test::LibDbTest;

namespace {

// Returns a new item of the given kind after parsing text into it, so callers cast
// GetFeatureData() to the struct that belongs to that kind.
std::unique_ptr<FeatureItem> readStyle(unsigned kind, const char* text)
{
    auto item = std::make_unique<FeatureItem>(kind);
    featurelibdb::readFeatureStyle(QString::fromUtf8(text), *item);
    return item;
}

TEST(FeatureStyleText, WritesEachKindAsStored)
{
    FeaturePoint point;
    point.m_icon = 103;
    FeatureLine line;
    line.m_width = 1;
    line.m_color = 16711680;
    line.m_style = 1;
    FeatureArea area;
    area.m_fillColor = 65280;
    area.m_fillStyle = 1;
    // Colours are written as unsigned 32-bit numbers, so -1 must appear as 4294967295 in the area
    // text.
    area.m_lineColor = -1;
    area.m_lineType = 1;
    area.m_lineWidth = 1;
    FeatureGrid grid;
    grid.m_row = 4;
    grid.m_column = 5;
    grid.m_spacing = 10;
    grid.m_gridColor = 255;
    grid.m_heading = 45.5;

    const struct
    {
        QString written;
        const char* expected;
    } cases[] = {
        {featurelibdb::pointStyleText(point), "103"},
        {featurelibdb::lineStyleText(line), "width:1;color:16711680;type:1"},
        {featurelibdb::areaStyleText(area),
         "FillColor:65280;FillType:1;LineColor:4294967295;LineType:1;LineWidth:1"},
        {featurelibdb::gridStyleText(grid), "Row:4;Column:5;Spacing:10;GridColor:255;Heading:45.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, QString::fromUtf8(c.expected));
}

// Goes from struct to text and back, writes the text again and compares the two texts, not the
// structs. The extreme integers show that negative values survive their unsigned written form.
// Comparing structs would fail for the grid, whose doubles are rounded when written.
TEST(FeatureStyleText, EveryKindRoundTripsAllBits)
{
    FeatureItem area(featurekind::Area);
    auto* a = static_cast<FeatureArea*>(area.GetFeatureData());
    *a = FeatureArea{-1, INT32_MIN, INT32_MAX, 7, -65281};
    FeatureItem grid(featurekind::Grid);
    // 0.1 + 0.2 is slightly more than 0.3 as a double and 1234567 has seven digits, so both of the
    // grid's doubles change when written. The sum comes back as exactly 0.3.
    auto* g = static_cast<FeatureGrid*>(grid.GetFeatureData());
    *g = FeatureGrid{-3, 9, 1234567.0, -1, 0.1 + 0.2};
    FeatureItem line(featurekind::Line);
    *static_cast<FeatureLine*>(line.GetFeatureData()) = FeatureLine{-2, 0x00FFEEDD, 3};
    FeatureItem point(featurekind::Point);
    static_cast<FeaturePoint*>(point.GetFeatureData())->m_icon = -1;

    for (FeatureItem* item : {&area, &grid, &line, &point}) {
        QString text;
        featurelibdb::featureStyleText(*item, text);
        FeatureItem back(item->GetFeatureType());
        featurelibdb::readFeatureStyle(text, back);
        QString again;
        featurelibdb::featureStyleText(back, again);
        EXPECT_EQ(again, text);
    }
    QString gridText;
    featurelibdb::featureStyleText(grid, gridText);
    // The grid's doubles keep six significant digits.
    EXPECT_TRUE(gridText.contains(QStringLiteral("Spacing:1.23457e+06;")))
        << gridText.toStdString();
    FeatureItem back(featurekind::Grid);
    featurelibdb::readFeatureStyle(gridText, back);
    EXPECT_EQ(static_cast<FeatureGrid*>(back.GetFeatureData())->m_heading, 0.3);
}

TEST_F(LibDbTest, GridDoublesAreStoredWithSixSignificantDigits)
{
    int lib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
    // Fine fits in six digits and comes back exactly. Wide has seven, so 1234567 is stored as
    // 1.23457e+06 and read as 1234570, which is what spacingRead holds.
    const struct
    {
        const char* name;
        double spacing;
        double heading;
        const char* stored;
        double spacingRead;
    } cases[] = {
        {"Fine", 10.5, 0.25, "Row:4;Column:5;Spacing:10.5;GridColor:255;Heading:0.25", 10.5},
        {"Wide", 1234567.0, 45.5, "Row:4;Column:5;Spacing:1.23457e+06;GridColor:255;Heading:45.5",
         1234570.0},
    };
    for (const auto& c : cases) {
        FeatureGrid grid{4, 5, c.spacing, 255, c.heading};
        int id = 0;
        ASSERT_TRUE(mgr.insertGridFeature(grid, QString::fromUtf8(c.name), lib, id));
        EXPECT_EQ(sql(QStringLiteral("SELECT Styles FROM Feature_TYPE WHERE ID = %1").arg(id))
                      .toStdString(),
                  c.stored);
    }
    cpFeatureLibMgr::FeatureList list;
    ASSERT_TRUE(mgr.getFeatureListFromLibId(lib, list));
    ASSERT_EQ(list.size(), 2u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* read = static_cast<FeatureGrid*>(list[i]->GetFeatureData());
        EXPECT_EQ(read->m_spacing, cases[i].spacingRead) << cases[i].name;
        EXPECT_EQ(read->m_heading, cases[i].heading) << cases[i].name;
    }
    mgr.ReleaseFeatureTypeList(list);
}

TEST(FeatureStyleText, ReadsMissingOrBadValuesAsZero)
{
    auto line = readStyle(featurekind::Line, "color:255;type:2");
    const auto* l = static_cast<FeatureLine*>(line->GetFeatureData());
    EXPECT_EQ(l->m_width, 0);
    EXPECT_EQ(l->m_color, 255);
    EXPECT_EQ(l->m_style, 2);
    // Replacing line destroys the first item, so l must not be used from here on.
    line = readStyle(featurekind::Line, "width:3;color:;type:1");
    EXPECT_EQ(static_cast<FeatureLine*>(line->GetFeatureData())->m_color, 0);
    EXPECT_EQ(static_cast<FeaturePoint*>(readStyle(1, "103")->GetFeatureData())->m_icon, 103);
    // A point's text is a bare number without keys. Unusable text gives icon 0, not the 103 that a
    // new point item starts with.
    EXPECT_EQ(static_cast<FeaturePoint*>(readStyle(1, "abc")->GetFeatureData())->m_icon, 0);
    // A minus sign is not accepted either: -5 becomes 0, while a negative icon is written in
    // unsigned form.
    EXPECT_EQ(static_cast<FeaturePoint*>(readStyle(1, "-5")->GetFeatureData())->m_icon, 0);
    // An area style read as a line finds none of its keys.
    line = readStyle(featurekind::Line, "FillColor:1;LineColor:2;LineType:3;LineWidth:4");
    EXPECT_EQ(*static_cast<FeatureLine*>(line->GetFeatureData()), FeatureLine{});
}

TEST_F(LibDbTest, FeatureNamesClashWithoutCaseButNotByPattern)
{
    int lib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
    FeatureLine line;
    int road = 0;
    ASSERT_TRUE(mgr.insertLineFeature(line, QStringLiteral("ROAD"), lib, road));

    int id = 0;
    // A refused insert still fills id, with the row that already holds the name.
    EXPECT_FALSE(mgr.insertLineFeature(line, QStringLiteral("Road"), lib, id));
    EXPECT_EQ(id, road);
    // Taken as LIKE patterns, each of these would match ROAD; inserting them shows that names are
    // compared as plain text.
    for (const char* name : {"R%", "Ro_d", "%"}) {
        EXPECT_TRUE(mgr.insertLineFeature(line, QString::fromUtf8(name), lib, id)) << name;
        EXPECT_NE(id, road);
    }
    // Its own row does not count when a type is modified; another type's name does.
    EXPECT_TRUE(mgr.modifyLineFeature(line, QStringLiteral("Road"), lib, road));
    // Clashes with R%, inserted above, once case is ignored.
    EXPECT_FALSE(mgr.modifyLineFeature(line, QStringLiteral("r%"), lib, road));
    EXPECT_FALSE(mgr.modifyLineFeature(line, QStringLiteral("Nowhere"), lib, 9999));
    // The same name is free in another library.
    int other = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("M"), other));
    EXPECT_TRUE(mgr.insertLineFeature(line, QStringLiteral("road"), other, id));
}

TEST_F(LibDbTest, ReadsFeatureTypesWithTheirTemplatesAndGroups)
{
    int lib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
    FeatureGrid grid{4, 5, 1234567.0, 255, 45.5};
    int gridId = 0;
    ASSERT_TRUE(mgr.insertGridFeature(grid, QString::fromUtf8("网格"), lib, gridId));
    FeaturePoint point;
    int pole = 0;
    ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("Pole"), lib, pole));

    AttributeGroup group;
    group.m_repeat = true;
    // The titles go in as b, a, so a read that sorted members by title would fail the checks
    // below.
    for (const char* title : {"b", "a"}) {
        auto* member = new AttributeItem(attrkind::Text);
        member->SetTitle(title);
        group.m_members.push_back(member);
    }
    int groupId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(group, QStringLiteral("G"), pole, groupId));
    // A second group on the same point type, so a read that mixed up members would put c into G.
    AttributeGroup other;
    auto* foreign = new AttributeItem(attrkind::Number);
    foreign->SetTitle("c");
    other.m_members.push_back(foreign);
    int otherId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(other, QStringLiteral("H"), pole, otherId));

    // The list starts with an unrelated item; the size of 2 below shows that reading replaces the
    // contents instead of adding to them.
    cpFeatureLibMgr::FeatureList list{new FeatureItem(featurekind::Line)};
    ASSERT_TRUE(mgr.getFeatureListFromLibId(lib, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetId(), gridId);
    EXPECT_EQ(platform::fromGb(list[0]->GetTitle()), QString::fromUtf8("网格"));
    // Stored with six significant digits: 1234567 comes back as 1234570.
    EXPECT_EQ(*static_cast<FeatureGrid*>(list[0]->GetFeatureData()),
              (FeatureGrid{4, 5, 1234570.0, 255, 45.5}));
    ASSERT_EQ(list[1]->GetAttributeList().size(), 2u);
    AttributeItem* g = list[1]->GetAttributeList()[0];
    ASSERT_EQ(g->GetAttributeType(), attrkind::Group);
    const auto* readGroup = static_cast<AttributeGroup*>(g->GetAttributeData());
    EXPECT_TRUE(readGroup->m_repeat);
    ASSERT_EQ(readGroup->m_members.size(), 2u);
    EXPECT_EQ(readGroup->m_members[0]->GetTitle(), "b");
    EXPECT_EQ(readGroup->m_members[1]->GetTitle(), "a");
    EXPECT_LT(readGroup->m_members[0]->GetAid(), readGroup->m_members[1]->GetAid());
    mgr.ReleaseFeatureTypeList(list);
    EXPECT_TRUE(list.empty());

    int emptyLib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("Empty"), emptyLib));
    // A library without types is a successful read with no results, and the leftover item must be
    // gone from the list as well.
    list.push_back(new FeatureItem(featurekind::Point));
    EXPECT_TRUE(mgr.getFeatureListFromLibId(emptyLib, list));
    EXPECT_TRUE(list.empty());
}

TEST_F(LibDbTest, FailedReadsAreReportedAsFailures)
{
    // Removes the template table after the fixture has created it. Libraries and feature types can
    // still be inserted, but reading a type needs its templates, so both reads must return false
    // rather than an empty success.
    exec(QStringLiteral("DROP TABLE ATTR_TYPE"));
    int lib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
    FeaturePoint point;
    int id = 0;
    ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("P"), lib, id));
    cpFeatureLibMgr::FeatureList list;
    EXPECT_FALSE(mgr.getFeatureListFromLibId(lib, list));
    mgr.ReleaseFeatureTypeList(list);
    cpFeatureLibMgr::AttributeList attrs;
    EXPECT_FALSE(mgr.GetAttributeByFeatureID(id, 0, attrs));
    EXPECT_TRUE(attrs.empty());
}

TEST_F(LibDbTest, CountsAndIdListsByKind)
{
    int lib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
    FeaturePoint point;
    FeatureLine line;
    FeatureGrid grid;
    int p = 0;
    int l = 0;
    int g = 0;
    ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("P"), lib, p));
    ASSERT_TRUE(mgr.insertLineFeature(line, QStringLiteral("L"), lib, l));
    ASSERT_TRUE(mgr.insertGridFeature(grid, QStringLiteral("G"), lib, g));

    EXPECT_EQ(mgr.getFeatureCountFromLibId(lib), 3);
    EXPECT_EQ(mgr.GetFeaturesIdFromLibId(lib, 2), QVector<int>({l}));
    // The argument 4 returns the ids of all three kinds and not just the grid's, although 4 is
    // also the kind stored for a grid.
    EXPECT_EQ(mgr.GetFeaturesIdFromLibId(lib, 4), QVector<int>({p, l, g}));
    // Starts with a 9 to show that the kinds are appended, one for each returned id in the same
    // order, and that existing entries stay.
    QVector<int> kinds{9};
    EXPECT_EQ(mgr.getFeaturesIdFromLibId(lib, &kinds), QVector<int>({p, l, g}));
    EXPECT_EQ(kinds, QVector<int>({9, 1, 2, 4}));
    EXPECT_EQ(mgr.GetLibIdByFeatureId(l), lib);
    EXPECT_EQ(mgr.GetLibIdByFeatureId(999), 0);
    QString name;
    EXPECT_TRUE(mgr.GetFeatureNameById(g, name));
    EXPECT_EQ(name, QStringLiteral("G"));

    cpFeatureLibMgr::FeatureList list;
    ASSERT_TRUE(mgr.getFeatureListFromLibId(lib, list));
    EXPECT_EQ(cpFeatureLibMgr::FindFeatureItemIndex(list[1], list), 1);
    FeatureItem copy(featurekind::Line);
    EXPECT_EQ(cpFeatureLibMgr::FindFeatureItemIndex(&copy, list), -1);
    mgr.ReleaseFeatureTypeList(list);
}

TEST_F(LibDbTest, DeletingAFeatureTypeLeavesItsObjects)
{
    openProjectLikeDb();
    int lib = 0;
    ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
    FeaturePoint point;
    int well = 0;
    ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("Well"), lib, well));
    // arg() replaces every %1, so one call fills all three rows. Two have STATE 0 and one has
    // STATE 1; the count of 2 below shows that the STATE 1 row is left out.
    exec(QStringLiteral("INSERT INTO Gis_Data (STATE, FEATURE_TYPE_ID) VALUES (0, %1), (0, %1), "
                        "(1, %1)")
             .arg(well));
    EXPECT_EQ(mgr.getGisCountFromFeatureId(well), 2);
    ASSERT_TRUE(mgr.deleteFeature(well));
    EXPECT_EQ(mgr.getGisCountFromFeatureId(well), 2);
    EXPECT_TRUE(mgr.DelLibDataNoLib(lib));
}

} // namespace

} // namespace FeatureTypeRowsTest_cpp

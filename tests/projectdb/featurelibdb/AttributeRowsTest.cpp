/*
 * Checks how attribute templates of a feature type become rows of ATTR_TYPE and come back as
 * AttributeItem objects. The first two tests cover just the text form of number parameters and
 * need no database. The fixture opens a project-like database with one library and one point type,
 * and its tests insert, modify or delete templates through mgr, then compare the rows by SQL.
 * Collected values in ATTR_VALUE hang on the template id, so many tests follow ids: an edit must
 * keep the id of a member that stays.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "projectdb/featurelibdb/AttributeParamText.h"

#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"

namespace AttributeRowsTest_cpp {

using sondrix::test::LibDbTest;

namespace {

// Gives a new item with no id yet; the caller owns it until it goes into a list or group that is
// released. The default text is stored as given, so a text beyond ASCII would have to be in GB
// already, as in TextTemplatesKeepTheirDefaultsWhole.
AttributeItem* textItem(const std::string& title, const std::string& defaultText = {})
{
    auto* item = new AttributeItem(attrkind::Text);
    item->SetTitle(title);
    static_cast<AttributeText*>(item->GetAttributeData())->m_defaultText = defaultText;
    return item;
}

// The group stores the member pointers themselves, not copies. The tests delete the group item
// alone and don't free the members one by one.
AttributeItem* groupItem(const std::string& title, std::initializer_list<AttributeItem*> members)
{
    auto* item = new AttributeItem(attrkind::Group);
    item->SetTitle(title);
    auto* group = static_cast<AttributeGroup*>(item->GetAttributeData());
    group->m_members.assign(members.begin(), members.end());
    return item;
}

// The cast is unchecked, so the item must have been made with attrkind::Group or read back as a
// group.
AttributeGroup& groupOf(AttributeItem* item)
{
    return *static_cast<AttributeGroup*>(item->GetAttributeData());
}

class AttributeRows : public LibDbTest
{
protected:
    // The order matters: the base fixture comes first, then the database, then the library, whose
    // id the point type needs. A failed ASSERT here keeps the test body from running, so tests can
    // rely on lib and feature.
    void SetUp() override
    {
        LibDbTest::SetUp();
        openProjectLikeDb();
        ASSERT_TRUE(mgr.createLib(QStringLiteral("L"), lib));
        FeaturePoint point;
        ASSERT_TRUE(mgr.insertPtFeature(point, QStringLiteral("Pole"), lib, feature));
    }

    QString styleOf(int attrId)
    {
        return scalar(QStringLiteral("SELECT Styles FROM ATTR_TYPE WHERE ID = %1").arg(attrId));
    }

    // Writes the value by plain SQL, as mgr deals with templates here and not with collected data.
    // The row is tied to its template by ATTR_TYPE_ID alone, which is what the tests on kept and
    // dropped values count.
    void addValue(int attrId, int object = 1)
    {
        exec(QStringLiteral("INSERT INTO ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) VALUES "
                            "('v', %1, %2, 0)")
                 .arg(attrId)
                 .arg(object));
    }

    // Group 0 stands for the templates directly under the feature type; the id of a group reads
    // its members. The items belong to the caller, who releases them or hands them on. A failed
    // read is reported but does not stop the test, so callers assert the size before indexing.
    cpFeatureLibMgr::AttributeList read(int groupId = 0)
    {
        cpFeatureLibMgr::AttributeList list;
        EXPECT_TRUE(mgr.GetAttributeByFeatureID(feature, groupId, list));
        return list;
    }

    int lib = 0;
    int feature = 0;
};

TEST(AttributeParamText, NumbersUseTheirPrecision)
{
    // The precision sets the decimals of default, max and min alike: with m_precision 3 a default
    // of 2.5 becomes 2.500 and the untouched limit 999999999.000. The lambdas set single fields
    // and leave the others at their defaults.
    const struct
    {
        AttributeNumber number;
        const char* expected;
    } cases[] = {
        {AttributeNumber{}, "default:0;max:999999999;min:-999999999;jd:0"},
        {[] {
             AttributeNumber n;
             n.m_precision = 2;
             return n;
         }(),
         "default:0.00;max:999999999.00;min:-999999999.00;jd:2"},
        {[] {
             AttributeNumber n;
             n.m_minVal = -5;
             n.m_maxVal = 5;
             n.m_defaultVal = 1;
             return n;
         }(),
         "default:1;max:5;min:-5;jd:0"},
        {[] {
             AttributeNumber n;
             n.m_precision = 3;
             n.m_defaultVal = 2.5;
             return n;
         }(),
         "default:2.500;max:999999999.000;min:-999999999.000;jd:3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(featurelibdb::numberParamText(c.number), QString::fromUtf8(c.expected));
}

TEST(AttributeParamText, ReadsNumbersBack)
{
    const struct
    {
        const char* text;
        int precision;
        double def;
        double max;
        double min;
    } cases[] = {
        {"default:1;max:5;min:-5;jd:0", 0, 1, 5, -5},
        {"default:2.500;max:10.000;min:-1.250;jd:3", 3, 2.5, 10, -1.25},
        // Beyond 32 bits a whole number stays what it was.
        {"default:5000000000;max:6000000000;min:0;jd:0", 0, 5e9, 6e9, 0},
        {"default:x;max:;jd:-2", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A default AttributeNumber has the limits 999999999 and -999999999, as the test above
        // shows. In the last row max is empty and min is absent, and both are expected as 0, so
        // the reader must not leave those defaults standing. The unreadable default and the
        // negative precision become 0 too.
        AttributeItem item(attrkind::Number);
        featurelibdb::readAttributeParams(QString::fromUtf8(c.text), item);
        const auto* n = static_cast<AttributeNumber*>(item.GetAttributeData());
        EXPECT_EQ(n->m_precision, c.precision) << c.text;
        EXPECT_EQ(n->m_defaultVal, c.def) << c.text;
        EXPECT_EQ(n->m_maxVal, c.max) << c.text;
        EXPECT_EQ(n->m_minVal, c.min) << c.text;
    }
}

TEST_F(AttributeRows, TextTemplatesKeepTheirDefaultsWhole)
{
    const struct
    {
        const char* defaultText;
        const char* stored;
    } cases[] = {
        {"", "default:;length:60"},
        {"max length", "default:max length;length:60"},
        {"a;b", "default:a\\;b;length:60"},
        {"length:5;x", "default:length:5\\;x;length:60"},
        {"C:\\dir\\", "default:C:\\\\dir\\\\;length:60"},
        {"测量点", "default:测量点;length:60"},
    };
    // Numbers the names T0 to T5, since a name may occur just once in a feature type and group.
    int n = 0;
    for (const auto& c : cases) {
        AttributeText text;
        // The item holds its text in GB while the database gives Unicode back, so the test
        // converts on the way in and again when it compares.
        text.m_defaultText = platform::toGbString(QString::fromUtf8(c.defaultText));
        int id = 0;
        ASSERT_TRUE(mgr.insertTextProperty(text, QStringLiteral("T%1").arg(n++), feature, id, 0));
        EXPECT_EQ(styleOf(id), QString::fromUtf8(c.stored));
    }
    // The rows must come back in the order they were inserted, as the loop below pairs list[i]
    // with cases[i].
    const cpFeatureLibMgr::AttributeList list = read();
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t i = 0; i < list.size(); ++i) {
        const auto* text = static_cast<AttributeText*>(list[i]->GetAttributeData());
        EXPECT_EQ(platform::fromGb(text->m_defaultText), QString::fromUtf8(cases[i].defaultText));
        EXPECT_EQ(text->m_maxLength, 60);
    }
    // ReleaseAttributeList is given a list that isn't const. The copy holds the same pointers, so
    // list must not be used after this call.
    auto copy = list;
    mgr.ReleaseAttributeList(copy);
}

// The stored text is compared with what AttribMenuProxy writes for the same menu, not with a
// literal, so the test holds whatever layout the proxy chooses. Reading the row and writing it out
// again must give the same text.
TEST_F(AttributeRows, MenusAreStoredAsTheirAttributeText)
{
    AttributeItem source(attrkind::Menu);
    auto* menu = static_cast<AttributeMenu*>(source.GetAttributeData());
    AttribMenuProxy::StringToAttribMenu(
        menu,
        "<attribute name=\"Colour\" type=\"menu\"><multimenu id=\"1\" parentid=\"0\" "
        "menutext=\"Red\"></multimenu><multimenu id=\"2\" parentid=\"0\" menutext=\"Green\">"
        "</multimenu></attribute>",
        true);
    std::string expected;
    AttribMenuProxy::AttribMenuToString(menu, expected, false);
    // An empty text here would let the later comparisons pass with nothing stored.
    ASSERT_FALSE(expected.empty());
    int id = 0;
    ASSERT_TRUE(mgr.insertMenuProperty(*menu, QStringLiteral("Colour"), feature, id, 0));
    EXPECT_EQ(styleOf(id), platform::fromGb(expected));

    cpFeatureLibMgr::AttributeList list = read();
    ASSERT_EQ(list.size(), 1u);
    std::string back;
    AttribMenuProxy::AttribMenuToString(static_cast<AttributeMenu*>(list[0]->GetAttributeData()),
                                        back, false);
    EXPECT_EQ(back, expected);
    mgr.ReleaseAttributeList(list);
}

TEST_F(AttributeRows, GroupRepeatFlagRoundTrips)
{
    // The repeating group is inserted first, so list[0] below is R and list[1] is N.
    for (const bool repeat : {true, false}) {
        AttributeGroup group;
        group.m_repeat = repeat;
        int id = 0;
        const QString name = repeat ? QStringLiteral("R") : QStringLiteral("N");
        ASSERT_TRUE(mgr.insertGroupProperty(group, name, feature, id));
        EXPECT_EQ(styleOf(id), repeat ? QStringLiteral("repeat:1") : QStringLiteral("repeat:0"));
    }
    cpFeatureLibMgr::AttributeList list = read();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(groupOf(list[0]).m_repeat);
    EXPECT_FALSE(groupOf(list[1]).m_repeat);
    mgr.ReleaseAttributeList(list);
}

// Names clash without regard to case, but only within the same feature type and the same group. A
// percent sign counts as an ordinary character: D% is accepted beside Depth, which it would match
// as a LIKE pattern.
TEST_F(AttributeRows, NamesAreUniquePerFeatureAndGroup)
{
    AttributeText text;
    int id = 0;
    ASSERT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Depth"), feature, id, 0));
    // Keeps the id of Depth, since the accepted inserts below write their own ids into the same
    // variable. The refused one must leave it alone.
    int kept = id;
    EXPECT_FALSE(mgr.insertTextProperty(text, QStringLiteral("DEPTH"), feature, id, 0));
    EXPECT_EQ(id, kept);
    EXPECT_TRUE(mgr.insertTextProperty(text, QStringLiteral("D%"), feature, id, 0));
    EXPECT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Depth"), feature, id, 7));
    EXPECT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Depth"), feature + 1, id, 0));
    // Unchanged names are accepted on modification; another template's name is not.
    EXPECT_TRUE(mgr.modifyTextProperty(text, QStringLiteral("Depth"), feature, kept, 0));
    // Clashes with the D% stored above, which differs only in case.
    EXPECT_FALSE(mgr.modifyTextProperty(text, QStringLiteral("d%"), feature, kept, 0));
}

TEST_F(AttributeRows, InsertingAListStopsAtTheFirstClash)
{
    // insertProperty passes over a group item: the call succeeds and yet no row is written. Groups
    // are stored through insertGroupProperty.
    cpFeatureLibMgr::AttributeList groupsOnly{groupItem("G", {})};
    EXPECT_TRUE(mgr.insertProperty(groupsOnly, feature, 0));
    EXPECT_EQ(count(QStringLiteral("ATTR_TYPE")), 0);

    cpFeatureLibMgr::AttributeList list{textItem("A"), textItem("a"), textItem("B")};
    // The list is not stored as a whole or not at all. A is written, a clashes with it and ends
    // the call, and B is not reached, so the one row A remains. An edit of a group behaves
    // differently, see AFailedGroupEditChangesNothing.
    EXPECT_FALSE(mgr.insertProperty(list, feature, 0));
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM ATTR_TYPE")), QStringLiteral("A"));
    mgr.ReleaseAttributeList(list);
    mgr.ReleaseAttributeList(groupsOnly);
}

// Members are matched by id when a group is saved: one with a known id is updated, one with id 0
// is added, and a stored one that is no longer listed is deleted with its values.
TEST_F(AttributeRows, EditingAGroupKeepsTheValuesOfItsMembers)
{
    AttributeItem* stored = groupItem("G", {textItem("a"), textItem("b"), textItem("c")});
    int groupId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(groupOf(stored), QStringLiteral("G"), feature, groupId));
    delete stored;
    // Reads the members afresh, so that the edit works on items that got their ids from the
    // database.
    cpFeatureLibMgr::AttributeList members = read(groupId);
    ASSERT_EQ(members.size(), 3u);
    const int a = members[0]->GetAid();
    const int b = members[1]->GetAid();
    const int c = members[2]->GetAid();
    for (const int id : {a, b, c})
        addValue(id);

    // Rename a, drop b, keep c, add d.
    members[0]->SetTitle("a2");
    AttributeGroup edited;
    edited.m_repeat = true;
    // The two kept items pass into edited and members[1] is deleted here, so members holds no
    // pointer that still needs releasing.
    edited.m_members = {members[0], members[2], textItem("d")};
    delete members[1];
    ASSERT_TRUE(mgr.modifyGroupProperty(edited, QStringLiteral("G2"), feature, groupId));

    // Takes the first two of three rows. The row of d comes last, as its id is the newest, and is
    // covered by the count below.
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, Name FROM ATTR_TYPE WHERE Group_ID = %1 ORDER BY ID")
                      .arg(groupId))
                  .section(QLatin1Char('\n'), 0, 1),
              QStringLiteral("%1|a2\n%2|c").arg(a).arg(c));
    EXPECT_EQ(count(QStringLiteral("ATTR_TYPE"), QStringLiteral("Group_ID = %1").arg(groupId)), 3);
    // Three values were added, one for each member; only that of b goes.
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 2);
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE"), QStringLiteral("ATTR_TYPE_ID = %1").arg(b)), 0);
    EXPECT_EQ(styleOf(groupId), QStringLiteral("repeat:1"));
}

// Saving writes the new ids back into the caller's items. Without that, a second save of the same
// group object would see its members as new and replace their rows, and the values collected under
// the old ids would be lost.
TEST_F(AttributeRows, StoredMembersKeepTheirIdsAcrossSaves)
{
    AttributeItem* group = groupItem("G", {textItem("a"), textItem("b")});
    AttributeGroup& members = groupOf(group);
    int groupId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(members, QStringLiteral("G"), feature, groupId));
    const QString rowIds = sql(
        QStringLiteral("SELECT ID FROM ATTR_TYPE WHERE Group_ID = %1 ORDER BY ID").arg(groupId));
    EXPECT_EQ(QStringLiteral("%1\n%2")
                  .arg(members.m_members[0]->GetAid())
                  .arg(members.m_members[1]->GetAid()),
              rowIds);

    // An edited member is updated in place; a member added takes its new id; saving again
    // changes no id.
    members.m_members[0]->SetTitle("a2");
    // The new member starts with id 0 and must have a real one after the save.
    members.m_members.push_back(textItem("c"));
    ASSERT_TRUE(mgr.modifyGroupProperty(members, QStringLiteral("G"), feature, groupId));
    const int added = members.m_members[2]->GetAid();
    EXPECT_GT(added, 0);
    const QString afterEdit =
        sql(QStringLiteral("SELECT ID, Name FROM ATTR_TYPE WHERE Group_ID = %1 ORDER BY ID")
                .arg(groupId));
    EXPECT_EQ(afterEdit, QStringLiteral("%1|a2\n%2|b\n%3|c")
                             .arg(members.m_members[0]->GetAid())
                             .arg(members.m_members[1]->GetAid())
                             .arg(added));
    // Saves the same object again with nothing changed. Were the id of c not written back, this
    // would give c another row.
    ASSERT_TRUE(mgr.modifyGroupProperty(members, QStringLiteral("G"), feature, groupId));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, Name FROM ATTR_TYPE WHERE Group_ID = %1 ORDER BY ID")
                      .arg(groupId)),
              afterEdit);

    // A refused save gives no id: the member stays new.
    members.m_members.push_back(textItem("x"));
    // The clash shows up only at X, when x has been found free. The id of x must still be 0
    // afterwards, or a later save would try to update a row that does not exist.
    members.m_members.push_back(textItem("X"));
    EXPECT_FALSE(mgr.modifyGroupProperty(members, QStringLiteral("G"), feature, groupId));
    EXPECT_EQ(members.m_members[3]->GetAid(), 0);
    delete group;
}

// insertProperty writes the ids back as well, in list order.
TEST_F(AttributeRows, InsertedTemplatesTakeTheirIds)
{
    cpFeatureLibMgr::AttributeList list{textItem("A"), textItem("B")};
    ASSERT_TRUE(mgr.insertProperty(list, feature, 0));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID FROM ATTR_TYPE ORDER BY ID")),
              QStringLiteral("%1\n%2").arg(list[0]->GetAid()).arg(list[1]->GetAid()));
    EXPECT_GT(list[0]->GetAid(), 0);
    mgr.ReleaseAttributeList(list);
}

// The edit would rename the group, drop a and b with their values and add two members. As the new
// members clash, all of it must be undone, the rename included.
TEST_F(AttributeRows, AFailedGroupEditChangesNothing)
{
    AttributeItem* stored = groupItem("G", {textItem("a"), textItem("b")});
    int groupId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(groupOf(stored), QStringLiteral("G"), feature, groupId));
    delete stored;
    // Holds each column of each template row, so any change to name, style or id would show. The
    // values added next go into another table and don't disturb it.
    const QString before = sql(QStringLiteral("SELECT * FROM ATTR_TYPE ORDER BY ID"));
    cpFeatureLibMgr::AttributeList members = read(groupId);
    for (AttributeItem* m : members)
        addValue(m->GetAid());

    // The new members clash with each other: nothing may be half done.
    AttributeGroup edited;
    // Neither stored member is listed, so an edit that stopped half way would already have removed
    // them and their values.
    edited.m_members = {textItem("x"), textItem("X")};
    EXPECT_FALSE(mgr.modifyGroupProperty(edited, QStringLiteral("Renamed"), feature, groupId));
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM ATTR_TYPE ORDER BY ID")), before);
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 2);
    mgr.ReleaseAttributeList(members);
}

// The wanted items are built new and carry no ids, so modifyProperty has to find their
// counterparts in the current group by title. The title keep occurs in both, so its row keeps its
// id and its value and takes the new default; old goes and new is added.
TEST_F(AttributeRows, BringingAGroupInLineByTitle)
{
    AttributeItem* stored = groupItem("G", {textItem("keep"), textItem("old")});
    int groupId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(groupOf(stored), QStringLiteral("G"), feature, groupId));
    delete stored;
    cpFeatureLibMgr::AttributeList current = read();
    ASSERT_EQ(current.size(), 1u);
    // Loads the members in a second call, with the id of the group, into the item that stands for
    // the present state.
    ASSERT_TRUE(mgr.GetAttributeByFeatureID(feature, groupId, groupOf(current[0]).m_members));
    const int keepId = groupOf(current[0]).m_members[0]->GetAid();
    addValue(keepId);

    AttributeItem* wanted = groupItem("G", {textItem("keep", "new default"), textItem("new")});
    groupOf(wanted).m_repeat = true;
    ASSERT_TRUE(mgr.modifyProperty(*wanted, *current[0], feature, groupId, 0));
    // Only the first row is compared in full, since keep has the lowest id. The names of both rows
    // are checked next.
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, Name, Styles FROM ATTR_TYPE WHERE Group_ID = %1 "
                                 "ORDER BY ID")
                      .arg(groupId))
                  .section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("%1|keep|default:new default;length:60").arg(keepId));
    EXPECT_EQ(sql(QStringLiteral("SELECT Name FROM ATTR_TYPE WHERE Group_ID = %1 ORDER BY ID")
                      .arg(groupId)),
              QStringLiteral("keep\nnew"));
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 1);
    EXPECT_EQ(styleOf(groupId), QStringLiteral("repeat:1"));

    // A group turned into a text template takes its members with it.
    AttributeItem* plain = textItem("G");
    // current still lists keep and old, while the rows are keep and new by now. The one row left
    // below is that of G itself, so new must go too although current does not know it.
    ASSERT_TRUE(mgr.modifyProperty(*plain, *current[0], feature, groupId, 0));
    EXPECT_EQ(count(QStringLiteral("ATTR_TYPE")), 1);
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 0);
    delete plain;
    delete wanted;
    mgr.ReleaseAttributeList(current);
}

TEST_F(AttributeRows, DeletingAGroupTakesItsMembers)
{
    AttributeItem* stored = groupItem("G", {textItem("a"), textItem("b")});
    int groupId = 0;
    ASSERT_TRUE(mgr.insertGroupProperty(groupOf(stored), QStringLiteral("G"), feature, groupId));
    delete stored;
    AttributeText text;
    int single = 0;
    ASSERT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Single"), feature, single, 0));
    // Removes three rows, the group and its two members, and leaves the template beside it.
    ASSERT_TRUE(mgr.deleteProperty(groupId));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID FROM ATTR_TYPE")), QString::number(single));

    addValue(single);
    // Clears the feature type's templates together with the values collected under them.
    ASSERT_TRUE(mgr.deleteFeatureAllProperty(feature));
    EXPECT_EQ(count(QStringLiteral("ATTR_TYPE")), 0);
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 0);
}

// The feature type must be updated in place. Deleting and inserting it again would take its
// templates and their values along. The icon 7 shows up as the whole Styles text.
TEST_F(AttributeRows, RenamingAFeatureTypeKeepsCollectedValues)
{
    AttributeText text;
    int attr = 0;
    ASSERT_TRUE(mgr.insertTextProperty(text, QStringLiteral("Depth"), feature, attr, 0));
    addValue(attr);
    FeaturePoint point;
    point.m_icon = 7;
    ASSERT_TRUE(mgr.modifyPtFeature(point, QStringLiteral("Mast"), lib, feature));
    EXPECT_EQ(count(QStringLiteral("ATTR_VALUE")), 1);
    EXPECT_EQ(
        sql(QStringLiteral("SELECT Name, Styles FROM Feature_TYPE WHERE ID = %1").arg(feature)),
        QStringLiteral("Mast|7"));
}

// A plain TEST under a suite name of its own, as googletest does not let TEST and TEST_F share
// one. The manager has no database: a read fails but still empties the list, so no old items pass
// for a result, and a failed insert leaves the id at 3.
TEST(AttributeRowsClosed, ClosedDatabaseEmptiesTheList)
{
    cpFeatureLibMgr mgr;
    cpFeatureLibMgr::AttributeList list{textItem("x")};
    EXPECT_FALSE(mgr.GetAttributeByFeatureID(1, 0, list));
    EXPECT_TRUE(list.empty());
    AttributeText text;
    int id = 3;
    EXPECT_FALSE(mgr.insertTextProperty(text, QStringLiteral("a"), 1, id, 0));
    EXPECT_EQ(id, 3);
}

} // namespace

} // namespace AttributeRowsTest_cpp

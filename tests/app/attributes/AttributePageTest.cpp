/*
 * Drives the attribute page through the frame and compares what it shows with what it stores.
 * HydrantType builds a feature type and keeps the ids the library hands out, storeRows fills in an
 * object's values, and openProperty opens the page on them. Small helpers then type, tap and pick
 * as a user would, and storedTable reads the rows back past the page. New rows are expected only
 * after the page has been left and the frame has settled. One test edits a stored object, one
 * edits nothing, and one works on the point recorder's own list.
 */
#include "AttributesFixture.h"
#include "app/collect/CPFrmPropertyMenu.h"
#include "app/collect/CPfrmProperty.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test::AttributePageTest_cpp {
namespace {

// The kind decides what GetAttributeData() points to. Callers cast it without a check, so the cast
// has to match the kind passed here.
AttributeItem* memberItem(unsigned kind, const char* title)
{
    auto* item = new AttributeItem(kind);
    item->SetTitle(title);
    return item;
}

// A point feature type "Hydrant" with, in id order: the repeatable group Parts (Count: number,
// precision 0; Shape: menu Round/Square), Depth (number, precision 2, 0 to 10), Note (text, at
// most 10), Kind (menu Iron/Steel/Copper).
struct HydrantType
{
    // The order of the insertions gives the id order that the tests rely on. The insertions are
    // checked with EXPECT because the ASSERT forms cannot be used in a constructor.
    explicit HydrantType(CPProject& project)
    {
        cpFeatureLibMgr& libs = project.GetLibMgr();
        FeaturePoint style;
        EXPECT_TRUE(libs.insertPtFeature(style, QStringLiteral("Hydrant"), project.GetCurLibID(),
                                         featureId));
        AttributeGroup parts;
        parts.m_repeat = true;
        AttributeItem* count = memberItem(attrkind::Number, "Count");
        auto* countNumber = static_cast<AttributeNumber*>(count->GetAttributeData());
        countNumber->m_minVal = 0;
        countNumber->m_maxVal = 100;
        countNumber->m_defaultVal = 1;
        parts.m_members.push_back(count);
        AttributeItem* shape = memberItem(attrkind::Menu, "Shape");
        fillMenu(*static_cast<AttributeMenu*>(shape->GetAttributeData()), "Shape",
                 {"Round", "Square"});
        parts.m_members.push_back(shape);
        EXPECT_TRUE(libs.insertGroupProperty(parts, QStringLiteral("Parts"), featureId, groupId));
        // Only the group's id is handed back. The members take the ids right after it in the order
        // they were pushed: for a group with id 4, Count is 5 and Shape is 6.
        countId = groupId + 1;
        shapeId = groupId + 2;

        AttributeNumber depth;
        // With two decimals and a maximum of 10, a stored 12.5 is shown as 10.00.
        depth.m_precision = 2;
        depth.m_minVal = 0;
        depth.m_maxVal = 10;
        EXPECT_TRUE(libs.insertNumProperty(depth, QStringLiteral("Depth"), featureId, depthId, 0));
        AttributeText note;
        // Longer stored texts are shown cut to this length: "abcdefghijkl" appears as
        // "abcdefghij".
        note.m_maxLength = 10;
        EXPECT_TRUE(libs.insertTextProperty(note, QStringLiteral("Note"), featureId, noteId, 0));
        AttributeMenu kind;
        fillMenu(kind, "Kind", {"Iron", "Steel", "Copper"});
        EXPECT_TRUE(libs.insertMenuProperty(kind, QStringLiteral("Kind"), featureId, kindId, 0));
    }

    // The insert calls fill these in. The tests use them to write rows, to build the expected
    // table and to look up values.
    int featureId = 0;
    int groupId = 0;
    int countId = 0;
    int shapeId = 0;
    int depthId = 0;
    int noteId = 0;
    int kindId = 0;
};

// Rows are written and read under this one object id, so the page has to be opened with it as well
// to see them.
constexpr int kDataId = 7;

// Each entry is the attribute's id, the number of the repetition and the value. Values go into the
// SQL text as they are, so they must hold no single quote and no marker such as %2, which a later
// arg() would replace.
void storeRows(AttributesHarness& h, const QList<std::tuple<int, int, QString>>& rows)
{
    QString sql;
    for (const auto& [typeId, idx, value] : rows) {
        sql += QStringLiteral("insert into ATTR_VALUE(VALUE,ATTR_TYPE_ID,Gis_Data_ID,idx) "
                              "values('%1',%2,%3,%4);")
                   .arg(value)
                   .arg(typeId)
                   .arg(kDataId)
                   .arg(idx);
    }
    h.sqlite(sql);
}

// Sorted by attribute id and then by repetition, so the order in which rows were written does not
// matter. Each row comes back as one string such as "5|0|3".
QStringList storedTable(AttributesHarness& h)
{
    return h.sqlite(QStringLiteral("select ATTR_TYPE_ID,idx,VALUE from ATTR_VALUE where "
                                   "Gis_Data_ID=%1 order by 1,2")
                        .arg(kDataId));
}

CPfrmProperty* openProperty(AttributesHarness& h, int kind, int dataId, int featureId)
{
    // The source is set before the page is opened, since nothing is passed to the page itself. In
    // these tests kind 4 is a stored object and kind 1 the point recorder. The result is null if
    // another page came up, so callers check it.
    CPfrmProperty::SetPropertySource(kind, dataId, featureId);
    return qobject_cast<CPfrmProperty*>(h.open(255));
}

QLineEdit* cell(CPfrmProperty& page, const QString& title)
{
    // Inside a group the titles stand one column further right, and the value is in the column
    // after the title: columns 0 and 1 at the top level, 1 and 2 in a group. A title that is not
    // found gives null.
    const int titleColumn = page.shownGroupId() != 0 ? 1 : 0;
    const int row = rowOfTitle(*page.table(), title, titleColumn);
    return row < 0 ? nullptr
                   : qobject_cast<QLineEdit*>(page.table()->cellWidget(row, titleColumn + 1));
}

// For cells inside a group, where each repetition shows the same titles again and a title no
// longer names one row. With two members, row 2 is Count of the second repetition and row 3 its
// Shape.
QLineEdit* cellAt(CPfrmProperty& page, int row)
{
    return qobject_cast<QLineEdit*>(page.table()->cellWidget(row, 2));
}

// As the input page hands a finished text back.
void type(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    auto* typed = qobject_cast<CPMyLineEdit*>(edit);
    ASSERT_NE(typed, nullptr);
    // ReceivedStr gets a copy of its own, so the caller's text stays as it is.
    QString delivered = text;
    typed->ReceivedStr(delivered);
}

void tap(QWidget* widget)
{
    // A cell that was not found fails here instead of being dereferenced. The ASSERT ends this
    // helper only, and the calling test goes on.
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Taps a menu cell, checks the items the menu page lists on its first level, picks one, OK.
void pickMenu(AttributesHarness& h, QLineEdit* menuCell, const QStringList& items, int pick)
{
    tap(menuCell);
    // The change of page needs the event loop, so the current view is looked at only after the
    // frame has settled.
    ASSERT_TRUE(AttributesHarness::settle());
    auto* menu = qobject_cast<CPFrmPropertyMenu*>(h.frame().GetCurrentView());
    ASSERT_NE(menu, nullptr);
    QStringList listed;
    for (int i = 0; i < menu->levelCombo(0)->count(); ++i)
        listed << menu->levelCombo(0)->itemText(i);
    // The whole list is compared, in order, so a tree left over from another cell would be
    // noticed.
    EXPECT_EQ(listed, items) << "each menu cell opens its own tree";
    menu->levelCombo(0)->setCurrentIndex(pick);
    QTest::mouseClick(menu->okButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    // OK must lead back to the attribute page, because callers go on using their pointer to it.
    ASSERT_EQ(h.currentId(), 255);
}

// The entry counts from 0, and the popup exists only after the menu button was clicked.
void choosePopup(CPfrmProperty& page, int entry)
{
    QTest::mouseClick(page.menuButton(), Qt::LeftButton);
    ASSERT_NE(page.popupMenu(), nullptr);
    QListWidget* list = page.popupMenu()->menuList();
    ASSERT_GT(list->count(), entry);
    const QRect rect = list->visualItemRect(list->item(entry));
    // visualItemRect() gives coordinates of the viewport, so the click goes there and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

class AttributePageSizes : public ::testing::TestWithParam<QSize>
{};

// Goes through one whole visit: read the stored values, edit at the top level and inside the
// group, leave, and compare the complete table.
TEST_P(AttributePageSizes, StoredObjectEditsEveryKindAndWritesTheTable)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    AttributesHarness h(GetParam());
    HydrantType t(h.project());
    // The rows are written out of id order, so a page that simply took them in turn would fill the
    // wrong cells.
    storeRows(h, {{t.noteId, 0, "abc"},
                  {t.kindId, 0, "Iron:"},
                  {t.depthId, 0, "2.50"},
                  {t.groupId, 0, ""},
                  {t.shapeId, 0, "Round:"},
                  {t.countId, 0, "3"}});
    // A template added after the object was collected.
    AttributeText remark;
    // Remark has no stored row. The page has to show it empty and, on leaving, write an empty row
    // for it.
    int remarkId = 0;
    ASSERT_TRUE(h.project().GetLibMgr().insertTextProperty(remark, QStringLiteral("Remark"),
                                                           t.featureId, remarkId, 0));

    CPfrmProperty* page = openProperty(h, 4, kDataId, t.featureId);
    ASSERT_NE(page, nullptr);
    // Parts, Depth, Note, Kind and Remark. The two members of Parts are not counted, as they
    // appear only inside the group.
    ASSERT_EQ(page->table()->rowCount(), 5);
    EXPECT_EQ(cell(*page, "Depth")->text(), "2.50");
    EXPECT_EQ(cell(*page, "Note")->text(), "abc");
    EXPECT_EQ(cell(*page, "Kind")->text(), "Iron") << "the choice, without the older colon";
    EXPECT_EQ(cell(*page, "Remark")->text(), "");
    h.harness().savePng(
        h.harness().grab(),
        QStringLiteral("attributes-top-%1x%2").arg(GetParam().width()).arg(GetParam().height()));

    // The menu page opens on the stored choice, its older colon or not.
    tap(cell(*page, "Kind"));
    ASSERT_TRUE(AttributesHarness::settle());
    auto* menu = qobject_cast<CPFrmPropertyMenu*>(h.frame().GetCurrentView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->levelCombo(0)->currentText(), "Iron");
    // Back leaves the menu page without choosing, so the cell must still read as before.
    QTest::mouseClick(menu->backButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    ASSERT_EQ(h.currentId(), 255);
    EXPECT_EQ(cell(*page, "Kind")->text(), "Iron");

    type(cell(*page, "Depth"), "7.25");
    type(cell(*page, "Note"), "hello");
    pickMenu(h, cell(*page, "Kind"), {"Iron", "Steel", "Copper"}, 1);
    EXPECT_EQ(cell(*page, "Kind")->text(), "Steel") << "no separator after the last level";

    tap(cell(*page, "Parts"));
    ASSERT_EQ(page->shownGroupId(), t.groupId);
    // One repetition of two members gives two rows; after Add there are four, and the new
    // repetition starts at row 2.
    ASSERT_EQ(page->table()->rowCount(), 2);
    EXPECT_TRUE(page->menuButton()->isVisible()) << "the group repeats";
    EXPECT_EQ(cellAt(*page, 0)->text(), "3");
    EXPECT_EQ(cellAt(*page, 1)->text(), "Round");
    choosePopup(*page, 0);
    ASSERT_EQ(page->table()->rowCount(), 4) << "Add makes a second repetition";
    EXPECT_EQ(page->table()->currentRow(), 2) << "the new repetition is selected";
    EXPECT_EQ(cellAt(*page, 2)->text(), "1") << "the template's default";
    h.harness().savePng(
        h.harness().grab(),
        QStringLiteral("attributes-group-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
    type(cellAt(*page, 2), "5");
    pickMenu(h, cellAt(*page, 3), {"Round", "Square"}, 1);
    EXPECT_EQ(cellAt(*page, 3)->text(), "Square");

    // Inside a group the return button goes up to the top level, and only a second click leaves
    // the page and writes.
    QTest::mouseClick(page->returnButton(), Qt::LeftButton);
    ASSERT_EQ(h.currentId(), 255) << "the first return only leaves the group";
    EXPECT_EQ(page->shownGroupId(), 0);
    EXPECT_EQ(storedTable(h).size(), 6) << "nothing is written before the page is left";
    QTest::mouseClick(page->returnButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    EXPECT_EQ(h.currentId(), 101);

    // The six stored rows grow to nine: a second Count, a second Shape and the empty Remark. The
    // first Shape was not edited and keeps its older "Round:", while Kind was picked anew and is
    // stored as "Steel" without a colon.
    const QStringList expected = {
        QStringLiteral("%1|0|").arg(t.groupId),       QStringLiteral("%1|0|3").arg(t.countId),
        QStringLiteral("%1|1|5").arg(t.countId),      QStringLiteral("%1|0|Round:").arg(t.shapeId),
        QStringLiteral("%1|1|Square").arg(t.shapeId), QStringLiteral("%1|0|7.25").arg(t.depthId),
        QStringLiteral("%1|0|hello").arg(t.noteId),   QStringLiteral("%1|0|Steel").arg(t.kindId),
        QStringLiteral("%1|0|").arg(remarkId)};
    EXPECT_EQ(storedTable(h), expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, AttributePageSizes,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Gives names such as s240x320, made only of letters and digits as
                             // test names require.
                             return "s" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// Most of these values are shown differently from how they are stored. Writing back the shown text
// would turn 12.5 into 10.00 and cut the note, so a cell without an edit has to leave its row
// alone.
TEST(AttributePageTest, UneditedCellsLeaveTheStoredValuesAlone)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    AttributesHarness h;
    HydrantType t(h.project());
    cpFeatureLibMgr& libs = h.project().GetLibMgr();
    AttributeNumber big;
    int bigId = 0;
    ASSERT_TRUE(libs.insertNumProperty(big, QStringLiteral("Big"), t.featureId, bigId, 0));
    AttributeNumber fine;
    fine.m_precision = 3;
    int fineId = 0;
    ASSERT_TRUE(libs.insertNumProperty(fine, QStringLiteral("Fine"), t.featureId, fineId, 0));
    storeRows(h, {{t.depthId, 0, "12.5"},
                  {t.noteId, 0, "abcdefghijkl"},
                  {bigId, 0, "1234567"},
                  {fineId, 0, "2.5"},
                  {t.kindId, 0, "Iron:"}});
    // There is no row for Parts here, so the comparison also fails if a visit adds one.
    const QStringList before = storedTable(h);

    struct Case
    {
        const char* title;
        const char* shown;
    };
    const Case cases[] = {{"Depth", "10.00"}, // above the maximum: shown at the limit
                          {"Note", "abcdefghij"},
                          {"Big", "1234567"},
                          {"Fine", "2.500"},
                          {"Kind", "Iron"}}; // stored "Iron:" by an older version
    // The first visit only opens and leaves the page, the second goes through the group as well.
    // The table is compared after each, so a failure tells which way changed it.
    for (int visit = 0; visit < 2; ++visit) {
        CPfrmProperty* page = openProperty(h, 4, kDataId, t.featureId);
        ASSERT_NE(page, nullptr);
        for (const Case& c : cases) {
            QLineEdit* edit = cell(*page, c.title);
            ASSERT_NE(edit, nullptr) << c.title;
            EXPECT_EQ(edit->text(), c.shown) << c.title;
        }
        if (visit == 1) { // into the group and back, still without an edit
            tap(cell(*page, "Parts"));
            ASSERT_EQ(page->shownGroupId(), t.groupId);
            QTest::mouseClick(page->returnButton(), Qt::LeftButton);
        }
        QTest::mouseClick(page->returnButton(), Qt::LeftButton);
        ASSERT_TRUE(AttributesHarness::settle());
        ASSERT_EQ(h.currentId(), 101);
        EXPECT_EQ(storedTable(h), before) << "visit " << visit;
    }
}

// The page works directly on the list held by the recorder's point, without a stored object. The
// edits must land in that list under the right ids and leave the database as it was.
TEST(AttributePageTest, RecorderListsAreEditedInPlaceAndLookedUpById)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    AttributesHarness h;
    HydrantType t(h.project());
    // A reference and not a copy, so the checks at the end see what the page wrote.
    CPGpsPoint& point = h.ctrl().GetPointRecorder()->GetPoint();
    point.m_featureTypeId = t.featureId;
    AttrValueList values;
    QVector<int> ids;
    CPGisRecorder::SetAttriValueAsDefault(t.featureId, values, ids);
    // The recorder's list in an order of its own.
    point.m_attrValues.assign(values.rbegin(), values.rend());
    // Values and ids belong together by position, so both are reversed. Kind now comes first and
    // Parts last, and code that assumed id order would pick the wrong entries.
    point.m_attrIds = QVector<int>(ids.rbegin(), ids.rend());
    // Counts the rows of all objects, so a value written under any object id would be noticed.
    const QStringList before = h.sqlite(QStringLiteral("select count(*) from ATTR_VALUE"));

    CPfrmProperty* page = openProperty(h, 1, 0, t.featureId);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->table()->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        ASSERT_NE(page->table()->item(row, 0), nullptr) << row;
    EXPECT_EQ(page->table()->item(0, 0)->text(), "Kind") << "row i shows id i's template";
    EXPECT_EQ(page->table()->item(3, 0)->text(), "Parts");
    type(cell(*page, "Depth"), "4.5");
    type(cell(*page, "Note"), "typed");
    tap(cell(*page, "Parts"));
    ASSERT_EQ(page->table()->rowCount(), 2);
    EXPECT_EQ(page->table()->item(0, 1)->text(), "Count");
    type(cellAt(*page, 0), "9");
    // The first click leaves the group and the second leaves the page.
    QTest::mouseClick(page->returnButton(), Qt::LeftButton);
    QTest::mouseClick(page->returnButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());

    // Finds an attribute's position through the id list, and the same position is then used in the
    // value list. An id that is missing gives -1.
    const auto at = [&](int id) { return point.m_attrIds.indexOf(id); };
    ASSERT_GE(at(t.depthId), 0);
    EXPECT_DOUBLE_EQ(point.m_attrValues[size_t(at(t.depthId))].GetNum(), 4.5);
    EXPECT_EQ(point.m_attrValues[size_t(at(t.noteId))].GetText(), "typed");
    CAttrValue& parts = point.m_attrValues[size_t(at(t.groupId))];
    // The type is checked before the value is read as a group.
    ASSERT_EQ(parts.GetType(), int(attrkind::Group));
    ASSERT_EQ(parts.GetGroup().getCount(), 1);
    // The first member of the only repetition is Count, which was typed as 9.
    EXPECT_DOUBLE_EQ(parts.GetGroup().getVals(0)[0].GetNum(), 9);
    EXPECT_EQ(h.sqlite(QStringLiteral("select count(*) from ATTR_VALUE")), before)
        << "a recorder's values reach the project only when the object is saved";
}

} // namespace
} // namespace sondrix::test::AttributePageTest_cpp

// The point data page: what each list mode offers, rename, insert into a recording, delete,
// and objects that can no longer be read.

#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/projects/ProjectPageKit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/Attachment.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/CPProject.h"
#include "tests/app/data/DataPagesFixture.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace PointDataTest_cpp {

using namespace sondrix::test;

namespace {

class PointDataTest : public DataPagesTest
{
protected:
    // Gives null when the list has no row of that name or the page opened is not a point data
    // page; listPage may be null if the list is not needed.
    CPPointDataFrm* openFromList(const QString& name, CPDataListFrm** listPage = nullptr)
    {
        return openRowFromList<CPPointDataFrm>(name, listPage);
    }
    // Returns once the frame is idle, whichever page is then shown: a refused name leaves this
    // page up, an accepted one leads back to the list. The caller has to check which it was.
    void rename(CPPointDataFrm* page, const QString& typed)
    {
        page->nameEdit()->setText(typed);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        waitIdle();
    }
};

// Each row sets the mode and selection, prepares the page before it is shown, compares its widgets
// and menu, and leaves by the back button. The modes differ in what Save does, whether the name
// can be edited and which entries the menu holds.
TEST_P(PointDataTest, EachListModeOffersItsButtonsAndEntries)
{
    const int id = addPoint(QStringLiteral("Well"));
    struct Case
    {
        int mode;
        bool staked;
        bool fromMap;
        // Null where the button's text is not compared; its enabled state is checked in each row
        // all the same.
        const char* saveText;
        bool saveEnabled;
        bool nameEnabled;
        bool photoShown;
        bool menuEnabled;
        QStringList entries;
        // The action number behind each entry, in the same order as entries. Numbers stay with
        // their action when an entry is left out: from the map in mode 5 the third entry is
        // Navigate, and it still carries 3.
        QVector<int> actions;
    } const cases[] = {
        {0,
         false,
         false,
         "Insert",
         true,
         false,
         true,
         true,
         {"Delete", "Property", "Show On Map", "Navigate"},
         {0, 1, 2, 3}},
        {1,
         false,
         false,
         "Insert",
         true,
         false,
         true,
         true,
         {"Delete", "Property", "Show On Map", "Navigate"},
         {0, 1, 2, 3}},
        {2, false, false, nullptr, false, false, false, true, {"Delete"}, {0}},
        {3, false, false, nullptr, false, false, true, true, {"Property", "Show On Map"}, {1, 2}},
        {3, false, true, nullptr, false, false, true, true, {"Property"}, {1}},
        {4,
         false,
         false,
         "Save",
         true,
         true,
         true,
         true,
         {"Delete", "Property", "Show On Map", "Navigate"},
         {0, 1, 2, 3}},
        {5,
         false,
         false,
         "Save",
         true,
         true,
         true,
         true,
         {"Delete", "Property", "Show On Map", "Navigate"},
         {0, 1, 2, 3}},
        {5,
         false,
         true,
         "Save",
         true,
         true,
         true,
         true,
         {"Delete", "Property", "Navigate"},
         {0, 1, 3}},
        {5, true, false, nullptr, true, true, false, false, {}, {}},
    };
    if (!QFile::exists(layOutDb()))
        GTEST_SKIP() << "no stake-out store";
    // Mode 2 reads the stake-out store: a target of the same id holds the name.
    CPGpsPoint target;
    // The insert fills in the id that mode 2 selects below. That id belongs to the stake-out store
    // and need not equal the id of the project's point.
    target.m_name = QStringLiteral("Well");
    ASSERT_TRUE(harness().document().GetLayOutDbMgr().InsertPoint(target, true));
    for (const Case& c : cases) {
        const std::string row = "mode " + std::to_string(c.mode) + (c.staked ? " staked" : "") +
                                (c.fromMap ? " from the map" : "");
        setListMode(c.mode);
        CPDataListWords::m_iSelDataId = c.mode == 2 ? target.m_id : id;
        // The page is fetched before it is shown, because the two flags below must be set by the
        // time it fills its widgets. The check after open makes sure that this same instance is
        // the one shown.
        auto* page = qobject_cast<CPPointDataFrm*>(frame().getPageMgr().GetPageFromType(190));
        ASSERT_NE(page, nullptr);
        if (c.fromMap)
            page->SetShowOnMapEntry(false);
        if (c.staked) {
            // A staked point is handed over in the page itself: the name expected below is the one
            // set here, not the name stored under the selected id.
            page->m_bStakedPoint = true;
            page->m_point.m_name = QStringLiteral("Staked");
        }
        ASSERT_EQ(open(190), page) << row;
        if (c.saveText) {
            EXPECT_EQ(page->saveButton()->text(), QString::fromLatin1(c.saveText)) << row;
        }
        EXPECT_EQ(page->saveButton()->isEnabled(), c.saveEnabled) << row;
        EXPECT_EQ(page->nameEdit()->isEnabled(), c.nameEnabled) << row;
        EXPECT_EQ(page->photoButton()->isVisible(), c.photoShown) << row;
        EXPECT_EQ(page->menuButton()->isEnabled(), c.menuEnabled) << row;
        EXPECT_EQ(page->nameEdit()->text(),
                  c.staked ? QStringLiteral("Staked") : QStringLiteral("Well"))
            << row;
        // A disabled menu button opens no popup, so the empty lists of the staked row are not
        // compared.
        if (c.menuEnabled) {
            EXPECT_EQ(popupEntries(page), c.entries) << row;
            EXPECT_EQ(page->menuActions(), c.actions) << row;
        }
        // One picture for each screen width, taken of the plain project list mode only.
        if (c.mode == 5 && !c.staked && !c.fromMap)
            harness().savePng(harness().grab(),
                              QStringLiteral("point-data-%1").arg(GetParam().width()));
        // Leaving by the back button also separates the rows: the one after mode 3 from the map
        // expects Show On Map again, so the flag set on the page must not last into it.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForPage(101)) << row;
    }
}

// The index counts the entries shown, not the actions. Property is index 0 in mode 3 but index 1
// in mode 5, and both must lead to page 255. An index past the last entry, such as 1 in mode 2 or
// 9 in mode 5, must leave the page as it is.
TEST_P(PointDataTest, EntriesRunTheActionBehindTheirIndex)
{
    const int id = addPoint(QStringLiteral("Well"));
    struct Case
    {
        int mode;
        int index;
        int page; // the page switched to; 190 when it stays
    } const cases[] = {
        {3, 0, 255}, {3, 1, 100}, {5, 1, 255}, {5, 2, 100}, {5, 3, 241}, {2, 1, 190}, {5, 9, 190},
    };
    for (const Case& c : cases) {
        setListMode(c.mode);
        CPDataListWords::m_iSelDataId = id;
        auto* page = openAs<CPPointDataFrm>(190);
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        // The signal is emitted directly instead of tapping an entry, which makes it possible to
        // send an index that the menu does not have.
        emit page->popupMenu()->MenuClicked(c.index);
        EXPECT_EQ(currentPageId(), c.page) << "mode " << c.mode << " entry " << c.index;
        // The attributes page learns its object from these static words, so they must name this
        // page as the source and the point as the object.
        if (c.page == 255) {
            EXPECT_EQ(CPfrmPropertyWords::m_iSourceKind, CPfrmPropertyWords::FromPointData);
            EXPECT_EQ(CPfrmPropertyWords::m_iDataId, id);
        }
        open(101);
        // Removes the page so that the next row starts with a new one, without the menu or mode of
        // this row.
        frame().RemovePage(190);
    }
}

TEST_P(PointDataTest, RenameTrimsStoresAndChangesTheRowInPlace)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    const int id = addPoint(QStringLiteral("Well"));
    // The second point serves twice: its name is the duplicate that a rename must refuse, and it
    // owns an attachment that the rename must not touch.
    const int other = addPoint(QStringLiteral("Spring"));
    // An attachment of another object, and one of this point.
    Attachment photo;
    photo.dataId = other;
    photo.name = QStringLiteral("1.jpg");
    ASSERT_TRUE(project().InsertAttachment(photo));
    Attachment own;
    own.dataId = id;
    own.name = QStringLiteral("2.jpg");
    ASSERT_TRUE(project().InsertAttachment(own));
    // The whole table is kept as text and compared after the rename, so a lost, added or changed
    // attachment row would show, for either point.
    const QString attachments = projectSql(QStringLiteral("select * from Attachment order by ID"));

    CPDataListFrm* list = nullptr;
    CPPointDataFrm* page = openFromList(QStringLiteral("Well"), &list);
    ASSERT_NE(page, nullptr);
    // The item's address is kept, because a list that was read again would have a new item even if
    // its text were right.
    QListWidgetItem* row = list->list()->item(0);
    // Three blanks are trimmed to nothing and count as an empty name. Both refusals must leave the
    // page open, which is why the same page can be used for the next try.
    struct Case
    {
        const char* typed;
        const char* message;
    } const refused[] = {
        {"   ", "Data name can not be null!"},
        {"Spring", "The same named data has already exists!"},
    };
    for (const Case& c : refused) {
        user().boxes.clear();
        rename(page, QString::fromLatin1(c.typed));
        EXPECT_EQ(user().boxes, QStringList{QString::fromLatin1(c.message)}) << c.typed;
        EXPECT_EQ(currentPageId(), 190) << c.typed;
    }
    user().boxes.clear();
    // The blanks around the name are removed before it is stored, so both the database and the
    // list row must read X.
    rename(page, QStringLiteral("  X  "));
    EXPECT_TRUE(user().boxes.isEmpty());
    EXPECT_EQ(currentPageId(), 189);
    EXPECT_EQ(projectSql(QStringLiteral("select NAME from Gis_Data where ID=%1").arg(id)),
              QStringLiteral("X"));
    EXPECT_EQ(list->list()->item(0), row) << "the row is changed, not read again";
    EXPECT_EQ(row->text(), QStringLiteral("X"));
    EXPECT_EQ(projectSql(QStringLiteral("select * from Attachment order by ID")), attachments);

    // The unchanged name is accepted.
    page = openFromList(QStringLiteral("X"));
    ASSERT_NE(page, nullptr);
    // The search for a duplicate name must not count the point being renamed, or saving without a
    // change would be refused.
    rename(page, QStringLiteral("X"));
    EXPECT_EQ(currentPageId(), 189);
}

// The point deleted is the middle one of three, so the list left over shows that just this row
// went and that the others kept their order.
TEST_P(PointDataTest, DeleteAsksAndTakesOneRowOut)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    addPoint(QStringLiteral("A"));
    const int id = addPoint(QStringLiteral("B"));
    addPoint(QStringLiteral("C"));
    CPDataListFrm* list = nullptr;
    CPPointDataFrm* page = openFromList(QStringLiteral("B"), &list);
    ASSERT_NE(page, nullptr);
    // Both the Cancel button and closing the box without a button must count as a no: the page
    // stays and the row is still stored.
    for (const QString& answer : {QStringLiteral("Cancel"), BoxAnswerer::kCloseBox}) {
        user().boxes.clear();
        user().answers = {answer};
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        // In this mode index 0 is Delete. The box it raises is answered by the timer with the text
        // queued above.
        emit page->popupMenu()->MenuClicked(0);
        EXPECT_EQ(currentPageId(), 190) << answer.toStdString();
        EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data where ID=%1").arg(id)),
                  QStringLiteral("1"));
    }
    user().boxes.clear();
    user().answers = {QStringLiteral("OK")};
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("Make sure delete Data?")});
    // An assertion rather than an expectation, as the checks after it make sense only once the
    // list is shown again.
    ASSERT_EQ(currentPageId(), 189);
    EXPECT_EQ(rowTexts(*list->list()), (QStringList{"A", "C"}));
    EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data where ID=%1").arg(id)),
              QStringLiteral("0"));
}

// Covers a point missing when its page opens and a point deleted while its page is up. In neither
// case may the page store an object of its own making.
TEST_P(PointDataTest, AnObjectThatIsGoneIsReportedAndNothingIsInserted)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    const int kept = addPoint(QStringLiteral("Kept"));
    const int gone = addPoint(QStringLiteral("Gone"));
    // First shown for a point that exists, as the map would open it.
    setListMode(CPDataListWords::ProjectObjects);
    CPDataListWords::m_iSelDataId = kept;
    auto* page = openAs<CPPointDataFrm>(190);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->nameEdit()->text(), QStringLiteral("Kept"));
    open(101);
    ASSERT_TRUE(project().DelGisData(gone));
    // Counted after the deletion, so that any object the page inserts while failing to read would
    // raise the number.
    const QString before = projectSql(QStringLiteral("select count(*) from Gis_Data"));
    // Tries an id whose row was deleted and then 0, the value SetUp gives when nothing is
    // selected. Each must bring exactly one message and lead back to the home page.
    for (int id : {gone, 0}) {
        user().boxes.clear();
        CPDataListWords::m_iSelDataId = id;
        open(190);
        EXPECT_TRUE(waitForPage(101)) << id;
        EXPECT_EQ(user().boxes, QStringList{QStringLiteral(
                                    "The data can not be read, it may have been deleted!")})
            << id;
        EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data")), before) << id;
    }
    // A point deleted while its page is shown is not stored again by Save.
    CPDataListWords::m_iSelDataId = kept;
    page = openAs<CPPointDataFrm>(190);
    ASSERT_NE(page, nullptr);
    // The page still shows the point and knows its id, but the row is gone. Save must report that
    // and must not turn the update into an insert.
    ASSERT_TRUE(project().DelGisData(kept));
    user().boxes.clear();
    rename(page, QStringLiteral("Again"));
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("The data was not saved!")});
    EXPECT_EQ(projectSql(QStringLiteral("select count(*) from Gis_Data where NAME='Again'")),
              QStringLiteral("0"));
}

// Runs the same steps for a line and for an area. The point is opened from the list, its button
// adds the position to the recording, and the list comes back.
TEST_P(PointDataTest, InsertAddsOneVertexToTheRecording)
{
    // The position differs from the default 30/114 of addPoint, so the last vertex checked below
    // can only have come from this point.
    const int id = addPoint(QStringLiteral("Corner"), 1, 30.5, 114.5);
    struct Case
    {
        int mode;
        CPVertexRecorder* recorder;
    } const cases[] = {
        {CPDataListWords::InsertIntoLine, ctrl().GetLineRecorder()},
        {CPDataListWords::InsertIntoArea, ctrl().GetPolygonRecorder()},
    };
    for (const Case& c : cases) {
        // A reference to the recorder's own object, not a copy, so the count and last position
        // read after the click are the live ones. The polygon is used through its line base, which
        // lets one set of checks serve both.
        CPGpsLine& object = c.mode == CPDataListWords::InsertIntoLine
                                ? static_cast<CPGpsLine&>(ctrl().GetLineRecorder()->GetLine())
                                : ctrl().GetPolygonRecorder()->GetPolygon();
        const int before = object.m_count;
        auto* list = openList<CPDataListFrm>(c.mode);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(rowTexts(*list->list()), QStringList{"Corner"});
        emit list->list()->itemActivated(list->list()->item(0));
        waitIdle();
        auto* page = qobject_cast<CPPointDataFrm*>(frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        EXPECT_EQ(currentPageId(), 189) << c.mode;
        EXPECT_EQ(object.m_count, before + 1) << c.mode;
        EXPECT_DOUBLE_EQ(object.m_last.dLat, 30.5) << c.mode;
        EXPECT_TRUE(c.recorder->IsRecording()) << "the recorder took the vertex";
        open(101);
        // The list page is taken away so that the next mode gets a new one instead of the list
        // filled for this mode.
        frame().RemovePage(189);
    }
    Q_UNUSED(id);
}

// A rename on a full card must fail with a message and leave the old name in the database as well
// as in the list. The order matters: the project and point are stored while there is room, and the
// card is filled only after the page is open.
TEST_P(PointDataTest, AFullCardSaysTheRenameWasNotSaved)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    // The card's projects folder lies on the small card.
    const QString folder = projects::projectsRoot(true);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Binding a folder needs rights that not every machine grants the test, so a refusal skips the
    // test instead of failing it.
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("--bind"), smallCardPath(), folder}) != 0)
        GTEST_SKIP() << "the small card cannot be bound onto the projects folder";
    CPProject* onCard = ctrl().CreateProject(QStringLiteral("Full"), QString(), {}, true);
    ASSERT_NE(onCard, nullptr);
    ASSERT_TRUE(onCard->GetDbFullPath().startsWith(folder));
    ASSERT_EQ(ctrl().GetCurrentProject(), onCard);
    // From here on addPoint writes to the project on the card instead of the one SetUp made.
    useProject(onCard);
    const int id = addPoint(QStringLiteral("Well"));
    CPDataListFrm* list = nullptr;
    CPPointDataFrm* page = openFromList(QStringLiteral("Well"), &list);
    ASSERT_NE(page, nullptr);
    // Fill the card to the last byte.
    {
        // Unbuffered, so that each write reports what the file system took and not what a buffer
        // accepted.
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Whole blocks go in until one no longer fits; the single bytes after that use up what is
        // left, fewer than 4096 bytes. The braces around close the file before the rename.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.left(1)) == 1) {
        }
    }
    user().boxes.clear();
    rename(page, QStringLiteral("Renamed on a full card"));
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("The data was not saved!")});
    EXPECT_EQ(currentPageId(), 190);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(189));
    EXPECT_EQ(rowTexts(*list->list()), QStringList{"Well"});
    // The filler goes first, so the card has room again when the database is opened from outside.
    QFile::remove(folder + "/filler");
    EXPECT_EQ(sqlite(onCard->GetDbFullPath(),
                     QStringLiteral("select NAME from Gis_Data where ID=%1").arg(id)),
              QStringLiteral("Well"));
    // Lazily, as the project stays open on it.
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
}

// Each test runs once for each of the two screen sizes; the size reaches the harness through
// options().
SONDRIX_DATA_SCREENS(PointDataTest);

} // namespace

} // namespace PointDataTest_cpp

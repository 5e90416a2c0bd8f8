// The project list: open, delete, dates, and the current project page's library index.

#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPProjectListFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPProject.h"
#include "projectdb/ListRecords.h"
#include "tests/app/projects/ProjectPagesFixture.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

namespace ProjectListTest_cpp {

using namespace sondrix::test;

namespace {

// Each case runs once per screen size in GetParam. The pages are driven with mouse clicks and menu
// signals, while results are read from the widgets, from the record control and, with sqlite3,
// from the project files.
class ProjectListTest : public ProjectPagesTest
{
protected:
    // The list is reached as entry 0 of page 186's menu. The signal is emitted directly in place
    // of a tap on the entry. The result is null when another view is current, so tests assert on
    // it before use.
    CPProjectListFrm* openList()
    {
        open(186);
        QTest::mouseClick(page186()->menuButton(), Qt::LeftButton);
        emit page186()->popupMenu()->MenuClicked(0);
        return qobject_cast<CPProjectListFrm*>(frame().GetCurrentView());
    }
    CPCurProSetFrm* page186()
    {
        return qobject_cast<CPCurProSetFrm*>(frame().getPageMgr().GetPageFromType(186));
    }
    // The name must match one row exactly in the first column; a missing or duplicate row fails
    // here, before a wrong project can be opened or deleted.
    void select(CPProjectListFrm* list, const QString& name)
    {
        const QList<QTreeWidgetItem*> rows = list->tree()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        list->tree()->setCurrentItem(rows.first());
    }
};

// Both projects hold a copy of "Roads", but only A makes it the current library. Opening B and
// then leaving page 186 must keep the library stored in B, so A's choice may not be carried over
// to the project that replaces it.
TEST_P(ProjectListTest, OpeningAnotherProjectLeavesItsLibraryAlone)
{
    const int roads = makeDatabaseLib(QStringLiteral("Roads"), {QStringLiteral("Sign")});
    Q_UNUSED(roads);
    CPProject* b = makeProject(QStringLiteral("B"));
    // Takes the last library in the database's list as the one just made; the lookup of "Roads" in
    // A below relies on that order.
    QVector<FeatureLibList> libs{harness().document().GetFeatureLibMgr().GetAllFeatureLib().last()};
    ASSERT_TRUE(b->ImportLib(libs));
    const QString bDb = b->GetDirPath() + "/B.kzx2";
    // Made after B, so A is the current project when the list opens.
    CPProject* a = makeProject(QStringLiteral("A"));
    ASSERT_TRUE(a->ImportLib(libs));
    int roadsInA = 0;
    // The id is looked up inside A, because an imported library is addressed by the project's own
    // id and not by the one the library database gave.
    ASSERT_TRUE(a->GetLibMgr().GetLibIdByName(roadsInA, QStringLiteral("Roads")));
    ctrl().SetCurLibID(roadsInA);
    // Read from the file before B is opened, so it is the value to compare with once the pages
    // have done their work.
    const QString bLibBefore = sqlite(bDb, "select Cur_Lib_Id from Project");

    CPProjectListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tree()->currentItem()->text(0), QStringLiteral("A"));
    harness().savePng(harness().grab(), QStringLiteral("project-list-%1").arg(GetParam().width()));
    select(list, QStringLiteral("B"));
    QTest::mouseClick(list->openButton(), Qt::LeftButton);
    EXPECT_EQ(user().boxes, QStringList()) << "nothing is being collected: nothing to ask";
    EXPECT_EQ(currentPageId(), 186);
    EXPECT_EQ(ctrl().GetCurrentProject()->GetName(), QStringLiteral("B"));
    // Leaving the page is part of the check: anything it stores on the way out would show in B's
    // file.
    QTest::mouseClick(page186()->backButton(), Qt::LeftButton);
    EXPECT_EQ(currentPageId(), 101);
    EXPECT_EQ(sqlite(bDb, "select Cur_Lib_Id from Project"), bLibBefore);
    // The open project must agree with its file, so an index changed only in memory is found too.
    EXPECT_EQ(ctrl().GetCurrentProject()->GetCurLibID(), bLibBefore.toInt());
}

// A failed open must be reported once and must not cost the user the project that was open before.
TEST_P(ProjectListTest, ABrokenProjectFailsAndTheCurrentOneStays)
{
    CPProject* b = makeProject(QStringLiteral("B"));
    const QString bDb = b->GetDirPath() + "/B.kzx2";
    CPProject* a = makeProject(QStringLiteral("A"), 4);
    CPProjectListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    QFile file(bDb);
    // The file is cut after the list is filled, so B still has a row to choose. A hundred bytes
    // hold just the SQLite header and no complete first page, so the database cannot be read.
    ASSERT_TRUE(file.resize(100));
    select(list, QStringLiteral("B"));
    QTest::mouseClick(list->openButton(), Qt::LeftButton);
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("Failed to open project!")});
    CPProject* current = ctrl().GetCurrentProject();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName(), QStringLiteral("A"));
    // The same object must remain, not a second A opened again from disk.
    EXPECT_EQ(current, a);
    QList<GisDataBaseInfo> points;
    // Reading the four points back shows that A's database still answers, not merely that its name
    // is still known.
    EXPECT_TRUE(current->GetNameList(READ_POINT, points));
    EXPECT_EQ(points.size(), 4);
}

// The selected row, B, differs from the current project, A. This tells deleting the selection
// apart from deleting the current project.
TEST_P(ProjectListTest, DeletingAnotherProjectRemovesOnlyItsFolder)
{
    CPProject* b = makeProject(QStringLiteral("B"));
    const QString bFolder = b->GetDirPath();
    CPProject* a = makeProject(QStringLiteral("A"), 1);
    const QString aFolder = a->GetDirPath();
    CPProjectListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    select(list, QStringLiteral("B"));
    QTest::mouseClick(list->menuButton(), Qt::LeftButton);
    // Entry 0 of the list's own menu deletes the selected project; the same number on page 186
    // opens the list.
    emit list->popupMenu()->MenuClicked(0);
    EXPECT_TRUE(user().boxes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bFolder));
    EXPECT_TRUE(QFileInfo::exists(aFolder + "/A.kzx2"));
    EXPECT_TRUE(list->tree()->findItems("B", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(list->tree()->findItems("A", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(ctrl().GetCurrentProject()->GetName(), QStringLiteral("A"));
}

// All three moments fall on 3 July locally while the UTC date varies. Shanghai is 8 hours ahead,
// so 20:30 on 2 July becomes 04:30 on 3 July. Los Angeles is 7 hours behind in summer, so 03:00 on
// 4 July becomes 20:00 on 3 July. Showing the stored date unconverted would fail in both.
TEST_P(ProjectListTest, CreationDateReadsMonthDayYearInLocalTime)
{
    struct Case
    {
        const char* zone;
        QDateTime created; // the clock when the project was made
        const char* stored;
    };
    const Case cases[] = {
        {"UTC", QDateTime(QDate(2014, 7, 3), QTime(12, 0), Qt::UTC), "2014-07-03 12:00:00"},
        {"Asia/Shanghai", QDateTime(QDate(2014, 7, 2), QTime(20, 30), Qt::UTC),
         "2014-07-02 20:30:00"},
        {"America/Los_Angeles", QDateTime(QDate(2014, 7, 4), QTime(3, 0), Qt::UTC),
         "2014-07-04 03:00:00"},
    };
    for (const Case& c : cases) {
        // Zone and clock are set before the project is made, since its creation time comes from
        // them.
        harness().setTimeZone(c.zone);
        harness().setClock(c.created.toMSecsSinceEpoch());
        // Keeps the part after the last slash, "Shanghai" from "Asia/Shanghai", because a project
        // name is also a folder name and may hold no slash.
        const QString name = QString::fromLatin1(c.zone).section('/', -1);
        CPProject* project = makeProject(name);
        ASSERT_NE(project, nullptr) << c.zone;
        // Kept in UTC, whatever the zone.
        EXPECT_EQ(
            sqlite(project->GetDirPath() + "/" + name + ".kzx2", "select CREATE_TIME from Project"),
            QString::fromLatin1(c.stored))
            << c.zone;

        CPProjectListFrm* list = openList();
        ASSERT_NE(list, nullptr);
        const QList<QTreeWidgetItem*> rows = list->tree()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << c.zone;
        EXPECT_EQ(rows.first()->text(1), QStringLiteral("07.03.2014")) << c.zone;
        // Shown whole in its column.
        const QRect cell = list->tree()->visualRect(list->tree()->indexFromItem(rows.first(), 1));
        // Qt's item views keep the focus frame margin plus one pixel free on each side of the
        // text. With a style margin of 2 that is 2 * (2 + 1) = 6 pixels less for the date.
        const int margin = 2 * (list->tree()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                   nullptr, list->tree()) +
                                1);
        EXPECT_LE(list->tree()->fontMetrics().horizontalAdvance(rows.first()->text(1)),
                  cell.width() - margin)
            << c.zone;
        harness().savePng(
            harness().grab(),
            QStringLiteral("project-list-dates-%1-%2").arg(name).arg(GetParam().width()));
        // Steps back out of the list and then out of the page below it, waiting for each switch to
        // end, so the next zone does not begin in the middle of one.
        QTest::mouseClick(list->backButton(), Qt::LeftButton);
        waitIdle();
        frame().GoBack(false);
        waitIdle();
    }
}

TEST_P(ProjectListTest, RowsAreAFingerHighOnEitherScreen)
{
    makeProject(QStringLiteral("A"));
    makeProject(QStringLiteral("B"));
    CPProjectListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    QTreeWidget* tree = list->tree();
    const QList<QTreeWidgetItem*> rows = tree->findItems("B", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    // The rectangle is in viewport coordinates, so it can serve below as the place of the tap.
    const QRect row = tree->visualItemRect(rows.first());
    // Sizes scale from a screen 320 pixels high: the factor is 1 there and 2 at 640, so a row
    // needs at least 30 or 60 pixels.
    const double factor = GetParam().height() / 320.0;
    EXPECT_GE(row.height(), int(30 * factor)) << "row " << row.height() << " px";

    // A tap near the row's lower edge picks that row.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(row.center().x(), row.bottom() - 2));
    ASSERT_TRUE(PageHarness::waitFor([&] { return tree->currentItem() == rows.first(); }));
}

// The two sizes have the same proportions, the second being twice the first.
INSTANTIATE_TEST_SUITE_P(BothScreens, ProjectListTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace ProjectListTest_cpp

// The data list over the stake-out store: import of project points, name conflicts, deletes,
// the hand-over to the stake-out page, and a target deleted beside a project object of its id.

#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/tools/frmPtLayOut.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/CPProject.h"
#include "tests/app/data/DataPagesFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace StakeOutListTest_cpp {

using namespace sondrix::test;

namespace {

// Two databases take part: the project's and the stake-out store's, each with its own Gis_Data
// table and its own ids. One list page serves both, and CPDataListWords::m_iListMode decides which
// of them it shows.
class StakeOutListTest : public DataPagesTest
{
protected:
    CPLayOut& store() { return harness().document().GetLayOutDbMgr(); }
    int addTarget(const QString& name)
    {
        // Each target gets the same position, as the tests tell targets apart by name and id only.
        // InsertPoint() fills in m_id, which is why the id is read from the object afterwards.
        // EXPECT is used since a gtest ASSERT cannot stand in a function that returns a value.
        CPGpsPoint target;
        target.m_name = name;
        target.m_pos.dLat = 31.0;
        target.m_pos.dLon = 115.0;
        EXPECT_TRUE(store().InsertPoint(target, true));
        return target.m_id;
    }
    QStringList targets()
    {
        // Read with the sqlite tool from the database file, so the answer does not depend on what
        // the program holds in memory. Ordering by ID makes a replaced target visible, as it moves
        // to the end.
        const QString text = sqlite(layOutDb(), QStringLiteral("select NAME from Gis_Data where "
                                                               "STATE=0 and TYPE=1 order by ID"));
        // Splitting an empty string gives a list with one empty entry, which would not equal the
        // empty list the tests compare with.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void choose(CPDataListFrm* page, int entry)
    {
        // Unlike the helper of the same purpose for the shape pages, this one does not wait for
        // idle; a caller that needs the screen settled waits itself.
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        emit page->popupMenu()->MenuClicked(entry);
    }
    void tick(CPDataListFrm* page, const QStringList& names)
    {
        for (const QString& name : names) {
            const QList<QListWidgetItem*> found = page->list()->findItems(name, Qt::MatchExactly);
            // Exactly one row must carry the name, otherwise the tick could land on the wrong one.
            // A failure here leaves this helper only, and the test goes on to its next check.
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            found.first()->setCheckState(Qt::Checked);
        }
    }
};

TEST_P(StakeOutListTest, ImportStoresTheTickedPointsAndAsksOnConflicts)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    addPoint(QStringLiteral("P1"));
    addPoint(QStringLiteral("P2"));
    addPoint(QStringLiteral("P3"));
    addPoint(QStringLiteral("P4"));
    // The line is there to be left out: the import list below must offer the four points only.
    addLine(QStringLiteral("Road"), Qt::red);
    auto* page = openList<CPDataListFrm>(CPDataListWords::StakeOutTargets);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("LayOut Point Data"));
    EXPECT_TRUE(page->list()->count() == 0);
    EXPECT_TRUE(page->selectAllButton()->isVisible());
    EXPECT_FALSE(page->backButton()->isVisible());
    EXPECT_EQ(popupEntries(page), (QStringList{"Import", "Delete All"}));

    // Import switches the mode of the same page object and fills its list again, so the page
    // pointer stays good throughout the test.
    choose(page, 0);
    EXPECT_EQ(CPDataListWords::m_iListMode, CPDataListWords::ImportToStakeOut);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Current Project Point Data"));
    EXPECT_FALSE(page->menuButton()->isEnabled());
    EXPECT_EQ(rowTexts(*page->list()), (QStringList{"P1", "P2", "P3", "P4"}));
    waitIdle();
    harness().savePng(harness().grab(), QStringLiteral("stake-import-%1").arg(GetParam().width()));
    tick(page, {"P1", "P3"});
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    EXPECT_EQ(targets(), (QStringList{"P1", "P3"}));
    EXPECT_EQ(CPDataListWords::m_iListMode, CPDataListWords::StakeOutTargets);
    EXPECT_EQ(rowTexts(*page->list()), (QStringList{"P1", "P3"}));

    // P1 and P3 again, with P2: OK replaces P1, Cancel skips P3; then closing the box skips.
    const QString conflict = QStringLiteral(
        "The same named data \n%1\n has already exists!\nCover the data or cancel import ?");
    choose(page, 0);
    tick(page, {"P1", "P2", "P3"});
    user().boxes.clear();
    // One answer for each expected conflict, in the order of the rows. P2 is not in the store yet
    // and must not use one up.
    user().answers = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    EXPECT_EQ(user().boxes, (QStringList{conflict.arg("P1"), conflict.arg("P3")}));
    // The store held P1, P3. Replacing P1 gives it a new, higher id, so the order becomes P3, P1;
    // the skipped P3 keeps its row, and P2 is added last.
    EXPECT_EQ(targets(), (QStringList{"P3", "P1", "P2"}));
    choose(page, 0);
    tick(page, {"P2"});
    user().boxes.clear();
    user().answers = {BoxAnswerer::kCloseBox};
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    EXPECT_EQ(user().boxes, QStringList{conflict.arg("P2")});
    EXPECT_EQ(targets(), (QStringList{"P3", "P1", "P2"}));

    // Back from the import returns to the targets.
    choose(page, 0);
    QTest::mouseClick(page->stakeBackButton(), Qt::LeftButton);
    EXPECT_EQ(CPDataListWords::m_iListMode, CPDataListWords::StakeOutTargets);
    EXPECT_EQ(rowTexts(*page->list()), (QStringList{"P3", "P1", "P2"}));
}

TEST_P(StakeOutListTest, DeletesEmptyTheStoreOrTakeTheTickedTargets)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    addTarget(QStringLiteral("T1"));
    addTarget(QStringLiteral("T2"));
    addTarget(QStringLiteral("T3"));
    auto* page = openList<CPDataListFrm>(CPDataListWords::StakeOutTargets);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(popupEntries(page), (QStringList{"Import", "Delete All"}));
    tick(page, {"T1", "T3"});
    // Delete Select appears only while something is ticked, and it comes last, so Import and
    // Delete All keep the indexes 0 and 1.
    EXPECT_EQ(popupEntries(page), (QStringList{"Import", "Delete All", "Delete Select"}));
    choose(page, 2);
    EXPECT_EQ(targets(), QStringList{"T2"});
    EXPECT_EQ(rowTexts(*page->list()), QStringList{"T2"});
    QTest::mouseClick(page->selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(page->list()->item(0)->checkState(), Qt::Checked);
    QTest::mouseClick(page->selectNoneButton(), Qt::LeftButton);
    EXPECT_EQ(page->list()->item(0)->checkState(), Qt::Unchecked);
    choose(page, 1);
    EXPECT_EQ(targets(), QStringList());
    EXPECT_EQ(page->list()->count(), 0);
    // Neither delete asks first, in contrast to the delete on the data pages.
    EXPECT_TRUE(user().boxes.isEmpty());
}

TEST_P(StakeOutListTest, OkHandsTheTickedTargetsToTheStakeOutPage)
{
    addTarget(QStringLiteral("T1"));
    addTarget(QStringLiteral("T2"));
    addTarget(QStringLiteral("T3"));
    auto* stake = openAs<frmPtLayOut>(249);
    ASSERT_NE(stake, nullptr);
    // The list is opened from the stake-out page, the way a user gets there, so that OK has that
    // page to go back to.
    stake->OnSelPt();
    ASSERT_TRUE(waitForPage(189));
    auto* page = qobject_cast<CPDataListFrm*>(frame().GetCurrentView());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    EXPECT_EQ(currentPageId(), 189) << "nothing ticked: the page stays";
    // Ticked against the order of the list; afterwards both targets must have arrived, with the
    // first one current.
    tick(page, {"T3", "T1"});
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForPage(249));
    EXPECT_EQ(stake->targetCount(), 2);
    EXPECT_TRUE(stake->hasTarget());
    EXPECT_EQ(stake->currentIndex(), 0);
}

TEST_P(StakeOutListTest, DeletingATargetLeavesTheProjectObjectOfItsIdOnTheMap)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    const int id = addPoint(QStringLiteral("Hydrant"));
    CPGpsPoint point;
    ASSERT_TRUE(project().GetPoint(point, id, true));
    // The project's point is put on the map so that there is something a delete by id alone could
    // wrongly take off it.
    ctrl().ShowPointInMap(point);
    int target = 0;
    // Targets are added until the store's ids have caught up with the project's: for a point with
    // id 3 that means T1, T2 and T3. The check after the loop stops the test if the two ids do not
    // meet.
    while (target < id)
        target = addTarget(QStringLiteral("T%1").arg(target + 1));
    ASSERT_EQ(target, id);
    // Mode and id are set before the page opens, since together they say which store the id
    // belongs to.
    setListMode(CPDataListWords::StakeOutTargets);
    CPDataListWords::m_iSelDataId = target;
    auto* page = openAs<CPPointDataFrm>(190);
    ASSERT_NE(page, nullptr);
    user().answers = {QStringLiteral("OK")};
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    emit page->popupMenu()->MenuClicked(0);
    waitIdle();
    EXPECT_EQ(
        sqlite(layOutDb(), QStringLiteral("select count(*) from Gis_Data where ID=%1").arg(id)),
        QStringLiteral("0"));
    EXPECT_EQ(projectSql(QStringLiteral("select NAME from Gis_Data where ID=%1").arg(id)),
              QStringLiteral("Hydrant"));
    // The removal serves as the probe: it succeeds only if the point was still on the map. It also
    // takes the point away, so it has to come last.
    EXPECT_TRUE(ctrl().DeleteGisdataInMap(id, point.m_featureTypeId))
        << "the project's point was still on the map";
}

SONDRIX_DATA_SCREENS(StakeOutListTest);

} // namespace

} // namespace StakeOutListTest_cpp

// The stake-out page (249): stepping through the targets, zooming, picking targets on the data
// list and saving the point reached as "<target>_S".

#include "app/collect/PageHandOver.h"
#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/tools/frmPtLayOut.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPLayOutWidget.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "gnss/CGPSMan.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPLayOut.h"
#include "tests/support/PageHarness.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QAction>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace StakeOutTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// Drives the stake-out page together with the two pages it hands over to: the data list, where
// targets are picked, and the point data page, where the point reached is saved. Targets reach the
// page either straight through SetLayOutPtList, followed by ResetLayOutPt to show the first one,
// or by way of the Select action. Fixes go in through the document's CGPSMan; they set the view's
// distance and turn Save on or off. The results are read from the action states, the view's
// distance and, for a saved point, the database itself through the sqlite3 command line tool.
constexpr int kStakeOutPage = 249;
constexpr int kDataListPage = 189;
constexpr int kPointDataPage = 190;

CPGpsPoint target(const QString& name, double lat, double lon, int style)
{
    CPGpsPoint point;
    point.m_name = name;
    point.m_pos.dLat = lat;
    point.m_pos.dLon = lon;
    point.m_style = style;
    return point;
}

// The targets lie far enough apart to be told apart by distance: P11 is about 111 m north of P10
// and P12 about 190 m east of it. Each has its own style, so a saved point also shows by its style
// which target it came from.
QVector<CPGpsPoint> threeTargets()
{
    return {target(QStringLiteral("P10"), 30.5000, 114.2500, 3),
            target(QStringLiteral("P11"), 30.5010, 114.2500, 4),
            target(QStringLiteral("P12"), 30.5000, 114.2520, 7)};
}

// Mode 1 also sets the quality to 0 and serves as the fix that is not valid; the other modes get
// quality 1.
CPGpsInfo fixAt(double lat, double lon, int mode = 3)
{
    CPGpsInfo fix;
    fix.nFixMode = mode;
    fix.nQuality = mode == 1 ? 0 : 1;
    fix.dLat = lat;
    fix.dLon = lon;
    fix.dAltitude = 25.5;
    fix.dHeight = 25.5;
    fix.dPdop = 1.5;
    return fix;
}

// Which actions are on, in the tool bar's order: Next, Pre, ZmIn, ZmOt, Sel, Save.
QString states(const frmPtLayOut* page)
{
    // One digit per action: "001010" means that only ZmIn and Sel are on, and "011011" would add
    // Pre and Save.
    QString text;
    for (const QAction* action : page->toolBar()->actions())
        text += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

class StakeOutTest : public ::testing::TestWithParam<QSize>
{
protected:
    // All three pages are registered because Select leads to the data list and Save to the point
    // data page. Page 101, where the harness starts, is the one Back returns to.
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        harness->registerPage(kStakeOutPage, [] { return new frmPtLayOut(); });
        harness->registerPage(kDataListPage, [] { return new CPDataListFrm(); });
        harness->registerPage(kPointDataPage, [] { return new CPPointDataFrm(); });
        harness->start(101);
    }

    // Null when the switch ended on another page; the tests assert it before going on.
    frmPtLayOut* open()
    {
        harness->frame().SwitchToView(kStakeOutPage, CPPageMgr::SlideRight, false);
        settle();
        return qobject_cast<frmPtLayOut*>(harness->frame().GetCurrentView());
    }

    void settle()
    {
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    }

    int currentType()
    {
        return harness->frame().GetTypeFromPage(harness->frame().GetCurrentView());
    }

    // The distance from a fix at the target shows which target the view holds.
    bool viewShows(frmPtLayOut* page, const CPGpsPoint& point)
    {
        // This sends a valid fix and so changes the state under test: it replaces the held fix and
        // turns Save on when there is a target. Check the action states before calling this, or
        // send an invalid fix afterwards.
        gps().OnGpsRefresh(fixAt(point.m_pos.dLat, point.m_pos.dLon));
        return page->layoutWidget()->distance() < 0.01;
    }

    CGPSMan& gps() { return *harness->document().GetGpsMain(); }

    void storeTargets()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        for (CPGpsPoint point : threeTargets())
            ASSERT_TRUE(harness->document().GetLayOutDbMgr().InsertPoint(point, true));
    }

    // Rows of the stake-out store as sqlite3 prints them: name, style and the position record
    // in hex.
    QStringList storedRows()
    {
        const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        // The single row returned here differs from the three or four rows the test expects, so a
        // missing tool makes the test fail instead of passing unnoticed.
        if (cli.isEmpty())
            return {QStringLiteral("no sqlite3")};
        // The setting holds the path as the program knows it on the device; the external tool
        // needs the resolved one.
        const QString path =
            platform::resolvePath(harness->document().GetSettings().GetLayOutDbPath());
        QProcess process;
        // The program still has its database in use, so the tool opens it read-only and cannot
        // change what is being checked.
        process.start(cli,
                      {QStringLiteral("-readonly"), path,
                       QStringLiteral("SELECT d.NAME, d.Styles, hex(g.GEOMETRY) FROM Gis_Data d "
                                      "JOIN Geometry g ON g.Gis_Data_ID = d.ID ORDER BY d.ID")});
        EXPECT_TRUE(process.waitForFinished(-1));
        // Without trimming, the newline after the last row would add an empty row to the list. An
        // empty table still gives one empty string, so the size is then 1 and not 0.
        return QString::fromUtf8(process.readAllStandardOutput())
            .trimmed()
            .split(QLatin1Char('\n'));
    }

    std::unique_ptr<PageHarness> harness;
};

TEST_P(StakeOutTest, WithoutTargetsOnlySelectAndZoomInAct)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Pt LayOut"));
    QStringList texts;
    for (const QAction* action : page->toolBar()->actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({"&Next", "&Pre", "&ZmIn", "&ZmOt", "&Sel", "&Save"}));
    // All six fit the screen's width: none hides behind the tool bar's extension button.
    for (QAction* action : page->toolBar()->actions())
        EXPECT_TRUE(page->toolBar()->widgetForAction(action)->isVisible())
            << action->text().toStdString();
    // Only ZmIn and Sel are on. ZmOt is off because the view starts at its smallest scale.
    EXPECT_EQ(states(page), QStringLiteral("001010"));
    // A valid fix without targets leaves Save off.
    gps().OnGpsRefresh(fixAt(30.5, 114.25));
    EXPECT_EQ(states(page), QStringLiteral("001010"));
    EXPECT_FALSE(page->hasTarget());

    harness->savePng(
        harness->grab(),
        QStringLiteral("stake-out-empty-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

TEST_P(StakeOutTest, ThreeTargetsStepForwardAndBack)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    const QVector<CPGpsPoint> targets = threeTargets();
    page->SetLayOutPtList(targets);
    // SetLayOutPtList only hands over the list; this call makes its first target the current one.
    page->ResetLayOutPt();
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_EQ(states(page).left(2), QStringLiteral("10"));
    EXPECT_TRUE(viewShows(page, targets[0]));

    // The action is held as a pointer to the page's getter, so one loop can trigger different
    // actions on whichever page is open.
    struct Step
    {
        QAction* (frmPtLayOut::*action)() const;
        int index;
        const char* nextPre;
    };
    // The steps reach both ends of the list: at index 2 Next goes off, and back at index 0 Pre
    // goes off.
    const Step steps[] = {
        {&frmPtLayOut::nextAction, 1, "11"},
        {&frmPtLayOut::nextAction, 2, "01"},
        {&frmPtLayOut::preAction, 1, "11"},
        {&frmPtLayOut::preAction, 0, "10"},
    };
    for (const Step& step : steps) {
        (page->*step.action)()->trigger();
        EXPECT_EQ(page->currentIndex(), step.index);
        EXPECT_EQ(states(page).left(2), QLatin1String(step.nextPre)) << step.index;
        EXPECT_TRUE(viewShows(page, targets[step.index])) << step.index;
    }
    // Save follows the fixes: on with a valid one, off with the next that is not.
    EXPECT_TRUE(page->saveAction()->isEnabled());
    gps().OnGpsRefresh(fixAt(30.5, 114.25, 1));
    EXPECT_FALSE(page->saveAction()->isEnabled());
}

TEST_P(StakeOutTest, OneTargetLeavesNextAndPreOff)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    page->SetLayOutPtList({target(QStringLiteral("only"), 30.5, 114.25, 1)});
    page->ResetLayOutPt();
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_EQ(states(page), QStringLiteral("001010"));
    // Both actions are off here; triggering them must neither wrap round nor leave index 0.
    page->nextAction()->trigger();
    page->preAction()->trigger();
    EXPECT_EQ(page->currentIndex(), 0);
    gps().OnGpsRefresh(fixAt(30.5002, 114.2501));
    // Only the last digit changes from the state before: a target and a valid fix together turn
    // Save on.
    EXPECT_EQ(states(page), QStringLiteral("001011"));
    page->layoutWidget()->repaint();
    harness->savePng(
        harness->grab(),
        QStringLiteral("stake-out-target-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

TEST_P(StakeOutTest, ZoomActionsFollowTheViewLimits)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    page->zoomInAction()->trigger();
    EXPECT_TRUE(page->zoomOutAction()->isEnabled());
    EXPECT_DOUBLE_EQ(page->layoutWidget()->scale(), 0.02);
    // Starts at 1 because the press above, which took the scale from 0.01 to 0.02, counts too.
    int presses = 1;
    // The limit of 40 ends the loop even if the action never goes off.
    while (page->zoomInAction()->isEnabled() && presses < 40) {
        page->zoomInAction()->trigger();
        ++presses;
    }
    // Nineteen doublings give 5242.88, still below 10000, and the twentieth gives 10485.76.
    EXPECT_EQ(presses, 20); // 0.01 doubled twenty times passes 10000
    EXPECT_FALSE(page->layoutWidget()->canMoreZoomIn());
    page->zoomOutAction()->trigger();
    EXPECT_TRUE(page->zoomInAction()->isEnabled());
}

TEST_P(StakeOutTest, NewListWhileATargetShows)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    {
        // The data list's vector dies right after the hand-over.
        const QVector<CPGpsPoint> first = threeTargets();
        page->SetLayOutPtList(first);
        page->ResetLayOutPt();
        page->nextAction()->trigger();
        page->nextAction()->trigger();
    }
    {
        QVector<CPGpsPoint> second;
        second << target(QStringLiteral("Q1"), 31.0, 115.0, 2);
        // Handing over a new list does not move the view; until ResetLayOutPt it goes on showing
        // P12.
        page->SetLayOutPtList(second);
        // Emptying the vector and releasing its memory shows that the page does not depend on the
        // caller's copy.
        second.clear();
        second.squeeze();
    }
    // The view still draws the third target of the list that is gone.
    gps().OnGpsRefresh(fixAt(30.5001, 114.2521));
    page->layoutWidget()->repaint();
    // The fix is about 15 m from P12 but some 200 m or more from P10 and P11, and far further from
    // Q1, so a distance below 30 can only mean P12.
    EXPECT_LT(page->layoutWidget()->distance(), 30.0);
    page->ResetLayOutPt();
    EXPECT_EQ(page->currentIndex(), 0);
    // Only the position matters to viewShows, so the name and style are left blank.
    EXPECT_TRUE(viewShows(page, target(QString(), 31.0, 115.0, 0)));

    // An empty list after targets: the target shown stays, stepping does nothing.
    page->SetLayOutPtList({});
    page->nextAction()->trigger();
    page->preAction()->trigger();
    EXPECT_TRUE(page->hasTarget());
    EXPECT_TRUE(viewShows(page, target(QString(), 31.0, 115.0, 0)));
    // The fix sent by viewShows just above is valid, and with a target still shown it keeps Save
    // on.
    EXPECT_TRUE(page->saveAction()->isEnabled());
}

TEST_P(StakeOutTest, SelectPicksTargetsOnTheDataListAndStepsThroughThem)
{
    // The targets must be in the stake-out store before Select opens the data list, which shows
    // them from there.
    storeTargets();
    const QVector<CPGpsPoint> targets = threeTargets();
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    // The list mode is static and shared by the pages. Starting from the other mode proves that
    // Select itself sets StakeOutTargets.
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
    page->selAction()->trigger();
    settle();
    EXPECT_EQ(CPDataListWords::m_iListMode, CPDataListWords::StakeOutTargets);
    ASSERT_EQ(currentType(), kDataListPage);
    auto* list = qobject_cast<CPDataListFrm*>(harness->frame().GetCurrentView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTitleName(), QStringLiteral("LayOut Point Data"));
    ASSERT_EQ(list->list()->count(), 3);
    QTest::mouseClick(list->selectAllButton(), Qt::LeftButton);
    QTest::mouseClick(list->okButton(), Qt::LeftButton);
    settle();
    // The data list must return to the same page object, since the targets were handed to that
    // one.
    ASSERT_EQ(harness->frame().GetCurrentView(), page);
    ASSERT_EQ(page->targetCount(), 3);

    // Action states (Next, Pre, ZmIn, ZmOt, Sel, Save) after each step; the view's distance to
    // the step's target shows which one it holds.
    gps().OnGpsRefresh(fixAt(30.4, 114.1, 1));
    EXPECT_EQ(page->currentIndex(), 0);
    // The fix just sent is not valid, so Save stays off although there is now a target.
    EXPECT_EQ(states(page), QStringLiteral("101010"));
    struct Step
    {
        QAction* (frmPtLayOut::*action)() const;
        int index;
        const char* states;
    };
    const Step steps[] = {
        {&frmPtLayOut::nextAction, 1, "111010"},
        {&frmPtLayOut::nextAction, 2, "011010"},
        {&frmPtLayOut::preAction, 1, "111010"},
    };
    for (const Step& step : steps) {
        (page->*step.action)()->trigger();
        EXPECT_EQ(page->currentIndex(), step.index);
        EXPECT_EQ(states(page), QLatin1String(step.states)) << step.index;
        EXPECT_TRUE(viewShows(page, targets[step.index])) << step.index;
        // viewShows turned Save on with its valid fix; this invalid one turns it off again, as the
        // next row's last digit expects.
        gps().OnGpsRefresh(fixAt(30.4, 114.1, 1));
    }
    // The mode outlives this test's harness, so it is put back for the tests that follow in the
    // same process.
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
}

TEST_P(StakeOutTest, SaveAtP12StoresP12_SAtTheFix)
{
    storeTargets();
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    page->SetLayOutPtList(threeTargets());
    page->ResetLayOutPt();
    page->nextAction()->trigger();
    page->nextAction()->trigger();
    ASSERT_EQ(page->currentIndex(), 2);
    // About 3.5 m north and 1.8 m east of P12, so a page that saved the target's position instead
    // of the fix would be found out. The values are later compared exactly, which also rules out
    // rounding on the way to the database.
    const double lat = 30.50003125, lon = 114.25201875;
    gps().OnGpsRefresh(fixAt(lat, lon));
    ASSERT_TRUE(page->saveAction()->isEnabled());
    page->saveAction()->trigger();
    settle();
    ASSERT_EQ(currentType(), kPointDataPage);
    auto* pointPage = qobject_cast<CPPointDataFrm*>(harness->frame().GetCurrentView());
    ASSERT_NE(pointPage, nullptr);
    EXPECT_TRUE(pointPage->m_bStakedPoint);
    EXPECT_EQ(pointPage->nameEdit()->text(), QStringLiteral("P12_S"));
    // Style 7 is P12's own, carried over from the target to the new point.
    EXPECT_EQ(pointPage->m_point.m_style, 7);
    EXPECT_EQ(pointPage->m_point.m_pos.dLat, lat);
    // Offered, not stored yet.
    EXPECT_EQ(storedRows().size(), 3);
    harness->savePng(
        harness->grab(),
        QStringLiteral("stake-out-save-%1x%2").arg(GetParam().width()).arg(GetParam().height()));

    QTest::mouseClick(pointPage->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(harness->frame().GetCurrentView(), page);
    const QStringList rows = storedRows();
    ASSERT_EQ(rows.size(), 4) << rows.join(QLatin1Char('\n')).toStdString();
    // sqlite3 puts "|" between columns by default, giving name, style and hex record. The query
    // orders by ID, so the newest point is the last row.
    const QStringList fields = rows.last().split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 3) << rows.last().toStdString();
    EXPECT_EQ(fields[0], QStringLiteral("P12_S"));
    const auto position = sondrix::test::decodePosition(QByteArray::fromHex(fields[2].toLatin1()));
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->lat, lat);
    EXPECT_EQ(position->lon, lon);
    // The page keeps its targets for the next point.
    EXPECT_EQ(page->currentIndex(), 2);
    EXPECT_TRUE(page->saveAction()->isEnabled());
}

TEST_P(StakeOutTest, SaveWithoutAValidFixDoesNothing)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    page->SetLayOutPtList(threeTargets());
    page->ResetLayOutPt();
    gps().OnGpsRefresh(fixAt(30.5, 114.25));
    ASSERT_TRUE(page->saveAction()->isEnabled());
    // The held fix turns invalid without an update reaching the page.
    page->slotBeforeHide();
    gps().OnGpsRefresh(fixAt(30.5, 114.25, 1));
    page->slotBeforeShow();
    // Showing the page again does not work out Save anew, so it is still on from the earlier fix.
    // The action itself therefore has to look at the held fix, and with an invalid one it must not
    // open the point data page.
    ASSERT_TRUE(page->saveAction()->isEnabled());
    page->saveAction()->trigger();
    settle();
    EXPECT_EQ(currentType(), kStakeOutPage);
}

TEST_P(StakeOutTest, BackLeavesAndANewVisitHasNoTargets)
{
    frmPtLayOut* page = open();
    ASSERT_NE(page, nullptr);
    page->SetLayOutPtList(threeTargets());
    page->ResetLayOutPt();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(currentType(), 101);
    frmPtLayOut* again = open();
    ASSERT_NE(again, nullptr);
    // Leaving with Back drops the targets, unlike the trips to the data list and the point data
    // page, after which the page still has them.
    EXPECT_FALSE(again->hasTarget());
    EXPECT_EQ(again->currentIndex(), -1);
    EXPECT_EQ(states(again), QStringLiteral("001010"));
}

INSTANTIATE_TEST_SUITE_P(Screens, StakeOutTest, ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Names each run after its screen, for example "240x320", using only
                             // characters that a test name may contain.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace StakeOutTest_cpp

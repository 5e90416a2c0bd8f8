// The name of the feature being collected is the user's: a switch of the language keeps it, and a
// name typed for a paused feature stays with it across a quit and a new start.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/shell/CPMainPage.h"
#include "app/shell/CPfrmSetView.h"
#include "app/shell/PageRegistry.h"
#include "framework/core/CPAppSettings.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "tests/app/collect/CollectPages.h"
#include "tests/support/ChineseChild.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sondrix::test::FeatureNameTest_cpp {
namespace {

// Checks that a feature's name outlives a language switch and a restart of the program. Both tests
// drive the real recording pages through CollectPages, with a fresh device for each screen size
// and feature kind, and compare three places: the page's name field, the recorder's current row id
// and the row in Gis_Data, read with sqlite3. A row has STATE 1 while its feature is in progress
// and 0 once Save has finished it. The restart test carries the device's files from one
// CollectPages to the next through a temporary folder.
const QSize kScreens[] = {QSize(240, 320), QSize(480, 640)};

// Indexes of the view page's language list on a Chinese system.
constexpr int kChinese = 0;
constexpr int kEnglish = 1;

QString screenName(const QSize& screen)
{
    return QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
}

// Callers pass a new lat to place a feature's fixes away from the earlier ones.
QList<WalkFix> walkAt(double lat, int count)
{
    return straightWalk(lat, 114.3, count, 2e-4);
}

// Called after each change of page, before the new page is touched. A timeout is recorded as a
// failure but does not stop the caller.
void waitForSwitch(CollectPages& pages)
{
    EXPECT_TRUE(PageHarness::waitFor([&pages] { return !pages.harness().frame().IsSwitching(); }));
}

// A recording page and the name a user types there.
struct Recording
{
    int pageId;
    // UTF-8; the language test appends a number to it.
    const char* typed;
};

// Used for trace messages only; an id other than 103 and 104 reads as area.
QString pageName(int pageId)
{
    return pageId == 103   ? QStringLiteral("point")
           : pageId == 104 ? QStringLiteral("line")
                           : QStringLiteral("area");
}

// Asks the recorder, not the page, for the row of its current feature. Save moves the recorder on
// to another feature, so a test must fetch the id before it taps Save.
int rowId(CollectPages& pages, int pageId)
{
    if (pageId == 103)
        return pages.ctrl().GetPointRecorder()->GetPoint().m_id;
    if (pageId == 104)
        return pages.ctrl().GetLineRecorder()->GetLine().m_id;
    return pages.ctrl().GetPolygonRecorder()->GetPolygon().m_id;
}

// The id does not depend on the language, unlike the text in the type list, and can be compared
// directly with FEATURE_TYPE_ID in the row.
int featureType(CollectPages& pages, int pageId)
{
    if (pageId == 103)
        return pages.ctrl().GetPointRecorder()->GetCurFeatureTypeID();
    if (pageId == 104)
        return pages.ctrl().GetLineRecorder()->GetCurFeatureTypeID();
    return pages.ctrl().GetPolygonRecorder()->GetCurFeatureTypeID();
}

// Joins the columns in SQL, so a finished MyRoad of type 7 reads "MyRoad|0|7". A missing row gives
// no output line and value(0) then returns an empty string, which fails the comparison instead of
// crashing.
QString storedRow(CollectPages& pages, int id)
{
    return pages
        .sqlite(QStringLiteral("select NAME || '|' || STATE || '|' || FEATURE_TYPE_ID from "
                               "Gis_Data where ID = %1;")
                    .arg(id))
        .value(0);
}

// Must run before a feature is started. Only lines and areas have their mode set here.
void distanceModes(CollectPages& pages)
{
    CPAppSettings& settings = pages.doc().GetSettings();
    settings.SetGisLineMode(GisModeDistance);
    settings.SetGisPolyMode(GisModeDistance);
    settings.SetGisDisPara(10);
}

// From the page shown: the view settings page, a language chosen there, and its back button.
void chooseLanguage(CollectPages& pages, int index)
{
    // A failed ASSERT in here leaves only this function, not the test. That is why the callers
    // check currentPage() afterwards: it would not be the recording page if the way back was never
    // taken.
    pages.open(213);
    waitForSwitch(pages);
    auto* view = pages.page<CPfrmSetView>(213);
    ASSERT_NE(view, nullptr);
    auto* languages = view->findChild<QComboBox*>(QStringLiteral("langSelCombo"));
    ASSERT_NE(languages, nullptr);
    // kChinese and kEnglish are positions in this list, so they mean something only while it has
    // exactly these two entries.
    ASSERT_EQ(languages->count(), 2);
    languages->setCurrentIndex(index);
    CollectPages::tap(view->findChild<QPushButton*>(QStringLiteral("backpushBtn")));
    waitForSwitch(pages);
}

// English, Chinese, English while a feature runs or is paused under its proposed or a typed
// name: the page shows the same name and type each time, and Save stores that name.
TEST(FeatureNameLanguageTest, LanguageSwitchesKeepTheNameAndTypeOfTheFeature)
{
    // A true result means there is nothing left to do in this process. The body below needs a
    // Chinese system, because the language indexes are those of its list.
    if (ranInChineseChild("FeatureNameLanguageTest.*"))
        return;
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    const Recording recordings[] = {{104, "MyRoad"}, {105, "My Field"}, {103, "MyWell"}};
    for (const QSize& screen : kScreens) {
        for (const Recording& recording : recordings) {
            CollectPages pages(screen);
            // The harness puts test pages in place of the pages that the collection pages open;
            // the real view page is needed here for its language list and back button.
            pages.harness().registerPage(213, [] { return new CPfrmSetView(); });
            distanceModes(pages);
            const int pageId = recording.pageId;
            auto* page = pages.page<CPRecorderPage>(pageId);
            ASSERT_NE(page, nullptr);
            double lat = 30.4;
            // All four rounds share one CollectPages, so each one also starts from what the save
            // before it left behind.
            for (const bool paused : {true, false}) {
                for (const bool typed : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1 %2, %3 name, %4")
                                     .arg(pageName(pageId), paused ? "paused" : "running",
                                          typed ? "typed" : "proposed", screenName(screen))
                                     .toStdString());
                    pages.open(pageId);
                    waitForSwitch(pages);
                    chooseLanguage(pages, kEnglish);
                    ASSERT_EQ(pages.currentPage(), pageId);
                    // Gives the rounds latitudes of 30.41, 30.42, 30.43 and 30.44.
                    lat += 0.01;
                    ASSERT_EQ(pages.feedWalk(walkAt(lat, 1)), 1);
                    // The typed name ends in the latitude times 100, for example MyRoad3042 in the
                    // second round and MyRoad3044 in the fourth. The rows of one project thus get
                    // different typed names, and a name left over from an earlier round cannot
                    // pass for the current one.
                    const QString name = typed ? QString::fromUtf8(recording.typed) +
                                                     QString::number(lat * 100, 'f', 0)
                                               : page->nameEdit()->text();
                    ASSERT_FALSE(name.isEmpty());
                    page->nameEdit()->setText(name);
                    CollectPages::tap(page->startButton());
                    ASSERT_TRUE(page->IsCollecting());
                    ASSERT_EQ(pages.feedWalk(walkAt(lat, 4)), 4);
                    // The start button also pauses: a second tap stops collecting but leaves the
                    // feature open.
                    if (paused)
                        CollectPages::tap(page->startButton());
                    ASSERT_EQ(page->IsCollecting(), !paused);
                    // Both are taken before the first switch, as the reference for the checks
                    // after it.
                    const int type = featureType(pages, pageId);
                    const QString typeShown = page->typeCombo()->currentText();

                    chooseLanguage(pages, kChinese);
                    ASSERT_EQ(pages.currentPage(), pageId);
                    EXPECT_EQ(page->nameEdit()->text(), name) << "after the switch to Chinese";
                    // Only the id is compared in Chinese, since the shown text may be translated;
                    // the text is compared once English is back.
                    EXPECT_EQ(featureType(pages, pageId), type);
                    EXPECT_EQ(page->IsCollecting(), !paused);

                    chooseLanguage(pages, kEnglish);
                    ASSERT_EQ(pages.currentPage(), pageId);
                    EXPECT_EQ(page->nameEdit()->text(), name) << "back in English";
                    EXPECT_EQ(featureType(pages, pageId), type);
                    EXPECT_EQ(page->typeCombo()->currentText(), typeShown);

                    // Read before the save, after which the recorder holds a different feature.
                    const int id = rowId(pages, pageId);
                    ASSERT_GT(id, 0);
                    CollectPages::tap(page->saveButton());
                    EXPECT_EQ(storedRow(pages, id), QStringLiteral("%1|0|%2").arg(name).arg(type));
                    EXPECT_NE(rowId(pages, pageId), id) << "a new feature follows the save";
                    // Leaves the recording page, so the next round opens it anew.
                    pages.open(101);
                    waitForSwitch(pages);
                }
            }
        }
    }
}

// Counts exits instead of leaving the process. It is not reset between runs, so the test compares
// it with the value just before the tap.
int s_exits = 0;

// Ties the shell's recording question to the record controller, as the program does, for the
// life of one program run.
class ShellTies
{
public:
    // The hooks are static and would outlive the run, so the destructor clears them. Declare this
    // after the CollectPages it serves: it is then destroyed first, while the pages still exist.
    ShellTies()
    {
        PageRegistry::ConnectRecordController();
        CPMainPage::SetExitFun([](int) { ++s_exits; });
    }
    ~ShellTies()
    {
        CPMainPage::SetExitFun(nullptr);
        PageRegistry::SetRecordingQuery(nullptr);
        CPGisRecorder::SetSendPicToShowCallFun(nullptr);
    }
    ShellTies(const ShellTies&) = delete;
    ShellTies& operator=(const ShellTies&) = delete;
};

// A name typed, the feature paused, the program left through the home page's power button and
// started again: the page shows the typed name, and Save stores it.
TEST(FeatureNameRestartTest, TypedNameOfAPausedFeatureSurvivesAQuit)
{
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    const Recording recordings[] = {{104, "MyRoad"}, {105, "My Field"}};
    for (const QSize& screen : kScreens) {
        for (const Recording& recording : recordings) {
            const int pageId = recording.pageId;
            const QString typed = QString::fromUtf8(recording.typed);
            SCOPED_TRACE(
                QStringLiteral("%1, %2").arg(pageName(pageId), screenName(screen)).toStdString());
            // Declared outside the inner block, like id and type, because it must outlive the
            // first run and feed the second.
            QTemporaryDir kept;
            int id = 0;
            int type = 0;
            {
                // The home page has to be the real one here, since the test taps its exitBtn.
                CollectPages pages(screen, nullptr, nullptr, [] { return new CPMainPage(); });
                ShellTies ties;
                distanceModes(pages);
                ASSERT_EQ(pages.feedWalk(walkAt(30.4, 1)), 1);
                pages.open(pageId);
                waitForSwitch(pages);
                auto* page = pages.page<CPRecorderPage>(pageId);
                ASSERT_NE(page, nullptr);
                page->nameEdit()->setText(typed);
                CollectPages::tap(page->startButton());
                ASSERT_EQ(pages.feedWalk(walkAt(30.5, 4)), 4);
                CollectPages::tap(page->startButton());
                ASSERT_FALSE(page->IsCollecting());
                id = rowId(pages, pageId);
                type = featureType(pages, pageId);
                ASSERT_GT(id, 0);

                pages.open(101);
                waitForSwitch(pages);
                // Checked before the power button is tapped, which shows that the name is already
                // in the row by then and does not depend on the quit.
                EXPECT_EQ(storedRow(pages, id), QStringLiteral("%1|1|%2").arg(typed).arg(type))
                    << "the collecting row carries the typed name";
                auto* exit = pages.harness().frame().GetCurrentView()->findChild<CPImageItem*>(
                    QStringLiteral("exitBtn"));
                ASSERT_NE(exit, nullptr);
                const int exitsBefore = s_exits;
                // Set up before the tap, because boxAnswered() is checked right after it without
                // waiting.
                pages.harness().answerNextBox(QStringLiteral("OK"));
                CollectPages::tap(exit);
                ASSERT_TRUE(pages.harness().boxAnswered());
                EXPECT_TRUE(pages.harness().seenBox().text.startsWith(
                    QStringLiteral("The feature being collected stays in its project, paused.")))
                    << pages.harness().seenBox().text.toStdString();
                EXPECT_EQ(s_exits, exitsBefore + 1);
                // Copied while the first run's pages still exist, so the second run starts from
                // the files as they were at the exit, without anything written during teardown.
                copyTree(pages.harness().root().path(), kept.path());
            }
            // The files are put back before the program starts, so it finds the project and its
            // open feature as it comes up.
            CollectPages again(screen, nullptr,
                               [&kept](const QString& root) { copyTree(kept.path(), root); });
            again.open(pageId);
            waitForSwitch(again);
            auto* page = again.page<CPRecorderPage>(pageId);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(rowId(again, pageId), id);
            EXPECT_FALSE(page->IsCollecting());
            // IsCollecting() is false for an idle page too; the enabled save button tells a paused
            // feature from none.
            EXPECT_TRUE(page->saveButton()->isEnabled()) << "paused, not idle";
            EXPECT_EQ(page->nameEdit()->text(), typed);
            // Still STATE 1 under the same id: the restart resumed the row and did not finish it.
            // The save below turns it to 0.
            EXPECT_EQ(storedRow(again, id), QStringLiteral("%1|1|%2").arg(typed).arg(type));
            CollectPages::tap(page->saveButton());
            EXPECT_EQ(storedRow(again, id), QStringLiteral("%1|0|%2").arg(typed).arg(type));
        }
    }
}

} // namespace
} // namespace sondrix::test::FeatureNameTest_cpp

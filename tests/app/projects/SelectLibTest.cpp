// The library selection page on the current project: candidates per action, and an update that
// would change the kind of a feature title.

#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPSelectLibFrm.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "projectdb/CPProject.h"
#include "projectdb/ListRecords.h"
#include "tests/app/projects/ProjectPagesFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace SelectLibTest_cpp {

using namespace sondrix::test;

namespace {

// Keeps the order and any duplicates of the list, so the comparisons below check the sequence of
// the libraries as well as which ones are there.
QStringList names(const QVector<FeatureLibList>& libs)
{
    QStringList out;
    for (const FeatureLibList& lib : libs)
        out.append(lib.name);
    return out;
}

// Runs once per screen size. The helpers go through the page's own widgets, so the tests cover its
// signal handling as well as its lists.
class SelectLibTest : public ProjectPagesTest
{
protected:
    // Returns null when either page is not the expected one, so callers check the result before
    // use. A project must have been made first, as its page is the way in.
    CPSelectLibFrm* openSelection()
    {
        auto* current = openAs<CPCurProSetFrm>(186);
        if (!current)
            return nullptr;
        // The view is read straight after the click, with no wait, so the page has to open within
        // the click's handler.
        QTest::mouseClick(current->editLibButton(), Qt::LeftButton);
        return qobject_cast<CPSelectLibFrm*>(frame().GetCurrentView());
    }
    // A failed assertion here ends only this helper; the calling test runs on.
    void clickCheck(CPSelectLibFrm* page, int row)
    {
        QTableWidget* table = page->table();
        QTableWidgetItem* item = table->item(row, 0);
        ASSERT_NE(item, nullptr);
        item->setCheckState(Qt::Checked);
        // setCheckState does not emit clicked, so the signal is sent by hand, after the state is
        // set: a handler that reads the item then finds it ticked, as after a real click.
        emit table->clicked(table->model()->index(row, 0));
    }
};

// Three libraries cover the three cases: Shared is in both places, ProjectOnly only in the
// project, DbOnly only in the database. Import should offer what the project lacks, delete what it
// holds, and update only what both have.
TEST_P(SelectLibTest, CandidatesOfEachAction)
{
    makeDatabaseLib(QStringLiteral("Shared"), {QStringLiteral("S")});
    makeDatabaseLib(QStringLiteral("ProjectOnly"), {QStringLiteral("P")});
    CPProject* project = makeProject(QStringLiteral("A"));
    QVector<FeatureLibList> all = harness().document().GetFeatureLibMgr().GetAllFeatureLib();
    // Relies on list order: one library stands at index 0 already, and the two made above follow
    // in the order they were made.
    QVector<FeatureLibList> imported{all.at(1), all.at(2)};
    ASSERT_TRUE(project->ImportLib(imported));
    // ProjectOnly leaves the library database; DbOnly arrives there.
    int projectOnly = 0;
    ASSERT_TRUE(harness().document().GetFeatureLibMgr().GetLibIdByName(projectOnly, "ProjectOnly"));
    ASSERT_TRUE(harness().document().GetFeatureLibMgr().DelLib(projectOnly));
    // Made after the import, so the project has no copy of it.
    makeDatabaseLib(QStringLiteral("DbOnly"), {QStringLiteral("D")});

    CPSelectLibFrm* page = openSelection();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode(), CPSelectLibFrm::CurrentProject);
    EXPECT_TRUE(page->actionCombo()->isEnabled());
    EXPECT_EQ(names(page->importLibs()), QStringList{"DbOnly"});
    EXPECT_EQ(names(page->deleteLibs()), (QStringList{"Shared", "ProjectOnly"}));
    EXPECT_EQ(names(page->updateLibs()), QStringList{"Shared"});
    // The width in the name keeps the pictures of the two screens apart: select-lib-240 and
    // select-lib-480.
    harness().savePng(harness().grab(), QStringLiteral("select-lib-%1").arg(GetParam().width()));

    // Import DbOnly through the page.
    clickCheck(page, 0);
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    // Compares the whole list of boxes, so a second message would fail too.
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("Import Success!")});
    EXPECT_EQ(currentPageId(), 186);
    int id = 0;
    // Asks the project's own library manager, since the document's knew DbOnly before the import.
    EXPECT_TRUE(project->GetLibMgr().GetLibIdByName(id, QStringLiteral("DbOnly")));
}

TEST_P(SelectLibTest, AnUpdateThatChangesAKindIsUnticked)
{
    const int shared = makeDatabaseLib(QStringLiteral("Shared"), {QStringLiteral("Well")});
    CPProject* project = makeProject(QStringLiteral("A"));
    // The library just made is expected last in the list.
    QVector<FeatureLibList> libs{harness().document().GetFeatureLibMgr().GetAllFeatureLib().last()};
    ASSERT_TRUE(project->ImportLib(libs));
    // In the library database "Well" becomes a line.
    cpFeatureLibMgr& database = harness().document().GetFeatureLibMgr();
    ASSERT_TRUE(database.DelLib(shared));
    int again = 0;
    // Same name, made anew: the page must still pair it with the project's copy for the update
    // list to show it.
    ASSERT_TRUE(database.createLib(QStringLiteral("Shared"), again));
    FeatureLine line;
    int featureId = 0;
    ASSERT_TRUE(database.insertLineFeature(line, QStringLiteral("Well"), again, featureId));

    CPSelectLibFrm* page = openSelection();
    ASSERT_NE(page, nullptr);
    // The action's value serves as the position in the combo box. The table has to hold the update
    // rows before row 0 is ticked.
    page->actionCombo()->setCurrentIndex(CPSelectLibFrm::ActionUpdate);
    ASSERT_EQ(names(page->updateLibs()), QStringList{"Shared"});
    clickCheck(page, 0);
    // The refusal comes on the tick itself; Ok is not pressed in this test.
    EXPECT_EQ(user().boxes,
              QStringList{
                  "there's exist same name but different type feature ,can not update this lib!"});
    EXPECT_EQ(page->table()->item(0, 0)->checkState(), Qt::Unchecked);
}

// The page's own words ("Action", the column heads and the two buttons) are the session's
// language: English as the page names them, Chinese in a Chinese session.
TEST_P(SelectLibTest, LayoutWordsFollowTheLanguage)
{
    makeProject(QStringLiteral("A"));
    for (const LanguageType language : {LanguageEnglish, LanguageChinese}) {
        const bool chinese = language == LanguageChinese;
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        // Set before the page opens, so that its words are looked up in this language.
        harness().document().setLanguageType(language);
        CPSelectLibFrm* page = openSelection();
        ASSERT_NE(page, nullptr);
        const auto* action = page->findChild<QLabel*>(QStringLiteral("label"));
        ASSERT_NE(action, nullptr);
        // Same order as the English list below, because the two are compared by index.
        const QStringList shown{action->text(), page->table()->horizontalHeaderItem(0)->text(),
                                page->table()->horizontalHeaderItem(1)->text(),
                                page->cancelButton()->text(), page->okButton()->text()};
        const QStringList english{"Action", "Sel", "Lib", "Cancel", "Ok"};
        // Chinese words need only differ from the English; their exact text is not checked.
        if (chinese) {
            for (int i = 0; i < english.size(); ++i)
                EXPECT_NE(shown.at(i), english.at(i)) << "not translated";
        } else {
            EXPECT_EQ(shown, english);
        }
        // Leaves the page so that the next round opens it again under the other language.
        QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
        waitIdle();
    }
    // Back to the session's own language.
    harness().document().setLanguageType(
        harness().document().GetSettings().GetLanguage() == 0 ? LanguageChinese : LanguageEnglish);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, SelectLibTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace SelectLibTest_cpp

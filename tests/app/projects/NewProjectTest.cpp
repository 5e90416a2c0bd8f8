// The new project page: names, libraries from the selection page, datum slot, default name.

#include "app/projects/CPCreateProFrm.h"
#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPSelectLibFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/ListRecords.h"
#include "tests/app/projects/ProjectPagesFixture.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace NewProjectTest_cpp {

using namespace sondrix::test;

namespace {

// Lists the paths of all entries below root, hidden and system ones included, and sorts them,
// since QDirIterator promises no order and two lists are compared with ==. Only paths are
// compared: a file rewritten in place under the same name gives the same list.
QStringList treeOf(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    entries.sort();
    return entries;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, to which the
// screen sizes at the end of the file are bound.
class NewProjectTest : public ProjectPagesTest
{};

// Walks the whole way a user takes: page 188, the library selection page, back to 188, then
// creation, which ends on page 101. The result is then read from the project's database with
// sqlite3 and not only from the objects in memory.
TEST_P(NewProjectTest, CreatesWithChosenLibraryAndDatumSlot)
{
    // Set before the page is opened, because the default name checked below depends on the
    // language.
    harness().document().setLanguageType(LanguageEnglish);
    const int roadsInDb =
        makeDatabaseLib(QStringLiteral("Roads"), {QStringLiteral("Sign"), QStringLiteral("Lamp")});
    auto* page = openAs<CPCreateProFrm>(188);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("Project_2013-05-21"));
    ASSERT_EQ(page->datumCombo()->count(), 4);

    QTest::mouseClick(page->importLibButton(), Qt::LeftButton);
    // The cast gives null when the click did not lead to the selection page, so the assertion
    // after it also checks the navigation.
    auto* select = qobject_cast<CPSelectLibFrm*>(frame().GetCurrentView());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->mode(), CPSelectLibFrm::NewProject);
    EXPECT_FALSE(select->actionCombo()->isEnabled());
    ASSERT_EQ(select->importLibs().size(), 1);
    EXPECT_EQ(select->table()->rowCount(), 6);
    select->table()->item(0, 0)->setCheckState(Qt::Checked);
    QTest::mouseClick(select->okButton(), Qt::LeftButton);
    ASSERT_EQ(currentPageId(), 188);

    // The list holds one library besides the imported one. Index 1 is "Roads", as the check of
    // Cur_Lib_Id confirms further down.
    ASSERT_EQ(page->libCombo()->count(), 2);
    page->libCombo()->setCurrentIndex(1);
    page->datumCombo()->setCurrentIndex(2);
    // The blanks around the name must not survive: the project's name, its folder and its database
    // file are all expected to use plain "T1".
    page->nameEdit()->setText(QStringLiteral("  T1  "));
    const QImage shot = harness().grab();
    harness().savePng(shot, QStringLiteral("new-project-%1").arg(GetParam().width()));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    EXPECT_EQ(currentPageId(), 101);

    CPProject* created = ctrl().GetCurrentProject();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), QStringLiteral("T1"));
    const QString db = created->GetDirPath() + "/T1.kzx2";
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    const QString libs =
        sqlite(db, "select group_concat(ID || ':' || NAME, ',') from LIB order by ID");
    EXPECT_TRUE(libs.startsWith("1:")) << libs.toStdString();
    EXPECT_TRUE(libs.endsWith("Roads")) << libs.toStdString();
    // The ID is looked up by name in the project's own database. roadsInDb belongs to the library
    // database, so it serves only for the query there.
    const QString roadsId = sqlite(db, "select ID from LIB where NAME = 'Roads'");
    EXPECT_EQ(sqlite(db, "select Cur_Lib_Id from Project"), roadsId);
    const QString libDat = harness().document().GetSettings().GetLibDbPath();
    // The inner select sorts the names before they are joined, on both sides alike. The types made
    // as Sign, Lamp therefore read "Lamp,Sign" in either database, whatever their IDs are.
    const QString typesInDb = sqlite(
        platform::resolvePath(libDat),
        QStringLiteral("select group_concat(Name, ',') from (select Name from Feature_TYPE where "
                       "Lib_Id = %1 order by Name)")
            .arg(roadsInDb));
    const QString typesInProject = sqlite(
        db, "select group_concat(Name, ',') from (select Name from Feature_TYPE where Lib_Id = " +
                roadsId + " order by Name)");
    EXPECT_EQ(typesInProject, "Lamp,Sign");
    EXPECT_EQ(typesInProject, typesInDb);
    // The index chosen in the datum list, 2 out of 0 to 3, is expected back unchanged as the datum
    // number in the settings.
    EXPECT_EQ(harness().document().GetSettings().GetCoordParam()->GetDatumNo(), 2);
}

TEST_P(NewProjectTest, ChineseDefaultName)
{
    harness().document().setLanguageType(LanguageChinese);
    auto* page = openAs<CPCreateProFrm>(188);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("项目_2013-05-21"));
}

TEST_P(NewProjectTest, RefusedNamesChangeNothingOnTheDevice)
{
    // Gives the last case a name to collide with, and a current project that must still be current
    // after all the refusals.
    makeProject(QStringLiteral("Dup"));
    struct Case
    {
        // Names as typed. "   " counts as empty and " Dup " as "Dup", so both show that the name
        // is trimmed before it is checked.
        const char* typed;
        const char* message;
    } const cases[] = {
        {"   ", "Project name can not be null!"},
        {"..", "Project name can not be a path, \".\" or \"..\"!"},
        {".", "Project name can not be a path, \".\" or \"..\"!"},
        {"../x", "Project name can not be a path, \".\" or \"..\"!"},
        {"a/b", "Project name can not be a path, \".\" or \"..\"!"},
        {"/abs", "Project name can not be a path, \".\" or \"..\"!"},
        {" Dup ", "The same named project has already exists!"},
    };
    // Taken after "Dup" is made and before the page opens, so an entry left behind by opening the
    // page would show as well.
    const QStringList before = treeOf(harness().root().path());
    auto* page = openAs<CPCreateProFrm>(188);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        // Emptied for each name, so that the count of one below belongs to this case alone.
        user().boxes.clear();
        page->nameEdit()->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        ASSERT_EQ(user().boxes.size(), 1) << c.typed;
        EXPECT_EQ(user().boxes.first(), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(currentPageId(), 188) << c.typed;
    }
    EXPECT_EQ(treeOf(harness().root().path()), before);
    EXPECT_EQ(ctrl().GetCurrentProject()->GetName(), QStringLiteral("Dup"));
}

TEST_P(NewProjectTest, FolderOfAnotherKindIsRefused)
{
    // A folder already standing where the project would go is not taken over.
    const QString root = platform::resolvePath(harness().document().GetSettings().GetPrjDbNdPath());
    // makeFolder is given a path relative to the harness root, so the resolved projects folder is
    // turned back into one. No project named "Taken" is made, only the folder, which is why
    // another message is expected than for "Dup".
    harness().root().makeFolder(QDir(harness().root().path()).relativeFilePath(root + "/Taken"));
    auto* page = openAs<CPCreateProFrm>(188);
    ASSERT_NE(page, nullptr);
    page->nameEdit()->setText(QStringLiteral("Taken"));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    ASSERT_EQ(user().boxes.size(), 1);
    EXPECT_EQ(user().boxes.first(),
              QStringLiteral("The same named project dir has already exists!"));
}

TEST_P(NewProjectTest, HandedLibraryIndexIsUsedOnceAfterCreation)
{
    makeDatabaseLib(QStringLiteral("Roads"), {QStringLiteral("Sign")});
    QVector<FeatureLibList> chosen{
        harness().document().GetFeatureLibMgr().GetAllFeatureLib().last()};
    auto* page = openAs<CPCreateProFrm>(188);
    ASSERT_NE(page, nullptr);
    page->SetLibList(chosen);
    // Called by hand because the page was already open when the list was handed over; the choice
    // of index 1 next relies on the list being in the combo.
    page->slotBeforeShow();
    page->libCombo()->setCurrentIndex(1);
    page->nameEdit()->setText(QStringLiteral("H1"));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    // Fetched from the page manager without being shown, so the handed index can be seen while it
    // still waits.
    auto* current = qobject_cast<CPCurProSetFrm*>(frame().getPageMgr().GetPageFromType(186));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->handedLibIndex(), 1);
    // Opening the page uses the index up: "Roads" is selected and the index falls back to -1, so
    // it cannot override a later choice.
    open(186);
    EXPECT_EQ(current->libCombo()->currentText(), QStringLiteral("Roads"));
    EXPECT_EQ(current->handedLibIndex(), -1);
}

// Types with a keyboard beside the screen into the widget: a key event carrying each character.
void typeBeside(QWidget* widget, const QString& text)
{
    // Goes by QChar, one UTF-16 unit at a time. That suits the names used here; a character
    // outside the basic plane would arrive as two halves.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A name typed on the input page from a keyboard beside the screen stops at the project
// manager's 31 bytes: the project is created under the name the user saw, which no start cuts.
TEST_P(NewProjectTest, NameFromAKeyboardBesideTheScreenStopsAt31Bytes)
{
    // Sixteen characters of two bytes each in GB encoding make 32 bytes, one over the limit, so
    // this is the shortest such name that must be cut.
    const QString sixteen = QStringLiteral("北京市海淀区上地信息产业基地测量");
    const QString twentyZhong(20, QChar(0x4E2D));
    for (const QString& typed : {sixteen, twentyZhong}) {
        SCOPED_TRACE(typed.toStdString());
        // Fifteen characters take 30 bytes and a sixteenth would need 32, so the odd 31st byte
        // stays unused. The two kept names differ, so the second round does not collide with the
        // project of the first.
        const QString kept = typed.left(15);
        auto* page = openAs<CPCreateProFrm>(188);
        ASSERT_NE(page, nullptr);
        page->nameEdit()->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(page->nameEdit(), Qt::LeftButton, {}, QPoint(5, 5));
        CPInputDialog* input = frame().GetMyKeyBoard();
        ASSERT_TRUE(input->isVisible());
        // The default name is selected: the first key replaces it.
        typeBeside(input->LineEdit(), typed);
        EXPECT_EQ(input->LineEdit()->text(), kept);
        QTest::mouseClick(input->OkButton(), Qt::LeftButton);
        EXPECT_EQ(page->nameEdit()->text(), kept);
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();

        CPProject* created = ctrl().GetCurrentProject();
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->GetName(), kept);
        EXPECT_EQ(platform::gbLength(created->GetName()), 30);
        // The name has to agree in the folder, the database file and the Project table, so each is
        // checked on its own.
        const QString db = created->GetDirPath() + "/" + kept + ".kzx2";
        EXPECT_EQ(QFileInfo(created->GetDirPath()).fileName(), kept);
        EXPECT_EQ(sqlite(db, "select NAME from Project"), kept);
    }
}

// Every test runs once per screen size; the width in the name of the saved picture keeps the two
// runs apart.
INSTANTIATE_TEST_SUITE_P(BothScreens, NewProjectTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace NewProjectTest_cpp

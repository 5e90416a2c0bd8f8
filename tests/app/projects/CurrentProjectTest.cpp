// The current project page: rename and Save As.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProject.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace CurrentProjectTest_cpp {

using namespace sondrix::test;

namespace {

// Drives the current project page as a user would and checks what it leaves behind: the message
// boxes, the project's name and folder, the settings file and the exported copy. Each test makes
// its projects first, opens the page as 186, queues the folder to be chosen in user().files, then
// sets off a rename or a menu entry. The outcome is read as soon as that call returns, from
// user().boxes and from the disk. Boxes pile up there, so tests that act more than once clear them
// before each action. A second fixture repeats Save As with no storage card.
class CurrentProjectTest : public ProjectPagesTest
{
protected:
    // Setting the text is not enough to rename: the page acts on ReceivedStr, which is emitted by
    // hand here in place of real typing.
    void rename(CPCurProSetFrm* page, const QString& typed)
    {
        page->nameEdit()->setText(typed);
        emit page->nameEdit()->ReceivedStr();
    }
    // The menu must be opened by its button first; the entry is then chosen by emitting the
    // popup's signal, without a click at a position. A failed assertion returns from this helper
    // only, so callers still check the boxes themselves. Entry 1 is Save As.
    void chooseMenu(CPCurProSetFrm* page, int entry)
    {
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        ASSERT_TRUE(page->popupMenu()->isVisible());
        emit page->popupMenu()->MenuClicked(entry);
    }
};

TEST_P(CurrentProjectTest, ShowsProjectAndCount)
{
    makeProject(QStringLiteral("A"), 3);
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("A"));
    EXPECT_EQ(page->storeEdit()->text(), QStringLiteral("Machine"));
    // The trailing space is part of the button's text.
    EXPECT_EQ(page->countButton()->text(), QStringLiteral("3 "));
    // The width in the name keeps the pictures of the two screen sizes apart.
    harness().savePng(harness().grab(),
                      QStringLiteral("current-project-%1").arg(GetParam().width()));
}

// The cases run in order on one project, so each starts from the name the previous one left: it
// stays A until the last case makes it B. Spaces at the ends are dropped, so " A " is the
// project's own name and passes without a message, while "  " becomes empty and is refused.
TEST_P(CurrentProjectTest, RenameChecksTheNameAndTheFolder)
{
    makeProject(QStringLiteral("Other"));
    CPProject* project = makeProject(QStringLiteral("A"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char* typed;
        const char* message; // null: renamed without a message
        const char* nameAfter;
    } const cases[] = {
        {" A ", nullptr, "A"},
        {"  ", "Project name can not be null!", "A"},
        {"../x", "Project name can not be a path, \".\" or \"..\"!", "A"},
        {"a/b", "Project name can not be a path, \".\" or \"..\"!", "A"},
        {"Other", "The same named project has already exists!", "A"},
        {" B ", nullptr, "B"},
    };
    for (const Case& c : cases) {
        user().boxes.clear();
        rename(page, QString::fromUtf8(c.typed));
        if (c.message) {
            ASSERT_EQ(user().boxes.size(), 1) << c.typed;
            EXPECT_EQ(user().boxes.first(), QString::fromUtf8(c.message)) << c.typed;
            // A refused name does not stay in the edit: after "Other" it shows "A" again.
            EXPECT_EQ(page->nameEdit()->text(), QString::fromUtf8(c.nameAfter)) << c.typed;
        } else {
            EXPECT_TRUE(user().boxes.isEmpty()) << c.typed;
        }
        EXPECT_EQ(project->GetName(), QString::fromUtf8(c.nameAfter)) << c.typed;
    }
    // The folder is renamed together with the project, not just the name shown.
    EXPECT_TRUE(QFileInfo(project->GetDirPath()).fileName() == QStringLiteral("B"));
    // Saved at once: killed now, the next start still opens it as the current project.
    const QSettings ini(harness().root().filePath(QStringLiteral("Program Files/app/app.ini")),
                        QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("DataBase/curproname")).toString(), QStringLiteral("B"));
    // A stray folder where the renamed project would go is not taken over.
    QDir(QFileInfo(project->GetDirPath()).absolutePath()).mkdir(QStringLiteral("Stray"));
    user().boxes.clear();
    rename(page, QStringLiteral("Stray"));
    ASSERT_EQ(user().boxes.size(), 1);
    // No project is called Stray, so the message is about the folder, unlike the one for "Other",
    // which is a project's name.
    EXPECT_EQ(user().boxes.first(),
              QStringLiteral("The same named project dir has already exists!"));
    EXPECT_EQ(project->GetName(), QStringLiteral("B"));
}

TEST_P(CurrentProjectTest, SaveAsCopiesTheProjectIntoACardFolder)
{
    CPProject* project = makeProject(QStringLiteral("A"), 5);
    QDir().mkpath(project->GetDirPath() + "/images");
    QFile photo(project->GetDirPath() + "/images/1.jpg");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(QByteArray(4096, 'j'));
    photo.close();
    QDir().mkpath(cardFolder("backup"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("backup"), QString()});
    chooseMenu(page, 1);
    ASSERT_EQ(user().boxes, QStringList{QStringLiteral("Export Success!")});
    // The chosen folder is the parent: the copy goes into a subfolder named after the project.
    const QString copy = cardFolder("backup/A");
    int exitCode = -1;
    // diff -r exits with 0 only if both trees hold the same files with the same contents, so a
    // missing file and an extra one both fail. It runs before sqlite3 opens the copy, so nothing
    // that tool might create can count as a difference.
    const QString differences = runTool(
        QStringLiteral("diff"), {QStringLiteral("-r"), project->GetDirPath(), copy}, &exitCode);
    EXPECT_EQ(exitCode, 0) << differences.toStdString();
    ASSERT_TRUE(toolPresent("sqlite3"));
    EXPECT_EQ(sqlite(copy + "/A.kzx2", "pragma integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(sqlite(copy + "/A.kzx2", "select count(*) from gis_data where STATE = 0"),
              QStringLiteral("5"));
}

TEST_P(CurrentProjectTest, SaveAsOntoAFullCardFailsAndLeavesNothingThere)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    CPProject* project = makeProject(QStringLiteral("A"), 5);
    ASSERT_NE(project, nullptr);
    // A photo larger than the card.
    QDir().mkpath(project->GetDirPath() + "/images");
    QFile photo(project->GetDirPath() + "/images/1.jpg");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    // 2,097,152 bytes against a card of 1,048,576, so the copy cannot fit even if the card is
    // otherwise empty.
    photo.write(QByteArray(2 * 1024 * 1024, 'j'));
    photo.close();
    const QString full = cardFolder("full");
    QDir().mkpath(full);
    // The folder has to exist before it can be mounted on, and mine.txt has to be written
    // afterwards: written earlier, it would be hidden beneath the mount instead of lying on the
    // small card.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"),
                                {QStringLiteral("--bind"), smallCardPath(), full}),
              0);
    QFile mine(full + "/mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("kept");
    mine.close();
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({full, QString()});
    chooseMenu(page, 1);
    EXPECT_EQ(user().boxes,
              QStringList{QStringLiteral("Export Failed!\nNothing was exported: there is no room "
                                         "left where that folder lies. Free some room, then "
                                         "export again.")});
    // Hidden entries are listed too, so a leftover whose name starts with a dot would be found.
    EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mine.txt")});
    // The failed export must leave the source database sound as well.
    EXPECT_EQ(sqlite(project->GetDirPath() + "/A.kzx2", "pragma integrity_check"),
              QStringLiteral("ok"));
    // The lazy unmount detaches the folder even if something still holds it open.
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), full});
}

TEST_P(CurrentProjectTest, SaveAsRefusesTheProjectsRoots)
{
    makeProject(QStringLiteral("A"));
    const QString cardRoot =
        platform::resolvePath(harness().document().GetSettings().GetPrjDbSdPath());
    QDir().mkpath(cardRoot + "/inside");
    const QString cardName = cardFolder();
    // The same folder reached through "..": with the card at /card and the root at /card/P, this
    // gives /card/P/inside/../inside. Comparing the paths as plain text would miss it.
    const QString viaDots =
        cardName + "/" + QDir(cardName).relativeFilePath(cardRoot) + "/inside/../inside";
    // Only the part below the card is put in capitals, as in /card/P/INSIDE, so the refusal must
    // not depend on the case of the letters.
    const QString otherCase = cardRoot.toUpper().startsWith(cardName.toUpper())
                                  ? cardName + cardRoot.mid(cardName.size()).toUpper() + "/INSIDE"
                                  : QString();
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    for (const QString& folder : {cardRoot + "/inside", viaDots, otherCase}) {
        user().boxes.clear();
        user().files.append({folder, QString()});
        chooseMenu(page, 1);
        ASSERT_EQ(user().boxes.size(), 1) << folder.toStdString();
        EXPECT_EQ(user().boxes.first(), QStringLiteral("Project can not export to this directory?"))
            << folder.toStdString();
        EXPECT_FALSE(QFileInfo::exists(cardRoot + "/inside/A")) << folder.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, CurrentProjectTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

class NoCardTest : public ProjectPagesTest
{
protected:
    // Keeps the base fixture's options and changes only the card.
    HarnessOptions options() override
    {
        HarnessOptions chosen = ProjectPagesTest::options();
        chosen.storageCard = false;
        return chosen;
    }
};

TEST_P(NoCardTest, SaveAsWithoutACardSaysSo)
{
    makeProject(QStringLiteral("A"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    // chooseMenu belongs to the other fixture, so its steps are written out here. No folder is
    // queued, as the refusal has to come without one being chosen.
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    emit page->popupMenu()->MenuClicked(1);
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("Storage Card does not exist!")});
    EXPECT_TRUE(
        harness().logLines().join('\n').contains(QStringLiteral("Storage Card does not exist!")));
}

INSTANTIATE_TEST_SUITE_P(SmallScreen, NoCardTest, testing::Values(QSize(240, 320)), screenName);

} // namespace

} // namespace CurrentProjectTest_cpp

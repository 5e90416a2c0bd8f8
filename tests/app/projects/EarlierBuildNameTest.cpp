// A project of an earlier build whose name is longer than the 31 bytes the project manager keeps,
// current when the program starts: the start cuts the name at a whole character and the project
// stays current under its new name, also when an earlier start was killed inside the rename.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"

#include <QDir>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace EarlierBuildNameTest_cpp {

using namespace sondrix::test;

namespace {

// A manager of its own, as an earlier run of the program used.
class EarlierBuild : public CPProjectMgr
{};

enum class Left
{
    AsTheEarlierBuildLeftIt,
    // Folder and file renamed by a start that was killed before it wrote app.ini.
    RenamedOnDiskOnly
};

struct Case
{
    const char* what;
    QString name; // 33 bytes
    QString kept;
    Left left;
};

QString appIni(PageHarness& harness)
{
    return harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
}

QString savedCurrentName(PageHarness& harness)
{
    return QSettings(appIni(harness), QSettings::IniFormat)
        .value(QStringLiteral("DataBase/curproname"))
        .toString();
}

// "Other", and the project of the case, current in app.ini; "Other" comes first in the list,
// so a start that loses the current name opens "Other".
void plant(PageHarness& harness, const QString& projects, const Case& c)
{
    {
        EarlierBuild earlier;
        earlier.Init(QString(), projects);
        ASSERT_NE(earlier.CreateProject(c.name, QString(), false), nullptr);
        ASSERT_NE(earlier.CreateProject(QStringLiteral("Other"), QString(), false), nullptr);
        ASSERT_TRUE(earlier.DelProject(
            earlier.GetProIndex(QStringLiteral("Default Project"), FIND_PRJ_BY_NAME)));
    }
    QString folder = projects + QLatin1Char('/') + c.name;
    if (c.left == Left::RenamedOnDiskOnly) {
        const QString renamed = projects + QLatin1Char('/') + c.kept;
        ASSERT_TRUE(QDir().rename(folder, renamed));
        ASSERT_TRUE(QDir().rename(renamed + QLatin1Char('/') + c.name + ".kzx2",
                                  renamed + QLatin1Char('/') + c.kept + ".kzx2"));
        folder = renamed;
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"),
                                {QStringLiteral("-d"), QStringLiteral("2020-01-01"), folder}),
              0);
    QSettings ini(appIni(harness), QSettings::IniFormat);
    ini.setValue(QStringLiteral("DataBase/curproname"), c.name);
}

class EarlierBuildNameTest : public testing::TestWithParam<QSize>
{};

TEST_P(EarlierBuildNameTest, CutAtAWholeCharacterAndStillCurrent)
{
    ASSERT_TRUE(toolPresent(QStringLiteral("sqlite3")));
    const QString chinese = QStringLiteral("A北京市海淀区上地信息产业基地测量");
    const QString chineseKept = QStringLiteral("京市海淀区上地信息产业基地测量");
    const QString emoji = QStringLiteral("A😀BCDEFGHIJKLMNOPQRSTUVWXYZbcd");
    const QString emojiKept = QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZbcd");
    const Case cases[] = {
        {"Chinese", chinese, chineseKept, Left::AsTheEarlierBuildLeftIt},
        {"U+1F600 at the cut", emoji, emojiKept, Left::AsTheEarlierBuildLeftIt},
        {"Chinese, killed before app.ini", chinese, chineseKept, Left::RenamedOnDiskOnly},
        {"U+1F600, killed before app.ini", emoji, emojiKept, Left::RenamedOnDiskOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessOptions options;
        options.screen = GetParam();
        PageHarness harness(options);
        harness.registerPage(186, factoryOf(186));
        const QString projects =
            platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Projects"));
        plant(harness, projects, c);
        const QString otherDb = projects + QStringLiteral("/Other/Other.kzx2");
        const QString otherRow = sqlite(otherDb, QStringLiteral("select * from Project"));

        harness.start(101);
        CPGisRecordCtrl* ctrl = harness.document().GetRecordCtrl();
        ASSERT_NE(ctrl->GetCurrentProject(), nullptr);
        EXPECT_EQ(ctrl->GetCurrentProject()->GetName(), c.kept);
        // Saved at once, not only when the program ends.
        EXPECT_EQ(savedCurrentName(harness), c.kept);
        QStringList folders = QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QStringList expected{QStringLiteral("Other"), c.kept};
        folders.sort();
        expected.sort();
        EXPECT_EQ(folders, expected) << "nothing else renamed";
        const QString db = projects + QLatin1Char('/') + c.kept + QLatin1Char('/') + c.kept +
                           QStringLiteral(".kzx2");
        EXPECT_EQ(QDir(projects + QLatin1Char('/') + c.kept)
                      .entryList({QStringLiteral("*.kzx2")}, QDir::Files),
                  QStringList(c.kept + QStringLiteral(".kzx2")));
        EXPECT_EQ(sqlite(db, QStringLiteral("select NAME from Project")), c.kept);
        EXPECT_EQ(sqlite(otherDb, QStringLiteral("select * from Project")), otherRow);

        // What the user sees: the current project's page names it so.
        harness.frame().SwitchToView(186, CPPageMgr::NoEffect, false);
        PageHarness::waitFor([&] { return !harness.frame().IsSwitching(); });
        auto* page = qobject_cast<CPCurProSetFrm*>(harness.frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->nameEdit()->text(), c.kept);
    }
}

// The user renamed the current project "Old" to "New" and the program was killed after folder,
// file and app.ini took the new name and before the project's row did: the next start opens it
// as the current project and completes the rename.
TEST_P(EarlierBuildNameTest, UserRenameKilledBeforeTheRowKeepsTheProjectCurrent)
{
    ASSERT_TRUE(toolPresent(QStringLiteral("sqlite3")));
    HarnessOptions options;
    options.screen = GetParam();
    PageHarness harness(options);
    const QString projects =
        platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Projects"));
    const QString renamed = projects + QStringLiteral("/New");
    plant(harness, projects,
          {"renamed", QStringLiteral("Old"), QStringLiteral("New"), Left::RenamedOnDiskOnly});
    QSettings(appIni(harness), QSettings::IniFormat)
        .setValue(QStringLiteral("DataBase/curproname"), QStringLiteral("New"));
    ASSERT_EQ(
        sqlite(renamed + QStringLiteral("/New.kzx2"), QStringLiteral("select NAME from Project")),
        QStringLiteral("Old"));

    harness.start(101);
    CPProject* current = harness.document().GetRecordCtrl()->GetCurrentProject();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName(), QStringLiteral("New"));
    EXPECT_EQ(current->GetDirPath(), renamed);
    EXPECT_EQ(
        sqlite(renamed + QStringLiteral("/New.kzx2"), QStringLiteral("select NAME from Project")),
        QStringLiteral("New"));
    EXPECT_EQ(savedCurrentName(harness), QStringLiteral("New"));
    EXPECT_NE(CPProjectMgr::Instance()->GetSinglePro(QStringLiteral("Other")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, EarlierBuildNameTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace EarlierBuildNameTest_cpp

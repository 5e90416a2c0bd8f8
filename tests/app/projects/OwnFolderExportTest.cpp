// Exports from the current project page into a folder where the device or the program keeps its
// own files: "Save As" and the Shapefile export are refused, the box says why in the session's
// language, the log says the same, and nothing is written there, also after a start.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/CardFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace OwnFolderExportTest_cpp {

using namespace sondrix::test;

namespace {

const QString kReason = QStringLiteral("Nothing was exported: the device or the program keeps its "
                                       "own files in that folder. Choose another folder.");

struct Session
{
    LanguageType language;
    QString failed;
    QString reason;
};

const Session kSessions[] = {
    {LanguageEnglish, QStringLiteral("Export Failed!"), kReason},
    {LanguageChinese, QStringLiteral("导出失败！"),
     QStringLiteral("未导出任何内容：设备或程序在该文件夹中存放自己的文件。请选择其他文件夹。")},
};

struct OwnFolder
{
    const char* what;
    QString chosen;  // the folder the user picks
    QString project; // the project's name: the folder the export makes in it
};

class OwnFolderExportTest : public ProjectPagesTest
{
protected:
    // The drivers' files; the device root, exporting a project named as them; a card's root,
    // exporting one named as the program's data there; the program's data in "My Documents".
    QList<OwnFolder> ownFolders()
    {
        const QString root = harness().root().path();
        return {{"in the drivers' folder", platform::devicesFolder(), QStringLiteral("A")},
                {"as the drivers' folder", root, QStringLiteral("devices")},
                {"as the program's data on the card", cardFolder(), QStringLiteral("Tervalink")},
                {"in the program's data in My Documents",
                 root + QStringLiteral("/My Documents/Tervalink/LayOut"), QStringLiteral("A")}};
    }

    // As the user names the project on the page.
    void rename(CPCurProSetFrm* page, const QString& name)
    {
        page->nameEdit()->setText(name);
        emit page->nameEdit()->ReceivedStr();
        ASSERT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    }

    // "Save As" into folder; the last box it showed. A folder of the project's name is covered.
    QString saveAs(CPCurProSetFrm* page, const QString& folder)
    {
        user().boxes.clear();
        user().files.append({folder, QString()});
        chooseFromMenu(page, 1);
        return user().boxes.isEmpty() ? QString() : user().boxes.last();
    }

    // The Shapefile export into folder; the text of its box, grabbed as grabName and closed then.
    QString exportShapefiles(CPCurProSetFrm* page, const QString& folder, const QString& grabName)
    {
        user().files.append({folder, QString()});
        chooseFromMenu(page, 2);
        return closeProgressBox(page, grabName);
    }

    // What the target and the folder it lies in hold, hidden entries included.
    struct Contents
    {
        FolderHashes files;
        bool present = false;
        QStringList hidden;
    };

    static Contents contentsOf(const QString& target)
    {
        return {hashFiles(target), QFileInfo::exists(target),
                hiddenEntries(QFileInfo(target).path())};
    }

    void expectUnchanged(const QString& target, const Contents& before)
    {
        for (int start = 0; start <= 1; ++start) {
            if (start > 0)
                CPProjectMgr::RecoverInterruptedExports();
            const Contents after = contentsOf(target);
            EXPECT_EQ(after.files, before.files) << "start " << start;
            EXPECT_EQ(after.present, before.present) << "start " << start;
            EXPECT_EQ(after.hidden, before.hidden) << "start " << start;
        }
    }

    bool logged(const QString& text)
    {
        const QStringList lines = harness().logLines();
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString& line) { return line.contains(text); });
    }
};

TEST_P(OwnFolderExportTest, SaveAsIsRefusedAndSaysWhy)
{
    ASSERT_NE(makeProject(QStringLiteral("A"), 2), nullptr);
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    for (const OwnFolder& folder : ownFolders()) {
        SCOPED_TRACE(folder.what);
        user().boxes.clear();
        ASSERT_NO_FATAL_FAILURE(rename(page, folder.project));
        const QString target = folder.chosen + QLatin1Char('/') + folder.project;
        const Contents before = contentsOf(target);
        for (const Session& session : kSessions) {
            harness().document().setLanguageType(session.language);
            EXPECT_EQ(saveAs(page, folder.chosen),
                      session.failed + QLatin1Char('\n') + session.reason);
            expectUnchanged(target, before);
        }
        harness().document().setLanguageType(LanguageEnglish);
        EXPECT_TRUE(
            logged(QStringLiteral("Project export to %1 failed, the folder is unchanged: %2")
                       .arg(target, kReason)));
    }
    EXPECT_FALSE(logged(QStringLiteral("card full")));
}

TEST_P(OwnFolderExportTest, AShapefileExportIsRefusedAndSaysWhy)
{
    ASSERT_NE(makeProject(QStringLiteral("A"), 2), nullptr);
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    const QString target = platform::devicesFolder() + QStringLiteral("/A");
    const Contents before = contentsOf(target);
    for (const Session& session : kSessions) {
        harness().document().setLanguageType(session.language);
        const QString grabName = QStringLiteral("own-folder-refused-%1-%2")
                                     .arg(session.language == LanguageChinese ? "zh" : "en")
                                     .arg(GetParam().width());
        EXPECT_EQ(exportShapefiles(page, platform::devicesFolder(), grabName),
                  session.failed + QLatin1Char('\n') + session.reason);
        expectUnchanged(target, before);
    }
    harness().document().setLanguageType(LanguageEnglish);
}

INSTANTIATE_TEST_SUITE_P(Screens, OwnFolderExportTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace OwnFolderExportTest_cpp

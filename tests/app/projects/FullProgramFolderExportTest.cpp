// Exports from the current project page while the program's folder, where exports are noted
// before they change anything, is full: the Shapefile export and "Save As" are refused, the box
// says why, and the target and what stands beside it stay as the last export left them, also
// after a start. With room again the next export goes through.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/CardFiles.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FullProgramFolderExportTest_cpp {

using namespace sondrix::test;

namespace {

// The program's folder: room for its files and the notes of an export.
constexpr qint64 kProgramFolderBytes = 1024 * 1024;

const QString kRefusal =
    QStringLiteral("Export Failed!\nNothing was exported: the export could not be noted in the "
                   "program's folder, which is full or not writable. Free some room on the device, "
                   "then export again.");

const QString kExported = QStringLiteral("Export Sucessed");

class FullProgramFolderExportTest : public ProjectPagesTest
{
protected:
    // Inside the card's namespace: the program's folder on the card, project "A" with three
    // points, and the current project page.
    CPCurProSetFrm* pageOverASmallProgramFolder()
    {
        if (!mountCardOver(platform::programFolder())) {
            ADD_FAILURE() << "the card could not be put over the program's folder";
            return nullptr;
        }
        m_project = makeProject(QStringLiteral("A"), 3);
        QDir().mkpath(cardFolder("out"));
        return openAs<CPCurProSetFrm>(186);
    }

    // The Shapefile export into "out"; the text of its box, closed then.
    QString exportShapefiles(CPCurProSetFrm* page, const QString& grabName = QString())
    {
        user().files.append({cardFolder("out"), QString()});
        if (QFileInfo::exists(cardFolder("out/A")))
            user().answers.append(QStringLiteral("OK"));
        chooseFromMenu(page, 2);
        return closeProgressBox(page, grabName);
    }

    // "Save As" into "out"; the boxes it showed.
    QStringList saveAs(CPCurProSetFrm* page)
    {
        user().boxes.clear();
        user().files.append({cardFolder("out"), QString()});
        if (QFileInfo::exists(cardFolder("out/A")))
            user().answers.append(QStringLiteral("OK"));
        chooseFromMenu(page, 1);
        return user().boxes;
    }

    void fillTheProgramFolder()
    {
        ASSERT_TRUE(fillUp(platform::programFolder(), QStringLiteral("filler")));
    }

    void makeRoom() { ASSERT_TRUE(QFile::remove(platform::programFolder() + "/filler")); }

    // out/A holds exactly before, nothing stands beside it, and a start changes nothing.
    void expectUnchanged(const FolderHashes& before)
    {
        for (int start = 0; start <= 1; ++start) {
            if (start > 0)
                CPProjectMgr::RecoverInterruptedExports();
            EXPECT_EQ(hashFiles(cardFolder("out/A")), before) << "start " << start;
            EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList()) << "start " << start;
        }
    }

    CPProject* m_project = nullptr;
};

TEST_P(FullProgramFolderExportTest, AShapefileExportIsRefusedAndSaysWhy)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    CPCurProSetFrm* page = pageOverASmallProgramFolder();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(exportShapefiles(page), kExported);
    const FolderHashes before = hashFiles(cardFolder("out/A"));
    ASSERT_FALSE(before.isEmpty());
    // A point more, so that an export that went through would change the folder.
    CPGpsPoint point;
    point.m_name = QStringLiteral("P9");
    point.m_projectId = m_project->GetID();
    point.m_libId = 1;
    point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
    point.m_pos.dLon = 114.0009;
    point.m_pos.dLat = 30.01;
    ASSERT_TRUE(m_project->InsertPoint(point, true));
    ASSERT_NO_FATAL_FAILURE(fillTheProgramFolder());

    EXPECT_EQ(exportShapefiles(page, QStringLiteral("shp-notes-full-%1").arg(GetParam().width())),
              kRefusal);
    expectUnchanged(before);
    EXPECT_EQ(layerThatDoesNotOpen(cardFolder("out/A")), QString());

    ASSERT_NO_FATAL_FAILURE(makeRoom());
    EXPECT_EQ(exportShapefiles(page), kExported);
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
}

TEST_P(FullProgramFolderExportTest, SaveAsIsRefusedAndSaysWhy)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    CPCurProSetFrm* page = pageOverASmallProgramFolder();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(saveAs(page), QStringList{QStringLiteral("Export Success!")});
    const FolderHashes before = hashFiles(cardFolder("out/A"));
    ASSERT_FALSE(before.isEmpty());
    // The project changes, so that an export that went through would change the folder.
    QFile extra(m_project->GetDirPath() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("taken since");
    extra.close();
    ASSERT_NO_FATAL_FAILURE(fillTheProgramFolder());

    const QStringList shown = saveAs(page);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), kRefusal);
    expectUnchanged(before);

    ASSERT_NO_FATAL_FAILURE(makeRoom());
    EXPECT_EQ(saveAs(page).last(), QStringLiteral("Export Success!"));
    EXPECT_EQ(readFile(cardFolder("out/A/notes.txt")), QByteArray("taken since"));
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Screens, FullProgramFolderExportTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace FullProgramFolderExportTest_cpp

// A card that fails under an export: the system answers the writing out of the export's files,
// before its commit, with EIO or ENODEV. Each export runs in a process of its own under strace,
// which gives that answer; each says the card was removed or could not be read, and the older
// export stays as it was with nothing beside it.

#include "projectdb/CPProject.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/CardFiles.h"

#include <QDir>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif
#ifndef SONDRIX_SHP_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace FailingCardExportTest_cpp {

using namespace sondrix::test;

namespace {

const QString kTold = QStringLiteral("Nothing was exported: the card was removed or could not be "
                                     "read. Check the card, then export again.");

class FailingCardExportTest : public ProjectPagesTest
{
protected:
    void SetUp() override
    {
        ProjectPagesTest::SetUp();
        ASSERT_TRUE(toolPresent("strace")) << "strace is installed by scripts/install-deps";
        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
    }

    struct Way
    {
        const char* name;
        QString helper;
        QStringList arguments; // before the target
    };

    // "Save As" and the Shapefile export, each into a folder of its own.
    QList<Way> ways()
    {
        const QString root = harness().root().path();
        const QString dir = m_project->GetDirPath();
        const QString file = QStringLiteral("A.kzx2");
        return {{"saveas",
                 QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                 {QStringLiteral("export"), root, dir, file}},
                {"shp", QStringLiteral(SONDRIX_SHP_EXPORT_KILL_HELPER), {root, dir, file}}};
    }

    // The helper's export into folder/A, every call of syscall answered with error when one is
    // given.
    static ProgramRun exportBy(const Way& way, const QString& folder, const QString& error = {})
    {
        QStringList options{QStringLiteral("-o"), QStringLiteral("/dev/null")};
        if (!error.isEmpty())
            options << QStringLiteral("-e") << QStringLiteral("inject=syncfs:error=") + error;
        return runUnderStrace(options, way.helper,
                              way.arguments + QStringList{folder + QStringLiteral("/A")});
    }

    CPProject* m_project = nullptr;
};

TEST_P(FailingCardExportTest, EachExportSaysTheCardCouldNotBeRead)
{
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        const QString folder = cardFolder(QLatin1String(way.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const ProgramRun older = exportBy(way, folder);
        ASSERT_EQ(older.exitCode, 0) << older.output.toStdString();
        const FolderHashes before = hashFiles(folder);
        for (const char* error : {"EIO", "ENODEV"}) {
            SCOPED_TRACE(error);
            const ProgramRun failed = exportBy(way, folder, QLatin1String(error));
            EXPECT_EQ(failed.exitCode, 1) << failed.output.toStdString();
            EXPECT_TRUE(failed.output.contains(kTold)) << failed.output.toStdString();
            EXPECT_EQ(hashFiles(folder), before);
            EXPECT_EQ(hiddenEntries(folder), QStringList());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallScreen, FailingCardExportTest, testing::Values(QSize(240, 320)),
                         screenName);

} // namespace

} // namespace FailingCardExportTest_cpp

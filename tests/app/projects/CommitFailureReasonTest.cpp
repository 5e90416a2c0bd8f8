// What the user is told when a call of an export's commit fails, and what the log says: "Save As"
// with an EIO at each rename of its commit (each chosen by the entry's path in the folder), a
// card mounted on a folder inside the export's folder and a file where that folder goes; the
// Shapefile export with an area whose ring makes GDAL warn, and an EIO at that layer's flush or
// rename. Each says the failed call's reason, not a warning given on the way, and the older
// export stays as it was with nothing beside it.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/CardFiles.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif
#ifndef SONDRIX_SHP_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace CommitFailureReasonTest_cpp {

using namespace sondrix::test;

namespace {

// An area of so many vertices makes GDAL warn of its ring.
constexpr int kWarningVertices = 2;

const QString kCardGone = QStringLiteral("Nothing was exported: the card was removed or could not "
                                         "be read. Check the card, then export again.");

struct Session
{
    LanguageType language;
    const char* code;
    QString failed;
};

const Session kSessions[] = {{LanguageEnglish, "en", QStringLiteral("Export Failed!")},
                             {LanguageChinese, "zh", QStringLiteral("导出失败！")}};

enum class Export
{
    SaveAs,
    Shapefiles
};

struct HelperRun
{
    int exitCode = -1;
    // What the user is told.
    QString told;
    // Its standard error: the driver's lines, then what it tells.
    QString said;
    // The calls strace made fail, as it wrote them.
    QStringList injected;
    // Every call strace traced, as it wrote them.
    QStringList traced;
};

class CommitFailureTest : public ProjectPagesTest
{
protected:
    void SetUp() override
    {
        ProjectPagesTest::SetUp();
        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
        m_photo = m_project->GetDirPath() + QStringLiteral("/images/1.jpg");
        writeBytes(m_photo, randomBytes(64 * 1024));
    }

    // The export's helper into target, under strace with options when given (what strace did
    // written to a file of its own), without a limit of its own: a helper that never ends is
    // ended with the suite by CTest.
    HelperRun runHelper(Export kind, const QString& target, const QStringList& straceOptions = {})
    {
        const QString root = harness().root().path();
        const QStringList project{root, m_project->GetDirPath(), QStringLiteral("A.kzx2"), target};
        const QString helper = kind == Export::SaveAs
                                   ? QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER)
                                   : QStringLiteral(SONDRIX_SHP_EXPORT_KILL_HELPER);
        const QStringList arguments =
            kind == Export::SaveAs ? QStringList{QStringLiteral("export")} + project : project;
        const QString trace = root + QStringLiteral("/strace.txt");
        QFile::remove(trace);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The leak check at exit stops the process with ptrace, which strace already holds.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
        process.setProcessEnvironment(environment);
        if (straceOptions.isEmpty())
            process.start(helper, arguments);
        else
            process.start(
                QStringLiteral("strace"),
                straceFollowing(QStringList{QStringLiteral("-o"), trace} + straceOptions) +
                    QStringList{helper} + arguments);
        process.waitForFinished(-1);
        HelperRun run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Each helper tells its failure last, after the driver's own lines.
        run.said = QString::fromUtf8(process.readAllStandardError());
        const QStringList lines = run.said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.told = lines.isEmpty() ? QString() : lines.last().trimmed();
        if (run.told.startsWith(QStringLiteral("Told:")))
            run.told = run.told.mid(5).trimmed();
        run.traced =
            QString::fromUtf8(readFile(trace)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::copy_if(
            run.traced.cbegin(), run.traced.cend(), std::back_inserter(run.injected),
            [](const QString& line) { return line.endsWith(QStringLiteral("(INJECTED)")); });
        return run;
    }

    bool logged(const QString& text)
    {
        return harness().logLines().join(QLatin1Char('\n')).contains(text);
    }

    // An export that failed, into target, which held before: told, the log saying the same, the
    // folder as it was and nothing left beside it.
    void expectTold(Export kind, const HelperRun& run, const QString& target,
                    const FolderHashes& before, const QString& told, const std::string& where)
    {
        EXPECT_EQ(run.exitCode, 1) << where;
        EXPECT_EQ(run.told, told) << where;
        const char* logName = kind == Export::SaveAs ? "Project export" : "Shapefile export";
        EXPECT_TRUE(logged(QStringLiteral("%1 to %2 failed, the folder is unchanged: %3")
                               .arg(QLatin1String(logName), target, told)))
            << where << ": " << harness().logLines().join('\n').right(1500).toStdString();
        EXPECT_EQ(hashFiles(target), before) << where;
        EXPECT_EQ(hiddenEntries(QFileInfo(target).path()), QStringList()) << where;
        std::printf("%s: told: %s\n", where.c_str(), run.told.toUtf8().constData());
    }

    // An area of the library's default type with count vertices.
    void addArea(const QString& name, int count)
    {
        CPGpsPolygon area;
        area.m_name = name;
        area.m_projectId = m_project->GetID();
        area.m_libId = 1;
        area.m_featureTypeId = ctrl().GetDefaultRegionFeatureID();
        for (int i = 0; i < count; ++i) {
            PositionInfo* pos = PositionInfo::AllocPosInfo();
            new (pos) PositionInfo();
            pos->dLat = 30.1 + (i == 2 ? 0.001 : 0.0);
            pos->dLon = 114.0 + i * 0.001;
            area.m_posList.push_back(pos);
        }
        ASSERT_TRUE(m_project->InsertPolygon(area));
    }

    CPProject* m_project = nullptr;
    QString m_photo;
};

// Each rename of the commit, the entry moved aside and the new one moved in, fails with EIO:
// the card's reason, as for a write that fails.
TEST_P(CommitFailureTest, SaveAsSaysWhyEachRenameOfItsCommitFailed)
{
    ASSERT_TRUE(toolPresent("strace")) << "strace is installed by scripts/install-deps";
    const QString target = cardFolder(QStringLiteral("Out/A"));
    ASSERT_TRUE(QDir().mkpath(cardFolder(QStringLiteral("Out"))));
    const HelperRun older = runHelper(Export::SaveAs, target);
    ASSERT_EQ(older.exitCode, 0) << older.told.toStdString();
    const FolderHashes before = hashFiles(target);
    const QStringList entries = QDir(target).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    ASSERT_GE(entries.size(), 2);
    struct Rename
    {
        const char* what;
        int when;             // of the renames naming the entry
        const char* injected; // how strace writes the call
    };
    const Rename renames[] = {{"moved aside", 1, "renameat2(AT_FDCWD, \"%1\", AT_FDCWD, \""},
                              {"moved in", 2, "\", AT_FDCWD, \"%1\", RENAME_NOREPLACE)"}};
    int failed = 0;
    for (const QString& entry : entries) {
        const QString path = target + QLatin1Char('/') + entry;
        for (const Rename& rename : renames) {
            const std::string where = entry.toStdString() + " " + rename.what;
            const HelperRun run =
                runHelper(Export::SaveAs, target,
                          {QStringLiteral("-P"), path, QStringLiteral("-e"),
                           QStringLiteral("trace=renameat2"), QStringLiteral("-e"),
                           QStringLiteral("inject=renameat2:error=EIO:when=%1").arg(rename.when)});
            ASSERT_EQ(run.injected.size(), 1)
                << where << ": " << run.traced.join('\n').toStdString();
            EXPECT_TRUE(run.injected.first().contains(QLatin1String(rename.injected).arg(path)))
                << where << ": " << run.injected.first().toStdString();
            expectTold(Export::SaveAs, run, target, before, kCardGone, where);
            ++failed;
        }
    }
    std::printf("%d renames of the commit failed\n", failed);
    // The folder not there yet: the staging folder is moved into its place in one rename.
    ASSERT_TRUE(QDir(target).removeRecursively());
    const HelperRun run = runHelper(Export::SaveAs, target,
                                    {QStringLiteral("-P"), target, QStringLiteral("-e"),
                                     QStringLiteral("trace=renameat2"), QStringLiteral("-e"),
                                     QStringLiteral("inject=renameat2:error=EIO:when=1")});
    ASSERT_EQ(run.injected.size(), 1) << run.traced.join('\n').toStdString();
    expectTold(Export::SaveAs, run, target, {}, kCardGone, "the folder moved in whole");
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The layer's flush and its rename fail with EIO after GDAL warned of the area's ring: the
// card's reason, not the warning. Each call is found in a run that fails nothing, by the layer
// file it names, and the run that fails it is checked to have failed that very call.
TEST_P(CommitFailureTest, TheShapefileExportSaysWhyTheLayersFlushOrRenameFailed)
{
    ASSERT_TRUE(toolPresent("strace")) << "strace is installed by scripts/install-deps";
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    ASSERT_NO_FATAL_FAILURE(addArea(QStringLiteral("Lake"), kWarningVertices));
    const QString target = cardFolder(QStringLiteral("Out/A"));
    ASSERT_TRUE(QDir().mkpath(cardFolder(QStringLiteral("Out"))));
    const HelperRun traced = runHelper(
        Export::Shapefiles, target,
        {QStringLiteral("-y"), QStringLiteral("-e"), QStringLiteral("trace=fdatasync,rename")});
    ASSERT_EQ(traced.exitCode, 0) << traced.told.toStdString();
    const FolderHashes before = hashFiles(target);
    // The area's layer, by what ogrinfo says of it.
    QString layer;
    QDirIterator files(target, {QStringLiteral("*.shp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (runTool(QStringLiteral("ogrinfo"), {QStringLiteral("-so"), QStringLiteral("-al"), file})
                .contains(QStringLiteral("Polygon")))
            layer = QFileInfo(file).completeBaseName();
    }
    ASSERT_FALSE(layer.isEmpty());
    struct Call
    {
        const char* syscall;
        QString names; // how strace writes the layer's file in it
    };
    const Call calls[] = {
        {"fdatasync", QStringLiteral("/.%1.part.shp>)").arg(layer)},
        {"rename", QStringLiteral("/%1.shp\")").arg(layer)},
    };
    for (const Call& call : calls) {
        const QString syscall = QLatin1String(call.syscall);
        const std::string where = std::string("the area layer's ") + call.syscall + " fails";
        // The call's place among the calls of its kind.
        int when = 0;
        int at = 0;
        for (const QString& line : traced.traced) {
            // "<pid> <call>(", the pid padded with spaces.
            if (!line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty)
                     .startsWith(syscall + QLatin1Char('(')))
                continue;
            ++at;
            if (line.contains(call.names) && when == 0)
                when = at;
        }
        ASSERT_GT(when, 0) << where << ": " << traced.traced.join('\n').toStdString();
        const HelperRun run =
            runHelper(Export::Shapefiles, target,
                      {QStringLiteral("-y"), QStringLiteral("-e"),
                       QStringLiteral("trace=") + syscall, QStringLiteral("-e"),
                       QStringLiteral("inject=%1:error=EIO:when=%2").arg(syscall).arg(when)});
        ASSERT_EQ(run.injected.size(), 1) << where;
        // The warning the driver gave on the way, which is not the reason.
        EXPECT_TRUE(run.said.contains(QStringLiteral("Warning 1: Non closed ring detected")))
            << where << ": " << run.said.toStdString();
        EXPECT_TRUE(run.injected.first().contains(call.names))
            << where << ": " << run.injected.first().toStdString();
        expectTold(Export::Shapefiles, run, target, before, kCardGone, where);
    }
}

// Through the page, in each session: a card mounted on the project's photo folder inside the
// export's folder, whose rename the system refuses, says which entry and the system's words.
TEST_P(CommitFailureTest, SaveAsSaysWhichEntryACardMountedInTheFolderStops)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    const QString chosen = cardFolder(QStringLiteral("Out"));
    const QString target = chosen + QStringLiteral("/A");
    ASSERT_TRUE(QDir().mkpath(chosen));
    user().files.append({chosen, QString()});
    chooseFromMenu(page, 1);
    ASSERT_EQ(user().boxes.last(), QStringLiteral("Export Success!"));
    ASSERT_TRUE(mountCardOver(target + QStringLiteral("/images")));
    const FolderHashes before = hashFiles(target);
    const QString system = QString::fromLocal8Bit(std::strerror(EBUSY));
    const QString english = QStringLiteral("images could not be replaced: ") + system;
    for (const Session& session : kSessions) {
        harness().document().setLanguageType(session.language);
        user().boxes.clear();
        user().files.append({chosen, QString()});
        chooseFromMenu(page, 1);
        const QString reason = session.language == LanguageChinese
                                   ? QStringLiteral("images 无法替换：") + system
                                   : english;
        EXPECT_EQ(user().boxes.last(), session.failed + QLatin1Char('\n') + reason) << session.code;
        std::printf("%s: shown: %s\n", session.code, user().boxes.last().toUtf8().constData());
        EXPECT_EQ(hashFiles(target), before) << session.code;
        EXPECT_EQ(hiddenEntries(chosen), QStringList()) << session.code;
    }
    harness().document().setLanguageType(LanguageEnglish);
    EXPECT_TRUE(logged(QStringLiteral("Project export to %1 failed, the folder is unchanged: %2")
                           .arg(target, english)))
        << harness().logLines().join('\n').right(1500).toStdString();
    unmount(target + QStringLiteral("/images"));
}

// Through the page, in each session and by both exports: a file where the export's folder goes.
TEST_P(CommitFailureTest, EachExportSaysAFileIsWhereItsFolderGoes)
{
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    const QString chosen = cardFolder(QStringLiteral("Out"));
    const QString target = chosen + QStringLiteral("/A");
    ASSERT_TRUE(QDir().mkpath(chosen));
    writeBytes(target, "the user's own file");
    const FolderHashes before = hashFiles(chosen);
    struct Way
    {
        int entry;
        const char* name;
        const char* logged;
    };
    const Way ways[] = {{1, "saveas", "Project export"}, {2, "shp", "Shapefile export"}};
    for (const Way& way : ways) {
        for (const Session& session : kSessions) {
            SCOPED_TRACE(std::string(way.name) + " " + session.code);
            harness().document().setLanguageType(session.language);
            user().boxes.clear();
            user().files.append({chosen, QString()});
            chooseFromMenu(page, way.entry);
            const QString told = way.entry == 1 ? user().boxes.last() : closeProgressBox(page);
            const QString reason = session.language == LanguageChinese
                                       ? QStringLiteral("A：已有同名文件")
                                       : QStringLiteral("A: a file of that name is in the way");
            EXPECT_EQ(told, session.failed + QLatin1Char('\n') + reason);
            std::printf("%s %s: shown: %s\n", way.name, session.code, told.toUtf8().constData());
            EXPECT_EQ(hashFiles(chosen), before);
            EXPECT_EQ(hiddenEntries(chosen), QStringList());
        }
        harness().document().setLanguageType(LanguageEnglish);
        EXPECT_TRUE(logged(QStringLiteral("%1 to %2 failed, the folder is unchanged: A: a file of "
                                          "that name is in the way")
                               .arg(QLatin1String(way.logged), target)))
            << way.name << ": " << harness().logLines().join('\n').right(1500).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SmallScreen, CommitFailureTest, testing::Values(QSize(240, 320)),
                         screenName);

} // namespace

} // namespace CommitFailureReasonTest_cpp

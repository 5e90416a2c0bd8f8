// Both exports of the current project (Save As and the Shapefile export), each in a process of
// its own, onto a card with 0 to 30 blocks free, into the folder the card is mounted on and into
// a folder below it, and with one write failing (EIO) at each of their first writes: each run
// is either refused with its reason, the older export untouched and nothing left beside it, or
// leaves every file equal to the export made with room. Last a Shapefile export one file of which
// comes out short though each of its writes said it was done: it is refused.

#include "projectdb/CPProject.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/CardFiles.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#ifndef SONDRIX_SHP_EXPORT_KILL_HELPER
#error "the helper programs' paths are given by the build"
#endif

namespace ExportWriteFailureTest_cpp {

using namespace sondrix::test;

namespace {

constexpr qint64 kCardBytes = 2 * 1024 * 1024;
const QString kFiller = QStringLiteral("filler");

enum class Export
{
    SaveAs,
    Shapefiles
};

enum class Into
{
    // The folder the card is mounted on.
    CardRoot,
    FolderBelow
};

struct HelperRun
{
    int exitCode = -1;
    QString told;
};

// Runs the export's helper, under strace with options when given; what it told is its standard
// error without strace's lines.
HelperRun runHelper(Export kind, const QStringList& arguments, const QStringList& straceOptions)
{
    const QString helper = kind == Export::Shapefiles
                               ? QStringLiteral(SONDRIX_SHP_EXPORT_KILL_HELPER)
                               : QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check at exit stops the process with ptrace, which strace already holds.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    if (straceOptions.isEmpty()) {
        process.start(helper, arguments);
    } else {
        process.start(
            QStringLiteral("strace"),
            straceFollowing(QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null")} +
                            straceOptions) +
                QStringList{helper} + arguments);
    }
    HelperRun run;
    // No limit of its own: a helper that never ends is ended with the suite by CTest.
    process.waitForFinished(-1);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The helper tells its failure last, after the driver's own lines.
    const QStringList lines = QString::fromUtf8(process.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.told = lines.isEmpty() ? QString() : lines.last().trimmed();
    return run;
}

// Every file under folder with its hash, the card's filler left out.
FolderHashes exportedFiles(const QString& folder)
{
    FolderHashes files = hashFiles(folder);
    files.remove(kFiller);
    return files;
}

// The files of there that differ from expected's, with their sizes, and those missing.
std::string differences(const QString& folder, const FolderHashes& there,
                        const FolderHashes& expected)
{
    QStringList differing;
    for (auto file = expected.cbegin(); file != expected.cend(); ++file) {
        if (!there.contains(file.key()))
            differing << file.key() + QStringLiteral(" missing");
        else if (there.value(file.key()) != file.value())
            differing << QStringLiteral("%1 of %2 bytes")
                             .arg(file.key())
                             .arg(QFileInfo(folder + QLatin1Char('/') + file.key()).size());
    }
    for (auto file = there.cbegin(); file != there.cend(); ++file) {
        if (!expected.contains(file.key()))
            differing << file.key() + QStringLiteral(" added");
    }
    return differing.join(QStringLiteral(", ")).toStdString();
}

// Empties folder, which stays (a card's mount point).
void empty(const QString& folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            ASSERT_TRUE(QDir(entry.filePath()).removeRecursively()) << qPrintable(entry.filePath());
        else
            ASSERT_TRUE(QFile::remove(entry.filePath())) << qPrintable(entry.filePath());
    }
}

class ExportWriteFixture : public ProjectPages
{
protected:
    QSize screen() const override { return {480, 640}; }

    void SetUp() override
    {
        ProjectPages::SetUp();
        for (const char* tool : {"strace", "cp", "ogrinfo"})
            if (!toolPresent(QLatin1String(tool)))
                GTEST_SKIP() << tool << " is installed by scripts/install-deps";
    }

    // Where the exports made with room are kept: in the device's folders (the Shapefile export
    // writes nowhere else), off the card.
    QString made(const char* name)
    {
        return cardFolder(QStringLiteral("Made/")) + QLatin1String(name);
    }

    // The helper's arguments for kind into target.
    QStringList arguments(Export kind, const QString& target)
    {
        const QStringList project{harness().root().path(), m_project->GetDirPath(),
                                  QStringLiteral("A.kzx2"), target};
        return kind == Export::Shapefiles ? project
                                          : QStringList{QStringLiteral("export")} + project;
    }

    // Project A exported with room into folders off the card, before and after a change of one
    // of its objects: the older and the newer export.
    void exportOlderAndNewer(Export kind)
    {
        m_kind = kind;
        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
        const HelperRun older = runHelper(kind, arguments(kind, made("older")), {});
        ASSERT_EQ(older.exitCode, 0) << older.told.toStdString();
        QSqlQuery change(*m_project->GetDabaBase());
        ASSERT_TRUE(change.exec(
            QStringLiteral("UPDATE Gis_Data SET NAME = '电杆 Pole 1' WHERE NAME = 'P1'")));
        const HelperRun newer = runHelper(kind, arguments(kind, made("newer")), {});
        ASSERT_EQ(newer.exitCode, 0) << newer.told.toStdString();
        m_older = hashFiles(made("older"));
        m_newer = hashFiles(made("newer"));
        ASSERT_FALSE(m_older.isEmpty());
        ASSERT_NE(m_older, m_newer);
        if (kind == Export::Shapefiles) {
            ASSERT_EQ(layerThatDoesNotOpen(made("newer")), QString());
        }
    }

    // Target made when missing and emptied; the older export copied there when withOlder.
    void putOlderAt(const QString& target, bool withOlder = true)
    {
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_NO_FATAL_FAILURE(empty(target));
        if (!withOlder)
            return;
        int exitCode = -1;
        runTool(QStringLiteral("cp"),
                {QStringLiteral("-R"), made("older") + QStringLiteral("/."), target}, &exitCode);
        ASSERT_EQ(exitCode, 0);
        ASSERT_EQ(exportedFiles(target), m_older);
    }

    // The export into target, which held before: refused with a reason, target as it was and
    // nothing beside it; or every file the newer export's.
    void expectWholeOrNothing(const HelperRun& run, const QString& target,
                              const FolderHashes& before, const std::string& where)
    {
        const FolderHashes there = exportedFiles(target);
        if (run.exitCode == 0) {
            EXPECT_TRUE(there == m_newer)
                << where << ": exported, but differing from the export "
                << "made with room: " << differences(target, there, m_newer);
            if (m_kind == Export::Shapefiles) {
                EXPECT_EQ(layerThatDoesNotOpen(target), QString()) << where;
            }
            std::printf("%s: exported whole\n", where.c_str());
            return;
        }
        EXPECT_EQ(run.exitCode, 1) << where << ": " << run.told.toStdString();
        EXPECT_FALSE(run.told.isEmpty()) << where << ": refused without a reason";
        EXPECT_TRUE(there == before)
            << where << ": refused (" << run.told.toStdString()
            << "), but the folder changed: " << differences(target, there, before);
        EXPECT_EQ(hiddenEntries(target), QStringList()) << where;
        EXPECT_EQ(hiddenEntries(QFileInfo(target).path()), QStringList()) << where;
        std::printf("%s: refused: %s\n", where.c_str(), run.told.toUtf8().constData());
    }

    Export m_kind = Export::Shapefiles;
    CPProject* m_project = nullptr;
    FolderHashes m_older;
    FolderHashes m_newer;
};

// Blocks free from first to last.
struct OnACard
{
    Export kind;
    Into into;
    int first;
    int last;
};

class ExportOntoANearlyFullCard : public ExportWriteFixture,
                                  public testing::WithParamInterface<OnACard>
{};

TEST_P(ExportOntoANearlyFullCard, IsRefusedOrWrittenWhole)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    const OnACard table = GetParam();
    ASSERT_NO_FATAL_FAILURE(exportOlderAndNewer(table.kind));
    const QString card = cardFolder(QStringLiteral("Out"));
    ASSERT_TRUE(QDir().mkpath(card));
    ASSERT_TRUE(mountCardOver(card));
    const QString target = table.into == Into::CardRoot ? card : card + QStringLiteral("/A");
    for (int blocks = table.first; blocks <= table.last; ++blocks) {
        const std::string where = std::to_string(blocks) + " blocks free";
        // The card's root as a new card's, the folder below with an older export.
        ASSERT_NO_FATAL_FAILURE(putOlderAt(target, table.into == Into::FolderBelow));
        ASSERT_TRUE(leaveRoom(card, kFiller, blocks)) << where;
        const FolderHashes before = exportedFiles(target);
        const HelperRun run = runHelper(table.kind, arguments(table.kind, target), {});
        expectWholeOrNothing(run, target, before, where);
        ASSERT_TRUE(QFile::remove(card + QLatin1Char('/') + kFiller));
    }
    unmount(card);
}

// One call of syscall failing with EIO, at each of its calls from first to last.
struct OneWriteFails
{
    Export kind;
    const char* syscall;
    int first;
    int last;
};

class ExportWithAFailingWrite : public ExportWriteFixture,
                                public testing::WithParamInterface<OneWriteFails>
{};

TEST_P(ExportWithAFailingWrite, IsRefusedOrWrittenWhole)
{
    const OneWriteFails table = GetParam();
    ASSERT_NO_FATAL_FAILURE(exportOlderAndNewer(table.kind));
    const QString target = cardFolder(QStringLiteral("Out/A"));
    const QString syscall = QLatin1String(table.syscall);
    for (int n = table.first; n <= table.last; ++n) {
        const std::string where = std::string(table.syscall) + " " + std::to_string(n) + " fails";
        ASSERT_NO_FATAL_FAILURE(putOlderAt(target));
        const HelperRun run = runHelper(
            table.kind, arguments(table.kind, target),
            {QStringLiteral("-e"), QStringLiteral("trace=") + syscall, QStringLiteral("-e"),
             QStringLiteral("inject=%1:error=EIO:when=%2").arg(syscall).arg(n)});
        expectWholeOrNothing(run, target, m_older, where);
    }
}

// One file of the layer (by its extension) comes out short though every write of it said it was
// done whole, as on a card that acknowledges a write it never made: the write that gives the
// file its end (the only one of the projection and the code page) returns its whole count
// without writing. No write failed, so only the check of each file's length refuses it.
class ExportWithAShortFile : public ExportWriteFixture,
                             public testing::WithParamInterface<const char*>
{
protected:
    // A pwrite64 call of the export, its file named by the end of its path.
    struct Write
    {
        int ordinal = 0; // among the export's pwrite64 calls, from 1
        QString file;
        qint64 bytes = 0;
        qint64 offset = 0;
        bool injected = false;
    };

    // The export into target under strace with options, and its pwrite64 calls.
    QVector<Write> exportTraced(const QString& target, const QStringList& options, HelperRun* run)
    {
        QTemporaryDir trace;
        const QString log = trace.filePath(QStringLiteral("trace"));
        *run = runHelper(Export::Shapefiles, arguments(Export::Shapefiles, target),
                         QStringList{QStringLiteral("-o"), log, QStringLiteral("-y"),
                                     QStringLiteral("-s"), QStringLiteral("0"),
                                     QStringLiteral("-e"), QStringLiteral("signal=none"),
                                     QStringLiteral("-e"), QStringLiteral("trace=pwrite64")} +
                             options);
        // 1234 pwrite64(8</…/.A.part-x/Default/.Point.part.shp>, ""..., 108, 100) = 108
        static const QRegularExpression call(QStringLiteral(
            R"(^(?:\d+\s+)?pwrite64\(\d+<(.*)>, .*, (\d+), (\d+)\)\s+= (\d+)( \(INJECTED\))?$)"));
        QVector<Write> writes;
        for (const QString& line : QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = call.match(line);
            if (match.hasMatch())
                writes.append({static_cast<int>(writes.size()) + 1, match.captured(1),
                               match.captured(2).toLongLong(), match.captured(3).toLongLong(),
                               !match.captured(5).isEmpty()});
        }
        return writes;
    }
};

TEST_P(ExportWithAShortFile, IsRefused)
{
    ASSERT_NO_FATAL_FAILURE(exportOlderAndNewer(Export::Shapefiles));
    const QString target = cardFolder(QStringLiteral("Out/A"));
    const QString extension = QLatin1String(GetParam());
    const QStringList names = m_newer.keys();
    const auto layer = std::find_if(names.begin(), names.end(), [&](const QString& name) {
        return name.endsWith(QLatin1Char('.') + extension) &&
               name == QString::fromLatin1(name.toLatin1());
    });
    ASSERT_NE(layer, names.end()) << "no ." << GetParam() << " file in the export";
    // The end of the path the export writes it by, in a folder of its own beside the target.
    const QFileInfo file(*layer);
    const QString written = QLatin1Char('/') + file.path() + QStringLiteral("/.") +
                            file.completeBaseName() + QStringLiteral(".part.") + extension;

    // The export's writes are the same in every run: the one that gives the file its end is
    // learnt from one with room.
    ASSERT_NO_FATAL_FAILURE(putOlderAt(target));
    HelperRun run;
    Write ending;
    for (const Write& write : exportTraced(target, {}, &run)) {
        if (write.file.endsWith(written) &&
            write.offset + write.bytes > ending.offset + ending.bytes)
            ending = write;
    }
    ASSERT_EQ(run.exitCode, 0) << run.told.toStdString();
    ASSERT_GT(ending.ordinal, 0) << "no write of " << written.toStdString();

    ASSERT_NO_FATAL_FAILURE(putOlderAt(target));
    const QVector<Write> writes = exportTraced(
        target,
        {QStringLiteral("-e"),
         QStringLiteral("inject=pwrite64:retval=%1:when=%2").arg(ending.bytes).arg(ending.ordinal)},
        &run);
    const auto injected = std::find_if(writes.begin(), writes.end(),
                                       [](const Write& write) { return write.injected; });
    ASSERT_NE(injected, writes.end()) << "no write was cut";
    ASSERT_TRUE(injected->file.endsWith(written) && injected->bytes == ending.bytes)
        << "the write cut was one of " << injected->file.toStdString();
    EXPECT_EQ(run.exitCode, 1) << "exported with its ." << GetParam() << " file cut short";
    EXPECT_FALSE(run.told.isEmpty()) << "refused without a reason";
    std::printf(".%s cut short: refused: %s\n", GetParam(), run.told.toUtf8().constData());
    const FolderHashes there = exportedFiles(target);
    EXPECT_TRUE(there == m_older) << "the folder changed: " << differences(target, there, m_older);
    EXPECT_EQ(hiddenEntries(target), QStringList());
    EXPECT_EQ(hiddenEntries(QFileInfo(target).path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(ShapefilesWithAFileCutShort, ExportWithAShortFile,
                         // A main file or index cut short the driver finds corrupt itself.
                         testing::Values("dbf", "prj", "cpg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Each range a suite of its own, so that the tables run side by side, each within its time.
#define SONDRIX_CARD_TABLE(Name, kind, into, first, last)                                          \
    INSTANTIATE_TEST_SUITE_P(Name, ExportOntoANearlyFullCard,                                      \
                             testing::Values(OnACard{kind, into, first, last}))
SONDRIX_CARD_TABLE(ShapefilesIntoTheCardsRoot0To15, Export::Shapefiles, Into::CardRoot, 0, 15);
SONDRIX_CARD_TABLE(ShapefilesIntoTheCardsRoot16To30, Export::Shapefiles, Into::CardRoot, 16, 30);
SONDRIX_CARD_TABLE(ShapefilesBelowTheCardsRoot0To15, Export::Shapefiles, Into::FolderBelow, 0, 15);
SONDRIX_CARD_TABLE(ShapefilesBelowTheCardsRoot16To30, Export::Shapefiles, Into::FolderBelow, 16,
                   30);
SONDRIX_CARD_TABLE(SaveAsIntoTheCardsRoot0To15, Export::SaveAs, Into::CardRoot, 0, 15);
SONDRIX_CARD_TABLE(SaveAsIntoTheCardsRoot16To30, Export::SaveAs, Into::CardRoot, 16, 30);
SONDRIX_CARD_TABLE(SaveAsBelowTheCardsRoot0To15, Export::SaveAs, Into::FolderBelow, 0, 15);
SONDRIX_CARD_TABLE(SaveAsBelowTheCardsRoot16To30, Export::SaveAs, Into::FolderBelow, 16, 30);

#define SONDRIX_WRITE_TABLE(Name, kind, syscall, first, last)                                      \
    INSTANTIATE_TEST_SUITE_P(Name, ExportWithAFailingWrite,                                        \
                             testing::Values(OneWriteFails{kind, syscall, first, last}))
// A Shapefile export under strace takes longer than Save As: its ranges are shorter.
SONDRIX_WRITE_TABLE(ShapefilesPwrite1To20, Export::Shapefiles, "pwrite64", 1, 20);
SONDRIX_WRITE_TABLE(ShapefilesPwrite21To40, Export::Shapefiles, "pwrite64", 21, 40);
SONDRIX_WRITE_TABLE(ShapefilesPwrite41To60, Export::Shapefiles, "pwrite64", 41, 60);
SONDRIX_WRITE_TABLE(ShapefilesWrite1To20, Export::Shapefiles, "write", 1, 20);
SONDRIX_WRITE_TABLE(ShapefilesWrite21To40, Export::Shapefiles, "write", 21, 40);
SONDRIX_WRITE_TABLE(ShapefilesWrite41To60, Export::Shapefiles, "write", 41, 60);
SONDRIX_WRITE_TABLE(SaveAsCopyFileRange1To30, Export::SaveAs, "copy_file_range", 1, 30);
SONDRIX_WRITE_TABLE(SaveAsCopyFileRange31To60, Export::SaveAs, "copy_file_range", 31, 60);
SONDRIX_WRITE_TABLE(SaveAsWrite1To30, Export::SaveAs, "write", 1, 30);
SONDRIX_WRITE_TABLE(SaveAsWrite31To60, Export::SaveAs, "write", 31, 60);

} // namespace

} // namespace ExportWriteFailureTest_cpp

// A Shapefile export that adds a library, killed at every rename it makes and followed each
// time by the start-up's recovery: the folder then holds one complete export, and what the
// recovery did not make stays (a newer export written since, a user's hidden folders, a link
// where its notes are kept). Also on cards whose file system gives a moved file the time of the
// move (FAT). An export after a killed one whose note stayed: complete, no start undoes it; with
// the program's folder too full to note it, refused, and no start changes the folder.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/FatCard.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/types.h>

#ifndef SONDRIX_SHP_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace ShpExportKillTest_cpp {

using namespace sondrix::test;

namespace {

// Far more renames than an export of two libraries makes: a table that does not end is a fault.
constexpr int kMaxRenames = 400;
// The program's folder on a card of its own: room for its files and the notes of an export.
constexpr qint64 kProgramFolderBytes = 1024 * 1024;
const QString kNotNoted =
    QStringLiteral("Export Failed!\nNothing was exported: the export could not be noted in the "
                   "program's folder, which is full or not writable. Free some room on the device, "
                   "then export again.");

// The files and folders under a folder and the hash of every file.
struct Contents
{
    QStringList entries;
    FolderHashes hashes;

    bool operator==(const Contents& other) const
    {
        return entries == other.entries && hashes == other.hashes;
    }
};

Contents contentsOf(const QString& folder)
{
    Contents contents;
    const QString listed =
        runTool(QStringLiteral("find"), {folder, QStringLiteral("-mindepth"), QStringLiteral("1"),
                                         QStringLiteral("-printf"), QStringLiteral("%P\\n")});
    contents.entries = listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    contents.entries.sort();
    contents.hashes = hashFiles(folder);
    return contents;
}

std::string described(const Contents& contents)
{
    return contents.entries.join(QLatin1Char(' ')).toStdString();
}

// The files whose bytes differ from expected's.
std::string differingFiles(const Contents& contents, const Contents& expected)
{
    QStringList differing;
    for (auto file = expected.hashes.cbegin(); file != expected.hashes.cend(); ++file)
        if (contents.hashes.value(file.key()) != file.value())
            differing << file.key();
    return differing.join(QLatin1Char(' ')).toStdString();
}

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    int exitCode = -1;
    runTool(QStringLiteral("cp"), {QStringLiteral("-R"), from, to}, &exitCode);
    ASSERT_EQ(exitCode, 0) << from.toStdString();
}

// The journal and what a write of it left.
QStringList journalFiles()
{
    return QDir(platform::programFolder())
        .entryList({QStringLiteral("staging.lst*")}, QDir::Files | QDir::Hidden | QDir::System);
}

struct HelperRun
{
    bool killed = false;
    int exitCode = -1;
    QString output;
};

// Starts the export helper under strace with the given options, in a process of its own.
void startUnderStrace(QProcess& helper, const QStringList& options, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check at exit stops the process with ptrace, which strace already holds.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QStringLiteral("strace"),
                 QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + options +
                     QStringList{QStringLiteral(SONDRIX_SHP_EXPORT_KILL_HELPER)} + arguments);
}

// The export in a process of its own under strace, killed at the n-th call of syscall.
HelperRun exportKilledAt(const QString& syscall, int n, const QStringList& arguments)
{
    QProcess helper;
    startUnderStrace(helper,
                     {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                      QStringLiteral("trace=") + syscall, QStringLiteral("-e"),
                      QStringLiteral("inject=%1:signal=KILL:when=%2").arg(syscall).arg(n)},
                     arguments);
    HelperRun run;
    // No limit of its own: a helper that never ends is ended with the suite by CTest.
    helper.waitForFinished(-1);
    run.exitCode = helper.exitCode();
    run.killed = helper.exitStatus() == QProcess::CrashExit || run.exitCode == 128 + 9;
    run.output = QString::fromUtf8(helper.readAll());
    return run;
}

// The process strace started.
pid_t tracedChild(const QProcess& strace)
{
    const QString pid = QString::number(strace.processId());
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toInt();
}

// The export in a process of its own under strace, stopped after every call of syscall until
// in() holds, then killed. The number of the call a kill at which leaves what in() found (the
// call after the last one made), 0 when the export ended first. One run: a killed run per
// guess would take a dozen, each followed by a start.
int exportStoppedUntil(const QString& syscall, const std::function<bool()>& in,
                       const QStringList& arguments)
{
    QProcess helper;
    // A stop injected at a call's entry is taken once the call has been made.
    startUnderStrace(helper,
                     {QStringLiteral("-e"), QStringLiteral("trace=") + syscall,
                      QStringLiteral("-e"), QStringLiteral("inject=%1:signal=STOP").arg(syscall)},
                     arguments);
    // strace's lines: "[pid N] --- SIGSTOP {…} ---" when the stop is taken, then
    // "[pid N] --- stopped by SIGSTOP ---" once that thread stopped (no "[pid N]" while the
    // process has one thread). A continue before the stop would be lost, so both are awaited.
    static const QRegularExpression stopTaken(
        QStringLiteral(R"(^(?:\[pid\s+(\d+)\] )?--- SIGSTOP \{)"));
    static const QRegularExpression stopped(
        QStringLiteral(R"(^(?:\[pid\s+(\d+)\] )?--- stopped by SIGSTOP ---)"));
    int calls = 0;
    bool stopTakenSeen = false;
    QString stoppingThread;
    // No limit of its own: a helper that never ends is ended with the suite by CTest.
    while (helper.canReadLine() || helper.waitForReadyRead(-1)) {
        while (helper.canReadLine()) {
            const QString line = QString::fromUtf8(helper.readLine());
            if (const QRegularExpressionMatch taken = stopTaken.match(line); taken.hasMatch()) {
                stopTakenSeen = true;
                stoppingThread = taken.captured(1);
                continue;
            }
            const QRegularExpressionMatch done = stopped.match(line);
            // A line without "[pid N]" was printed while the process had one thread.
            const QString thread = done.captured(1);
            if (!stopTakenSeen || !done.hasMatch() ||
                (!thread.isEmpty() && !stoppingThread.isEmpty() && thread != stoppingThread))
                continue;
            stopTakenSeen = false;
            ++calls;
            const pid_t child = tracedChild(helper);
            if (child <= 0) {
                ADD_FAILURE() << "the helper under strace is not found";
                helper.kill();
                helper.waitForFinished(-1);
                return 0;
            }
            if (in()) {
                ::kill(child, SIGKILL);
                helper.waitForFinished(-1);
                return calls + 1;
            }
            ::kill(child, SIGCONT);
        }
    }
    helper.waitForFinished(-1);
    return 0;
}

class ShpExportKillFixture : public ProjectPages
{
protected:
    void SetUp() override
    {
        ProjectPages::SetUp();
        for (const char* tool : {"strace", "ogrinfo", "find", "cp"})
            if (!toolPresent(QLatin1String(tool)))
                GTEST_SKIP() << tool << " is installed by scripts/install-deps";
    }

    // Exports the current project through the current project page into the card's folder.
    void exportThroughThePage(const QString& folder)
    {
        QDir().mkpath(cardFolder(folder));
        auto* page = openAs<CPCurProSetFrm>(186);
        ASSERT_NE(page, nullptr);
        user().files.append({cardFolder(folder), QString()});
        if (QFileInfo::exists(cardFolder(folder + QStringLiteral("/A"))))
            user().answers.append(QStringLiteral("OK"));
        chooseFromMenu(page, 2);
        ASSERT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }))
            << "the export did not end";
    }

    // Project "A" exported into "out" (the older export); then a library (library) with a point
    // of its type (type) is added, and the project exported into "ref" (the newer).
    void exportOlderThenAddALibrary(const QString& library = QStringLiteral("新 New"),
                                    const QString& type = QStringLiteral("地块 Parcel N"))
    {
        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
        exportThroughThePage(QStringLiteral("out"));
        m_older = contentsOf(cardFolder("out/A"));
        ASSERT_FALSE(m_older.hashes.isEmpty());
        ASSERT_EQ(layerThatDoesNotOpen(cardFolder("out/A")), QString());

        addLibraryWithAPoint(m_project, library, type);
        ASSERT_FALSE(HasFatalFailure());

        exportThroughThePage(QStringLiteral("ref"));
        m_newer = contentsOf(cardFolder("ref/A"));
        ASSERT_TRUE(
            m_newer.entries.contains(library + QLatin1Char('/') + type + QStringLiteral(".shx")))
            << described(m_newer);
        ASSERT_FALSE(m_newer == m_older);
        ASSERT_EQ(layerThatDoesNotOpen(cardFolder("ref/A")), QString());
        ASSERT_TRUE(m_keep.isValid());
        copyFolder(cardFolder("out/A"), m_keep.filePath(QStringLiteral("A")));
    }

    // An export through the page that fails: the text of the box it leaves, which is closed.
    QString failedExportThroughThePage(const QString& folder)
    {
        auto* page = openAs<CPCurProSetFrm>(186);
        if (page == nullptr)
            return QStringLiteral("no page");
        user().files.append({cardFolder(folder), QString()});
        if (QFileInfo::exists(cardFolder(folder + QStringLiteral("/A"))))
            user().answers.append(QStringLiteral("OK"));
        chooseFromMenu(page, 2);
        return closeProgressBox(page);
    }

    // The export of the project into "out" over the older, killed at the first move after which
    // in() holds; that move, 0 when none.
    int killedOnceItLeaves(const std::function<bool()>& in)
    {
        restoreOlder();
        const int n = exportStoppedUntil(QStringLiteral("renameat2"), in, exportArguments("out"));
        CPProjectMgr::RecoverInterruptedExports();
        if (n == 0)
            return 0;
        restoreOlder();
        const HelperRun run = killedExport(QStringLiteral("renameat2"), n);
        return run.killed && in() ? n : 0;
    }

    // A file a killed export moved into folder/A over an older one, which waits beside it;
    // empty when none did.
    QString replacedFileIn(const QString& folder)
    {
        const QString card = cardFolder(folder);
        for (const QString& name : hiddenEntries(card)) {
            if (!name.startsWith(QLatin1String(".A.old-")))
                continue;
            const QDir aside(card + QLatin1Char('/') + name);
            QDirIterator it(aside.path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString relative = aside.relativeFilePath(it.next());
                if (QFileInfo::exists(card + QStringLiteral("/A/") + relative))
                    return relative;
            }
        }
        return QString();
    }

    // The export of the project into "out", killed at the n-th call of syscall.
    HelperRun killedExport(const QString& syscall, int n, const QString& folder = "out")
    {
        return exportKilledAt(syscall, n, exportArguments(folder));
    }

    // The helper's arguments for the export of the project into folder/A.
    QStringList exportArguments(const QString& folder)
    {
        return {harness().root().path(), m_project->GetDirPath(), QStringLiteral("A.kzx2"),
                cardFolder(folder + QStringLiteral("/A"))};
    }

    void restoreOlder() { copyFolder(m_keep.filePath(QStringLiteral("A")), cardFolder("out/A")); }

    // What a clean-up on a PC does with the hidden folder a killed export built in.
    void removeStagingFolders()
    {
        for (const QString& name : hiddenEntries(cardFolder("out"))) {
            if (name.startsWith(QLatin1String(".A.part-"))) {
                ASSERT_TRUE(QDir(cardFolder("out/") + name).removeRecursively())
                    << qPrintable(name);
            }
        }
    }

    void insertPoint(const QString& name, int libId, int featureTypeId, double longitude)
    {
        CPGpsPoint point;
        point.m_name = name;
        point.m_projectId = m_project->GetID();
        point.m_libId = libId;
        point.m_featureTypeId = featureTypeId;
        point.m_pos.dLon = longitude;
        point.m_pos.dLat = 30.01;
        ASSERT_TRUE(m_project->InsertPoint(point, true));
    }

    struct KillCounts
    {
        int older = 0;
        int newer = 0;
        bool ended = false; // a run past the last call, which was not killed
    };

    // What a start leaves after each kill at every step-th call of syscall from the first to the
    // last (or to the export's end), afterRun run after each run of the export (before the
    // start); counts how often the older and the newer export stood there.
    void killAtEveryCall(const QString& syscall, KillCounts& counts,
                         const std::function<void()>& afterRun, int first, int last, int step)
    {
        for (int n = first; n <= last; n += step) {
            const std::string where = syscall.toStdString() + " " + std::to_string(n);
            ASSERT_LT(n, kMaxRenames) << where;
            restoreOlder();
            const HelperRun run = killedExport(syscall, n);
            afterRun();
            if (HasFatalFailure())
                return;
            if (!run.killed) {
                // Past the last call: the whole export ran.
                counts.ended = true;
                ASSERT_EQ(run.exitCode, 0) << where << run.output.toStdString();
                const Contents written = contentsOf(cardFolder("out/A"));
                EXPECT_EQ(written.entries, m_newer.entries) << where << ": " << described(written);
                if (m_writesKeepTheirBytes) {
                    EXPECT_EQ(written.hashes, m_newer.hashes)
                        << where << ": differing " << differingFiles(written, m_newer);
                }
                return;
            }
            CPProjectMgr::RecoverInterruptedExports();
            const Contents after = contentsOf(cardFolder("out/A"));
            counts.older += after == m_older;
            counts.newer += after == m_newer;
            // Every layer of both exports opens (checked once); a mix names the one that does not.
            if (!(after == m_older || after == m_newer))
                ADD_FAILURE() << where << ": " << described(after) << "; "
                              << layerThatDoesNotOpen(cardFolder("out/A")).toStdString();
            EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList()) << where;
            EXPECT_EQ(journalFiles(), QStringList()) << where;
        }
    }

    enum class Left
    {
        Older,
        Newer
    };

    // The project's export killed at every step-th call of syscall from first to last, each run
    // followed by afterRun and each kill by a start: the folder then always holds the one whole
    // export expected. A range the export ends before has no kill, which fails: the table is
    // shorter than its ranges.
    void expectEveryKillOfTheExportLeaves(const QString& syscall, Left expected,
                                          const std::function<void()>& afterRun, int first,
                                          int last, int step)
    {
        KillCounts counts;
        killAtEveryCall(syscall, counts, afterRun, first, last, step);
        const std::string range =
            syscall.toStdString() + " " + std::to_string(first) + ".." + std::to_string(last);
        EXPECT_GT(expected == Left::Older ? counts.older : counts.newer, 0) << range;
        EXPECT_EQ(expected == Left::Older ? counts.newer : counts.older, 0) << range;
        std::printf("shapefile export killed at %d of its calls of %s from call %d\n",
                    counts.older + counts.newer, syscall.toUtf8().constData(), first);
    }

    CPProject* m_project = nullptr;
    // False on fusefat, whose truncation is broken (ftruncate refused, O_TRUNC leaves the size
    // rounded up to 1 KiB): what the export writes there is not the bytes it wrote. Moves and
    // copies into new files keep their bytes.
    bool m_writesKeepTheirBytes = true;
    Contents m_older;
    Contents m_newer;
    QTemporaryDir m_keep;
};

class ShpExportKillTest : public ShpExportKillFixture, public testing::WithParamInterface<QSize>
{
protected:
    QSize screen() const override { return GetParam(); }
};

const QSize kLargeScreen(480, 640);

// The calls of a table's system call one suite kills at, first to last (no last: to the
// export's end): a long table split in ranges runs as suites side by side.
struct KillCalls
{
    int first = 1;
    int last = kMaxRenames;
};

void PrintTo(const KillCalls& calls, std::ostream* out)
{
    *out << "calls " << calls.first << ".." << calls.last;
}

std::string largeScreen(const testing::TestParamInfo<KillCalls>& info)
{
    return screenName(testing::TestParamInfo<QSize>(kLargeScreen, info.index));
}

class ShpExportKillTable : public ShpExportKillFixture,
                           public testing::WithParamInterface<KillCalls>
{
protected:
    QSize screen() const override { return kLargeScreen; }

    // The project's export killed at every call of syscall in the suite's range.
    void expectEveryKillLeaves(
        const QString& syscall, Left expected, const std::function<void()>& afterRun = [] {})
    {
        exportOlderThenAddALibrary();
        ASSERT_FALSE(HasFatalFailure());
        expectEveryKillOfTheExportLeaves(syscall, expected, afterRun, GetParam().first,
                                         GetParam().last, 1);
    }
};

// Killed at each move of its commit (renameat2), all of which come before the last file is in,
// the export leaves exactly the older export; at each rename (each file finished in its staging
// folder, each write of its notes), the older: all come before the first move, and the commit's
// completion is appended to the notes without one; killed while it clears up after the commit
// (rmdir), exactly the newer. Each system call is a suite of its own, so the tables
// run side by side, each within its own time limit.
class ShpExportKilledAtEveryMove : public ShpExportKillTable
{};
// After each kill a PC removes the hidden staging folder: the start still puts the older export
// back whole, and keeps what it set aside until it has.
class ShpExportKilledAtEveryMoveWithItsStagingFolderGone : public ShpExportKillTable
{};
class ShpExportKilledAtEveryNoteWrite : public ShpExportKillTable
{};
class ShpExportKilledWhileClearingUp : public ShpExportKillTable
{};
// A card that gives every moved file the time of the move: files are known by what they hold.
class ShpExportKilledAtEveryMoveOnARetimingCard : public ShpExportKillTable
{};
// On FAT every third move from the first, second and third: three tables.
class ShpExportKilledOnFatAtEveryThirdMove : public ShpExportKillTable
{
protected:
    // Every third move from move (1, 2 or 3), those of them in the suite's range.
    void expectEveryThirdKillFrom(int move, bool stagingFolderRemoved = false)
    {
        const int first = GetParam().first + ((move - GetParam().first) % 3 + 3) % 3;
        exportOlderThenAddALibrary(QStringLiteral("New"), QStringLiteral("Parcel N"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QDir(cardFolder("out")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(cardFolder("out")));
        FatCard card;
        const QString why = card.mountOver(cardFolder("out"));
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_writesKeepTheirBytes = false;
        expectEveryKillOfTheExportLeaves(
            QStringLiteral("renameat2"), Left::Older,
            [&] {
                if (stagingFolderRemoved)
                    removeStagingFolders();
                ASSERT_TRUE(card.remount());
            },
            first, GetParam().last, 3);
    }
};
class ShpExportKilledOnFatFromTheFirstMove : public ShpExportKilledOnFatAtEveryThirdMove
{};
class ShpExportKilledOnFatFromTheSecondMove : public ShpExportKilledOnFatAtEveryThirdMove
{};
class ShpExportKilledOnFatFromTheThirdMove : public ShpExportKilledOnFatAtEveryThirdMove
{};
class ShpExportKilledOnFatWithItsStagingFolderGone : public ShpExportKilledOnFatAtEveryThirdMove
{};

TEST_P(ShpExportKilledAtEveryMove, LeavesExactlyTheOlderExport)
{
    expectEveryKillLeaves(QStringLiteral("renameat2"), Left::Older);
}

TEST_P(ShpExportKilledAtEveryMoveWithItsStagingFolderGone, LeavesExactlyTheOlderExport)
{
    expectEveryKillLeaves(QStringLiteral("renameat2"), Left::Older,
                          [this] { removeStagingFolders(); });
}

TEST_P(ShpExportKilledAtEveryNoteWrite, LeavesExactlyTheOlderExport)
{
    expectEveryKillLeaves(QStringLiteral("rename"), Left::Older);
}

TEST_P(ShpExportKilledWhileClearingUp, LeavesExactlyTheNewerExport)
{
    expectEveryKillLeaves(QStringLiteral("rmdir"), Left::Newer);
}

// Every file on the card, moved or not, gets a time none of them had when the kill came.
TEST_P(ShpExportKilledAtEveryMoveOnARetimingCard, LeavesExactlyTheOlderExport)
{
    ASSERT_TRUE(toolPresent(QStringLiteral("touch")));
    expectEveryKillLeaves(QStringLiteral("renameat2"), Left::Older, [this] {
        int exitCode = -1;
        runTool(QStringLiteral("find"),
                {cardFolder("out"), QStringLiteral("-type"), QStringLiteral("f"),
                 QStringLiteral("-exec"), QStringLiteral("touch"), QStringLiteral("-d"),
                 QStringLiteral("2001-02-03 04:05:06"), QStringLiteral("{}"), QStringLiteral("+")},
                &exitCode);
        ASSERT_EQ(exitCode, 0);
    });
}

// The export folder on a FAT32 card (fusefat), taken out and put back after each kill, so that
// the start sees the times the card keeps. ASCII names: fusefat's long names are ASCII only.
TEST_P(ShpExportKilledOnFatFromTheFirstMove, LeavesExactlyTheOlderExport)
{
    expectEveryThirdKillFrom(1);
}

TEST_P(ShpExportKilledOnFatFromTheSecondMove, LeavesExactlyTheOlderExport)
{
    expectEveryThirdKillFrom(2);
}

TEST_P(ShpExportKilledOnFatFromTheThirdMove, LeavesExactlyTheOlderExport)
{
    expectEveryThirdKillFrom(3);
}

// Every third move from the second, the staging folder removed after each kill.
TEST_P(ShpExportKilledOnFatWithItsStagingFolderGone, LeavesExactlyTheOlderExport)
{
    expectEveryThirdKillFrom(2, true);
}

// After a kill inside the commit a newer complete export is written over the folder (by a PC)
// and the user keeps hidden folders of names like the program's: at the start the newer export
// stays whole and the user's folders stay.
TEST_P(ShpExportKillTest, ANewerExportAndTheUsersFoldersStay)
{
    exportOlderThenAddALibrary();
    ASSERT_FALSE(HasFatalFailure());
    restoreOlder();
    const HelperRun run = killedExport(QStringLiteral("renameat2"), 5);
    ASSERT_TRUE(run.killed) << run.output.toStdString();
    ASSERT_GT(hiddenEntries(cardFolder("out")).size(), 0);
    int exitCode = -1;
    runTool(QStringLiteral("cp"),
            {QStringLiteral("-R"), cardFolder("ref/A/."), cardFolder("out/A")}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    const QStringList users{QStringLiteral(".A.old-backup"), QStringLiteral(".A.part-backup")};
    for (const QString& folder : users)
        writeBytes(cardFolder("out/") + folder + QStringLiteral("/mine.txt"), "the user's");

    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_EQ(contentsOf(cardFolder("out/A")), m_newer);
    EXPECT_EQ(hiddenEntries(cardFolder("out")), users);
    for (const QString& folder : users)
        EXPECT_EQ(readFile(cardFolder("out/") + folder + QStringLiteral("/mine.txt")),
                  "the user's");
    EXPECT_EQ(journalFiles(), QStringList());
}

// An export killed inside its commit, then one byte of a file it had moved in changed (same
// size): the start keeps the older file aside, and its note. A complete export of the project,
// changed since, follows.
class ShpExportAfterAStayingNote : public ShpExportKillTest
{
protected:
    // The older export in "out", the newer killed over it once both the newer points file and
    // the new library's files are in, one byte of the points file changed, and a start: the
    // note stays. Then the project changes again (a point renamed, the road), and its export
    // into "ref2" is what a complete export leaves (m_complete).
    void leaveAStayingNote()
    {
        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
        exportThroughThePage(QStringLiteral("out"));
        m_older = contentsOf(cardFolder("out/A"));
        ASSERT_TRUE(m_keep.isValid());
        copyFolder(cardFolder("out/A"), m_keep.filePath(QStringLiteral("A")));
        // The newer export: a point more, and a library of its own with a point.
        insertPoint(QStringLiteral("P3"), 1, ctrl().GetDefaultPointFeatureID(), 114.0003);
        makeDatabaseLib(QStringLiteral("New"), {QStringLiteral("Parcel N")});
        QVector<FeatureLibList> libs{
            harness().document().GetFeatureLibMgr().GetAllFeatureLib().last()};
        ASSERT_TRUE(m_project->ImportLib(libs));
        int libId = 0;
        ASSERT_TRUE(m_project->GetLibMgr().GetLibIdByName(libId, QStringLiteral("New")));
        insertPoint(QStringLiteral("N1"), libId,
                    m_project->GetLibMgr().getFeaturesIdFromLibId(libId, nullptr).value(0), 114.01);
        exportThroughThePage(QStringLiteral("ref"));
        m_newer = contentsOf(cardFolder("ref/A"));
        // The file of the default library's points: the newer export has another one.
        QString points;
        for (auto file = m_older.hashes.cbegin(); file != m_older.hashes.cend(); ++file)
            if (file.key().endsWith(QLatin1String(".dbf")) &&
                m_newer.hashes.value(file.key()) != file.value())
                points = file.key();
        ASSERT_FALSE(points.isEmpty()) << described(m_newer);

        // Killed once both the newer points file and the new library's files are in.
        const QString parcel = QStringLiteral("New/Parcel N.dbf");
        const auto bothIn = [&] {
            const Contents now = contentsOf(cardFolder("out/A"));
            return now.hashes.value(points) == m_newer.hashes.value(points) &&
                   now.hashes.value(parcel) == m_newer.hashes.value(parcel);
        };
        ASSERT_GT(killedOnceItLeaves(bothIn), 0);
        ASSERT_TRUE(bothIn());
        QByteArray changed = readFile(cardFolder("out/A/") + points);
        ASSERT_GT(changed.size(), 2);
        changed[changed.size() - 2] = changed.at(changed.size() - 2) == 'x' ? 'y' : 'x';
        writeBytes(cardFolder("out/A/") + points, changed);
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_EQ(layerThatDoesNotOpen(cardFolder("out/A")), QString());
        ASSERT_EQ(journalFiles(), QStringList{QStringLiteral("staging.lst")});

        QSqlQuery rename(*m_project->GetDabaBase());
        ASSERT_TRUE(
            rename.exec(QStringLiteral("update Gis_Data set NAME='P0 road' where NAME='P0'")));
        exportThroughThePage(QStringLiteral("ref2"));
        m_complete = contentsOf(cardFolder("ref2/A"));
        ASSERT_FALSE(m_complete == m_newer);
    }

    // The folder holds exactly expected, every layer opens, and nothing stands beside it, also
    // after two more starts.
    void expectEveryStartKeeps(const Contents& expected, const std::string& where)
    {
        for (int start = 0; start <= 2; ++start) {
            if (start > 0)
                CPProjectMgr::RecoverInterruptedExports();
            const Contents after = contentsOf(cardFolder("out/A"));
            EXPECT_EQ(after.entries, expected.entries)
                << where << ", start " << start << ": " << described(after);
            EXPECT_EQ(after.hashes, expected.hashes)
                << where << ", start " << start << ": differing "
                << differingFiles(after, expected);
            EXPECT_EQ(layerThatDoesNotOpen(cardFolder("out/A")), QString())
                << where << ", start " << start;
        }
    }

    Contents m_complete;
};

// The complete export ends the note: no start after it undoes any of its files.
TEST_P(ShpExportAfterAStayingNote, NoStartUndoesALaterCompleteExport)
{
    ASSERT_NO_FATAL_FAILURE(leaveAStayingNote());
    exportThroughThePage(QStringLiteral("out"));
    expectEveryStartKeeps(m_complete, "after the complete export");
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
    EXPECT_EQ(journalFiles(), QStringList());
}

// The program's folder, where the export would be noted, is full: the export is refused and
// says why, and no start changes what stands there. With room again the export goes through.
// Each a suite of its own, so that they run side by side, each within its own time limit.
class ShpExportAfterAStayingNoteWithTheProgramFolderFull : public ShpExportAfterAStayingNote
{};
class ShpExportIntoTwoFoldersWithTheProgramFolderFull : public ShpExportAfterAStayingNote
{};

TEST_P(ShpExportAfterAStayingNoteWithTheProgramFolderFull, TheExportIsRefusedAndNothingIsUndone)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_TRUE(mountCardOver(platform::programFolder()));
    ASSERT_NO_FATAL_FAILURE(leaveAStayingNote());
    const Contents stayed = contentsOf(cardFolder("out/A"));
    ASSERT_TRUE(fillUp(platform::programFolder(), QStringLiteral("filler")));

    EXPECT_EQ(failedExportThroughThePage(QStringLiteral("out")), kNotNoted);
    expectEveryStartKeeps(stayed, "after the refused export");
    ASSERT_TRUE(QFile::remove(platform::programFolder() + QStringLiteral("/filler")));
    CPProjectMgr::RecoverInterruptedExports();
    expectEveryStartKeeps(stayed, "with room again");

    exportThroughThePage(QStringLiteral("out"));
    expectEveryStartKeeps(m_complete, "after the complete export");
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
    EXPECT_EQ(journalFiles(), QStringList());
}

// The newer export killed into two folders once its new library is in; a byte of that library
// changed in the second, so that its note stays; a start with the program's folder full puts the
// first back but cannot end its note. The export into the first with the folder still full, then
// room: no start takes out anything the user was told is there.
TEST_P(ShpExportIntoTwoFoldersWithTheProgramFolderFull, NoStartUndoesTheLastExport)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_TRUE(mountCardOver(platform::programFolder()));
    exportOlderThenAddALibrary(QStringLiteral("New"), QStringLiteral("Parcel N"));
    ASSERT_FALSE(HasFatalFailure());
    const int n = killedOnceItLeaves([&] {
        return QFileInfo::exists(cardFolder("out/A/New/Parcel N.dbf")) &&
               !replacedFileIn(QStringLiteral("out")).isEmpty();
    });
    ASSERT_GT(n, 0);
    ASSERT_TRUE(QDir().mkpath(cardFolder("two")));
    copyFolder(m_keep.filePath(QStringLiteral("A")), cardFolder("two/A"));
    ASSERT_TRUE(killedExport(QStringLiteral("renameat2"), n, QStringLiteral("two")).killed);
    const QString replaced = cardFolder("two/A/") + replacedFileIn(QStringLiteral("two"));
    QByteArray changed = readFile(replaced);
    ASSERT_GT(changed.size(), 2);
    changed[changed.size() - 2] = changed.at(changed.size() - 2) == 'x' ? 'y' : 'x';
    writeBytes(replaced, changed);
    // The project changes again (a point renamed, the road): the next export keeps the new
    // library as the killed one had it, and differs from it in the points.
    QSqlQuery rename(*m_project->GetDabaBase());
    ASSERT_TRUE(rename.exec(QStringLiteral("update Gis_Data set NAME='P0 road' where NAME='P0'")));
    exportThroughThePage(QStringLiteral("ref2"));
    const Contents complete = contentsOf(cardFolder("ref2/A"));
    ASSERT_FALSE(complete == m_newer);
    ASSERT_TRUE(fillUp(platform::programFolder(), QStringLiteral("filler")));
    CPProjectMgr::RecoverInterruptedExports();
    ASSERT_EQ(contentsOf(cardFolder("out/A")), m_older);

    const QString shown = failedExportThroughThePage(QStringLiteral("out"));
    EXPECT_EQ(shown, kNotNoted);
    // What the user was told stands there.
    const Contents& told = shown == kNotNoted ? m_older : complete;
    expectEveryStartKeeps(told, "the program's folder full");
    ASSERT_TRUE(QFile::remove(platform::programFolder() + QStringLiteral("/filler")));
    expectEveryStartKeeps(told, "with room again");

    exportThroughThePage(QStringLiteral("out"));
    expectEveryStartKeeps(complete, "after the complete export");
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
}

// Killed inside its commit, with its note then cut short (a card pulled while it was written):
// the start says in the log that it cannot act on the line, and leaves the folder as the kill
// left it. The next export through the page leaves exactly itself, every layer opening, and
// nothing beside the folder, also after a start.
class ShpExportWithItsNoteCutShort : public ShpExportKillTest
{};

TEST_P(ShpExportWithItsNoteCutShort, TheNextExportLeavesOnlyItself)
{
    exportOlderThenAddALibrary();
    ASSERT_FALSE(HasFatalFailure());
    restoreOlder();
    const HelperRun run = killedExport(QStringLiteral("renameat2"), 5);
    ASSERT_TRUE(run.killed) << run.output.toStdString();
    QFile journal(platform::programFolder() + QStringLiteral("/staging.lst"));
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    ASSERT_TRUE(journal.resize(journal.size() - 3));
    journal.close();
    ASSERT_NE(hiddenEntries(cardFolder("out")), QStringList());
    {
        const ProgramLog log;
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_TRUE(log.contains(
            QStringLiteral("Not acting on line 1 of the notes: the line is cut short")))
            << log.text().toStdString();
    }

    exportThroughThePage(QStringLiteral("out"));
    for (int start = 0; start <= 1; ++start) {
        if (start > 0)
            CPProjectMgr::RecoverInterruptedExports();
        const Contents after = contentsOf(cardFolder("out/A"));
        EXPECT_EQ(after.entries, m_newer.entries) << "start " << start << ": " << described(after);
        EXPECT_EQ(after.hashes, m_newer.hashes)
            << "start " << start << ": differing " << differingFiles(after, m_newer);
        EXPECT_EQ(layerThatDoesNotOpen(cardFolder("out/A")), QString()) << "start " << start;
        EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList()) << "start " << start;
        EXPECT_EQ(journalFiles(), QStringList()) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(LargeScreen, ShpExportKillTest, testing::Values(kLargeScreen), screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, ShpExportWithItsNoteCutShort, testing::Values(kLargeScreen),
                         screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, ShpExportAfterAStayingNote, testing::Values(kLargeScreen),
                         screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, ShpExportAfterAStayingNoteWithTheProgramFolderFull,
                         testing::Values(kLargeScreen), screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, ShpExportIntoTwoFoldersWithTheProgramFolderFull,
                         testing::Values(kLargeScreen), screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, ShpExportKilledWhileClearingUp, testing::Values(KillCalls{}),
                         largeScreen);

// The export makes 35 moves: the move tables run in four suites of nine calls each.
#define SONDRIX_KILLED_AT_MOVES(Table)                                                             \
    INSTANTIATE_TEST_SUITE_P(Calls1To9, Table, testing::Values(KillCalls{1, 9}), largeScreen);     \
    INSTANTIATE_TEST_SUITE_P(Calls10To18, Table, testing::Values(KillCalls{10, 18}), largeScreen); \
    INSTANTIATE_TEST_SUITE_P(Calls19To27, Table, testing::Values(KillCalls{19, 27}), largeScreen); \
    INSTANTIATE_TEST_SUITE_P(Calls28On, Table, testing::Values(KillCalls{28}), largeScreen)

SONDRIX_KILLED_AT_MOVES(ShpExportKilledAtEveryMove);
SONDRIX_KILLED_AT_MOVES(ShpExportKilledAtEveryMoveWithItsStagingFolderGone);
SONDRIX_KILLED_AT_MOVES(ShpExportKilledAtEveryMoveOnARetimingCard);
SONDRIX_KILLED_AT_MOVES(ShpExportKilledOnFatFromTheFirstMove);
SONDRIX_KILLED_AT_MOVES(ShpExportKilledOnFatFromTheSecondMove);
SONDRIX_KILLED_AT_MOVES(ShpExportKilledOnFatFromTheThirdMove);
SONDRIX_KILLED_AT_MOVES(ShpExportKilledOnFatWithItsStagingFolderGone);
#undef SONDRIX_KILLED_AT_MOVES

// 22 writes of its notes, in four suites; the last holds the write that completes the commit.
INSTANTIATE_TEST_SUITE_P(Calls1To6, ShpExportKilledAtEveryNoteWrite,
                         testing::Values(KillCalls{1, 6}), largeScreen);
INSTANTIATE_TEST_SUITE_P(Calls7To12, ShpExportKilledAtEveryNoteWrite,
                         testing::Values(KillCalls{7, 12}), largeScreen);
INSTANTIATE_TEST_SUITE_P(Calls13To18, ShpExportKilledAtEveryNoteWrite,
                         testing::Values(KillCalls{13, 18}), largeScreen);
INSTANTIATE_TEST_SUITE_P(Calls19On, ShpExportKilledAtEveryNoteWrite, testing::Values(KillCalls{19}),
                         largeScreen);

} // namespace

} // namespace ShpExportKillTest_cpp

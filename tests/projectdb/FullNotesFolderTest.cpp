// "Export Project" while the program's folder, where the notes of exports are kept, is full: at
// each moment of an export (before it, once its note is written, once its commit is noted) and
// at the start after it. Each export is killed at every move of its commit and followed by a
// start with the folder still full, then one with room: the folder holds what the user was last
// told of, and the next complete export leaves nothing beside it. Then the sequences in which an
// export came after a note that stayed: no start undoes what the user was told is complete. Last
// the completion of a commit with notes that end at a block boundary: it goes into the room its
// plan kept, and where the file system keeps none the commit is undone at once.

#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/StagingJournal.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include <sys/mount.h>
#include <sys/statvfs.h>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace FullNotesFolderTest_cpp {

using sondrix::test::copyKeepingTimes;
using sondrix::test::differences;
using sondrix::test::exportSurvey;
using sondrix::test::fillUp;
using sondrix::test::hiddenEntries;
using sondrix::test::LogSince;
using sondrix::test::mountCardOver;
using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::reserveRoom;
using sondrix::test::runProgram;
using sondrix::test::runSqlOnFile;
using sondrix::test::smallCardPath;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeBytes;
using sondrix::test::writeSurveyPhotos;

namespace {

// The program's folder: room for its files and the notes of a few exports.
constexpr qint64 kProgramFolderBytes = 256 * 1024;
constexpr int kPhotos = 8;
// Far more moves than one export makes: a table that does not end is a fault.
constexpr int kMaxCalls = 100;
// Room for the lines one export logs, kept while the program's folder is full.
constexpr qint64 kLogRoomBytes = 16 * 1024;
const char* const kRefusal = "the notes of the export could not be written into";
const char* const kToldNothingExported =
    "Told: Nothing was exported: the export could not be noted in the program's folder";

// When the helper's program folder is filled (SIGUSR1): after the fillAtCall-th call of
// fillAfter, one that writes the notes (a new journal is linked in, one that stands is renamed
// over); when it is killed: at the n-th move (0: never), or at the n-th rename onto the notes,
// which is not done, so that the file written for it stays (0: never; alone). fallocateError: what
// every fallocate fails with instead (an errno's name), as on a file system that keeps no room.
struct Injected
{
    const char* fillAfter = nullptr;
    int killAtMove = 0;
    int fillAtCall = 1;
    int killAtNotesRename = 0;
    const char* fallocateError = nullptr;
};

QString journalPath()
{
    return platform::programFolder() + QStringLiteral("/staging.lst");
}

ProgramRun helperRun(const Injected& injected, const QStringList& arguments)
{
    const QString helper = QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER);
    // A rename of the notes is chosen by its file, whatever else the helper renames.
    if (injected.killAtNotesRename > 0) {
        EXPECT_TRUE(injected.killAtMove == 0 && injected.fillAfter == nullptr &&
                    injected.fallocateError == nullptr)
            << "a kill at a rename of the notes goes alone";
        return sondrix::test::runKilledAtRenameOnto(journalPath(), helper, arguments,
                                                    injected.killAtNotesRename);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check at exit stops the process with ptrace, which strace already holds.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    // Only traced calls are injected.
    QStringList strace{
        QStringLiteral("-f"), QStringLiteral("-qq"),
        QStringLiteral("-o"), QStringLiteral("/dev/null"),
        QStringLiteral("-e"), QStringLiteral("trace=renameat2,rename,linkat,fallocate")};
    if (injected.killAtMove > 0)
        strace << QStringLiteral("-e")
               << QStringLiteral("inject=renameat2:signal=KILL:when=%1").arg(injected.killAtMove);
    if (injected.fillAfter != nullptr)
        strace << QStringLiteral("-e")
               << QStringLiteral("inject=%1:signal=USR1:when=%2")
                      .arg(QLatin1String(injected.fillAfter))
                      .arg(injected.fillAtCall);
    if (injected.fallocateError != nullptr)
        strace << QStringLiteral("-e")
               << QStringLiteral("inject=fallocate:error=%1")
                      .arg(QLatin1String(injected.fallocateError));
    return runProgram(QStringLiteral("strace"), strace + QStringList{helper} + arguments,
                      environment);
}

QStringList journalFiles()
{
    return QDir(platform::programFolder())
        .entryList({QStringLiteral("staging.lst*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Hidden entries beside a folder that belong to exports into it.
QStringList leftoversBeside(const QString& target)
{
    const QFileInfo info(target);
    QStringList left = hiddenEntries(info.path());
    left.erase(std::remove_if(left.begin(), left.end(),
                              [&](const QString& name) {
                                  return !name.startsWith(QLatin1Char('.') + info.fileName() +
                                                          QLatin1Char('.'));
                              }),
               left.end());
    return left;
}

// The program's folder on a small card of its own and the device on a roomy one, where syncs
// cost nothing: the card the exports go to has room while the program's folder has none.
class FullNotesFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"strace", "cp", "diff", "sqlite3", "mount"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is installed by scripts/install-deps";
    }

    // Inside the card's namespace: the device, the project and the older and newer exports.
    void prepare()
    {
        ASSERT_TRUE(m_device.isValid());
        const ProgramRun mounted = runProgram(QStringLiteral("mount"),
                                              {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                               QStringLiteral("-o"), QStringLiteral("size=128m"),
                                               QStringLiteral("sondrix-device"), m_device.path()});
        ASSERT_EQ(mounted.exitCode, 0) << mounted.output.toStdString();
        m_deviceMounted = true;
        m_tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_device.path()));
        m_root.emplace();
        ASSERT_TRUE(m_kept.isValid());
        m_project = m_root->makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_out = m_root->makeFolder(QStringLiteral("Storage Card/out")) + QStringLiteral("/Survey");
        ASSERT_TRUE(mountCardOver(m_root->makeFolder(QStringLiteral("Program Files/app"))));

        ASSERT_NO_FATAL_FAILURE(writePhotos(0, "Media"));
        ASSERT_TRUE(exportHere(m_out));
        copyKeepingTimes(m_out, kept("older"));
        // The project changes: a feature type more, every photo taken again, and a photo folder
        // the older export does not have.
        runSqlOnFile(m_project + QStringLiteral("/Survey.kzx2"),
                     {QStringLiteral("insert into Feature_TYPE values (10, 'Road', 2, '', 1)")});
        ASSERT_NO_FATAL_FAILURE(writePhotos(1, "Media"));
        ASSERT_NO_FATAL_FAILURE(writePhotos(2, "Media2"));
        const QString reference = m_root->filePath(QStringLiteral("Storage Card/ref/Survey"));
        ASSERT_TRUE(exportHere(reference));
        copyKeepingTimes(reference, kept("newer"));
        ASSERT_NE(differences(kept("older"), kept("newer")), QString());
    }

    // The device's card goes with what is mounted in it (the program's folder), so that its
    // folder, in the temporary folder the test found, goes too; TMPDIR is as it was.
    void TearDown() override
    {
        if (!m_deviceMounted)
            return;
        m_root.reset();
        EXPECT_EQ(::umount2(QFile::encodeName(m_device.path()).constData(), MNT_DETACH), 0);
        if (m_tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpdir);
    }

    void writePhotos(int round, const char* folder) const
    {
        ASSERT_TRUE(writeSurveyPhotos(m_project + QLatin1Char('/') + QLatin1String(folder), round,
                                      kPhotos));
    }

    bool exportHere(const QString& target, QString* failure = nullptr) const
    {
        return exportSurvey(m_project, target, failure);
    }

    ProgramRun exportInHelper(const QString& target, const Injected& injected) const
    {
        return helperRun(injected, {QStringLiteral("export"), m_root->path(), m_project,
                                    QStringLiteral("Survey.kzx2"), target});
    }

    QString kept(const char* name) const { return m_kept.filePath(QLatin1String(name)); }

    void fillTheProgramFolder()
    {
        ASSERT_TRUE(fillUp(platform::programFolder(), QStringLiteral("filler-%1").arg(++m_fills)));
    }

    // Room again: every filler goes.
    static void makeRoom()
    {
        for (const QString& name :
             QDir(platform::programFolder()).entryList({QStringLiteral("filler*")}, QDir::Files))
            QFile::remove(platform::programFolder() + QLatin1Char('/') + name);
    }

    // An empty log.txt with room kept for the next export's lines, which a full folder would
    // leave out.
    static void keepRoomForTheLog()
    {
        const QString log = platform::programFolder() + QStringLiteral("/log.txt");
        ASSERT_TRUE(QFile::resize(log, 0) || !QFileInfo::exists(log));
        ASSERT_TRUE(reserveRoom(log, kLogRoomBytes));
    }

    // The target holds exactly the export kept under that name.
    void expectHolds(const char* expected, const QString& target, const std::string& where)
    {
        EXPECT_EQ(differences(kept(expected), target), QString()) << where;
    }

    // A complete export and a start leave exactly the newer export, and nothing beside it.
    void expectTheNextExportLeavesNothing(const QString& target, const std::string& where)
    {
        QString failure;
        ASSERT_TRUE(exportHere(target, &failure)) << where << failure.toStdString();
        CPProjectMgr::RecoverInterruptedExports();
        expectHolds("newer", target, where + ", then a complete export and a start");
        EXPECT_EQ(leftoversBeside(target), QStringList()) << where;
    }

    QTemporaryDir m_device;
    bool m_deviceMounted = false;
    QByteArray m_tmpdir;
    std::optional<TempDeviceRoot> m_root;
    QTemporaryDir m_kept;
    QString m_project;
    QString m_out;
    int m_fills = 0;
};

// When the program's folder fills: before the export (the test fills it), or in the helper after
// its first write of the notes (the staging folder's, which makes the journal) or its second
// (the commit's plan, over the journal).
struct Moment
{
    const char* name;
    bool fullBefore;
    const char* fillAfter;
    bool refused; // the export does not start
};

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

class ExportWithTheProgramFolderFilled : public FullNotesFolderTest,
                                         public ::testing::WithParamInterface<Moment>
{};

TEST_P(ExportWithTheProgramFolderFilled, EveryStartKeepsWhatTheUserWasTold)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_NO_FATAL_FAILURE(prepare());
    int kills = 0;
    for (int n = 1;; ++n) {
        const std::string where =
            std::string(GetParam().name) + ", killed at move " + std::to_string(n);
        ASSERT_LT(n, kMaxCalls) << where;
        makeRoom();
        QFile::remove(journalPath());
        copyKeepingTimes(kept("older"), m_out);
        ASSERT_NO_FATAL_FAILURE(keepRoomForTheLog());
        if (GetParam().fullBefore) {
            ASSERT_NO_FATAL_FAILURE(fillTheProgramFolder());
        }
        const LogSince log;
        const ProgramRun exported = exportInHelper(m_out, {GetParam().fillAfter, n});
        // What the user was told: the newer export only when it said it is complete.
        const char* told = !exported.killed && exported.exitCode == 0 ? "newer" : "older";
        if (!exported.killed) {
            EXPECT_EQ(exported.exitCode, GetParam().refused ? 1 : 0)
                << where << exported.output.toStdString();
            // Told so: its log line finds no room in the same folder.
            EXPECT_EQ(exported.output.contains(QLatin1String(kToldNothingExported)),
                      GetParam().refused)
                << where << exported.output.toStdString();
            EXPECT_EQ(
                log.contains(QStringLiteral("Warning: Not exporting into %1 : %2 %3")
                                 .arg(m_out, QLatin1String(kRefusal), platform::programFolder())),
                GetParam().refused)
                << where << log.text().toStdString();
        }
        kills += exported.killed;
        ASSERT_NO_FATAL_FAILURE(fillTheProgramFolder());
        CPProjectMgr::RecoverInterruptedExports();
        expectHolds(told, m_out, where + ", a start with the folder full");
        makeRoom();
        CPProjectMgr::RecoverInterruptedExports();
        expectHolds(told, m_out, where + ", a start with room");
        expectTheNextExportLeavesNothing(m_out, where);
        EXPECT_EQ(journalFiles(), QStringList()) << where;
        if (!exported.killed || HasFailure())
            break;
    }
    // A refused export moves nothing: no move to kill.
    EXPECT_EQ(kills == 0, GetParam().refused);
    std::printf("%s: killed at each of its %d moves\n", GetParam().name, kills);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ExportWithTheProgramFolderFilled,
    testing::Values(Moment{"FullBeforeTheExport", true, nullptr, true},
                    Moment{"FilledOnceItsNoteIsWritten", false, "linkat", true},
                    Moment{"FilledOnceItsCommitIsNoted", false, "rename", false}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

class AnExportAfterAStayingNote : public FullNotesFolderTest
{
protected:
    // The newer export killed into target, over the older, at the first move after which its
    // photo folders are in; that move (found when 0) is kept in move.
    void killTheNewerInto(const QString& target, int& move)
    {
        for (int n = move > 0 ? move : 1;; ++n) {
            ASSERT_LT(n, kMaxCalls);
            copyKeepingTimes(kept("older"), target);
            const ProgramRun killed = exportInHelper(target, {nullptr, n});
            ASSERT_TRUE(killed.killed) << n << ": " << killed.output.toStdString();
            if (QFileInfo::exists(target + QStringLiteral("/Media2"))) {
                move = n;
                return;
            }
            ASSERT_EQ(move, 0) << "the photo folders are not in after move " << n;
            CPProjectMgr::RecoverInterruptedExports();
        }
    }

    // One byte of a photo the killed export moved in, the size kept.
    static void changeAPhoto(const QString& target)
    {
        QFile photo(target + QStringLiteral("/Media/p01.jpg"));
        ASSERT_TRUE(photo.open(QIODevice::ReadWrite));
        QByteArray bytes = photo.readAll();
        ASSERT_GT(bytes.size(), 10);
        bytes[bytes.size() - 3] = static_cast<char>(bytes.at(bytes.size() - 3) ^ 0x55);
        ASSERT_TRUE(photo.seek(0));
        ASSERT_EQ(photo.write(bytes), bytes.size());
    }

    // The newer export into target with the program's folder full, in a process of its own, then
    // room and a start: the target holds what the export said, and the same after the next start.
    void exportWithTheFolderFullThenStart(const QString& target, const char* before)
    {
        ASSERT_NO_FATAL_FAILURE(fillTheProgramFolder());
        const ProgramRun exported = exportInHelper(target, {});
        ASSERT_FALSE(exported.killed) << exported.output.toStdString();
        const bool complete = exported.exitCode == 0;
        EXPECT_FALSE(complete) << "an export with the program's folder full said it is complete";
        EXPECT_TRUE(exported.output.contains(QLatin1String(kToldNothingExported)))
            << exported.output.toStdString();
        const QString told = complete ? kept("newer") : kept(before);
        EXPECT_EQ(differences(told, target), QString()) << "after the export";
        makeRoom();
        for (int start = 1; start <= 2; ++start) {
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_EQ(differences(told, target), QString()) << "start " << start;
        }
    }
};

// The killed export's note stays (a changed photo); the program's folder fills; the next export
// is refused, saying why, and every start keeps the target as it was before it.
TEST_F(AnExportAfterAStayingNote, IsRefusedAndNoStartChangesTheTarget)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_NO_FATAL_FAILURE(prepare());
    int move = 0;
    ASSERT_NO_FATAL_FAILURE(killTheNewerInto(m_out, move));
    ASSERT_NO_FATAL_FAILURE(changeAPhoto(m_out));
    CPProjectMgr::RecoverInterruptedExports();
    ASSERT_EQ(journalFiles(), QStringList{QStringLiteral("staging.lst")});
    copyKeepingTimes(m_out, kept("stayed"));

    exportWithTheFolderFullThenStart(m_out, "stayed");
    expectTheNextExportLeavesNothing(m_out, "the note stayed");
    EXPECT_EQ(journalFiles(), QStringList());
}

// Killed into two folders; a note stays for the second (a changed photo); a start with the
// program's folder full puts the first back but cannot end its note; an export into the first
// with the folder still full, then room: no start takes out what the user was told is there.
TEST_F(AnExportAfterAStayingNote, IntoAnotherTargetNoStartUndoesTheLastExport)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_NO_FATAL_FAILURE(prepare());
    const QString two =
        m_root->makeFolder(QStringLiteral("Storage Card/two")) + QStringLiteral("/Survey");
    int move = 0;
    ASSERT_NO_FATAL_FAILURE(killTheNewerInto(m_out, move));
    ASSERT_NO_FATAL_FAILURE(killTheNewerInto(two, move));
    ASSERT_NO_FATAL_FAILURE(changeAPhoto(two));
    ASSERT_NO_FATAL_FAILURE(fillTheProgramFolder());
    CPProjectMgr::RecoverInterruptedExports();
    ASSERT_EQ(differences(kept("older"), m_out), QString());
    makeRoom();

    exportWithTheFolderFullThenStart(m_out, "older");
    expectTheNextExportLeavesNothing(m_out, "a note stayed for another target");
}

// Each write of the notes keeps room beyond the file's end for the completions of its commits,
// and a commit whose completion cannot be noted is undone at once. Both show only when the notes
// end at a block boundary, where the completion needs a block of its own: the notes of the
// export's plan are padded to one, and the program's folder is filled once they are written.
class TheCompletionOfACommit : public FullNotesFolderTest
{
protected:
    // Pads the notes so that the plan of the next export into target ends at a block boundary of
    // the program's folder; m_planBytes is the size of that write. The plan's size is learnt from
    // an export killed before its plan replaces the notes: the written file stays beside them.
    void padThePlanToABlockBoundary(const QString& target)
    {
        struct statvfs folder = {};
        ASSERT_EQ(::statvfs(QFile::encodeName(platform::programFolder()).constData(), &folder), 0);
        const qint64 block = static_cast<qint64>(folder.f_frsize);
        ASSERT_GT(block, 0);
        const QByteArray learning = notesOfOtherExports(target, kLearningPadding);
        writeBytes(journalPath(), learning);
        Injected beforeThePlan;
        // The first rename writes the staging folder's note, the second the plan.
        beforeThePlan.killAtNotesRename = 2;
        const ProgramRun killed = exportInHelper(target, beforeThePlan);
        ASSERT_TRUE(killed.killed) << killed.output.toStdString();
        QStringList written = journalFiles();
        written.removeOne(QStringLiteral("staging.lst"));
        ASSERT_EQ(written.size(), 1) << written.join(QLatin1Char(' ')).toStdString();
        const QByteArray plan =
            readFile(platform::programFolder() + QLatin1Char('/') + written.first());
        const QVector<StagingRecord> records = StagingJournal::parse(plan);
        ASSERT_FALSE(records.isEmpty());
        ASSERT_FALSE(records.last().moved.isEmpty()) << plan.toStdString();
        CPProjectMgr::RecoverInterruptedExports();
        ASSERT_EQ(journalFiles(), QStringList());
        ASSERT_EQ(differences(kept("older"), target), QString());

        const qint64 padding = learning.size() + (block - plan.size() % block) % block;
        m_planBytes = plan.size() - learning.size() + padding;
        ASSERT_EQ(m_planBytes % block, 0);
        writeBytes(journalPath(), notesOfOtherExports(target, padding));
    }

    // Notes of other exports beside target whose commits never began, of bytes in all: a start
    // ends them, and nothing of them is on the card.
    static QByteArray notesOfOtherExports(const QString& target, qint64 bytes)
    {
        const qint64 lines = (bytes + kLongestPaddingLine - 1) / kLongestPaddingLine;
        QByteArray notes;
        for (qint64 i = 0; i < lines; ++i)
            notes += noteNeverBegun(target, i, bytes / lines + (i < bytes % lines ? 1 : 0));
        EXPECT_EQ(notes.size(), bytes);
        return notes;
    }

    // The note of an export into "older-<i>-x…x" beside target that noted its staging folder
    // and no more, as the notes write it, of length bytes with its line break. The name stands
    // in the target and in its staging folder's name; the type-only volume of a card makes up an
    // odd byte.
    static QByteArray noteNeverBegun(const QString& target, qint64 i, qint64 length)
    {
        const auto note = [&](qint64 padding, bool volume) {
            const QString name = QStringLiteral("older-%1-").arg(i) + QString(padding, u'x');
            StagingRecord record;
            record.target = QFileInfo(target).path() + QLatin1Char('/') + name;
            record.staging = QLatin1Char('.') + name + QStringLiteral(".part-abcdef");
            if (volume)
                record.volume = "ef53:";
            return StagingJournal::format({record});
        };
        const bool volume = (length - note(0, false).size()) % 2 != 0;
        const qint64 missing = length - note(0, volume).size();
        EXPECT_GE(missing, 0) << "a line of " << length << " bytes is too short for a note";
        return note(missing / 2, volume);
    }

    static Injected fillOnceThePlanIsNoted()
    {
        Injected injected;
        injected.fillAfter = "rename";
        injected.fillAtCall = 2;
        return injected;
    }

    // With the program's folder still full and with room again, a start keeps what the target
    // holds: the export the user was last told of.
    void expectEveryStartKeeps(const char* told)
    {
        CPProjectMgr::RecoverInterruptedExports();
        expectHolds(told, m_out, "a start with the folder full");
        makeRoom();
        CPProjectMgr::RecoverInterruptedExports();
        expectHolds(told, m_out, "a start with room");
        expectTheNextExportLeavesNothing(m_out, told);
        EXPECT_EQ(journalFiles(), QStringList());
    }

    static constexpr qint64 kLearningPadding = 1000;
    static constexpr qint64 kLongestPaddingLine = 400;
    qint64 m_planBytes = 0;
};

// The program's folder fills once the plan is noted: the completion goes into the block the plan
// kept, the export is complete and every start keeps it.
TEST_F(TheCompletionOfACommit, FitsInTheRoomItsPlanKept)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(padThePlanToABlockBoundary(m_out));

    const ProgramRun exported = exportInHelper(m_out, fillOnceThePlanIsNoted());
    ASSERT_FALSE(exported.killed) << exported.output.toStdString();
    EXPECT_EQ(exported.exitCode, 0) << exported.output.toStdString();
    expectHolds("newer", m_out, "after the export");
    // The plan as written, the completion in the block beyond it.
    const QByteArray notes = readFile(journalPath());
    ASSERT_GT(notes.size(), m_planBytes);
    const QVector<StagingRecord> completion = StagingJournal::parse(notes.mid(m_planBytes));
    ASSERT_EQ(completion.size(), 1) << notes.mid(m_planBytes).toStdString();
    EXPECT_TRUE(completion.first().complete);
    EXPECT_EQ(completion.first().target, m_out);

    expectEveryStartKeeps("newer");
}

// EOPNOTSUPP: the file system keeps no room, which is no full folder (ENOSPC): the plan is
// written and the commit made, and only the completion finds no free block.
TEST_F(TheCompletionOfACommit, WithNoRoomKeptIsUndoneAtOnce)
{
    SONDRIX_RUN_ON_SMALL_CARD(kProgramFolderBytes);
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(padThePlanToABlockBoundary(m_out));

    Injected noRoomKept = fillOnceThePlanIsNoted();
    noRoomKept.fallocateError = "EOPNOTSUPP";
    const ProgramRun exported = exportInHelper(m_out, noRoomKept);
    ASSERT_FALSE(exported.killed) << exported.output.toStdString();
    EXPECT_EQ(exported.exitCode, 1) << exported.output.toStdString();
    EXPECT_TRUE(exported.output.contains(QLatin1String(kToldNothingExported)))
        << exported.output.toStdString();
    // Undone before the export returned: the older export, and the plan alone in the notes, no
    // part of the completion. The notes cannot say that nothing is left to undo, so the commit's
    // own folders stay beside the target with them: the start that can write ends the note by
    // them, not one that waits for them for ever.
    expectHolds("older", m_out, "after the export");
    const QStringList left = leftoversBeside(m_out);
    ASSERT_EQ(left.size(), 2) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.at(0).startsWith(QLatin1String(".Survey.old-")) &&
                left.at(1).startsWith(QLatin1String(".Survey.part-")))
        << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(readFile(journalPath()).size(), m_planBytes);

    expectEveryStartKeeps("older");
}

} // namespace

} // namespace FullNotesFolderTest_cpp

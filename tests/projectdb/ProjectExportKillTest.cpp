// "Export Project" of a project holding its database and a folder of 30 photos, over an older
// export of it, killed at every move of its commit; and for each kill inside the commit the
// start's recovery killed in turn at every call of one kind that removes or moves. After a clean
// start the folder holds exactly the older export, and nothing is left beside it. In some tables
// the newer export also comes with a second photo folder that the older one did not have.

#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include <sys/stat.h>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace ProjectExportKillTest_cpp {

using sondrix::test::copyKeepingTimes;
using sondrix::test::differences;
using sondrix::test::exportSurvey;
using sondrix::test::hiddenEntries;
using sondrix::test::ProgramLog;
using sondrix::test::ProgramRun;
using sondrix::test::runSqlOnFile;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeSurveyPhotos;

namespace {

constexpr int kPhotos = 30;
// Enough that a removal of the added folder file by file could be killed inside it.
constexpr int kAddedPhotos = 12;
// Far more calls than one export or recovery makes: a table that does not end is a fault.
constexpr int kMaxCalls = 200;

// The helper under strace, killed at the n-th call of syscall.
ProgramRun helperKilledAt(const QString& syscall, int n, const QStringList& arguments)
{
    return sondrix::test::runKilledAt(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER), syscall,
                                      n, arguments);
}

// The journal and what a write of it left.
QStringList journalFiles()
{
    return QDir(platform::programFolder())
        .entryList({QStringLiteral("staging.lst*")}, QDir::Files | QDir::Hidden | QDir::System);
}

QString journalPath()
{
    return platform::programFolder() + QStringLiteral("/staging.lst");
}

class ProjectExportKillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"strace", "cp", "diff", "sqlite3"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is installed by scripts/install-deps";
        ASSERT_TRUE(m_kept.isValid());
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_out = m_root.makeFolder(QStringLiteral("Storage Card/out"));
        m_root.makeFolder(QStringLiteral("Program Files/app"));

        ASSERT_NO_FATAL_FAILURE(writePhotos(0));
        ASSERT_TRUE(exportHere(m_out + QStringLiteral("/Survey")));
        copyKeepingTimes(m_out + QStringLiteral("/Survey"), kept("older"));
        ASSERT_EQ(QDir(kept("older/Media")).entryList(QDir::Files).size(), kPhotos);

        // The project changes: a feature type more, and every photo taken again.
        runSqlOnFile(m_project + QStringLiteral("/Survey.kzx2"),
                     {QStringLiteral("insert into Feature_TYPE values (10, 'Road', 2, '', 1)")});
        ASSERT_NO_FATAL_FAILURE(writePhotos(1));
        if (newerAddsAFolder()) {
            ASSERT_NO_FATAL_FAILURE(writePhotos(2, "Media2", kAddedPhotos));
        }
        const QString reference = m_root.filePath(QStringLiteral("Storage Card/ref/Survey"));
        ASSERT_TRUE(exportHere(reference));
        copyKeepingTimes(reference, kept("newer"));
        ASSERT_NE(differences(kept("older"), kept("newer")), QString());
    }

    // The newer export holds a photo folder "Media2" that the older one does not.
    virtual bool newerAddsAFolder() const { return false; }

    // Photos p01.jpg ... of a colour of their own in each round of photos.
    void writePhotos(int round, const char* folder = "Media", int count = kPhotos) const
    {
        ASSERT_TRUE(
            writeSurveyPhotos(m_project + QLatin1Char('/') + QLatin1String(folder), round, count));
    }

    bool exportHere(const QString& target) const { return exportSurvey(m_project, target); }

    QString kept(const char* name) const { return m_kept.filePath(QLatin1String(name)); }

    // The card's export folder holds the older export and nothing else; no notes.
    void restoreOlder()
    {
        QFile::remove(journalPath());
        QDir(m_out).removeRecursively();
        copyKeepingTimes(kept("older"), m_out + QStringLiteral("/Survey"));
    }

    ProgramRun exportKilledAt(const QString& syscall, int n)
    {
        return helperKilledAt(syscall, n,
                              {QStringLiteral("export"), m_root.path(), m_project,
                               QStringLiteral("Survey.kzx2"), m_out + QStringLiteral("/Survey")});
    }

    ProgramRun recoveryKilledAt(const QString& syscall, int n)
    {
        return helperKilledAt(syscall, n, {QStringLiteral("recover"), m_root.path()});
    }

    // What a killed run left on the card and in its notes, to start every recovery from.
    void keepWhatTheKillLeft()
    {
        copyKeepingTimes(m_out, kept("killed/out"));
        QFile::remove(kept("killed/staging.lst"));
        if (QFileInfo::exists(journalPath())) {
            ASSERT_TRUE(QFile::copy(journalPath(), kept("killed/staging.lst")));
        }
    }

    void restoreWhatTheKillLeft()
    {
        copyKeepingTimes(kept("killed/out"), m_out);
        QFile::remove(journalPath());
        if (QFileInfo::exists(kept("killed/staging.lst"))) {
            ASSERT_TRUE(QFile::copy(kept("killed/staging.lst"), journalPath()));
        }
    }

    // A commit had begun: its set-aside folder stands beside the export.
    bool commitBegun() const
    {
        const QStringList hidden = hiddenEntries(m_out);
        return std::any_of(hidden.cbegin(), hidden.cend(), [](const QString& name) {
            return name.startsWith(QLatin1String(".Survey.old-"));
        });
    }

    void expectExactly(const char* expected, const std::string& where)
    {
        EXPECT_EQ(differences(kept(expected), m_out + QStringLiteral("/Survey")), QString())
            << where;
        EXPECT_EQ(hiddenEntries(m_out), QStringList()) << where;
        EXPECT_EQ(journalFiles(), QStringList()) << where;
    }

    // Each recovery of what the kill left, killed at its calls of syscall first to last (or to
    // its end), then a clean start. Returns how many recoveries were killed.
    int killEveryRecovery(const QString& syscall, int first, int last,
                          const std::string& exportKill)
    {
        int kills = 0;
        for (int n = first; n <= last; ++n) {
            const std::string where = exportKill + ", recovery killed at " + syscall.toStdString() +
                                      " " + std::to_string(n);
            if (n >= kMaxCalls) {
                ADD_FAILURE() << where << ": the recovery does not end";
                break;
            }
            restoreWhatTheKillLeft();
            const ProgramRun run = recoveryKilledAt(syscall, n);
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0) << where << run.output.toStdString();
                expectExactly("older", where + " (not killed)");
                break;
            }
            ++kills;
            CPProjectMgr::RecoverInterruptedExports();
            expectExactly("older", where);
        }
        return kills;
    }

    // The export killed at each move of its commit, each kill followed by a start; returns how
    // many moves were killed.
    int killAtEveryMove(bool removeStaging)
    {
        int kills = 0;
        for (int n = 1; n < kMaxCalls; ++n) {
            const std::string where = "export killed at renameat2 " + std::to_string(n);
            restoreOlder();
            const ProgramRun run = exportKilledAt(QStringLiteral("renameat2"), n);
            if (!run.killed) {
                EXPECT_EQ(run.exitCode, 0) << where << run.output.toStdString();
                expectExactly("newer", where + " (not killed)");
                break;
            }
            ++kills;
            for (const QString& name : hiddenEntries(m_out)) {
                if (removeStaging && name.startsWith(QLatin1String(".Survey.part-"))) {
                    EXPECT_TRUE(QDir(m_out + QLatin1Char('/') + name).removeRecursively());
                }
            }
            CPProjectMgr::RecoverInterruptedExports();
            expectExactly("older", where);
        }
        return kills;
    }

    TempDeviceRoot m_root;
    QTemporaryDir m_kept;
    QString m_project;
    QString m_out;
};

// Killed at each move of its commit, all of which come before the last entry is in, the export
// leaves exactly the older export after a start; not killed, the newer.
class ProjectExportKilledAtEveryMove : public ProjectExportKillTest
{};

TEST_F(ProjectExportKilledAtEveryMove, LeavesExactlyTheOlderExport)
{
    const int kills = killAtEveryMove(false);
    // The set-aside and the move in of the database and of the photo folder.
    EXPECT_GE(kills, 4);
    std::printf("project export killed at each of its %d moves\n", kills);
}

// After each kill a PC removes the hidden staging folder: the start still puts the older export
// back whole, the photo folder too.
TEST_F(ProjectExportKilledAtEveryMove, WithItsStagingFolderGoneLeavesExactlyTheOlderExport)
{
    EXPECT_GE(killAtEveryMove(true), 4);
}

class ProjectExportAddingAFolderKilledAtEveryMove : public ProjectExportKilledAtEveryMove
{
protected:
    bool newerAddsAFolder() const override { return true; }
};

TEST_F(ProjectExportAddingAFolderKilledAtEveryMove, LeavesExactlyTheOlderExport)
{
    EXPECT_GE(killAtEveryMove(false), 4);
}

bool sameFile(const QString& path, const QString& other)
{
    struct stat one = {};
    struct stat two = {};
    return ::lstat(QFile::encodeName(path).constData(), &one) == 0 &&
           ::lstat(QFile::encodeName(other).constData(), &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

// On a card whose file system has no rename that refuses to replace, a move is a link and an
// unlink; the export killed between the two of the database's move aside (ext4 made to refuse
// the flag for that one path) leaves the file under both names. The start finishes the move and
// puts the older export back whole, nothing kept beside it.
TEST_F(ProjectExportKillTest, AMoveCutShortBetweenItsLinkAndItsUnlinkIsFinishedAtTheStart)
{
    const QString database = m_out + QStringLiteral("/Survey/Survey.kzx2");
    restoreOlder();
    // Only the calls that name the database's path are traced: its move aside, then the unlink
    // of its name there, killed before it is made.
    const ProgramRun run = sondrix::test::runUnderStrace(
        {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-P"), database,
         QStringLiteral("-e"), QStringLiteral("trace=renameat2,unlink,unlinkat"),
         QStringLiteral("-e"), QStringLiteral("inject=renameat2:error=EINVAL:when=1"),
         QStringLiteral("-e"), QStringLiteral("inject=unlink,unlinkat:signal=KILL:when=1")},
        QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
        {QStringLiteral("export"), m_root.path(), m_project, QStringLiteral("Survey.kzx2"),
         m_out + QStringLiteral("/Survey")});
    ASSERT_TRUE(run.killed) << run.output.toStdString();
    // The file under both names: the target's and one in the set-aside folder beside it.
    int names = 0;
    for (const QString& hidden : hiddenEntries(m_out))
        names +=
            sameFile(database, m_out + QLatin1Char('/') + hidden + QStringLiteral("/Survey.kzx2"));
    ASSERT_EQ(names, 1);
    {
        const ProgramLog log;
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_TRUE(log.contains(QStringLiteral("cut short between its link and its unlink")))
            << log.text().toStdString();
        expectExactly("older", "after a start");
    }
    CPProjectMgr::RecoverInterruptedExports();
    expectExactly("older", "after another start");
}

// Killed at each move of its commit, with the last line of the notes then cut short (a card
// pulled while it was written): the start cannot tell what the export moved, says so in the log
// and drops the line, and the folder stays as the kill left it. The next complete export leaves
// exactly itself, and nothing beside it, also after a start.
class ProjectExportWithItsNoteCutShort : public ProjectExportKillTest
{};

TEST_F(ProjectExportWithItsNoteCutShort, TheNextCompleteExportLeavesOnlyItself)
{
    int kills = 0;
    for (int n = 1; n < kMaxCalls && !HasFailure(); ++n) {
        const std::string where = "export killed at renameat2 " + std::to_string(n);
        restoreOlder();
        const ProgramRun run = exportKilledAt(QStringLiteral("renameat2"), n);
        if (!run.killed)
            break;
        ++kills;
        QFile journal(journalPath());
        ASSERT_TRUE(journal.open(QIODevice::ReadWrite)) << where;
        ASSERT_TRUE(journal.resize(journal.size() / 2)) << where;
        journal.close();
        ASSERT_NE(hiddenEntries(m_out), QStringList()) << where;
        {
            const ProgramLog log;
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_TRUE(log.contains(
                QStringLiteral("Not acting on line 1 of the notes: the line is cut short")))
                << where << log.text().toStdString();
        }
        EXPECT_EQ(journalFiles(), QStringList()) << where;
        ASSERT_TRUE(exportHere(m_out + QStringLiteral("/Survey"))) << where;
        expectExactly("newer", where + ", then a complete export");
        CPProjectMgr::RecoverInterruptedExports();
        expectExactly("newer", where + ", then a complete export and a start");
    }
    EXPECT_GE(kills, 4);
}

// Which recoveries a table kills: those of the export killed at its moves first to last (no
// last: every move), each recovery killed at its calls of syscall first to last (no last: every
// call).
struct RecoveryKills
{
    const char* syscall;
    int firstMove;
    int lastMove;
    bool addsFolder = false; // the newer export adds the photo folder "Media2"
    int firstCall = 1;
    int lastCall = kMaxCalls;
};

void PrintTo(const RecoveryKills& kills, std::ostream* out)
{
    *out << kills.syscall << " " << kills.firstCall << ".." << kills.lastCall << " after moves "
         << kills.firstMove << ".." << kills.lastMove
         << (kills.addsFolder ? ", a folder added" : "");
}

// The export killed at each move of its commit, and the start's recovery of it killed at every
// call of one system call. Each table is a suite of its own, so the tables run side by side,
// each within its own time limit.
class ProjectExportRecoveryKilled : public ProjectExportKillTest,
                                    public ::testing::WithParamInterface<RecoveryKills>
{
protected:
    bool newerAddsAFolder() const override { return GetParam().addsFolder; }
};

TEST_P(ProjectExportRecoveryKilled, LeavesExactlyTheOlderExportAfterTheNextStart)
{
    const QString syscall = QLatin1String(GetParam().syscall);
    int commitKills = 0;
    int recoveryKills = 0;
    for (int n = GetParam().firstMove; n <= GetParam().lastMove && !HasFailure(); ++n) {
        const std::string where = "export killed at renameat2 " + std::to_string(n);
        restoreOlder();
        const ProgramRun run = exportKilledAt(QStringLiteral("renameat2"), n);
        if (!run.killed) {
            ASSERT_GT(commitKills, 0) << where << ": the export made fewer moves";
            break;
        }
        ASSERT_TRUE(commitBegun()) << where;
        ++commitKills;
        keepWhatTheKillLeft();
        recoveryKills +=
            killEveryRecovery(syscall, GetParam().firstCall, GetParam().lastCall, where);
    }
    std::printf("recovery of %d killed commits killed at %d of its calls of %s from call %d\n",
                commitKills, recoveryKills, qPrintable(syscall), GetParam().firstCall);
}

// Each move of the database and of the photo folder: the older entry set aside, the newer moved
// in. The recovery removes the photos file by file only once they are the newer export's. Its
// unlinks (32 after each move) are split in four suites per move.
INSTANTIATE_TEST_SUITE_P(Move1Unlink1To8, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 1, 1, false, 1, 8}));
INSTANTIATE_TEST_SUITE_P(Move1Unlink9To16, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 1, 1, false, 9, 16}));
INSTANTIATE_TEST_SUITE_P(Move1Unlink17To24, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 1, 1, false, 17, 24}));
INSTANTIATE_TEST_SUITE_P(Move1Unlink25On, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 1, 1, false, 25}));
INSTANTIATE_TEST_SUITE_P(Move2Unlink1To8, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 2, 2, false, 1, 8}));
INSTANTIATE_TEST_SUITE_P(Move2Unlink9To16, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 2, 2, false, 9, 16}));
INSTANTIATE_TEST_SUITE_P(Move2Unlink17To24, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 2, 2, false, 17, 24}));
INSTANTIATE_TEST_SUITE_P(Move2Unlink25On, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 2, 2, false, 25}));
INSTANTIATE_TEST_SUITE_P(Move3Unlink1To8, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 3, 3, false, 1, 8}));
INSTANTIATE_TEST_SUITE_P(Move3Unlink9To16, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 3, 3, false, 9, 16}));
INSTANTIATE_TEST_SUITE_P(Move3Unlink17To24, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 3, 3, false, 17, 24}));
INSTANTIATE_TEST_SUITE_P(Move3Unlink25On, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 3, 3, false, 25}));
INSTANTIATE_TEST_SUITE_P(Move4OnUnlink1To8, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, kMaxCalls, false, 1, 8}));
INSTANTIATE_TEST_SUITE_P(Move4OnUnlink9To16, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, kMaxCalls, false, 9, 16}));
INSTANTIATE_TEST_SUITE_P(Move4OnUnlink17To24, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, kMaxCalls, false, 17, 24}));
INSTANTIATE_TEST_SUITE_P(Move4OnUnlink25On, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, kMaxCalls, false, 25}));
INSTANTIATE_TEST_SUITE_P(EveryMoveRenameat2, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"renameat2", 1, kMaxCalls}));
INSTANTIATE_TEST_SUITE_P(EveryMoveRmdir, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"rmdir", 1, kMaxCalls}));

// The newer export adds a photo folder: once moved in (the kills after moves 4 and 5), the
// recovery takes it out in one move, back into the staging folder, and removes it from there.
// Killed earlier, the commit leaves it staged, as the tables above have it. The recovery's
// unlinks (two photo folders, file by file) are split in four suites each.
INSTANTIATE_TEST_SUITE_P(AddedFolderMove4Unlink1To11, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, 4, true, 1, 11}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove4Unlink12To22, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, 4, true, 12, 22}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove4Unlink23To33, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, 4, true, 23, 33}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove4Unlink34On, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 4, 4, true, 34}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove5OnUnlink1To11, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 5, kMaxCalls, true, 1, 11}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove5OnUnlink12To22, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 5, kMaxCalls, true, 12, 22}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove5OnUnlink23To33, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 5, kMaxCalls, true, 23, 33}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove5OnUnlink34On, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"unlink", 5, kMaxCalls, true, 34}));
INSTANTIATE_TEST_SUITE_P(AddedFolderEveryMoveRenameat2, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"renameat2", 1, kMaxCalls, true}));
// Its rmdirs after each move in a suite of their own.
INSTANTIATE_TEST_SUITE_P(AddedFolderMove1Rmdir, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"rmdir", 1, 1, true}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove2Rmdir, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"rmdir", 2, 2, true}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove3Rmdir, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"rmdir", 3, 3, true}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove4Rmdir, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"rmdir", 4, 4, true}));
INSTANTIATE_TEST_SUITE_P(AddedFolderMove5OnRmdir, ProjectExportRecoveryKilled,
                         testing::Values(RecoveryKills{"rmdir", 5, kMaxCalls, true}));

// A note the build before left of an export killed after its photo folder was moved in, which
// it noted by times ("d:", nothing to check it by): the start keeps the older photo folder set
// aside and the note. Then every "Export Project" into the folder is a complete one.
class ProjectExportAfterAStayingNote : public ProjectExportKillTest
{
protected:
    void SetUp() override
    {
        ProjectExportKillTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        restoreOlder();
        const ProgramRun run = exportKilledAt(QStringLiteral("renameat2"), 3);
        ASSERT_TRUE(run.killed) << run.output.toStdString();
        ASSERT_NO_FATAL_FAILURE(noteThePhotoFolderByTimes());
        CPProjectMgr::RecoverInterruptedExports();
        // The newer photos and the older database; the older photos kept aside, and the note.
        ASSERT_EQ(differences(kept("newer/Media"), m_out + QStringLiteral("/Survey/Media")),
                  QString());
        ASSERT_EQ(
            differences(kept("older/Survey.kzx2"), m_out + QStringLiteral("/Survey/Survey.kzx2")),
            QString());
        ASSERT_TRUE(olderPhotosKeptAside());
        ASSERT_EQ(journalFiles(), QStringList{QStringLiteral("staging.lst")});
        copyKeepingTimes(m_out + QStringLiteral("/Survey"), kept("stayed"));
        keepWhatTheKillLeft();
    }

    // The note of the photo folder as the build before wrote it.
    void noteThePhotoFolderByTimes() const
    {
        QFile journal(journalPath());
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        // The one record, after the line the write of the notes heads them with.
        const QList<QByteArray> lines = journal.readAll().trimmed().split('\n');
        journal.close();
        QJsonObject record = QJsonDocument::fromJson(lines.last()).object();
        QJsonArray moved = record.value(QStringLiteral("moved")).toArray();
        ASSERT_EQ(moved.size(), 2);
        QJsonObject media = moved.at(0).toObject();
        ASSERT_EQ(media.value(QStringLiteral("path")).toString(), QStringLiteral("Media"));
        media.insert(QStringLiteral("identity"), QStringLiteral("d:") + QString(64, u'e'));
        moved.replace(0, media);
        record.insert(QStringLiteral("moved"), moved);
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
        journal.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
    }

    bool olderPhotosKeptAside() const
    {
        const QStringList hidden = hiddenEntries(m_out);
        return std::any_of(hidden.cbegin(), hidden.cend(), [&](const QString& name) {
            return name.startsWith(QLatin1String(".Survey.old-")) &&
                   differences(kept("older/Media"),
                               m_out + QLatin1Char('/') + name + QStringLiteral("/Media"))
                       .isEmpty();
        });
    }
};

// The complete export ends the note: no start after it undoes anything of it, and the older
// photos go with it.
TEST_F(ProjectExportAfterAStayingNote, NoStartUndoesTheCompleteExport)
{
    ASSERT_TRUE(exportHere(m_out + QStringLiteral("/Survey")));
    expectExactly("newer", "after the complete export");
    for (int start = 1; start <= 2; ++start) {
        CPProjectMgr::RecoverInterruptedExports();
        expectExactly("newer", "start " + std::to_string(start));
    }
}

// Which calls of the export a table kills: the first to the last (no last: every call).
struct ExportKills
{
    const char* syscall;
    int first;
    int last;
};

void PrintTo(const ExportKills& kills, std::ostream* out)
{
    *out << kills.syscall << " " << kills.first << ".." << kills.last;
}

// The complete export killed at every call of one system call, then a start: the folder holds
// the complete export, or what it held before with the older photos still kept; the next
// complete export and start leave exactly it, and nothing beside it. Each table is a suite of
// its own, within its own time limit.
class ProjectExportAfterAStayingNoteKilled : public ProjectExportAfterAStayingNote,
                                             public ::testing::WithParamInterface<ExportKills>
{};

TEST_P(ProjectExportAfterAStayingNoteKilled, NeverUndoesItNorDropsTheOlderPhotosEarly)
{
    const QString syscall = QLatin1String(GetParam().syscall);
    int kills = 0;
    for (int n = GetParam().first; n <= GetParam().last && !HasFailure(); ++n) {
        const std::string where =
            "export killed at " + syscall.toStdString() + " " + std::to_string(n);
        restoreWhatTheKillLeft();
        const ProgramRun run = exportKilledAt(syscall, n);
        if (!run.killed) {
            ASSERT_EQ(run.exitCode, 0) << where << run.output.toStdString();
            CPProjectMgr::RecoverInterruptedExports();
            expectExactly("newer", where + " (not killed)");
            break;
        }
        ++kills;
        CPProjectMgr::RecoverInterruptedExports();
        const QString folder = m_out + QStringLiteral("/Survey");
        if (!differences(kept("newer"), folder).isEmpty()) {
            EXPECT_EQ(differences(kept("stayed"), folder), QString()) << where;
            EXPECT_TRUE(olderPhotosKeptAside()) << where;
        }
        ASSERT_TRUE(exportHere(folder)) << where;
        CPProjectMgr::RecoverInterruptedExports();
        expectExactly("newer", where + ", then a complete export and a start");
    }
    // A range past the export's last call kills nothing.
    EXPECT_TRUE(kills > 0 || GetParam().first > 1);
    std::printf("complete export after a staying note killed at each of its %d calls of %s\n",
                kills, qPrintable(syscall));
}

INSTANTIATE_TEST_SUITE_P(EveryRenameat2, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"renameat2", 1, kMaxCalls}));
INSTANTIATE_TEST_SUITE_P(EveryRename, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"rename", 1, kMaxCalls}));
INSTANTIATE_TEST_SUITE_P(EveryRmdir, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"rmdir", 1, kMaxCalls}));
// The older photos and the older photo folder of the newer export removed photo by photo.
INSTANTIATE_TEST_SUITE_P(Unlink1To5, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 1, 5}));
INSTANTIATE_TEST_SUITE_P(Unlink6To10, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 6, 10}));
INSTANTIATE_TEST_SUITE_P(Unlink11To15, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 11, 15}));
INSTANTIATE_TEST_SUITE_P(Unlink16To20, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 16, 20}));
INSTANTIATE_TEST_SUITE_P(Unlink21To25, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 21, 25}));
INSTANTIATE_TEST_SUITE_P(Unlink26To30, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 26, 30}));
INSTANTIATE_TEST_SUITE_P(Unlink31To35, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 31, 35}));
INSTANTIATE_TEST_SUITE_P(Unlink36To40, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 36, 40}));
INSTANTIATE_TEST_SUITE_P(Unlink41To45, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 41, 45}));
INSTANTIATE_TEST_SUITE_P(Unlink46To50, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 46, 50}));
INSTANTIATE_TEST_SUITE_P(Unlink51To55, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 51, 55}));
INSTANTIATE_TEST_SUITE_P(Unlink56To60, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 56, 60}));
INSTANTIATE_TEST_SUITE_P(Unlink61On, ProjectExportAfterAStayingNoteKilled,
                         testing::Values(ExportKills{"unlink", 61, kMaxCalls}));

} // namespace

} // namespace ProjectExportKillTest_cpp

// Notes that never end, and notes that grow: on a card whose file system carries no id (FUSE), an
// export killed at its note's first step (before its staging folder is made) or at its last (its
// folders removed, the note not yet), then three complete exports into the same folder and a
// start: nothing is noted any more and no start waits for a card. On a card reformatted under a
// note (a new volume in the slot), exports into the same folder keep that note alone, and every
// start logs one line for all the notes it keeps.

#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/StagingJournal.h"
#include "tests/projectdb/FatCard.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <sys/mount.h>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace NotesOfOtherCardsTest_cpp {

using sondrix::test::exportSurvey;
using sondrix::test::FatCard;
using sondrix::test::hiddenEntries;
using sondrix::test::ProgramLog;
using sondrix::test::ProgramRun;
using sondrix::test::runProgram;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeSurveyPhotos;

constexpr int kPhotos = 3;
const QString kWaiting = QStringLiteral("Not acting yet on");

QString journalPath()
{
    return platform::programFolder() + QStringLiteral("/staging.lst");
}

// The lines of text that hold what.
int linesHolding(const QString& text, const QString& what)
{
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines += line.contains(what) ? 1 : 0;
    return lines;
}

class NotesOfOtherCards : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            GTEST_SKIP() << "strace is installed by scripts/install-deps";
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_root.makeFolder(QStringLiteral("Program Files/app"));
        m_card = m_root.makeFolder(QStringLiteral("Storage Card"));
        ASSERT_TRUE(writeSurveyPhotos(m_project, 0, kPhotos));
    }

    QString out(const QString& name = QStringLiteral("Out")) const
    {
        return m_card + QLatin1Char('/') + name;
    }

    // The export into folder by the helper under strace with options (that kill it, or keep
    // its calls in a file: "-o").
    ProgramRun exportTraced(const QString& folder, const QStringList& options) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The leak check at exit stops the process with ptrace, which strace already holds.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq")};
        if (!options.contains(QStringLiteral("-o")))
            arguments << QStringLiteral("-o") << QStringLiteral("/dev/null");
        return runProgram(QStringLiteral("strace"),
                          arguments + options +
                              QStringList{QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                                          QStringLiteral("export"), m_root.path(), m_project,
                                          QStringLiteral("Survey.kzx2"), folder},
                          environment);
    }

    TempDeviceRoot m_root;
    QString m_project;
    QString m_card;
};

// Where the export is killed: at the first of its calls of syscalls whose path holds path (the
// notes' path for "<notes>"), which is not made; and what its note says then.
struct Kill
{
    const char* name;
    const char* syscalls;
    const char* path;
    bool complete; // the note's commit was noted complete
};

void PrintTo(const Kill& kill, std::ostream* out)
{
    *out << kill.name;
}

class ANoteWhoseFoldersAreGone : public NotesOfOtherCards, public testing::WithParamInterface<Kill>
{
protected:
    void SetUp() override
    {
        NotesOfOtherCards::SetUp();
        if (IsSkipped())
            return;
        const QString why = m_fat.mountOver(m_card);
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    FatCard m_fat;
};

TEST_P(ANoteWhoseFoldersAreGone, OnACardWithoutAnIdEndsAtTheNextStart)
{
    ASSERT_TRUE(QDir().mkpath(out()));
    ASSERT_TRUE(exportSurvey(m_project, out()));
    // Which call it is, in a run the same but for the kill.
    const QString path = QString::fromUtf8(GetParam().path)
                             .replace(QStringLiteral("<notes>"), journalPath())
                             .replace(QStringLiteral("<card>"), m_card);
    const QString trace = m_root.filePath(QStringLiteral("calls.txt"));
    const QString syscalls = QLatin1String(GetParam().syscalls);
    ASSERT_EQ(exportTraced(out(), {QStringLiteral("-o"), trace, QStringLiteral("-e"),
                                   QStringLiteral("trace=") + syscalls})
                  .exitCode,
              0);
    QString syscall;
    int nth = 0;
    QHash<QString, int> calls; // of each name, up to the one meant: strace counts by name
    for (const QString& line : QString::fromUtf8(sondrix::test::readFile(trace)).split('\n')) {
        // "<pid> <call>(", the process id only while several are traced.
        static const QRegularExpression call(QStringLiteral(R"(^(?:\d+ +)?(\w+)\()"));
        const QString name = call.match(line).captured(1);
        if (name.isEmpty() || !syscalls.split(QLatin1Char(',')).contains(name))
            continue;
        ++calls[name];
        if (line.contains(QLatin1Char('"') + path)) {
            syscall = name;
            nth = calls[name];
            break;
        }
    }
    ASSERT_FALSE(syscall.isEmpty()) << "no call on " << path.toStdString();
    QFile::remove(trace);
    const ProgramRun killed = exportTraced(
        out(), {QStringLiteral("-o"), trace, QStringLiteral("-e"),
                QStringLiteral("trace=") + syscall, QStringLiteral("-e"),
                QStringLiteral("inject=%1:error=EIO:signal=KILL:when=%2").arg(syscall).arg(nth)});
    ASSERT_NE(killed.exitCode, 0) << killed.output.toStdString();
    // The call killed is the one meant, whatever the process did before it: the one call that
    // never returned ("= ?").
    const QString injected = QString::fromUtf8(sondrix::test::readFile(trace));
    QFile::remove(trace);
    QStringList hits;
    for (const QString& line : injected.split(QLatin1Char('\n')))
        if (line.endsWith(QStringLiteral("= ?")))
            hits << line;
    ASSERT_EQ(hits.size(), 1) << injected.toStdString();
    ASSERT_TRUE(hits.first().contains(QLatin1Char('"') + path)) << hits.first().toStdString();
    const QVector<StagingRecord> left = StagingJournal::read();
    ASSERT_EQ(left.size(), 1) << killed.output.toStdString();
    ASSERT_EQ(left.first().complete, GetParam().complete);
    ASSERT_EQ(left.first().volume, QByteArray("65735546:")) << "a FUSE card carries no id";
    ASSERT_EQ(hiddenEntries(m_card), QStringList());

    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(writeSurveyPhotos(m_project, round, kPhotos));
        ASSERT_TRUE(exportSurvey(m_project, out())) << round;
    }
    const ProgramLog log;
    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_FALSE(QFile::exists(journalPath()))
        << sondrix::test::readFile(journalPath()).constData();
    EXPECT_FALSE(log.contains(kWaiting)) << log.text().toStdString();
    EXPECT_EQ(hiddenEntries(m_card), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ANoteWhoseFoldersAreGone,
    testing::Values(
        // Its first step: the note is written, its staging folder not made yet.
        Kill{"BeforeItsStagingFolder", "mkdir,mkdirat", "<card>/.Out.part-", false},
        // Its last: its folders removed, the notes emptied, their file not removed yet.
        Kill{"BeforeItsNoteGoes", "unlink,unlinkat", "<notes>", true}),
    [](const testing::TestParamInfo<Kill>& info) { return std::string(info.param.name); });

// A card of a volume of its own (tmpfs: a new one at each mount), reformatted: mounted anew.
class AReformattedCard : public NotesOfOtherCards
{
protected:
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_card).constData(), MNT_DETACH);
    }

    bool format()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_card).constData(), MNT_DETACH);
        m_mounted =
            ::mount("card", QFile::encodeName(m_card).constData(), "tmpfs", 0, "size=64m") == 0;
        return m_mounted;
    }

    bool m_mounted = false;
};

TEST_F(AReformattedCard, KeepsItsNotesAloneAndEachStartSaysSoOnce)
{
    if (!format())
        GTEST_SKIP() << "mounting a card needs the administrator's capability";
    // Exports into three folders, each killed as it sets its first entry aside.
    const QStringList folders{QStringLiteral("Out"), QStringLiteral("Two"),
                              QStringLiteral("Three")};
    for (const QString& folder : folders) {
        ASSERT_TRUE(exportSurvey(m_project, out(folder)));
        const ProgramRun killed = exportTraced(
            out(folder), {QStringLiteral("-P"), out(folder) + QStringLiteral("/Survey.kzx2"),
                          QStringLiteral("-e"), QStringLiteral("trace=rename,renameat,renameat2"),
                          QStringLiteral("-e"),
                          QStringLiteral("inject=rename,renameat,renameat2:signal=KILL:when=1")});
        ASSERT_NE(killed.exitCode, 0) << killed.output.toStdString();
    }
    const QVector<StagingRecord> noted = StagingJournal::read();
    ASSERT_EQ(noted.size(), folders.size());
    for (const StagingRecord& note : noted)
        ASSERT_FALSE(note.setAside.isEmpty() || note.complete) << note.target.toStdString();

    ASSERT_TRUE(format());
    for (int round = 1; round <= 6; ++round) {
        ASSERT_TRUE(writeSurveyPhotos(m_project, round, kPhotos));
        ASSERT_TRUE(exportSurvey(m_project, out())) << round;
        EXPECT_EQ(StagingJournal::read().size(), folders.size()) << "after export " << round;
    }
    for (int start = 1; start <= 2; ++start) {
        const ProgramLog log;
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_EQ(linesHolding(log.text(), kWaiting), 1) << log.text().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Not acting yet on 3 notes, for ")))
            << log.text().toStdString();
        EXPECT_EQ(StagingJournal::read().size(), folders.size()) << "after start " << start;
    }
}

// 200 notes for folders of a card that is out: a start keeps them all and says so in one short
// line, however many there are.
TEST(NotesForACardThatIsOut, AreKeptWithOneShortLineAStart)
{
    const TempDeviceRoot root;
    root.makeFolder(QStringLiteral("Program Files/app"));
    QByteArray notes;
    constexpr int kNotes = 200;
    for (int i = 0; i < kNotes; ++i) {
        const QString target = root.filePath(QStringLiteral("Storage Card/out %1/A").arg(i));
        // Each commit begun: one that never began would end at the first start.
        notes +=
            QStringLiteral(R"({"target":"%1","staging":".A.part-a%2","setAside":".A.old-a%2",)"
                           R"("moved":[{"path":"A.kzx2","replaces":true,"identity":"c:3:00"}],)"
                           R"("volume":"ef53:1a2b"})")
                .arg(target)
                .arg(i, 5, 10, QLatin1Char('0'))
                .toUtf8() +
            '\n';
    }
    sondrix::test::writeBytes(journalPath(), notes);
    ASSERT_EQ(StagingJournal::read().size(), kNotes);
    for (int start = 1; start <= 2; ++start) {
        const ProgramLog log;
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_EQ(linesHolding(log.text(), kWaiting), 1) << start;
        EXPECT_TRUE(log.contains(QStringLiteral("Not acting yet on 200 notes, for ")));
        EXPECT_LT(log.text().size(), 2048) << log.text().toStdString();
        EXPECT_EQ(StagingJournal::read().size(), kNotes) << start;
    }
}

} // namespace NotesOfOtherCardsTest_cpp

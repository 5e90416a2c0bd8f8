// The program's start after an export was killed (kill -9): it puts back what a commit cut short
// had set aside, or removes a write of the export notes cut short, and log.txt, as the program
// writes it, says each step on a line of its own.

#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif
#ifndef SONDRIX_PROGRAM
#error "the program's path is given by the build"
#endif

namespace StartAfterKilledExportTest_cpp {

namespace {

using sondrix::test::exportSurvey;
using sondrix::test::hiddenEntries;
using sondrix::test::LogSince;
using sondrix::test::ProgramRun;
using sondrix::test::runKilledAt;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeSurveyPhotos;

// Far more moves than one export makes.
constexpr int kMaxMoves = 100;

class StartAfterKilledExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            GTEST_SKIP() << "strace is installed by scripts/install-deps";
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_out = m_root.makeFolder(QStringLiteral("Storage Card/out"));
        m_folder = m_root.makeFolder(QStringLiteral("Program Files/app"));
        m_root.makeFolder(QStringLiteral("devices/BMT1"));
        m_root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[gps]\nMachine=1\n");
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        ASSERT_TRUE(writeSurveyPhotos(m_project, 0, 3));
    }

    QString target() const { return m_out + QStringLiteral("/Survey"); }

    // The helper's export, killed at its n-th call of syscall.
    ProgramRun exportKilledAt(const QString& syscall, int n) const
    {
        return runKilledAt(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER), syscall, n,
                           {QStringLiteral("export"), m_root.path(), m_project,
                            QStringLiteral("Survey.kzx2"), target()});
    }

    // The program started on the device root, up to its home page and ended as the system ends
    // it; false when it did not get there.
    bool startAndEndTheProgram() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("SONDRIX_SCREEN"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        const LogSince log;
        program.start(QStringLiteral(SONDRIX_PROGRAM),
                      {QStringLiteral("--screen"), QStringLiteral("240x320")});
        // No limit of its own: a program that never gets home is ended with the suite by CTest.
        while (program.state() != QProcess::NotRunning &&
               !log.contains(QStringLiteral("SwitchToMainPg use")))
            program.waitForFinished(20);
        const bool home = log.contains(QStringLiteral("SwitchToMainPg use"));
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(-1);
        return home && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

    TempDeviceRoot m_root;
    QTemporaryDir m_runtime;
    QString m_project;
    QString m_out;
    QString m_folder;
};

// Killed once its commit had set the older export aside: the start puts it back.
TEST_F(StartAfterKilledExportTest, PuttingBackACommitCutShortIsLogged)
{
    ASSERT_TRUE(exportSurvey(m_project, target()));
    ASSERT_TRUE(writeSurveyPhotos(m_project, 1, 3));
    bool setAside = false;
    for (int n = 1; n <= kMaxMoves && !setAside; ++n) {
        const ProgramRun killed = exportKilledAt(QStringLiteral("renameat2"), n);
        ASSERT_TRUE(killed.killed) << "the export ended before its commit set anything aside";
        setAside = !hiddenEntries(m_out).filter(QStringLiteral(".Survey.old-")).isEmpty();
    }
    ASSERT_TRUE(setAside);
    const QStringList leftovers = hiddenEntries(m_out);

    const LogSince log;
    ASSERT_TRUE(startAndEndTheProgram()) << log.text().toStdString();
    const QStringList lines = log.lines();
    const QString cutShort = QStringLiteral("Debug: A commit into %1 was cut short").arg(target());
    EXPECT_EQ(lines.filter(cutShort).size(), 1) << log.text().toStdString();
    for (const QString& leftover : leftovers) {
        const QString removing =
            QStringLiteral("Debug: Removing %1/%2 left by an earlier run").arg(m_out, leftover);
        EXPECT_TRUE(lines.contains(removing)) << removing.toStdString() << "\n"
                                              << log.text().toStdString();
    }
    EXPECT_EQ(hiddenEntries(m_out), QStringList());
}

// Killed at the rename of its first note over an earlier one: the start removes the note's file
// that the kill left beside the notes.
TEST_F(StartAfterKilledExportTest, RemovingAWriteOfTheNotesCutShortIsLogged)
{
    sondrix::test::writeBytes(m_folder + QStringLiteral("/staging.lst"),
                              m_out.toUtf8() + "/Elsewhere\n");
    const ProgramRun killed =
        sondrix::test::runKilledAtRenameOnto(m_folder + QStringLiteral("/staging.lst"),
                                             QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                                             {QStringLiteral("export"), m_root.path(), m_project,
                                              QStringLiteral("Survey.kzx2"), target()});
    ASSERT_TRUE(killed.killed) << killed.output.toStdString();
    const QStringList written =
        QDir(m_folder).entryList({QStringLiteral("staging.lst.*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(written.size(), 1) << written.join(QLatin1Char(' ')).toStdString();

    const LogSince log;
    ASSERT_TRUE(startAndEndTheProgram()) << log.text().toStdString();
    const QString removing =
        QStringLiteral("Debug: Removing %1/%2, a write of the export notes that a kill cut short")
            .arg(m_folder, written.first());
    EXPECT_TRUE(log.lines().contains(removing)) << removing.toStdString() << "\n"
                                                << log.text().toStdString();
    EXPECT_FALSE(QFile::exists(m_folder + QLatin1Char('/') + written.first()));
}

} // namespace

} // namespace StartAfterKilledExportTest_cpp

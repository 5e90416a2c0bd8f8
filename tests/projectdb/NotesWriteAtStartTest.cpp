// A write of the export notes killed before its rename leaves its file beside the notes
// ("staging.lst." and six letters). A start removes that file, and says so in the log, but no
// file of such a name that the program did not write: the user's copy of the notes
// ("staging.lst.backup"), "staging.lst.2024ab", a file of six letters holding the user's text.
// On a local disk the write is made without a name first; on a FAT card, which cannot, under its
// temporary name.

#include "tests/projectdb/FatCard.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace NotesWriteAtStartTest_cpp {

using sondrix::test::FatCard;
using sondrix::test::LogSince;
using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::runKilledAtRenameOnto;
using sondrix::test::runProgram;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeBytes;
using sondrix::test::writeSurveyPhotos;

namespace {

struct ProgramFolder
{
    const char* name;
    bool onFat; // the program's folder is a FAT32 card
};

void PrintTo(const ProgramFolder& folder, std::ostream* out)
{
    *out << folder.name;
}

std::string nameOf(const testing::TestParamInfo<ProgramFolder>& info)
{
    return info.param.name;
}

const QByteArray kUsers = "the user's";

class AStartAfterAWriteOfTheNotesCutShort : public ::testing::TestWithParam<ProgramFolder>
{
protected:
    void SetUp() override
    {
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_out = m_root.makeFolder(QStringLiteral("Storage Card/out"));
        m_folder = m_root.makeFolder(QStringLiteral("Program Files/app"));
        if (GetParam().onFat) {
            const QString why = m_fat.mountOver(m_folder);
            if (!why.isEmpty())
                GTEST_SKIP() << why.toStdString();
        }
        ASSERT_TRUE(writeSurveyPhotos(m_project, 0, 3));
    }

    QString inFolder(const char* name) const { return m_folder + QLatin1Char('/') + name; }

    QStringList notesFiles() const
    {
        return QDir(m_folder).entryList({QStringLiteral("staging.lst*")},
                                        QDir::Files | QDir::Hidden | QDir::System);
    }

    // The helper's export, killed at its first rename onto the notes: the write of the staging
    // folder's note.
    ProgramRun exportKilledAtTheNotesRename() const
    {
        return runKilledAtRenameOnto(
            inFolder("staging.lst"), QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
            {QStringLiteral("export"), m_root.path(), m_project, QStringLiteral("Survey.kzx2"),
             m_out + QStringLiteral("/Survey")});
    }

    TempDeviceRoot m_root;
    FatCard m_fat;
    QString m_project;
    QString m_out;
    QString m_folder;
};

TEST_P(AStartAfterAWriteOfTheNotesCutShort, RemovesItsOwnFileAloneAndLogsIt)
{
    // An earlier version's note for another export: the next write renames its file over it.
    const QByteArray earlierNote = m_out.toUtf8() + "/Elsewhere\n";
    writeBytes(inFolder("staging.lst"), earlierNote);
    const QStringList users{QStringLiteral("staging.lst.2024ab"),
                            QStringLiteral("staging.lst.Abcdef"),
                            QStringLiteral("staging.lst.backup")};
    writeBytes(inFolder("staging.lst.backup"), earlierNote);
    writeBytes(inFolder("staging.lst.2024ab"), kUsers);
    writeBytes(inFolder("staging.lst.Abcdef"), kUsers);

    const ProgramRun killed = exportKilledAtTheNotesRename();
    ASSERT_TRUE(killed.killed) << killed.output.toStdString();
    QStringList cutShort = notesFiles();
    for (const QString& name : users + QStringList{QStringLiteral("staging.lst")})
        ASSERT_TRUE(cutShort.removeOne(name)) << name.toStdString();
    ASSERT_EQ(cutShort.size(), 1) << cutShort.join(QLatin1Char(' ')).toStdString();

    const LogSince log;
    const ProgramRun start = runProgram(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                                        {QStringLiteral("recover"), m_root.path()});
    EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Debug: Removing %1, a write of the export notes that a kill cut short")
            .arg(m_folder + QLatin1Char('/') + cutShort.first())))
        << log.text().toStdString();
    // Nothing of the earlier note's form stands beside its target: it waits for the card that
    // holds it; the user's files stay as they were.
    EXPECT_EQ(notesFiles(), QStringList{QStringLiteral("staging.lst")} + users);
    EXPECT_EQ(readFile(inFolder("staging.lst.backup")), earlierNote);
    EXPECT_EQ(readFile(inFolder("staging.lst.2024ab")), kUsers);
    EXPECT_EQ(readFile(inFolder("staging.lst.Abcdef")), kUsers);
}

// An earlier version's note names its target alone, and it made folders beside it: a start takes
// a staging folder with the set-aside folder of the same six characters, after putting back what
// that holds, and logs each; a file of such a name is the user's and stays.
TEST(AStartAfterAnEarlierVersionWasKilled, RemovesItsFoldersAloneAndLogsEach)
{
    const TempDeviceRoot root;
    root.makeFolder(QStringLiteral("Program Files/app"));
    const QString out = root.makeFolder(QStringLiteral("Storage Card/out"));
    writeBytes(out + QStringLiteral("/A/kept.txt"), "moved in");
    writeBytes(out + QStringLiteral("/.A.part-qwerty/new.txt"), "not moved in yet");
    writeBytes(out + QStringLiteral("/.A.old-qwerty/kept.txt"), "set aside");
    writeBytes(out + QStringLiteral("/.A.part-abcdef"), kUsers);
    writeBytes(root.filePath(QStringLiteral("Program Files/app/staging.lst")),
               out.toUtf8() + "/A\n");

    const LogSince log;
    const ProgramRun start = runProgram(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                                        {QStringLiteral("recover"), root.path()});
    EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    for (const char* folder : {"/.A.old-qwerty", "/.A.part-qwerty"}) {
        EXPECT_TRUE(log.lines().contains(QStringLiteral("Debug: Removing %1 left by an earlier "
                                                        "version")
                                             .arg(out + QLatin1String(folder))))
            << folder << log.text().toStdString();
    }
    EXPECT_EQ(readFile(out + QStringLiteral("/A/kept.txt")), "set aside");
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".A.part-abcdef"), QStringLiteral("A")}));
    EXPECT_EQ(readFile(out + QStringLiteral("/.A.part-abcdef")), kUsers);
}

// Each a suite of its own, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(LocalDisk, AStartAfterAWriteOfTheNotesCutShort,
                         testing::Values(ProgramFolder{"WrittenWithoutAName", false}), nameOf);
INSTANTIATE_TEST_SUITE_P(FatCard, AStartAfterAWriteOfTheNotesCutShort,
                         testing::Values(ProgramFolder{"WrittenUnderItsTemporaryName", true}),
                         nameOf);

} // namespace

} // namespace NotesWriteAtStartTest_cpp

// An export folder written another way than before: in another case on a FAT card, or through a
// link. Export A into "Storage Card/Export Demo"; export B into it killed inside its commit; one
// byte of the photo B moved in changed, so that the start cannot take B out and keeps its note; an
// export C of the project changed since, into the folder written the other way, reported
// complete. That is the same folder: no start puts anything of A back over C, and the note is
// gone. On a disk that tells cases apart "export demo" is another folder: the note for
// "Export Demo" stays, and so does what the start left there.

#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/projectdb/FatCard.h"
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
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace ExportFolderIdentityTest_cpp {

using sondrix::test::copyKeepingTimes;
using sondrix::test::differences;
using sondrix::test::exportSurvey;
using sondrix::test::FatCard;
using sondrix::test::hiddenEntries;
using sondrix::test::ProgramLog;
using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::runKilledAt;
using sondrix::test::runProgram;
using sondrix::test::runSqlOnFile;
using sondrix::test::TempDeviceRoot;
using sondrix::test::writeBytes;
using sondrix::test::writeSurveyPhotos;

namespace {

// In the project's folder itself: fusefat loses what a folder it renames holds.
constexpr int kPhotos = 12;
const QString kFirstPhoto = QStringLiteral("/p01.jpg");
const QString kSecondPhoto = QStringLiteral("/p02.jpg");
// The first photo set aside and moved in: then the second is set aside.
constexpr int kMovesOfTheFirstPhoto = 2;

struct Spelling
{
    const char* name;
    bool onFat;              // "Storage Card" is a FAT32 card
    const char* laterTarget; // where export C goes, under the device root
    bool sameFolder;         // the folder of A and B
    // laterTarget is itself a link, made leading there (beginning with '/': under the device
    // root), as a user made it
    const char* leadsTo = nullptr;
    bool bareNote = false; // an earlier version's note: the target alone
};

void PrintTo(const Spelling& spelling, std::ostream* out)
{
    *out << spelling.name;
}

std::string nameOf(const testing::TestParamInfo<Spelling>& info)
{
    return info.param.name;
}

// What ogrinfo says of every layer of the database, without the line naming the file.
QString layersOf(const QString& database)
{
    const ProgramRun info =
        runProgram(QStringLiteral("ogrinfo"),
                   {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), database});
    if (info.exitCode != 0 || !info.output.contains(QStringLiteral("Feature Count:")))
        return QStringLiteral("ogrinfo does not open ") + database + QLatin1Char(' ') + info.output;
    QStringList lines = info.output.split(QLatin1Char('\n'));
    lines.removeIf([&](const QString& line) { return line.contains(database); });
    return lines.join(QLatin1Char('\n'));
}

QStringList journalFiles()
{
    return QDir(platform::programFolder())
        .entryList({QStringLiteral("staging.lst*")}, QDir::Files | QDir::Hidden | QDir::System);
}

class ExportIntoAFolderWrittenAnotherWay : public ::testing::TestWithParam<Spelling>
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"strace", "cp", "diff", "ogrinfo"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is installed by scripts/install-deps";
        ASSERT_TRUE(m_kept.isValid());
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_root.makeFolder(QStringLiteral("Program Files/app"));
        m_card = m_root.makeFolder(QStringLiteral("Storage Card"));
        if (GetParam().onFat) {
            const QString why = m_fat.mountOver(m_card);
            if (!why.isEmpty())
                GTEST_SKIP() << why.toStdString();
        }
        ASSERT_TRUE(QFile::link(m_card, m_root.filePath(QStringLiteral("Card2"))));
        // Made by the user: an export into a missing folder renames its staging folder.
        m_demo = m_root.makeFolder(QStringLiteral("Storage Card/Export Demo"));
        if (const char* leadsTo = GetParam().leadsTo) {
            const QString link = m_root.filePath(QLatin1String(GetParam().laterTarget));
            QDir().mkpath(QFileInfo(link).path());
            const QString to =
                leadsTo[0] == '/' ? m_root.path() + QLatin1String(leadsTo) : QLatin1String(leadsTo);
            ASSERT_TRUE(QFile::link(to, link)) << link.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(writePhotos(0));
    }

    // Photos p01.jpg ... of a colour of their own in each round.
    void writePhotos(int round) const { ASSERT_TRUE(writeSurveyPhotos(m_project, round, kPhotos)); }

    bool exportInto(const QString& target) const { return exportSurvey(m_project, target); }

    void changeTheProject(const char* statement) const
    {
        runSqlOnFile(m_project + QStringLiteral("/Survey.kzx2"), {QLatin1String(statement)});
    }

    QString kept(const char* name) const { return m_kept.filePath(QLatin1String(name)); }

    QStringList exportArguments() const
    {
        return {QStringLiteral("export"), m_root.path(), m_project, QStringLiteral("Survey.kzx2"),
                m_demo};
    }

    // A exported by the helper into the empty folder; how many times it renames before its
    // commit moves the first entry in: the copies rename too where the file system has no
    // unnamed files (FAT). B copies as many files.
    int exportARenamingBeforeTheCommit()
    {
        const QString trace = m_kept.filePath(QStringLiteral("renames.txt"));
        const ProgramRun run = sondrix::test::runUnderStrace(
            {QStringLiteral("-e"), QStringLiteral("trace=renameat2"), QStringLiteral("-o"), trace},
            QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER), exportArguments());
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // The first move into the folder.
        const QByteArray movedIn = ", AT_FDCWD, \"" + QFile::encodeName(m_demo) + '/';
        int calls = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.contains(movedIn))
                return calls;
            calls += line.contains("renameat2(") ? 1 : 0;
        }
        return -1;
    }

    // One byte of the file changed in place: fusefat cannot truncate a file.
    static void changeOneByte(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << qPrintable(path);
        const qint64 middle = file.size() / 2;
        ASSERT_TRUE(file.seek(middle));
        const QByteArray byte = file.read(1);
        ASSERT_EQ(byte.size(), 1);
        ASSERT_TRUE(file.seek(middle));
        ASSERT_EQ(file.write(QByteArray(1, static_cast<char>(byte.at(0) ^ 0x55))), 1);
    }

    // A exported into the folder and kept; the project changed, and B killed over A inside its
    // commit, as it sets the second photo aside.
    void killBInsideItsCommit()
    {
        const int copies = exportARenamingBeforeTheCommit();
        ASSERT_GE(copies, 0);
        copyKeepingTimes(m_demo, kept("A"));
        changeTheProject("insert into Feature_TYPE values (10, 'Road', 2, '', 1)");
        ASSERT_NO_FATAL_FAILURE(writePhotos(1));
        const ProgramRun run = runKilledAt(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                                           QStringLiteral("renameat2"),
                                           copies + kMovesOfTheFirstPhoto + 1, exportArguments());
        ASSERT_TRUE(run.killed) << run.output.toStdString();
    }

    // A in the folder, B killed over it and the photo it moved in changed, and a start: B's note
    // stays, with A's photo kept aside.
    void leaveAStayingNote()
    {
        ASSERT_NO_FATAL_FAILURE(killBInsideItsCommit());
        // B's first photo; A's other photos and database.
        ASSERT_NE(differences(kept("A") + kFirstPhoto, m_demo + kFirstPhoto), QString());
        ASSERT_EQ(differences(kept("A") + kSecondPhoto, m_demo + kSecondPhoto), QString());
        ASSERT_EQ(differences(kept("A/Survey.kzx2"), m_demo + QStringLiteral("/Survey.kzx2")),
                  QString());
        ASSERT_NO_FATAL_FAILURE(changeOneByte(m_demo + kFirstPhoto));
        {
            const ProgramLog log;
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_TRUE(log.contains(QStringLiteral("could not be put back")))
                << log.text().toStdString();
        }
        ASSERT_EQ(journalFiles(), QStringList{QStringLiteral("staging.lst")});
        copyKeepingTimes(m_demo, kept("stayed"));
        EXPECT_EQ(layersOf(m_demo + QStringLiteral("/Survey.kzx2")),
                  layersOf(kept("A/Survey.kzx2")));
    }

    // The notes as an earlier build kept them: the target as the user wrote it, here as written
    // (under the device root), and its leftovers named after that spelling, beside it. An
    // earlier version's bare note names the target alone.
    void noteTheTargetAs(const char* written) const
    {
        const QString target = m_root.filePath(QLatin1String(written));
        const QString before = QLatin1Char('.') + QFileInfo(m_demo).fileName() + QLatin1Char('.');
        const QString after = QLatin1Char('.') + QFileInfo(target).fileName() + QLatin1Char('.');
        const QString journal = platform::programFolder() + QStringLiteral("/staging.lst");
        QByteArray notes;
        for (const QByteArray& line : readFile(journal).split('\n')) {
            QJsonObject record = QJsonDocument::fromJson(line).object();
            // The line the program heads a write with; no earlier build wrote one.
            if (!record.contains(QStringLiteral("target")))
                continue;
            ASSERT_TRUE(record.value(QStringLiteral("target"))
                            .toString()
                            .endsWith(QStringLiteral("/Export Demo")));
            record.insert(QStringLiteral("target"), target);
            for (const QString& key : {QStringLiteral("staging"), QStringLiteral("setAside")}) {
                const QString name = record.value(key).toString();
                ASSERT_TRUE(name.startsWith(before)) << name.toStdString();
                const QString renamed = QString(name).replace(0, before.size(), after);
                record.insert(key, renamed);
                // Where the name differs by more than its case, the earlier build made the
                // folder beside the target as written, under that name.
                const QString made = m_card + QLatin1Char('/') + name;
                if (before.compare(after, Qt::CaseInsensitive) != 0 && QFileInfo::exists(made)) {
                    ASSERT_TRUE(
                        QDir().rename(made, QFileInfo(target).path() + QLatin1Char('/') + renamed));
                }
            }
            notes += GetParam().bareNote ? target.toUtf8()
                                         : QJsonDocument(record).toJson(QJsonDocument::Compact);
            notes += '\n';
        }
        ASSERT_FALSE(notes.isEmpty());
        writeBytes(journal, notes);
    }

    // B killed inside its commit, its note then kept as an earlier build kept it (laterTarget),
    // and a start.
    void undoAnEarlierNoteOfACutShortCommit()
    {
        ASSERT_NO_FATAL_FAILURE(killBInsideItsCommit());
        ASSERT_NE(differences(kept("A"), m_demo), QString());
        copyKeepingTimes(m_demo, kept("killed"));
        const QStringList leftovers = hiddenEntries(m_card);
        ASSERT_NO_FATAL_FAILURE(noteTheTargetAs(GetParam().laterTarget));
        const QString besideTheNotedTarget =
            QFileInfo(m_root.filePath(QLatin1String(GetParam().laterTarget))).path();

        CPProjectMgr::RecoverInterruptedExports();
        // The start wrote through the other spelling, which fusefat's entries in the kernel's
        // cache do not know as the same file: read back as a card taken out and put back.
        if (GetParam().onFat) {
            ASSERT_TRUE(m_fat.remount());
        }
        // On a disk that tells cases apart the note's folders are not beside the folder it now
        // names: it waits for them.
        EXPECT_EQ(journalFiles(), GetParam().sameFolder
                                      ? QStringList()
                                      : QStringList{QStringLiteral("staging.lst")});
        if (GetParam().sameFolder) {
            EXPECT_EQ(differences(kept("A"), m_demo), QString());
            EXPECT_EQ(layersOf(m_demo + QStringLiteral("/Survey.kzx2")),
                      layersOf(kept("A/Survey.kzx2")));
            EXPECT_EQ(hiddenEntries(m_card), QStringList());
            EXPECT_EQ(hiddenEntries(besideTheNotedTarget), QStringList());
        } else {
            EXPECT_EQ(differences(kept("killed"), m_demo), QString());
            EXPECT_EQ(hiddenEntries(m_card), leftovers);
        }
    }

    // A's first photo waits beside "Export Demo", as the start left it.
    bool aPhotoKeptAside() const
    {
        const QStringList hidden = hiddenEntries(m_card);
        return std::any_of(hidden.cbegin(), hidden.cend(), [&](const QString& name) {
            return name.startsWith(QLatin1String(".Export Demo.old-")) &&
                   differences(kept("A") + kFirstPhoto,
                               m_card + QLatin1Char('/') + name + kFirstPhoto)
                       .isEmpty();
        });
    }

    TempDeviceRoot m_root;
    FatCard m_fat;
    QTemporaryDir m_kept;
    QString m_project;
    QString m_card;
    QString m_demo;
};

TEST_P(ExportIntoAFolderWrittenAnotherWay, NoStartPutsAnOlderExportOverTheComplete)
{
    ASSERT_NO_FATAL_FAILURE(leaveAStayingNote());
    // C: the database changes, the photos are B's again.
    changeTheProject("insert into Feature_TYPE values (11, 'River', 2, '', 1)");
    const QString reference = m_root.filePath(QStringLiteral("ref/Survey"));
    ASSERT_TRUE(exportInto(reference));
    copyKeepingTimes(reference, kept("C"));
    const QString later = m_root.filePath(QLatin1String(GetParam().laterTarget));
    ASSERT_TRUE(exportInto(later));

    for (int start = 1; start <= 2; ++start) {
        CPProjectMgr::RecoverInterruptedExports();
        const std::string where = "start " + std::to_string(start);
        EXPECT_EQ(differences(kept("C"), later), QString()) << where;
        EXPECT_EQ(layersOf(later + QStringLiteral("/Survey.kzx2")), layersOf(kept("C/Survey.kzx2")))
            << where;
        if (GetParam().sameFolder) {
            EXPECT_EQ(hiddenEntries(m_card), QStringList()) << where;
            EXPECT_EQ(journalFiles(), QStringList()) << where;
        } else {
            // Another folder: "Export Demo" and its note stay as the start before left them.
            EXPECT_EQ(differences(kept("stayed"), m_demo), QString()) << where;
            EXPECT_EQ(layersOf(m_demo + QStringLiteral("/Survey.kzx2")),
                      layersOf(kept("A/Survey.kzx2")))
                << where;
            EXPECT_TRUE(aPhotoKeptAside()) << where;
            EXPECT_EQ(journalFiles(), QStringList{QStringLiteral("staging.lst")}) << where;
        }
    }
}

// B's note as an earlier build kept it, naming the folder as the later target writes it; C goes
// into "Export Demo". Where that is the same folder, C's export matches the note by the folder it
// names: it ends the note, takes its leftovers, and no start puts anything of A back over C. On a
// disk that tells cases apart the note names another folder: "Export Demo" keeps A's photo
// aside, where the start left it.
TEST_P(ExportIntoAFolderWrittenAnotherWay, AnEarlierNoteNamingTheFolderAnotherWayIsMatched)
{
    ASSERT_NO_FATAL_FAILURE(leaveAStayingNote());
    ASSERT_NO_FATAL_FAILURE(noteTheTargetAs(GetParam().laterTarget));
    changeTheProject("insert into Feature_TYPE values (11, 'River', 2, '', 1)");
    const QString reference = m_root.filePath(QStringLiteral("ref/Survey"));
    ASSERT_TRUE(exportInto(reference));
    copyKeepingTimes(reference, kept("C"));
    ASSERT_TRUE(exportInto(m_demo));

    for (int start = 1; start <= 2; ++start) {
        CPProjectMgr::RecoverInterruptedExports();
        const std::string where = "start " + std::to_string(start);
        EXPECT_EQ(differences(kept("C"), m_demo), QString()) << where;
        EXPECT_EQ(layersOf(m_demo + QStringLiteral("/Survey.kzx2")),
                  layersOf(kept("C/Survey.kzx2")))
            << where;
        // On a disk that tells cases apart the note's folders are not beside the folder it now
        // names: it waits for them.
        EXPECT_EQ(journalFiles(), GetParam().sameFolder
                                      ? QStringList()
                                      : QStringList{QStringLiteral("staging.lst")})
            << where;
        if (GetParam().sameFolder)
            EXPECT_EQ(hiddenEntries(m_card), QStringList()) << where;
        else
            EXPECT_TRUE(aPhotoKeptAside()) << where;
    }
}

// B killed inside its commit, its note as an earlier build kept it: the folder as written the
// other way. Where that is the same folder, a start puts A back whole and ends the note and B's
// leftovers; on a disk that tells cases apart the note names another folder, and "Export Demo"
// stays as the kill left it.
TEST_P(ExportIntoAFolderWrittenAnotherWay, AnEarlierNoteOfACutShortCommitIsUndoneThere)
{
    ASSERT_NO_FATAL_FAILURE(undoAnEarlierNoteOfACutShortCommit());
}

// An earlier build's note naming a link to "Export Demo" as the user wrote it (in either form a
// note takes), B's leftovers beside the link under its name: a start puts A back where the link
// leads and ends the note and B's leftovers, as for a link on the way.
class AnEarlierNoteNamingALinkToTheFolder : public ExportIntoAFolderWrittenAnotherWay
{};

TEST_P(AnEarlierNoteNamingALinkToTheFolder, IsUndoneWhereTheLinkLeads)
{
    ASSERT_NO_FATAL_FAILURE(undoAnEarlierNoteOfACutShortCommit());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AnEarlierNoteNamingALinkToTheFolder,
    testing::Values(
        Spelling{"BesideIt", false, "Storage Card/Demo Link", true, "Export Demo"},
        Spelling{"BesideItBareNote", false, "Storage Card/Demo Link", true, "Export Demo", true},
        Spelling{"InAnotherFolder", false, "Storage Card/links/Demo Link", true, "../Export Demo"},
        Spelling{"InAnotherFolderBareNote", false, "Storage Card/links/Demo Link", true,
                 "../Export Demo", true},
        Spelling{"Absolute", false, "Storage Card/Demo Link", true, "/Storage Card/Export Demo"},
        Spelling{"ThroughALinkOnTheWay", false, "Card2/Demo Link", true, "Export Demo"}),
    nameOf);

// Hidden folders a run left beside the folder written the other way, which no note names (its
// note cut short): a complete export into "Export Demo" takes them where that is the same folder,
// and leaves another folder's.
TEST_P(ExportIntoAFolderWrittenAnotherWay, TheCompleteExportTakesTheSameFoldersLeftovers)
{
    ASSERT_TRUE(exportInto(m_demo));
    const QFileInfo later(m_root.filePath(QLatin1String(GetParam().laterTarget)));
    QStringList leftovers;
    for (const char* role : {"part", "old"}) {
        const QString name = QStringLiteral(".%1.%2-abcdef").arg(later.fileName(), role);
        writeBytes(later.path() + QLatin1Char('/') + name + QStringLiteral("/x.txt"), "left");
        leftovers << name;
    }
    leftovers.sort();
    ASSERT_EQ(hiddenEntries(m_card), leftovers);

    ASSERT_TRUE(exportInto(m_demo));
    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_EQ(hiddenEntries(m_card), GetParam().sameFolder ? QStringList() : leftovers);
    EXPECT_EQ(journalFiles(), QStringList());
}

// Each a suite of its own, so that they run side by side, each within its own time limit.
INSTANTIATE_TEST_SUITE_P(FatCard, ExportIntoAFolderWrittenAnotherWay,
                         testing::Values(Spelling{"OtherCase", true, "Storage Card/export demo",
                                                  true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(LocalDisk, ExportIntoAFolderWrittenAnotherWay,
                         testing::Values(Spelling{"ThroughALink", false, "Card2/Export Demo",
                                                  true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(CaseSensitiveDisk, ExportIntoAFolderWrittenAnotherWay,
                         testing::Values(Spelling{"OtherCaseIsAnotherFolder", false,
                                                  "Storage Card/export demo", false}),
                         nameOf);

} // namespace

} // namespace ExportFolderIdentityTest_cpp

// Save As over an older export on card X, killed at a move of its commit; X out, and in its place
// another card that holds a complete export of its own into the same folder, with a file the
// older export lacked: a byte copy of X made before the commit (xfs and ext4: the same UUID), or
// another card in the same device whose id libblkid's cache remembers from X while the program
// runs as a user who cannot read the device. The note as this build writes it, or in an earlier
// form (no volume; the bare target). A start with the other card in touches nothing of it and
// keeps the note; with X back a start leaves X its older export, or its newer whole, with
// nothing hidden left. The control, without the other card, is put right at the first start.

#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/StagingJournal.h"
#include "tests/projectdb/CardSlot.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/projectdb/SurveyProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <unistd.h>

#ifndef SONDRIX_PROJECT_EXPORT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace NoteOnOtherCardTest_cpp {

using sondrix::test::CardSlot;
using sondrix::test::exportSurvey;
using sondrix::test::FolderHashes;
using sondrix::test::hashFiles;
using sondrix::test::hiddenEntries;
using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::runProgram;
using sondrix::test::TempDeviceRoot;
using sondrix::test::tool;
using sondrix::test::writeBytes;
using sondrix::test::writeSurveyPhotos;

namespace {

// The user the program runs as where it may not read the card's device.
const QString kNobody = QStringLiteral("65534");
const QString kCardFolder = QStringLiteral("Storage Card");

enum class Other
{
    None,         // the control: X alone
    Copy,         // a byte copy of X, made before the commit
    RememberedId, // another card in X's device, X's id in libblkid's cache, the program not root
};

enum class Form
{
    Current,
    NoVolume, // as builds before the note named its card wrote it
    Bare,     // the earliest form: the target alone
};

struct Case
{
    const char* name;
    const char* type; // of the cards' file system
    Other other;
    Form form;
    int move; // the commit is killed at its n-th move, before that move is made
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class NoteOnOtherCard : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        for (const char* name : {"strace", "losetup", "blkid", "setpriv"})
            if (tool(name).isEmpty())
                GTEST_SKIP() << name << " is installed by scripts/install-deps";
        if (::geteuid() != 0)
            GTEST_SKIP() << "cards on loop devices need the administrator's capability";
        ASSERT_TRUE(m_images.isValid());
        m_project = m_root.makeFolder(QStringLiteral("My Documents/Tervalink/Projects/Survey"));
        m_root.makeFolder(QStringLiteral("Program Files/app"));
        m_card = m_root.makeFolder(kCardFolder);
        m_slot = std::make_unique<CardSlot>(m_card);
    }

    void TearDown() override { m_slot.reset(); }

    QString target() const { return m_card + QStringLiteral("/Out"); }
    QString image(const char* name) const { return m_images.filePath(QLatin1String(name)); }
    bool asNobody() const { return GetParam().other == Other::RememberedId; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The leak check at exit stops the process with ptrace, which strace already holds.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
        return environment;
    }

    // program with arguments, as the user the case runs the program as.
    ProgramRun run(const QString& program, const QStringList& arguments) const
    {
        if (!asNobody())
            return runProgram(program, arguments, environment());
        return runProgram(QStringLiteral("setpriv"),
                          QStringList{QStringLiteral("--reuid=") + kNobody,
                                      QStringLiteral("--regid=") + kNobody,
                                      QStringLiteral("--clear-groups"), program} +
                              arguments,
                          environment());
    }

    // The files of the device the program writes become that user's.
    void handOver() const
    {
        if (!asNobody())
            return;
        ASSERT_EQ(runProgram(QStringLiteral("chown"),
                             {QStringLiteral("-R"), kNobody + QLatin1Char(':') + kNobody,
                              m_root.path(), m_card})
                      .exitCode,
                  0);
        ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
    }

    // A start of the program as the case's user.
    void start() const
    {
        if (!asNobody()) {
            CPProjectMgr::RecoverInterruptedExports();
            return;
        }
        const ProgramRun started = run(QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER),
                                       {QStringLiteral("recover"), m_root.path()});
        ASSERT_EQ(started.exitCode, 0) << started.output.toStdString();
    }

    // Save As into the target, killed at the commit's n-th move.
    void exportKilledAt(int move) const
    {
        const ProgramRun killed = run(
            QStringLiteral("strace"),
            {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
             QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=renameat2"),
             QStringLiteral("-e"), QStringLiteral("inject=renameat2:signal=KILL:when=%1").arg(move),
             QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER), QStringLiteral("export"),
             m_root.path(), m_project, QStringLiteral("Survey.kzx2"), target()});
        ASSERT_TRUE(killed.killed)
            << "the export ended before its move " << move << ": " << killed.output.toStdString();
    }

    // The note rewritten in the case's form.
    void writeNoteInItsForm() const
    {
        QVector<StagingRecord> notes = StagingJournal::read();
        ASSERT_EQ(notes.size(), 1);
        ASSERT_FALSE(notes.first().complete);
        ASSERT_FALSE(notes.first().setAside.isEmpty()) << "the commit had not begun";
        if (GetParam().form == Form::NoVolume)
            notes.first().volume.clear();
        if (GetParam().form == Form::Bare)
            notes.first().earlierVersion = true;
        if (GetParam().form != Form::Current)
            writeBytes(journal(), StagingJournal::format(notes));
    }

    // The UUID the file system in device carries, as root reads it from the device.
    static QString uuidIn(const QString& device)
    {
        return runProgram(tool("blkid"),
                          {QStringLiteral("-p"), QStringLiteral("-s"), QStringLiteral("UUID"),
                           QStringLiteral("-o"), QStringLiteral("value"), device})
            .output.trimmed();
    }

    static QString journal() { return platform::programFolder() + QStringLiteral("/staging.lst"); }

    TempDeviceRoot m_root;
    QTemporaryDir m_images;
    QString m_project;
    QString m_card;
    std::unique_ptr<CardSlot> m_slot;
};

TEST_P(NoteOnOtherCard, LeavesItUntouchedAndPutsItsOwnCardRight)
{
    const Case& c = GetParam();
    const QString type = QLatin1String(c.type);
    const QString x = image("x.img");
    const QString other = image("other.img");
    if (const QString why = CardSlot::format(x, type); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = m_slot->putIn(x, type); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Each card says which it is, so that a slot showing another card is told apart.
    const QString marker = m_card + QStringLiteral("/card.txt");
    writeBytes(marker, "x");
    // The older export: three photos.
    ASSERT_TRUE(writeSurveyPhotos(m_project, 0, 3));
    ASSERT_TRUE(exportSurvey(m_project, target()));
    const FolderHashes older = hashFiles(target());
    m_slot->takeOut();
    if (c.other == Other::Copy)
        ASSERT_EQ(runProgram(QStringLiteral("cp"), {QStringLiteral("--sparse=always"), x, other})
                      .exitCode,
                  0);
    else
        ASSERT_EQ(CardSlot::format(other, type), QString());

    // The other card's own export, complete: the fourth photo the newer export adds, the others
    // as they were before the newer export retouched them.
    ASSERT_TRUE(writeSurveyPhotos(m_project, 1, 4));
    ASSERT_TRUE(writeSurveyPhotos(m_project, 2, 3));
    FolderHashes othersExport;
    if (c.other != Other::None) {
        ASSERT_EQ(m_slot->putIn(other, type), QString());
        writeBytes(marker, "other");
        ASSERT_TRUE(exportSurvey(m_project, target()));
        othersExport = hashFiles(target());
        m_slot->takeOut();
    }
    // The newer export, with the fourth photo: what it holds whole.
    ASSERT_TRUE(writeSurveyPhotos(m_project, 1, 4));
    const QString reference = m_root.filePath(QStringLiteral("Newer"));
    ASSERT_TRUE(exportSurvey(m_project, reference));
    const FolderHashes newer = hashFiles(reference);
    ASSERT_EQ(newer.value(QStringLiteral("p04.jpg")),
              othersExport.value(QStringLiteral("p04.jpg"), newer.value("p04.jpg")));
    ASSERT_NE(newer.value(QStringLiteral("p01.jpg")), othersExport.value("p01.jpg"));
    ASSERT_EQ(StagingJournal::read().size(), 0);

    // Save As over the older export on X, killed inside its commit.
    ASSERT_EQ(m_slot->putIn(x, type), QString());
    ASSERT_EQ(readFile(marker), "x");
    if (asNobody()) {
        // Root reads X's id, as blkid, mount UUID= or findfs do: the system's cache of ids keeps
        // it for that device.
        ASSERT_EQ(runProgram(QStringLiteral("blkid"), {m_slot->device()}).exitCode, 0);
        handOver();
    }
    const QString xsId = uuidIn(m_slot->device());
    exportKilledAt(c.move);
    writeNoteInItsForm();
    m_slot->takeOut();

    if (c.other != Other::None) {
        const QString xsDevice = m_slot->device();
        ASSERT_EQ(m_slot->putIn(other, type), QString());
        ASSERT_EQ(readFile(marker), "other");
        if (asNobody()) {
            // Only where the other card is in the device libblkid's cache names X for.
            if (m_slot->device() != xsDevice)
                GTEST_SKIP() << "another program took " << xsDevice.toStdString()
                             << " between two cards";
            handOver();
            // What the user's libblkid says of the card in the device: X's id, remembered.
            const ProgramRun remembered = run(
                tool("blkid"), {QStringLiteral("-s"), QStringLiteral("UUID"), QStringLiteral("-o"),
                                QStringLiteral("value"), m_slot->device()});
            ASSERT_EQ(remembered.output.trimmed(), xsId)
                << "libblkid's cache does not answer for a device this user cannot read";
            ASSERT_NE(uuidIn(m_slot->device()), xsId);
        }
        const QStringList hidden = hiddenEntries(m_card);
        start();
        EXPECT_EQ(hashFiles(target()), othersExport) << "the other card's export was touched";
        EXPECT_EQ(hiddenEntries(m_card), hidden);
        EXPECT_EQ(StagingJournal::read().size(), 1) << "the note was not kept for its card";
        m_slot->takeOut();
    }

    // X back: its older export, or its newer whole, and nothing hidden left.
    ASSERT_EQ(m_slot->putIn(x, type), QString());
    ASSERT_EQ(readFile(marker), "x");
    handOver();
    start();
    const FolderHashes onX = hashFiles(target());
    EXPECT_TRUE(onX == older || onX == newer)
        << "X holds neither export whole: " << QStringList(onX.keys()).join(' ').toStdString();
    EXPECT_EQ(hiddenEntries(m_card), QStringList());
    EXPECT_EQ(StagingJournal::read().size(), 0) << readFile(journal()).constData();
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The commit moves the photos in by name, then the database: its first move sets p01.jpg aside,
// its fourth moves the newer p02.jpg in, and at its eighth every photo is in (p04.jpg, which the
// older export lacked, too) and the older database not yet set aside.
// clang-format off
INSTANTIATE_TEST_SUITE_P(XfsCopy, NoteOnOtherCard, testing::Values(
    Case{"AtMove1", "xfs", Other::Copy, Form::Current, 1},
    Case{"AtMove4", "xfs", Other::Copy, Form::Current, 4},
    Case{"AtMove8", "xfs", Other::Copy, Form::Current, 8}), caseName);
INSTANTIATE_TEST_SUITE_P(Ext4Copy, NoteOnOtherCard, testing::Values(
    Case{"AtMove1", "ext4", Other::Copy, Form::Current, 1},
    Case{"AtMove4", "ext4", Other::Copy, Form::Current, 4},
    Case{"AtMove8", "ext4", Other::Copy, Form::Current, 8}), caseName);
INSTANTIATE_TEST_SUITE_P(RememberedId, NoteOnOtherCard, testing::Values(
    Case{"AtMove1", "xfs", Other::RememberedId, Form::Current, 1},
    Case{"AtMove8", "xfs", Other::RememberedId, Form::Current, 8}), caseName);
INSTANTIATE_TEST_SUITE_P(NoteWithoutVolume, NoteOnOtherCard, testing::Values(
    Case{"XfsAtMove1", "xfs", Other::Copy, Form::NoVolume, 1},
    Case{"Ext4AtMove8", "ext4", Other::Copy, Form::NoVolume, 8}), caseName);
INSTANTIATE_TEST_SUITE_P(BareNote, NoteOnOtherCard, testing::Values(
    Case{"XfsAtMove4", "xfs", Other::Copy, Form::Bare, 4},
    Case{"Ext4AtMove1", "ext4", Other::Copy, Form::Bare, 1}), caseName);
INSTANTIATE_TEST_SUITE_P(WithoutOtherCard, NoteOnOtherCard, testing::Values(
    Case{"XfsAtMove4", "xfs", Other::None, Form::Current, 4},
    Case{"Ext4AtMove8", "ext4", Other::None, Form::Current, 8},
    Case{"BareExt4AtMove4", "ext4", Other::None, Form::Bare, 4}), caseName);
// clang-format on

} // namespace
} // namespace NoteOnOtherCardTest_cpp

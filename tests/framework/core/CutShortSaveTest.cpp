// Each file the program replaces through a temporary beside it, its save killed at the rename of
// that temporary: the file is the old one, whole, and the next start removes the temporary and
// says so in log.txt, with the device's folders on a local disk, on a FAT32 card and on a small
// card filled after the kill. Files of names like it that no save of the program made stay:
// another suffix, a link, a folder. Last the program itself, killed at its save of a settings
// file, and its next start.

#include "platform/FileNames.h"
#include "tests/framework/core/ProgramAtHome.h"
#include "tests/projectdb/FatCard.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenameKill.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef SONDRIX_SAVE_KILL_HELPER
#error "the helper program's path is given by the build"
#endif
#ifndef SONDRIX_CAMERA_SAVE_KILL_HELPER
#error "the camera helper program's path is given by the build"
#endif
#ifndef SONDRIX_PROGRAM
#error "the program's path is given by the build"
#endif

namespace CutShortSaveTest_cpp {

namespace {

using sondrix::test::FatCard;
using sondrix::test::leaveRoom;
using sondrix::test::LogSince;
using sondrix::test::mountCardOver;
using sondrix::test::ProgramAtHome;
using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::RenameKill;
using sondrix::test::runKilledAtRenameOnto;
using sondrix::test::runProgram;
using sondrix::test::smallCardPath;
using sondrix::test::TempDeviceRoot;
using sondrix::test::unmount;

const QByteArray kUsers = "the user's";

QByteArray greyPhoto()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

struct Row
{
    const char* file;
    const char* path; // under the device root
    QByteArray before;
    const char* helper = SONDRIX_SAVE_KILL_HELPER; // the program that saves it
};

// Suffixes beside the file that no save of the program makes: digits, seven or five letters.
const char* const kNotTemporaries[] = {"2024ab", "backups", "Abcde", "bak"};

enum class Medium
{
    LocalDisk,
    FatCard,  // the device's folders on FAT32, which makes no file without a name
    FullCard, // on a small card, filled after the kill up to a number of free blocks
};

// The files of the program and those of its camera.
enum class Files
{
    Settings,
    Camera,
};

struct Where
{
    const char* name;
    Medium medium;
    int freeBlocks;
    std::vector<Files> files;
};

void PrintTo(const Where& where, std::ostream* out)
{
    *out << where.name;
}

constexpr qint64 kCardBytes = 256 * 1024;

ProgramRun helper(const QStringList& arguments)
{
    return runProgram(QStringLiteral(SONDRIX_SAVE_KILL_HELPER), arguments);
}

// The save of the row's file on root, killed at its rename onto the file.
ProgramRun killedSave(const Row& row, const TempDeviceRoot& root)
{
    return runKilledAtRenameOnto(root.filePath(QLatin1String(row.path)), QLatin1String(row.helper),
                                 {QStringLiteral("save"), QLatin1String(row.file), root.path()});
}

// Entries beside the file named like it, and its hidden temporaries (".<file>.part-...").
QStringList besides(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().entryList({file.fileName() + QStringLiteral(".*"),
                                 QLatin1Char('.') + file.fileName() + QStringLiteral(".*")},
                                QDir::AllEntries | QDir::Hidden | QDir::System);
}

class CutShortSaveTest : public testing::Test
{};

class CutShortSaveTable : public CutShortSaveTest, public testing::WithParamInterface<Where>
{
protected:
    // The device's folders on the medium; false (and why) when it cannot be had here.
    bool prepare(const TempDeviceRoot& root, QString& why)
    {
        if (GetParam().medium == Medium::FatCard)
            why = m_fat.mountOver(root.path());
        else if (GetParam().medium == Medium::FullCard && !mountCardOver(root.path()))
            why = QStringLiteral("the small card could not be put over the device root");
        return why.isEmpty();
    }

    void fill(const TempDeviceRoot& root)
    {
        if (GetParam().medium == Medium::FullCard) {
            ASSERT_TRUE(leaveRoom(root.path(), QStringLiteral("filler"), GetParam().freeBlocks));
        }
    }

    void makeRoom(const TempDeviceRoot& root)
    {
        QFile::remove(root.filePath(QStringLiteral("filler")));
    }

    void release(const TempDeviceRoot& root)
    {
        if (GetParam().medium == Medium::FatCard)
            m_fat.unmount();
        if (GetParam().medium != Medium::FullCard)
            return;
        EXPECT_TRUE(unmount(root.path()));
        // The card serves the next row empty.
        QDir card(smallCardPath());
        for (const QString& entry :
             card.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            EXPECT_TRUE(platform::removeUnder(card.path(), card.filePath(entry)))
                << entry.toStdString();
    }

    // What stands beside the file and is none of the save's: each stays as it is. FAT holds no
    // link.
    void writeNotTemporaries(const TempDeviceRoot& root, const QString& path) const
    {
        for (const char* suffix : kNotTemporaries)
            sondrix::test::writeBytes(path + QLatin1Char('.') + QLatin1String(suffix), kUsers);
        QDir().mkpath(path + QStringLiteral(".Folder"));
        if (GetParam().medium != Medium::FatCard) {
            const QString outside = root.writeFile(QStringLiteral("elsewhere.txt"), kUsers);
            ASSERT_TRUE(QFile::link(outside, path + QStringLiteral(".Linkab")));
        }
    }

    void expectNotTemporariesStay(const TempDeviceRoot& root, const QString& path) const
    {
        for (const char* suffix : kNotTemporaries)
            EXPECT_EQ(readFile(path + QLatin1Char('.') + QLatin1String(suffix)), kUsers) << suffix;
        EXPECT_TRUE(QFileInfo(path + QStringLiteral(".Folder")).isDir());
        if (GetParam().medium != Medium::FatCard) {
            EXPECT_TRUE(QFileInfo(path + QStringLiteral(".Linkab")).isSymLink());
            EXPECT_EQ(readFile(root.filePath(QStringLiteral("elsewhere.txt"))), kUsers);
        }
    }

    void checkRow(const Row& row);

    FatCard m_fat;
};

void CutShortSaveTable::checkRow(const Row& row)
{
    const TempDeviceRoot root;
    QString why;
    if (!prepare(root, why))
        GTEST_SKIP() << why.toStdString();
    const auto released = qScopeGuard([&] { release(root); });
    root.makeFolder(QStringLiteral("Program Files/app"));
    root.writeFile(QStringLiteral("devices/camera.ini"), "[camera]\nstills=320x240\n");
    const QString path = root.writeFile(QLatin1String(row.path), row.before);
    ASSERT_NO_FATAL_FAILURE(writeNotTemporaries(root, path));
    const QStringList before = besides(path);

    const ProgramRun killed = killedSave(row, root);
    ASSERT_TRUE(killed.killed) << killed.output.toStdString();
    EXPECT_EQ(readFile(path), row.before) << "the file as it was, whole";
    QStringList left = besides(path);
    for (const QString& name : before)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();

    ASSERT_NO_FATAL_FAILURE(fill(root));
    // fusefat opens no file it holds for appending: the start writes a log of its own.
    if (GetParam().medium == Medium::FatCard)
        QFile::remove(root.filePath(QStringLiteral("Program Files/app/log.txt")));
    const LogSince log;
    const ProgramRun start = helper({QStringLiteral("start"), root.path()});
    EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    const QString temporary = QFileInfo(path).dir().filePath(left.first());
    EXPECT_EQ(log.lines().filter(QStringLiteral("a kill cut short")),
              QStringList{QStringLiteral("Debug: Removing %1, a write of %2 that a kill cut short")
                              .arg(temporary, QLatin1String(row.file))})
        << log.text().toStdString() << start.output.toStdString();
    EXPECT_EQ(besides(path), before);
    EXPECT_EQ(readFile(path), row.before);
    expectNotTemporariesStay(root, path);
    makeRoom(root);

    // The save itself, not killed, writes the file.
    const ProgramRun saved = runProgram(
        QLatin1String(row.helper), {QStringLiteral("save"), QLatin1String(row.file), root.path()});
    EXPECT_EQ(saved.exitCode, 0) << saved.output.toStdString();
    EXPECT_NE(readFile(path), row.before);
    EXPECT_EQ(besides(path), before);
}

std::vector<Row> rowsOf(Files files)
{
    if (files == Files::Settings)
        return {
            {"app.ini", "Program Files/app/app.ini", "[map]\nzoom=7\n"},
            {"travel.ini", "Program Files/app/travel.ini", "[TrackRecorder]\nDbJourney=12345.5\n"},
            {"registry.ini", "registry.ini",
             "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Y=1024\n"},
            {"mahtype.xml", "Program Files/app/mahtype.xml", "not XML"},
        };
    return {
        {"attach.jpg", "Program Files/app/camera/attach.jpg", greyPhoto()},
        // A still a kill left before the camera program took it as the photo.
        {"attach.jpg.part", "Program Files/app/camera/attach.jpg.part", greyPhoto(),
         SONDRIX_CAMERA_SAVE_KILL_HELPER},
        {"camera.ini", "Program Files/app/camera.ini", "[picture]\nwidth=1600\nheight=1200\n",
         SONDRIX_CAMERA_SAVE_KILL_HELPER},
    };
}

TEST_P(CutShortSaveTable, TheNextStartRemovesTheTemporaryAndLogsIt)
{
    if (GetParam().medium == Medium::FullCard) {
        SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    }
    for (const Files files : GetParam().files) {
        for (const Row& row : rowsOf(files)) {
            SCOPED_TRACE(row.file);
            checkRow(row);
            if (HasFatalFailure() || IsSkipped())
                return;
        }
    }
}

std::string nameOf(const testing::TestParamInfo<Where>& info)
{
    return info.param.name;
}

const std::vector<Files> kAllFiles{Files::Settings, Files::Camera};

// Suites of their own, so that they run side by side, each far inside CTest's limit.
INSTANTIATE_TEST_SUITE_P(LocalDisk, CutShortSaveTable,
                         testing::Values(Where{"WrittenWithoutAName", Medium::LocalDisk, 0,
                                               kAllFiles}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(
    FatCardSettings, CutShortSaveTable,
    testing::Values(Where{"WrittenUnderItsTemporaryName", Medium::FatCard, 0, {Files::Settings}}),
    nameOf);
INSTANTIATE_TEST_SUITE_P(FatCardCamera, CutShortSaveTable,
                         testing::Values(Where{
                             "WrittenUnderItsTemporaryName", Medium::FatCard, 0, {Files::Camera}}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FullCardNoBlockFree, CutShortSaveTable,
                         testing::Values(Where{"AfterTheKill", Medium::FullCard, 0, kAllFiles}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FullCardOneBlockFree, CutShortSaveTable,
                         testing::Values(Where{"AfterTheKill", Medium::FullCard, 1, kAllFiles}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FullCardTwoBlocksFree, CutShortSaveTable,
                         testing::Values(Where{"AfterTheKill", Medium::FullCard, 2, kAllFiles}),
                         nameOf);

// The program saves app.ini as it ends: killed at that rename, the next start removes the
// temporary and logs it, and app.ini is the one before, whole.
TEST_F(CutShortSaveTest, TheProgramKilledAtItsSaveOfTheSettingsIsCleanedUpByItsNextStart)
{
    const TempDeviceRoot root;
    const QByteArray before = "[gps]\nMachine=1\n";
    const QString path = root.writeFile(QStringLiteral("Program Files/app/app.ini"), before);
    {
        ProgramAtHome program(QStringLiteral(SONDRIX_PROGRAM), root);
        ASSERT_TRUE(program.startHome());
        // Its other saves (travel.ini's, every few seconds) go through.
        RenameKill kill(path, program.pid());
        ASSERT_TRUE(kill.attached());
        EXPECT_FALSE(program.end()) << "the program ended before its save";
        EXPECT_TRUE(kill.killed());
    }
    EXPECT_EQ(readFile(path), before);
    const QStringList left = besides(path);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    const QString temporary = QFileInfo(path).dir().filePath(left.first());

    const LogSince log;
    ProgramAtHome next(QStringLiteral(SONDRIX_PROGRAM), root);
    ASSERT_TRUE(next.startHome()) << log.text().toStdString();
    EXPECT_TRUE(next.end());
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Debug: Removing %1, a write of app.ini that a kill cut short")
            .arg(temporary)))
        << log.text().toStdString();
    EXPECT_EQ(besides(path), QStringList());
    EXPECT_NE(readFile(path), before) << "the next end saved it whole";
}

} // namespace

} // namespace CutShortSaveTest_cpp

// The program's own saves write through a temporary only it names (".<file>.part-XXXXXX"). A
// person's copies beside the files it saves, in any other form, stay through a start of the
// program byte for byte. Each save killed at its very rename (chosen by the rename's target, not
// by its turn) leaves the file as it was, whole, and one temporary that the next start, or for a
// photo of a project the project's next opening, removes and logs; Save As (on the local disk)
// copies none into an export. On a local disk, on a FAT32 card and on a small card filled after
// the kill. A failed rewrite of a photo's GPS tags is logged with its reason.

#include "platform/FileNames.h"
#include "platform/SaveFile.h"
#include "tests/framework/core/ProgramAtHome.h"
#include "tests/projectdb/FatCard.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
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

namespace SaveTemporaryTest_cpp {

namespace {

using sondrix::test::FatCard;
using sondrix::test::leaveRoom;
using sondrix::test::LogSince;
using sondrix::test::mountCardOver;
using sondrix::test::ProgramAtHome;
using sondrix::test::ProgramRun;
using sondrix::test::readFile;
using sondrix::test::runProgram;
using sondrix::test::smallCardPath;
using sondrix::test::TempDeviceRoot;
using sondrix::test::unmount;

const QString kCutShort = QStringLiteral("a kill cut short");

// A helper run with one of its calls failed or killed (tests/support/CallFault.h).
ProgramRun helperWithFault(const QString& helper, const QStringList& arguments,
                           const QString& fault)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SONDRIX_CALL_FAULT"), fault);
    return runProgram(helper, arguments, environment);
}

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

// Every entry of the folder, hidden ones too, but the program's log, to which each step adds,
// and what fills a full card.
QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
    entries.removeAll(QStringLiteral("log.txt"));
    entries.removeAll(QStringLiteral("log.txt.1"));
    entries.removeAll(QStringLiteral("filler"));
    return entries;
}

// Copies a technician makes before changing a setting, under the device root, and one of the
// form of the temporaries that earlier builds left: none of them the program's.
const char* const kPersonsCopies[] = {
    "Program Files/app/app.ini.backup",
    "Program Files/app/app.ini.before",
    "Program Files/app/app.ini.Golden",
    "Program Files/app/travel.ini.backup",
    "Program Files/app/mahtype.xml.before",
    "Program Files/app/camera.ini.backup",
    "registry.ini.backup",
    "Program Files/app/app.ini.AbCdEf",
};

TEST(SaveTemporaryTest, APersonsCopiesStayByteForByteThroughAStartOfTheProgram)
{
    const TempDeviceRoot root;
    root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[gps]\nMachine=1\n");
    root.writeFile(QStringLiteral("Program Files/app/travel.ini"),
                   "[TrackRecorder]\nDbJourney=12345.5\n");
    root.writeFile(QStringLiteral("registry.ini"),
                   "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Y=1024\n");
    for (const char* copy : kPersonsCopies)
        root.writeFile(QLatin1String(copy), QByteArray("a copy: ") + copy);
    // Links named as the program names its temporaries: the links stay, and so does what they
    // lead to, a file or a folder holding such a name.
    const QString outside = root.writeFile(QStringLiteral("elsewhere.txt"), "outside");
    const QString app = root.filePath(QStringLiteral("Program Files/app"));
    ASSERT_TRUE(QFile::link(outside, app + QStringLiteral("/.app.ini.part-AbCdEf")));
    ASSERT_TRUE(QFile::link(outside, root.filePath(QStringLiteral(".registry.ini.part-Ab12Cd"))));
    const QString behindLink =
        root.writeFile(QStringLiteral("photos/.attach.jpg.part-Xy34Zw"), "behind a link");
    ASSERT_TRUE(
        QFile::link(root.filePath(QStringLiteral("photos")), app + QStringLiteral("/camera")));

    const LogSince log;
    {
        ProgramAtHome program(QStringLiteral(SONDRIX_PROGRAM), root);
        ASSERT_TRUE(program.startHome()) << log.text().toStdString();
        EXPECT_TRUE(program.end());
    }
    for (const char* copy : kPersonsCopies)
        EXPECT_EQ(readFile(root.filePath(QLatin1String(copy))), QByteArray("a copy: ") + copy)
            << copy;
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/.app.ini.part-AbCdEf")).isSymLink());
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral(".registry.ini.part-Ab12Cd"))).isSymLink());
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("/camera")).isSymLink());
    EXPECT_EQ(readFile(outside), QByteArray("outside"));
    EXPECT_EQ(readFile(behindLink), QByteArray("behind a link"));
    EXPECT_EQ(log.lines().filter(kCutShort), QStringList()) << log.text().toStdString();
}

// The photo's stamp succeeds and the rewrite of its EXIF GPS tags after it fails, at its sync or
// its rename: the stamped photo stays whole and the log says that its tags are missing and why.
TEST(SaveTemporaryTest, AFailedRewriteOfThePhotosGpsTagsIsLoggedWithItsReason)
{
    for (const char* call : {"rename", "fsync"}) {
        SCOPED_TRACE(call);
        const TempDeviceRoot root;
        const QString path =
            root.writeFile(QStringLiteral("Program Files/app/camera/attach.jpg"), greyPhoto());
        const QStringList before = entriesOf(QFileInfo(path).absolutePath());
        const LogSince log;
        // The stamp's is the first such call for the photo, the EXIF rewrite's the second.
        const ProgramRun run = helperWithFault(
            QStringLiteral(SONDRIX_SAVE_KILL_HELPER),
            {QStringLiteral("save"), QStringLiteral("attach.jpg"), root.path()},
            QStringLiteral("%1:2:%2:%3").arg(QLatin1String(call)).arg(EIO).arg(path));
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        const QByteArray stamped = readFile(path);
        EXPECT_TRUE(stamped.endsWith("\xFF\xD9") && !QImage::fromData(stamped).isNull() &&
                    stamped != greyPhoto())
            << "the stamped photo, whole";
        // The reason in the system's words, as the user's locale has them.
        EXPECT_EQ(
            log.lines().filter(QStringLiteral("could not be written")),
            QStringList{
                QStringLiteral("Warning: The GPS tags could not be written into the photo %1: %2")
                    .arg(path, qt_error_string(EIO))})
            << log.text().toStdString();
        EXPECT_EQ(entriesOf(QFileInfo(path).absolutePath()), before);
    }
}

// A save of the table: what the helper saves, where, and how the save is undone.
struct Row
{
    const char* file;
    const char* path; // under the device root
    QByteArray before;
    const char* helper = SONDRIX_SAVE_KILL_HELPER;
    int rename = 1; // which rename onto the file is killed
    const char* start =
        "start";            // the helper's step that comes next: a start, or the project opened
    bool inProject = false; // a photo of the project Survey, which Save As then exports
    // The program's file at this place under the device root is a link to path, which then lies
    // outside the device (in a folder of the test's own).
    const char* linkAt = nullptr;
};

std::vector<Row> settingsRows()
{
    return {
        {"app.ini", "Program Files/app/app.ini", "[map]\nzoom=7\n"},
        {"travel.ini", "Program Files/app/travel.ini", "[TrackRecorder]\nDbJourney=12345.5\n"},
        {"registry.ini", "registry.ini",
         "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Y=1024\n"},
        {"mahtype.xml", "Program Files/app/mahtype.xml", "not XML"},
        {"camera.ini", "Program Files/app/camera.ini", "[picture]\nwidth=1600\nheight=1200\n",
         SONDRIX_CAMERA_SAVE_KILL_HELPER},
    };
}

std::vector<Row> photoRows()
{
    return {
        {"attach.jpg", "Program Files/app/camera/attach.jpg", greyPhoto()},
        {"attach.jpg.part", "Program Files/app/camera/attach.jpg.part", greyPhoto(),
         SONDRIX_CAMERA_SAVE_KILL_HELPER},
        // The stamp, then the EXIF rewrite after it.
        {"p01.jpg", "Survey/images/p01.jpg", greyPhoto(), SONDRIX_SAVE_KILL_HELPER, 1, "open",
         true},
        {"p01.jpg", "Survey/images/p01.jpg", greyPhoto(), SONDRIX_SAVE_KILL_HELPER, 2, "open",
         true},
    };
}

// Files saved in folders of the card a person chose, which no start looked in.
std::vector<Row> chosenFolderRows()
{
    return {
        {"waypoints.dat", "Storage Card/Waypoints/waypoints.dat", "old waypoints"},
        {"Roads.kzw2", "Storage Card/Libs/Roads.kzw2", "old library"},
        {"Datum1.xml", "Storage Card/Datum/Datum1.xml", "<old/>"},
        {"calibrationpts1.csv", "Storage Card/Calib/calibrationpts1.csv", "1,2,3,4,5,6\n"},
        {"Walk.gpx", "Storage Card/F/Walk.gpx", "<gpx/>"},
    };
}

// The settings files, each a link a person made to a file outside the device: the save lands
// where the link leads.
std::vector<Row> linkedSettingsRows()
{
    std::vector<Row> rows;
    for (Row row : settingsRows()) {
        if (std::string(row.helper) != SONDRIX_SAVE_KILL_HELPER)
            continue;
        row.linkAt = row.path;
        row.path = row.file;
        rows.push_back(row);
    }
    return rows;
}

enum class Medium
{
    LocalDisk,
    FatCard,  // FAT32 through fusefat
    FullCard, // a small card, filled after the kill up to a number of free blocks
};

struct Where
{
    const char* name;
    Medium medium;
    int freeBlocks;
    bool settings;
    bool photos;
    bool chosenFolders = false;
    bool links = false; // the file system holds links
};

void PrintTo(const Where& where, std::ostream* out)
{
    *out << where.name;
}

constexpr qint64 kCardBytes = 512 * 1024;

// Names a person gives copies beside each saved file; they stay whatever happens.
const char* const kCopySuffixes[] = {"backup", "AbCdEf"};

class SaveTemporaryTable : public testing::TestWithParam<Where>
{
protected:
    bool prepare(const TempDeviceRoot& root, QString& why)
    {
        if (GetParam().medium == Medium::FatCard)
            why = m_fat.mountOver(root.path());
        else if (GetParam().medium == Medium::FullCard && !mountCardOver(root.path()))
            why = QStringLiteral("the small card could not be put over the device root");
        return why.isEmpty();
    }

    void release(const TempDeviceRoot& root)
    {
        if (GetParam().medium == Medium::FatCard)
            m_fat.unmount();
        if (GetParam().medium != Medium::FullCard)
            return;
        EXPECT_TRUE(unmount(root.path()));
        QDir card(smallCardPath());
        for (const QString& entry : entriesOf(card.path()))
            EXPECT_TRUE(platform::removeUnder(card.path(), card.filePath(entry)))
                << entry.toStdString();
    }

    void checkRow(const Row& row);

    FatCard m_fat;
};

// A start, an opening or a Save As, in the program's helper whoever saved.
ProgramRun helperStep(const char* step, const TempDeviceRoot& root)
{
    return runProgram(QStringLiteral(SONDRIX_SAVE_KILL_HELPER), {QLatin1String(step), root.path()});
}

// The row's save, killed at the rename onto its file that the row names; no other call counts.
// (strace's -P would match a rename by its first path only, the temporary's random name.)
ProgramRun killedSave(const Row& row, const QString& path, const TempDeviceRoot& root)
{
    return helperWithFault(QLatin1String(row.helper),
                           {QStringLiteral("save"), QLatin1String(row.file), root.path()},
                           QStringLiteral("rename:%1:0:%2").arg(row.rename).arg(path));
}

void SaveTemporaryTable::checkRow(const Row& row)
{
    const TempDeviceRoot root;
    QString why;
    if (!prepare(root, why))
        GTEST_SKIP() << why.toStdString();
    const auto released = qScopeGuard([&] { release(root); });
    root.makeFolder(QStringLiteral("Program Files/app"));
    root.writeFile(QStringLiteral("devices/camera.ini"), "[camera]\nstills=320x240\n");
    QTemporaryDir outside;
    const auto place = [&](const QString& relative, const QByteArray& bytes) {
        if (!row.linkAt)
            return root.writeFile(relative, bytes);
        const QString file = outside.filePath(relative);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return file;
    };
    const QString path = place(QLatin1String(row.path), row.before);
    if (row.linkAt) {
        root.makeFolder(QFileInfo(QLatin1String(row.linkAt)).path());
        ASSERT_TRUE(QFile::link(path, root.filePath(QLatin1String(row.linkAt))));
    }
    if (row.inProject) {
        const ProgramRun made = helperStep("open", root);
        ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    }
    for (const char* suffix : kCopySuffixes)
        place(QLatin1String(row.path) + QLatin1Char('.') + QLatin1String(suffix), suffix);
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList before = entriesOf(folder);

    const ProgramRun killed = killedSave(row, path, root);
    ASSERT_TRUE(killed.killed) << "not killed at that rename: " << killed.output.toStdString();
    const QByteArray kept = readFile(path);
    if (row.rename == 1)
        EXPECT_EQ(kept, row.before) << "the file as it was, whole";
    else
        EXPECT_TRUE(kept.endsWith("\xFF\xD9") && !QImage::fromData(kept).isNull() &&
                    kept != row.before)
            << "the stamped photo, whole";
    QStringList left = entriesOf(folder);
    for (const QString& name : before)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    const QString temporary = folder + QLatin1Char('/') + left.first();
    EXPECT_TRUE(platform::isSaveTemporaryOf(left.first(), QLatin1String(row.file)))
        << left.first().toStdString();

    if (GetParam().medium == Medium::FullCard) {
        ASSERT_TRUE(leaveRoom(root.path(), QStringLiteral("filler"), GetParam().freeBlocks));
    }
    // fusefat opens no file it holds for appending: the start writes a log of its own.
    if (GetParam().medium == Medium::FatCard)
        QFile::remove(root.filePath(QStringLiteral("Program Files/app/log.txt")));
    const LogSince log;
    const ProgramRun start = helperStep(row.start, root);
    if (!row.inProject || GetParam().medium != Medium::FullCard) {
        EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
    }
    EXPECT_EQ(log.lines().filter(kCutShort),
              QStringList{QStringLiteral("Debug: Removing %1, a write of %2 that a kill cut short")
                              .arg(temporary, QLatin1String(row.file))})
        << log.text().toStdString() << start.output.toStdString();
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(readFile(path), kept);
    for (const char* suffix : kCopySuffixes)
        EXPECT_EQ(readFile(path + QLatin1Char('.') + QLatin1String(suffix)), suffix) << suffix;
    QFile::remove(root.filePath(QStringLiteral("filler")));

    if (row.inProject && GetParam().medium == Medium::LocalDisk) {
        // Save As: the photo and a person's files beside it, nothing of a save.
        const ProgramRun saved = helperStep("export", root);
        EXPECT_EQ(saved.exitCode, 0) << saved.output.toStdString();
        EXPECT_EQ(entriesOf(root.filePath(QStringLiteral("Export/images"))),
                  (QStringList{QStringLiteral("p01.jpg"), QStringLiteral("p01.jpg.AbCdEf"),
                               QStringLiteral("p01.jpg.backup")}));
    }
}

TEST_P(SaveTemporaryTable, AKilledSaveLeavesTheFileWholeAndItsNextStartRemovesTheTemporary)
{
    if (GetParam().medium == Medium::FullCard) {
        SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    }
    std::vector<Row> rows;
    if (GetParam().settings)
        rows = settingsRows();
    if (GetParam().photos)
        for (const Row& row : photoRows())
            rows.push_back(row);
    if (GetParam().chosenFolders)
        for (const Row& row : chosenFolderRows())
            rows.push_back(row);
    if (GetParam().links)
        for (const Row& row : linkedSettingsRows())
            rows.push_back(row);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " killed at rename " + std::to_string(row.rename));
        checkRow(row);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

std::string nameOf(const testing::TestParamInfo<Where>& info)
{
    return info.param.name;
}

// Suites of their own, so that they run side by side, each far inside CTest's limit.
INSTANTIATE_TEST_SUITE_P(LocalDisk, SaveTemporaryTable,
                         testing::Values(Where{"AllSaves", Medium::LocalDisk, 0, true, true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FatCardSettings, SaveTemporaryTable,
                         testing::Values(Where{"Settings", Medium::FatCard, 0, true, false}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FatCardPhotos, SaveTemporaryTable,
                         testing::Values(Where{"Photos", Medium::FatCard, 0, false, true}), nameOf);
INSTANTIATE_TEST_SUITE_P(LocalDiskElsewhere, SaveTemporaryTable,
                         testing::Values(Where{"ChosenFoldersAndLinks", Medium::LocalDisk, 0, false,
                                               false, true, true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FatCardElsewhere, SaveTemporaryTable,
                         testing::Values(Where{"ChosenFolders", Medium::FatCard, 0, false, false,
                                               true, false}),
                         nameOf);
// No link rows: a temporary where a link leads lies off the card, so its removal frees no room
// on it for the log's line.
INSTANTIATE_TEST_SUITE_P(FullCardNoBlockFree, SaveTemporaryTable,
                         testing::Values(Where{"AllSaves", Medium::FullCard, 0, true, true, true,
                                               false}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FullCardOneBlockFree, SaveTemporaryTable,
                         testing::Values(Where{"AllSaves", Medium::FullCard, 1, true, true, true,
                                               true}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(FullCardTwoBlocksFree, SaveTemporaryTable,
                         testing::Values(Where{"AllSaves", Medium::FullCard, 2, true, true, true,
                                               true}),
                         nameOf);

} // namespace

} // namespace SaveTemporaryTest_cpp

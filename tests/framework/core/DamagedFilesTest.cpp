// Files found damaged or unreadable at start: each says so on screen, and none that existed is
// deleted or replaced without its bytes kept. The tests run as root, which ignores file modes,
// so "unreadable" is a folder standing where the file should be: every open fails on it as it
// fails on a file without read permission. The barometer record's rows (damaged, unreadable,
// locked) are in tests/barometer/DatabaseTest.cpp, its page in tests/app/tools.

#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/QHandFrame.h"
#include "mapengine/MapMgr.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/support/CardFiles.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/PageHarness.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace DamagedFilesTest_cpp {
namespace {

using sondrix::test::PageHarness;
using sondrix::test::readFile;

// A manager of its own (the process-wide one belongs to the document).
class ProjectMaker : public CPProjectMgr
{};

QByteArray noise(int size)
{
    QRandomGenerator random(65);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A project "Field" made as an earlier run made it, grown past four pages and named current in
// app.ini; its path.
QString makeFieldProject(PageHarness& harness)
{
    const QString projects =
        platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Projects"));
    {
        ProjectMaker maker;
        maker.Init(QString(), projects);
        EXPECT_NE(maker.CreateProject(QStringLiteral("Field"), QString(), false), nullptr);
    }
    const QString path = projects + QStringLiteral("/Field/Field.kzx2");
    EXPECT_EQ(QProcess::execute(
                  QStringLiteral("sqlite3"),
                  {path, QStringLiteral("create table filler(x); with recursive n(i) as (select 1 "
                                        "union all select i + 1 from n where i < "
                                        "400) insert into filler select "
                                        "randomblob(200) from n;")}),
              0);
    const QString ini = harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
    writeBytes(ini, readFile(ini) + "\n[DataBase]\ncurproname=Field\n");
    return path;
}

// The same, then damaged past its header (4096 bytes at 12288).
QByteArray damageFieldProject(PageHarness& harness)
{
    const QString path = makeFieldProject(harness);
    sondrix::test::damagePastHeader(path);
    return readFile(path);
}

// A library database as an earlier run left it.
void makeLibrary(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    cpFeatureLibMgr libraries;
    EXPECT_TRUE(libraries.InitDataBase(path));
    EXPECT_TRUE(libraries.CreateDefaultLib(QStringLiteral("Default")));
}

TEST(DamagedFilesTest, EachSaysSoAndNothingIsLost)
{
    struct Case
    {
        const char* what;
        // Places the file before the start; returns the path and the bytes to find afterwards
        // (at the path, or at keptAs when the file is moved aside).
        std::function<QByteArray(PageHarness&, QString& path)> place;
        QString message;     // a part of the text on screen; empty: no notice at all
        QString keptPattern; // the dated name it is kept under; empty: it stays in place
        std::function<bool(PageHarness&)> opened =
            nullptr; // what shows that the file was used as usual
    };
    // Another program's lock, held from placing the file to the row's end.
    std::unique_ptr<sondrix::test::OtherProgramLock> lock;
    const auto lockedBy = [&lock](const QString& path, sondrix::test::OtherProgramLock::Kind kind) {
        lock = std::make_unique<sondrix::test::OtherProgramLock>(path, kind);
        EXPECT_TRUE(lock->held());
    };
    using Kind = sondrix::test::OtherProgramLock::Kind;
    const Case cases[] = {
        {"app.ini with a datum naming a list of 4294967280 entries",
         [](PageHarness& h, QString& path) {
             path = h.root().filePath(QStringLiteral("Program Files/app/app.ini"));
             const QByteArray bytes =
                 readFile(path) + "\n[COORD]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
             writeBytes(path, bytes);
             return bytes;
         },
         QStringLiteral("app.ini: DATUM0 could not be read"), QStringLiteral("app.ini.*.bad")},
        {"map.img damaged",
         [](PageHarness&, QString& path) {
             path = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
             writeBytes(path, noise(65536));
             return noise(65536);
         },
         QStringLiteral("could not be opened: it is damaged or unreadable"), QString()},
        {"map.img unreadable",
         [](PageHarness&, QString& path) {
             path = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
             QDir().mkpath(path + QStringLiteral("/tiles"));
             return QByteArray();
         },
         QStringLiteral("could not be opened: it is damaged or unreadable"), QString()},
        {"Lib.dat damaged",
         [](PageHarness&, QString& path) {
             path =
                 platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
             writeBytes(path, noise(8192));
             return noise(8192);
         },
         QStringLiteral("The feature library"), QString()},
        {"Lib.dat unreadable",
         [](PageHarness&, QString& path) {
             path =
                 platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
             QDir().mkpath(path + QStringLiteral("/entries"));
             return QByteArray();
         },
         QStringLiteral("The feature library"), QString()},
        {"current project damaged past its header",
         [](PageHarness& h, QString& path) {
             path = platform::resolvePath(
                 QStringLiteral("\\My Documents\\Tervalink\\Projects\\Field\\Field.kzx2"));
             return damageFieldProject(h);
         },
         QStringLiteral("The project \"Field\" could not be opened: the database is damaged"),
         QStringLiteral("Field.kzx2.bad")},
        {"current project unreadable",
         [](PageHarness& h, QString& path) {
             path = makeFieldProject(h);
             QFile::remove(path);
             QDir().mkpath(path + QStringLiteral("/pages"));
             return QByteArray();
         },
         QStringLiteral("The project \"Field\" could not be opened"), QString()},
        {"current project locked by another program",
         [&](PageHarness& h, QString& path) {
             path = makeFieldProject(h);
             lockedBy(path, Kind::Database);
             return readFile(path);
         },
         QStringLiteral("The project \"Field\" could not be opened: the database is locked by "
                        "another program. The file stays where it is."),
         QString()},
        {"Lib.dat locked by another program",
         [&](PageHarness&, QString& path) {
             path =
                 platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
             makeLibrary(path);
             lockedBy(path, Kind::Database);
             return readFile(path);
         },
         QStringLiteral("The feature library \\My Documents\\Tervalink\\Lib\\Lib.dat is locked by "
                        "another program."),
         QString()},
        // A reader ignores another program's lock on the map: it opens as usual.
        {"map.img locked by another program",
         [&](PageHarness&, QString& path) {
             path = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
             QString why;
             const auto written =
                 mapwriter::writeMapImage(sondrix::test::cityMapDescription(2), &why);
             EXPECT_TRUE(written.has_value()) << why.toStdString();
             writeBytes(path, written ? written->image : QByteArray());
             lockedBy(path, Kind::File);
             return readFile(path);
         },
         QString(), QString(), [](PageHarness&) { return CMapMgr::GetMapMgr()->Count() == 1; }},
        // Settings are read past another program's lock too: its values are used.
        {"app.ini locked by another program",
         [&](PageHarness& h, QString& path) {
             path = h.root().filePath(QStringLiteral("Program Files/app/app.ini"));
             writeBytes(path, readFile(path) + "\n[compass]\ncompassTime=17\n");
             lockedBy(path, Kind::File);
             return readFile(path);
         },
         QString(), QString(),
         [](PageHarness& h) { return h.document().GetSettings().GetCompassTime() == 17; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto harness = std::make_unique<PageHarness>();
        QString path;
        const QByteArray before = c.place(*harness, path);
        harness->start();
        const QLabel* label = harness->frame().LaterLabel();
        ASSERT_NE(label, nullptr);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(PageHarness::waitFor([&] { return label->isVisible(); }, 1000))
                << label->text().toStdString();
        } else {
            EXPECT_TRUE(PageHarness::waitFor(
                [&] { return label->isVisible() && label->text().contains(c.message); }, 3000))
                << label->text().toStdString();
        }
        if (c.opened) {
            EXPECT_TRUE(c.opened(*harness));
        }
        if (c.keptPattern.isEmpty()) {
            EXPECT_TRUE(QFileInfo(path)
                            .dir()
                            .entryList({QFileInfo(path).fileName() + QStringLiteral("*.bad*")})
                            .isEmpty());
            if (before.isEmpty())
                EXPECT_TRUE(QFileInfo(path).isDir()) << "the folder in its place stays";
            else
                EXPECT_EQ(readFile(path), before);
        } else {
            const QStringList kept = QFileInfo(path).dir().entryList({c.keptPattern}, QDir::Files);
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(readFile(QFileInfo(path).dir().filePath(kept.front())), before);
        }
        harness->savePng(harness->grab(), QStringLiteral("damaged-%1").arg(&c - cases));
        lock.reset();
    }
}

// Copies a device root's files, as an earlier run left them, into another.
bool copyTree(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"),
                             {QStringLiteral("-a"), from + QStringLiteral("/."), to}) == 0;
}

// Fills the folder's file system until nothing is free, with a new file of that name.
void fillUp(const QString& folder, const QString& name)
{
    QFile filler(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

// A store with no byte free: the start opens every file an earlier run left as usual and
// changes none of them; a settings save and a point save that need room say on screen that they
// failed, and the files keep their bytes.
TEST(DamagedFilesTest, FullStoreKeepsEveryFileAndSaysWhatFailed)
{
    SONDRIX_RUN_ON_SMALL_CARD(24 * 1024 * 1024);
    qputenv("TMPDIR", QFile::encodeName(sondrix::test::smallCardPath()));
    QTemporaryDir earlier;
    ASSERT_TRUE(earlier.isValid());
    {
        PageHarness first;
        first.start();
        ASSERT_TRUE(copyTree(first.root().path(), earlier.path()));
    }
    PageHarness harness;
    ASSERT_TRUE(copyTree(earlier.path(), harness.root().path()));
    fillUp(earlier.path(), QStringLiteral("filler.bin"));
    ASSERT_EQ(QStorageInfo(earlier.path()).bytesAvailable(), 0);
    // The program's own log is the one file that may change.
    const auto kept = [&] {
        sondrix::test::FolderHashes files = sondrix::test::hashFiles(harness.root().path());
        files.remove(QStringLiteral("Program Files/app/log.txt"));
        return files;
    };
    const sondrix::test::FolderHashes before = kept();
    ASSERT_TRUE(before.contains(QStringLiteral("My Documents/Tervalink/Lib/Lib.dat")));
    ASSERT_TRUE(before.contains(QStringLiteral("Program Files/app/app.ini")));

    harness.start();
    const QLabel* label = harness.frame().LaterLabel();
    EXPECT_FALSE(PageHarness::waitFor([&] { return label->isVisible(); }, 1000))
        << label->text().toStdString();
    EXPECT_EQ(kept(), before);

    // The start renews the program's log, which frees its old blocks: none stays free.
    fillUp(earlier.path(), QStringLiteral("filler-after-start.bin"));
    harness.document().GetSettings().SetGisDisPara(25);
    harness.document().SaveConfig();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("The settings could not be saved!"));

    CPPointRecorder* recorder = harness.document().GetRecordCtrl()->GetPointRecorder();
    recorder->OnInputPoint(114.3, 30.5, 20);
    harness.answerNextBox(QStringLiteral("Close"));
    EXPECT_FALSE(recorder->Save(true));
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().text, QStringLiteral("Save Point Data Failed!"));
    EXPECT_EQ(kept(), before);
}

// The handwriting dictionary is opened with the input page's writing pad.
TEST(DamagedFilesTest, DamagedOrUnreadableDictionarySaysSo)
{
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "damaged");
        PageHarness harness;
        harness.start();
        const QString folder = harness.root().makeFolder(QStringLiteral("handwriting"));
        QHandFrame::SetDictionaryFolder(folder);
        const QString path = QHandFrame::DictionaryPath();
        if (unreadable)
            QDir().mkpath(path + QStringLiteral("/pages"));
        else
            writeBytes(path, noise(4096));
        {
            QHandFrame pad;
            EXPECT_TRUE(harness.frame().LaterLabel()->isVisible());
            EXPECT_TRUE(harness.frame().LaterLabel()->text().contains(
                QStringLiteral("The handwriting dictionary")));
        }
        if (unreadable)
            EXPECT_TRUE(QFileInfo(path).isDir());
        else
            EXPECT_EQ(readFile(path), noise(4096));
        QHandFrame::SetDictionaryFolder(QString());
    }
}

} // namespace
} // namespace DamagedFilesTest_cpp

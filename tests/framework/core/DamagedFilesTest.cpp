// Files found damaged or unreadable at start: each says so on screen, and none that existed is
// deleted or replaced without its bytes kept. The tests run as root, which ignores file modes,
// so "unreadable" is a folder standing where the file should be: every open fails on it as it
// fails on a file without read permission. The barometer record's rows (damaged, unreadable,
// locked) are in tests/barometer/DatabaseTest.cpp, its page in tests/app/tools.

#include "framework/core/CPMainFrame.h"
#include "framework/widgets/QHandFrame.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/support/PageHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>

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

// A project "Field" made as an earlier run made it, grown past four pages, then damaged past
// its header (4096 bytes at 12288), and named current in app.ini.
QByteArray damageFieldProject(PageHarness& harness)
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
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(12288);
    file.write(QByteArray(4096, '\x5a'));
    file.close();
    const QString ini = harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
    writeBytes(ini, readFile(ini) + "\n[DataBase]\ncurproname=Field\n");
    return readFile(path);
}

TEST(DamagedFilesTest, EachSaysSoAndNothingIsLost)
{
    struct Case
    {
        const char* what;
        // Places the file before the start; returns the path and the bytes to find afterwards
        // (at the path, or at keptAs when the file is moved aside).
        std::function<QByteArray(PageHarness&, QString& path)> place;
        QString message;     // a part of the text on screen
        QString keptPattern; // the dated name it is kept under; empty: it stays in place
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto harness = std::make_unique<PageHarness>();
        QString path;
        const QByteArray before = c.place(*harness, path);
        harness->start();
        const QLabel* label = harness->frame().LaterLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(PageHarness::waitFor(
            [&] { return label->isVisible() && label->text().contains(c.message); }, 3000))
            << label->text().toStdString();
        if (c.keptPattern.isEmpty()) {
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
    }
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

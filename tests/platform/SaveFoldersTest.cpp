// A save into a folder of the card a person chose notes that folder, so that a start removes what
// a kill left there: only the program's own form of temporary, never a person's file, never
// through a link, and the note never grows past its bound.

#include "platform/SaveFolders.h"
#include "platform/CutShortSaves.h"
#include "platform/SaveFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace SaveFoldersTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages << text;
}

// The messages the start logs while it lives.
class Messages
{
public:
    Messages() : m_previous(qInstallMessageHandler(keepMessage)) { g_messages.clear(); }
    ~Messages() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return g_messages; }

private:
    QtMessageHandler m_previous;
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

class SaveFoldersTest : public testing::Test
{
protected:
    void SetUp() override { root.makeFolder(QStringLiteral("Program Files/app")); }

    QString card(const QString& relative) const
    {
        return root.makeFolder(QStringLiteral("Storage Card/") + relative);
    }

    TempDeviceRoot root;
};

TEST_F(SaveFoldersTest, OnlyFoldersOfTheDeviceOutsideTheProgramsOwnAreNotedAtMostThirtyTwo)
{
    QTemporaryDir outside;
    const QStringList notNoted = {
        root.path(), root.filePath(QStringLiteral("Program Files/app")),
        root.makeFolder(QStringLiteral("Program Files/app/camera")),
        root.makeFolder(QStringLiteral("Storage Card/.Out.part-AbC123/images")), outside.path()};
    for (const QString& folder : notNoted)
        ASSERT_TRUE(platform::saveWhole(folder + QStringLiteral("/x.txt"), "x"))
            << folder.toStdString();
    EXPECT_EQ(platform::notedSaveFolders(), QStringList());

    QStringList folders;
    for (int i = 0; i < 40; ++i) {
        folders << card(QStringLiteral("f%1").arg(i));
        ASSERT_TRUE(platform::saveWhole(folders.last() + QStringLiteral("/x.txt"), "x"));
        // A second save into it notes nothing more.
        ASSERT_TRUE(platform::saveWhole(folders.last() + QStringLiteral("/y.txt"), "y"));
    }
    EXPECT_EQ(platform::notedSaveFolders(), folders.mid(40 - platform::kMaxSaveFolders));
}

// A folder saved into again counts as the latest: the folder saved into last is forgotten last.
TEST_F(SaveFoldersTest, TheFolderSavedIntoLastIsForgottenLast)
{
    QStringList folders;
    for (int i = 0; i < platform::kMaxSaveFolders; ++i) {
        folders << card(QStringLiteral("f%1").arg(i));
        ASSERT_TRUE(platform::saveWhole(folders.last() + QStringLiteral("/x.txt"), "x"));
    }
    const QString often = folders.first();
    ASSERT_TRUE(platform::saveWhole(often + QStringLiteral("/y.txt"), "y"));
    const QString latest = card(QStringLiteral("latest"));
    ASSERT_TRUE(platform::saveWhole(latest + QStringLiteral("/x.txt"), "x"));

    EXPECT_EQ(platform::notedSaveFolders(), folders.mid(2) + QStringList({often, latest}));
}

// Saves on several threads at once: each folder is noted, none lost to another's write.
TEST_F(SaveFoldersTest, SavesOnSeveralThreadsAtOnceNoteEveryFolder)
{
    constexpr int kThreads = 8;
    QStringList folders;
    for (int i = 0; i < kThreads; ++i)
        folders << card(QStringLiteral("t%1").arg(i));
    std::vector<std::thread> threads;
    std::atomic<int> saved{0};
    for (const QString& folder : folders)
        threads.emplace_back([folder, &saved] {
            saved += platform::saveWhole(folder + QStringLiteral("/x.txt"), "x") ? 1 : 0;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(saved, kThreads);
    QStringList noted = platform::notedSaveFolders();
    noted.sort();
    EXPECT_EQ(noted, folders);
}

TEST_F(SaveFoldersTest, AStartRemovesTheProgramsTemporariesThereAndNothingElse)
{
    const QString chosen = card(QStringLiteral("Datum"));
    ASSERT_TRUE(platform::saveWhole(chosen + QStringLiteral("/Datum1.xml"), "<d/>"));
    const QStringList persons = {QStringLiteral("Datum1.xml"), QStringLiteral("Datum1.xml.AbCdEf"),
                                 QStringLiteral(".Datum1.xml.part-AbC"),
                                 QStringLiteral("Datum1.xml.part-AbCdEf")};
    for (const QString& name : persons)
        ASSERT_TRUE(platform::saveWhole(chosen + QLatin1Char('/') + name, "kept"));
    const QString left = chosen + QStringLiteral("/.Datum1.xml.part-Zq81Kx");
    ASSERT_TRUE(QFile(left).open(QIODevice::WriteOnly));

    // The card out at a start: the note stays for the start with the card back.
    const QString card = root.filePath(QStringLiteral("Storage Card"));
    ASSERT_TRUE(QDir().rename(card, card + QStringLiteral(" out")));
    {
        const Messages log;
        platform::removeCutShortSaves();
        EXPECT_EQ(log.lines(), QStringList());
    }
    ASSERT_TRUE(QDir().rename(card + QStringLiteral(" out"), card));
    EXPECT_EQ(platform::notedSaveFolders(), QStringList{chosen});

    const Messages log;
    platform::removeCutShortSaves();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Removing %1, a write of Datum1.xml that a "
                                                      "kill cut short")
                                           .arg(left)});
    QStringList expected = persons;
    expected.sort();
    QStringList entries = entriesOf(chosen);
    entries.sort();
    EXPECT_EQ(entries, expected);
}

TEST_F(SaveFoldersTest, ANotedFolderThatBecameALinkIsNotLookedInto)
{
    const QString chosen = card(QStringLiteral("Libs"));
    ASSERT_TRUE(platform::saveWhole(chosen + QStringLiteral("/Roads.kzx2"), "lib"));
    ASSERT_EQ(platform::notedSaveFolders(), QStringList{chosen});
    QTemporaryDir elsewhere;
    const QString lookalike = elsewhere.filePath(QStringLiteral(".Roads.kzx2.part-Zq81Kx"));
    ASSERT_TRUE(QFile(lookalike).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), chosen));

    const Messages log;
    platform::removeCutShortSaves();
    EXPECT_TRUE(QFile::exists(lookalike));
    EXPECT_EQ(log.lines(), QStringList());
}

// A settings file a person made a link: its save leaves its temporary where the link leads, and
// a start removes it there, only for that file's name.
TEST_F(SaveFoldersTest, ALinkedSettingsFilesTemporaryIsRemovedWhereTheLinkLeads)
{
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("sondrix.ini"));
    ASSERT_TRUE(platform::saveWhole(real, "[map]\n"));
    ASSERT_TRUE(QFile::link(real, root.filePath(QStringLiteral("Program Files/app/app.ini"))));
    const QString left = elsewhere.filePath(QStringLiteral(".sondrix.ini.part-Zq81Kx"));
    const QString other = elsewhere.filePath(QStringLiteral(".other.ini.part-Zq81Kx"));
    for (const QString& file : {left, other})
        ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));

    const Messages log;
    platform::removeCutShortSaves();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Removing %1, a write of sondrix.ini that a "
                                                      "kill cut short")
                                           .arg(left)});
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(real));
}

} // namespace

} // namespace SaveFoldersTest_cpp

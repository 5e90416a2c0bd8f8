#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/support/CardFiles.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace ProjectMgrTest_cpp {

using sondrix::test::readFile;
using sondrix::test::sqliteCli;
using sondrix::test::sqliteOutput;

namespace {

// A manager of its own per test (the process-wide one is left alone).
class TestManager : public CPProjectMgr
{};

QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

// The scan's one unopened project, which must be "Field", not listed among the projects.
CPProjectMgr::UnopenedProject unopenedField(TestManager& manager)
{
    EXPECT_EQ(manager.GetSinglePro("Field"), nullptr);
    EXPECT_EQ(manager.GetUnopenedProjects().size(), 1);
    const CPProjectMgr::UnopenedProject unopened = manager.GetUnopenedProjects().value(0);
    EXPECT_EQ(unopened.folderName, "Field");
    return unopened;
}

class ProjectMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (sqliteCli().isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed";
        root.makeFolder("Storage Card");
        card = CPProjectMgr::defaultCardFolder();
        device = CPProjectMgr::defaultDeviceFolder();
    }
    // Makes a project the way a previous run did and closes it.
    void makeProject(bool onCard, const QString& name)
    {
        TestManager maker;
        maker.Init(card, device);
        ASSERT_NE(maker.CreateProject(name, QString(), onCard), nullptr);
    }

    sondrix::test::TempDeviceRoot root;
    QString card;
    QString device;
};

TEST_F(ProjectMgrTest, FirstStartCreatesTheDefaultProject)
{
    TestManager manager;
    manager.Init(card, device);
    ASSERT_EQ(manager.GetProjectCount(), 1);
    CPProject* project = manager.GetSinglePro(0);
    EXPECT_EQ(project->GetName(), "Default Project");
    EXPECT_TRUE(QFile::exists(device + "/Default Project/Default Project.kzx2"));
    EXPECT_GT(project->GetPointCount() + 1, 0);
    EXPECT_TRUE(QFileInfo(card).isDir());
    EXPECT_EQ(manager.GetSinglePro(-1), nullptr);
    EXPECT_EQ(manager.GetSinglePro(1), nullptr);
    EXPECT_TRUE(manager.CheckProjectExist("Default Project", -1, FIND_PRJ_BY_NAME));
    EXPECT_FALSE(manager.CheckProjectExist("Default Project", 0, FIND_PRJ_BY_NAME));
}

TEST_F(ProjectMgrTest, DamagedDatabasesAreSetAside)
{
    makeProject(false, "Good");
    root.writeFile("My Documents/Tervalink/Projects/X/X.kzx2", QByteArray(2048, 'z'));
    QDir().mkpath(device + "/B");
    QFile::copy(device + "/Good/Good.kzx2", device + "/B/old.kzx2");
    sondrix::test::runSqlOnFile(device + "/B/old.kzx2", {"update Project set NAME='B'"});
    root.writeFile("My Documents/Tervalink/Projects/B/B.kzx2", QByteArray(100, 'q'));
    root.writeFile("My Documents/Tervalink/Projects/B/B.kzx2.bad", "earlier");

    TestManager manager;
    manager.Init(card, device);
    EXPECT_TRUE(QFile::exists(device + "/X/X.kzx2.bad"));
    EXPECT_FALSE(QFile::exists(device + "/X/X.kzx2"));
    EXPECT_TRUE(QFile::exists(device + "/B/B.kzx2.bad1"));
    const int b = manager.GetProIndex(device + "/B", FIND_PRJ_BY_PATH);
    ASSERT_GE(b, 0);
    EXPECT_EQ(manager.GetSinglePro(b)->GetFileName(), "old.kzx2");
}

// Version rows of 7 and -1 stand in projects from the field: such a project is listed and opens,
// its row rewritten to 3, and nothing is set aside.
TEST_F(ProjectMgrTest, ProjectsOfAnUnknownVersionAreListedNotSetAside)
{
    makeProject(false, "Seven");
    makeProject(true, "Minus");
    const QString seven = device + "/Seven/Seven.kzx2";
    const QString minus = card + "/Minus/Minus.kzx2";
    sondrix::test::runSqlOnFile(seven, {"update GisDBVer set VER=7"});
    sondrix::test::runSqlOnFile(minus, {"update GisDBVer set VER=-1"});

    TestManager manager;
    manager.Init(card, device);
    EXPECT_TRUE(manager.GetUnopenedProjects().isEmpty());
    for (const QString& name : {QStringLiteral("Seven"), QStringLiteral("Minus")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(manager.GetSinglePro(name), nullptr);
    }
    for (const QString& path : {seven, minus}) {
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_FALSE(QFile::exists(path + ".bad"));
        EXPECT_EQ(sqliteOutput(path, "select group_concat(VER) from GisDBVer"), "3");
    }
}

// Damage past the header opens as if healthy; the integrity check finds it. The file is kept
// byte for byte and the manager says which project and why.
TEST_F(ProjectMgrTest, DatabaseDamagedPastItsHeaderIsKeptAndReported)
{
    makeProject(false, "Field");
    const QString path = device + "/Field/Field.kzx2";
    sondrix::test::runSqlOnFile(
        path, {"create table filler(x)",
               "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
               "insert into filler select randomblob(200) from n"});
    sondrix::test::damagePastHeader(path);
    const QByteArray damaged = readFile(path);

    TestManager manager;
    manager.Init(card, device);
    const CPProjectMgr::UnopenedProject unopened = unopenedField(manager);
    EXPECT_TRUE(unopened.reason.startsWith("the database is damaged"))
        << unopened.reason.toStdString();
    EXPECT_EQ(unopened.keptAs, path + ".bad");
    QFile kept(unopened.keptAs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// A database another program holds locked is sound: it stays in place, untouched, the manager
// says why the project is missing, and the next scan after the lock is gone finds it.
TEST_F(ProjectMgrTest, LockedDatabaseIsLeftInPlace)
{
    makeProject(false, "Field");
    const QString path = device + "/Field/Field.kzx2";
    sondrix::test::runSqlOnFile(path, {"insert into Gis_Data (NAME, TYPE, STATE, PROJECT_ID) "
                                       "values ('W1', 1, 0, 1)"});
    const QByteArray before = readFile(path);
    {
        sondrix::test::OtherProgramLock lock(path, sondrix::test::OtherProgramLock::Kind::Database);
        ASSERT_TRUE(lock.held());
        TestManager manager;
        manager.Init(card, device);
        const CPProjectMgr::UnopenedProject unopened = unopenedField(manager);
        EXPECT_EQ(unopened.reason, "the database is locked by another program");
        EXPECT_TRUE(unopened.keptAs.isEmpty());
    }
    EXPECT_EQ(QDir(device + "/Field").entryList(QDir::Files), QStringList{"Field.kzx2"});
    EXPECT_EQ(readFile(path), before);

    TestManager later;
    later.Init(card, device);
    ASSERT_NE(later.GetSinglePro("Field"), nullptr);
    EXPECT_EQ(sqliteOutput(path, "select NAME from Gis_Data"), "W1");
}

// A creation cut short after the tables and before the project's row: the project stays.
TEST_F(ProjectMgrTest, CreationCutShortIsCompletedAtTheNextStart)
{
    makeProject(false, "Field");
    const QString path = device + "/Field/Field.kzx2";
    sondrix::test::runSqlOnFile(path, {"delete from Project"});
    TestManager manager;
    manager.Init(card, device);
    ASSERT_NE(manager.GetSinglePro("Field"), nullptr);
    EXPECT_TRUE(manager.GetUnopenedProjects().isEmpty());
    EXPECT_EQ(sqliteOutput(path, "select NAME from Project"), "Field");
    EXPECT_FALSE(QFile::exists(path + ".bad"));
}

TEST_F(ProjectMgrTest, DuplicateNamesAreNumberedOnceAndForAll)
{
    makeProject(false, "Survey");
    makeProject(true, "Survey");
    for (int start = 0; start < 2; ++start) {
        TestManager manager;
        manager.Init(card, device);
        ASSERT_EQ(manager.GetProjectCount(), 3); // with the first start's default project
        ASSERT_NE(manager.GetSinglePro("Survey"), nullptr);
        ASSERT_NE(manager.GetSinglePro("Survey_1"), nullptr);
        EXPECT_FALSE(manager.GetSinglePro("Survey")->GetIsStoredInSd());
        EXPECT_TRUE(manager.GetSinglePro("Survey_1")->GetIsStoredInSd());
        EXPECT_TRUE(QFile::exists(card + "/Survey_1/Survey_1.kzx2"));
        EXPECT_EQ(sqliteOutput(card + "/Survey_1/Survey_1.kzx2", "select NAME from Project"),
                  "Survey_1");
    }
}

// Names of more than 31 bytes keep their last 31 at the next start, folder and file with them,
// whether or not another project bears the name; a needed suffix takes room from the name.
TEST_F(ProjectMgrTest, LongNamesAreCutToTheirLast31Bytes)
{
    const QString longName = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    ASSERT_EQ(longName.size(), 40);
    const QString last31 = longName.right(31);
    const QString last29 = longName.right(29);

    makeProject(false, longName);
    {
        TestManager manager;
        manager.Init(card, device);
        EXPECT_EQ(manager.GetSinglePro(longName), nullptr);
        ASSERT_NE(manager.GetSinglePro(last31), nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(device + "/" + longName));
    const QString kept = device + "/" + last31 + "/" + last31 + ".kzx2";
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_EQ(sqliteOutput(kept, "select NAME from Project"), last31);

    makeProject(true, longName);
    TestManager manager;
    manager.Init(card, device);
    ASSERT_NE(manager.GetSinglePro(last31), nullptr);
    EXPECT_FALSE(manager.GetSinglePro(last31)->GetIsStoredInSd());
    ASSERT_NE(manager.GetSinglePro(last29 + "_1"), nullptr);
    EXPECT_TRUE(manager.GetSinglePro(last29 + "_1")->GetIsStoredInSd());
    EXPECT_TRUE(QFile::exists(card + "/" + last29 + "_1/" + last29 + "_1.kzx2"));
}

// Names of an earlier build longer than 31 bytes keep their last whole characters (one, two or
// four bytes each) within 31 bytes, never half of one, and only at the first start. The start
// tells of each rename once folder and file bear the new name and before the row does.
TEST_F(ProjectMgrTest, LongNamesAreCutAtWholeCharactersOnce)
{
    struct Case
    {
        QString name; // 33 bytes
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("A北京市海淀区上地信息产业基地测量"),
         QStringLiteral("京市海淀区上地信息产业基地测量")},
        {QStringLiteral("A😀BCDEFGHIJKLMNOPQRSTUVWXYZbcd"),
         QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZbcd")},
        {QStringLiteral("AB😀CDEFGHIJKLMNOPQRSTUVWXYZbcd"),
         QStringLiteral("😀CDEFGHIJKLMNOPQRSTUVWXYZbcd")},
    };
    {
        // One earlier run made them all: a start in between would cut those made before it.
        TestManager earlier;
        earlier.Init(card, device);
        for (const Case& c : cases)
            ASSERT_NE(earlier.CreateProject(c.name, QString(), false), nullptr);
    }
    QStringList told;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        TestManager manager;
        manager.Init(card, device, [&](const QString& oldName, const QString& newName) {
            told << oldName + " -> " + newName;
            const QString file = device + "/" + newName + "/" + newName + ".kzx2";
            EXPECT_TRUE(QFile::exists(file)) << newName.toStdString();
            EXPECT_EQ(sqliteOutput(file, "select NAME from Project"), oldName);
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kept.toStdString());
            EXPECT_EQ(manager.GetSinglePro(c.name), nullptr);
            ASSERT_NE(manager.GetSinglePro(c.kept), nullptr);
            const QString file = device + "/" + c.kept + "/" + c.kept + ".kzx2";
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_EQ(sqliteOutput(file, "select NAME from Project"), c.kept);
        }
    }
    QStringList expected;
    for (const Case& c : cases)
        expected << c.name + " -> " + c.kept;
    told.sort();
    expected.sort();
    EXPECT_EQ(told, expected) << "told once each, at the first start";
    QStringList folders = QDir(device).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders)
        EXPECT_FALSE(folder.contains(QChar::ReplacementCharacter)) << folder.toStdString();
    EXPECT_EQ(folders.size(), int(std::size(cases)) + 1); // with the default project
}

TEST_F(ProjectMgrTest, UnsafeNamesChangeNothingOnDisk)
{
    TestManager manager;
    manager.Init(card, device);
    const QStringList before = treeOf(root.path());
    for (const char* name : {"..", "../x", "a/b", "/abs", ".", ""})
        EXPECT_EQ(manager.CreateProject(name, QString(), false), nullptr) << name;
    EXPECT_EQ(treeOf(root.path()), before);
    EXPECT_FALSE(manager.DelProject(5));
}

TEST_F(ProjectMgrTest, DeletingFollowsNoLinks)
{
    const QString outside = root.writeFile("keep/precious.txt", "data");
    TestManager manager;
    manager.Init(card, device);
    CPProject* project = manager.CreateProject("Linked", QString(), false);
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(QFile::link(root.filePath("keep"), device + "/Linked/images"));
    ASSERT_TRUE(manager.DelProject(manager.GetProIndex(project)));
    EXPECT_FALSE(QFileInfo::exists(device + "/Linked"));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(manager.GetProIndex("Linked", FIND_PRJ_BY_NAME), -1);
}

} // namespace

} // namespace ProjectMgrTest_cpp

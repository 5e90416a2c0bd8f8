/*
 * Checks that library and stake-out database files are created, brought to schema version 3 and
 * released as the program needs. The schema tests follow one path: SQL run from outside may seed a
 * file, createConnection opens it, intiDb builds or repairs it, RemoveDataBase lets it go, and the
 * sqlite3 program then reads the result independently of the classes under test. Two parameterised
 * suites run that path over tables of older, partial and unknown files. The remaining tests cover
 * the connection itself: reopening, two connections on one file, copied handles, attached files,
 * damaged files and a connection that was never opened.
 */
#include "projectdb/CPDBConnLayOut.h"
#include "projectdb/CPDBConnLib.h"
#include "projectdb/CPDBConnection.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/support/TempDeviceRoot.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace DBConnectionTest_cpp {

using sondrix::test::runSqlOnFile;
using sondrix::test::sqliteCli;
using sondrix::test::sqliteOutput;

namespace {

// SQLite stores each CREATE statement as it was typed, so the brackets, spacing and mixed case
// here are part of what is compared with the output of .schema. A later test also cuts this text
// at every semicolon followed by a newline. The triggers survive that cut whole because the
// semicolons inside their bodies are followed by a space or by END, so keep each trigger free of
// line breaks.
const char* const kLibSchema =
    "CREATE TABLE [GisDBVer] ([ID] INTEGER PRIMARY KEY,[VER] INTEGER);\n"
    "CREATE TABLE [LIB] ([ID] INTEGER PRIMARY KEY,[NAME] TEXT,[UUID] TEXT);\n"
    "CREATE TABLE [Feature_TYPE] ([ID] INTEGER PRIMARY KEY,[Name] TEXT NOT NULL,[Type] INTEGER "
    "NOT NULL,[Styles] TEXT NOT NULL,[LIB_ID] INTEGER);\n"
    "CREATE TABLE [ATTR_TYPE] ([ID] INTEGER PRIMARY KEY,[Name] TEXT NOT NULL,[Type] INTEGER NOT "
    "NULL,[Styles] TEXT,[FEATURE_TYPE_ID] INTEGER,[Group_ID] INTEGER);\n"
    "CREATE TRIGGER [DELLib] AFTER DELETE ON [Lib] FOR EACH ROW BEGIN DELETE FROM Feature_Type "
    "WHERE Lib_Id=OLD.id; END;\n"
    "CREATE TRIGGER [DELFeatureType] AFTER DELETE ON [Feature_Type] FOR EACH ROW BEGIN DELETE "
    "FROM ATTR_TYPE WHERE Feature_Type_Id=OLD.id;END;";

// The three library tables with no version table, no triggers and no index. The 'Roads' row is the
// data an upgrade must not lose, and the upgrade test looks for that word in the setup to decide
// whether to check the row.
const QStringList kOldLibTables = {
    "create table LIB (ID INTEGER PRIMARY KEY, NAME TEXT, UUID TEXT)",
    "create table Feature_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type INTEGER NOT "
    "NULL, Styles TEXT NOT NULL, LIB_ID INTEGER)",
    "create table ATTR_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type INTEGER NOT NULL, "
    "Styles TEXT, FEATURE_TYPE_ID INTEGER, Group_ID INTEGER)",
    "insert into LIB values (5, 'Roads', '00112233445566778899aabbccddeeff')"};

class DBConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test gets as far as reading
        // a file with a missing tool.
        if (sqliteCli().isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed";
    }
    QString file(const QString& name) const { return root.filePath(name); }
    QString version(const QString& path) const
    {
        // All version rows are joined, so "3" means a single filled row: a second row added beside
        // the first would show as "3,3".
        return sqliteOutput(path, "select group_concat(VER, ',') from GisDBVer");
    }
    QString tables(const QString& path) const
    {
        // The inner select sorts, because group_concat by itself promises no order. Names sort by
        // byte value, capitals before underscore before small letters, so GisDBVer comes before
        // Gis_Data. Indexes are left out and are checked on their own.
        return sqliteOutput(path, "select group_concat(name, ',') from (select name from "
                                  "sqlite_master where type in ('table','trigger') order by name)");
    }

    // gtest builds a new fixture object for each test, so tests can reuse names such as Lib.dat
    // without meeting each other's files.
    sondrix::test::TempDeviceRoot root;
};

TEST_F(DBConnectionTest, NewLibraryFileGetsTheExactSchemaAtVersion3)
{
    const QString path = file("Lib.dat");
    CPDBConnLib conn;
    ASSERT_TRUE(conn.createConnection(path));
    ASSERT_TRUE(conn.intiDb());
    conn.RemoveDataBase();

    // kLibSchema has no newline at its end, so the index text brings its own. The index is
    // expected last, after the triggers.
    EXPECT_EQ(sqliteOutput(path, ".schema"),
              QString::fromLatin1(kLibSchema) +
                  QStringLiteral("\nCREATE INDEX [ATTR_TYPE_FEATURE] ON [ATTR_TYPE] "
                                 "([FEATURE_TYPE_ID], [Group_ID]);"));
    EXPECT_EQ(version(path), "3");
    EXPECT_EQ(sqliteOutput(path, "PRAGMA integrity_check"), "ok");
}

struct LibCase
{
    // Becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    QStringList setup;
    // What intiDb must return; the version and tables below are what the file must hold
    // afterwards, whatever that result is.
    bool opens;
    const char* version;
    const char* tables;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LibUpgradeTest : public DBConnectionTest, public ::testing::WithParamInterface<LibCase>
{};

TEST_P(LibUpgradeTest, OlderUnknownAndPartialSchemasAreRepaired)
{
    const LibCase& c = GetParam();
    const QString path = file("Lib.dat");
    runSqlOnFile(path, c.setup);
    CPDBConnLib conn;
    ASSERT_TRUE(conn.createConnection(path));
    EXPECT_EQ(conn.intiDb(), c.opens);
    conn.RemoveDataBase();
    EXPECT_EQ(version(path), c.version);
    EXPECT_EQ(tables(path), c.tables);
    // A setup without the row, such as AttrTypeAlone, has nothing to keep, so the check is skipped
    // there.
    if (c.setup.join(';').contains("'Roads'")) {
        EXPECT_EQ(sqliteOutput(path, "select NAME from LIB where ID=5"), "Roads");
    }
}

// Written in the order tables() returns, so a new table or trigger must be put at its sorted
// place.
const char* const kAllLibObjects = "ATTR_TYPE,DELFeatureType,DELLib,Feature_TYPE,GisDBVer,LIB";
const QString kVerTable = "create table GisDBVer (ID INTEGER PRIMARY KEY, VER INTEGER)";

// The stored versions cover none, an empty table, lower, negative, higher and not a number. An
// INTEGER column in SQLite keeps 'abc' as text, so VersionText really does hold a word where a
// number is expected. The last two cases lack whole tables, which must be added beside the ones
// present.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibUpgradeTest,
    ::testing::Values(
        LibCase{"NoVersionTable", kOldLibTables, true, "3", kAllLibObjects},
        LibCase{"EmptyVersion", kOldLibTables + QStringList{kVerTable}, true, "3", kAllLibObjects},
        LibCase{"Version1",
                kOldLibTables + QStringList{kVerTable, "insert into GisDBVer values(1,1)"}, true,
                "3", kAllLibObjects},
        LibCase{"Version2",
                kOldLibTables + QStringList{kVerTable, "insert into GisDBVer values(1,2)"}, true,
                "3", kAllLibObjects},
        LibCase{"VersionMinus1",
                kOldLibTables + QStringList{kVerTable, "insert into GisDBVer values(1,-1)"}, true,
                "3", kAllLibObjects},
        LibCase{"VersionText",
                kOldLibTables + QStringList{kVerTable, "insert into GisDBVer values(1,'abc')"},
                true, "3", kAllLibObjects},
        LibCase{"Version7",
                kOldLibTables + QStringList{kVerTable, "insert into GisDBVer values(1,7)"}, true,
                "3", kAllLibObjects},
        LibCase{"LibWithoutFeatureType",
                {"create table LIB (ID INTEGER PRIMARY KEY, NAME TEXT, UUID TEXT)",
                 "insert into LIB values (5, 'Roads', '')"},
                true,
                "3",
                kAllLibObjects},
        LibCase{"AttrTypeAlone",
                {"create table ATTR_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type "
                 "INTEGER NOT NULL, Styles TEXT, FEATURE_TYPE_ID INTEGER, Group_ID INTEGER)"},
                true,
                "3",
                kAllLibObjects}),
    [](const auto& info) { return std::string(info.param.name); });

// A library this program keeps, whose version row holds 7 or -1 as files from the field do: the
// row becomes 3 and nothing else of the file changes, as sqlite3 reads it before and after.
TEST_F(DBConnectionTest, LibraryOfAnUnknownVersionGetsRowThreeAndNothingElse)
{
    for (const char* stored : {"7", "-1"}) {
        SCOPED_TRACE(stored);
        const QString path = file(QStringLiteral("Lib%1.dat").arg(QLatin1String(stored)));
        {
            // The inner scope ends this connection before sqlite3 writes to the same file.
            CPDBConnLib conn;
            ASSERT_TRUE(conn.createConnection(path));
            ASSERT_TRUE(conn.intiDb());
        }
        runSqlOnFile(path,
                     {"insert into LIB values (5, 'Roads', '00112233445566778899aabbccddeeff')",
                      "insert into Feature_TYPE values (7, 'Road', 2, 'width:1', 5)",
                      "insert into ATTR_TYPE values (9, 'Lanes', 11, '', 7, 0)",
                      QStringLiteral("update GisDBVer set VER=%1").arg(QLatin1String(stored))});
        const QString before = sqliteOutput(path, ".dump");
        // Makes sure the line replaced below is really in the dump, with row ID 1 and the number
        // unquoted.
        ASSERT_TRUE(before.contains(
            QStringLiteral("INSERT INTO GisDBVer VALUES(1,%1);").arg(QLatin1String(stored))));

        CPDBConnLib conn;
        ASSERT_TRUE(conn.createConnection(path));
        EXPECT_TRUE(conn.intiDb());
        conn.RemoveDataBase();
        EXPECT_EQ(version(path), "3");
        // The expected dump is the earlier one with just the version line exchanged. For 7,
        // VALUES(1,7) becomes VALUES(1,3), and a difference in any other table, row, trigger or
        // index fails the comparison.
        QString expected = before;
        expected.replace(
            QStringLiteral("INSERT INTO GisDBVer VALUES(1,%1);").arg(QLatin1String(stored)),
            QStringLiteral("INSERT INTO GisDBVer VALUES(1,3);"));
        EXPECT_EQ(sqliteOutput(path, ".dump"), expected);
    }
}

TEST_F(DBConnectionTest, LibraryWithoutGroupColumnGetsItWithZero)
{
    const QString path = file("Lib.dat");
    runSqlOnFile(path, {"create table LIB (ID INTEGER PRIMARY KEY, NAME TEXT, UUID TEXT)",
                        "create table Feature_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, "
                        "Type INTEGER NOT NULL, Styles TEXT NOT NULL, LIB_ID INTEGER)",
                        "create table ATTR_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type "
                        "INTEGER NOT NULL, Styles TEXT, FEATURE_TYPE_ID INTEGER)",
                        "insert into ATTR_TYPE values (1, 'Width', 11, '', 1)"});
    CPDBConnLib conn;
    ASSERT_TRUE(conn.createConnection(path));
    ASSERT_TRUE(conn.intiDb());
    conn.RemoveDataBase();
    // sqlite3 separates columns with a bar, so a column added without a value would read "Width|"
    // with nothing after it. The template query below asks for Group_ID = 0, which a NULL would
    // not match.
    EXPECT_EQ(sqliteOutput(path, "select Name, Group_ID from ATTR_TYPE"), "Width|0");
}

// Every feature type's templates are read by feature and group: without the index listing a
// library grows with the square of its types.
TEST_F(DBConnectionTest, LibraryTemplateReadsSearchTheFeatureIndex)
{
    const char* const plan = "explain query plan select ID, Name, Type, Styles from ATTR_TYPE "
                             "where FEATURE_TYPE_ID = 1 and Group_ID = 0 order by ID";
    // An empty list seeds nothing, so intiDb starts from a new file. The second case already says
    // version 3 and lacks only the index, so a repair that stops as soon as the version is current
    // would fail it.
    const struct
    {
        const char* name;
        QStringList sql;
    } cases[] = {
        {"new file", {}},
        {"current file without the index", QString(kLibSchema).split(QStringLiteral(";\n"))
                                               << "insert into GisDBVer values(1,3)"},
        {"file without the group column",
         {"create table LIB (ID INTEGER PRIMARY KEY, NAME TEXT, UUID TEXT)",
          "create table ATTR_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type INTEGER NOT "
          "NULL, Styles TEXT, FEATURE_TYPE_ID INTEGER)",
          "insert into ATTR_TYPE values (1, 'Width', 11, '', 1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("Lib-%1.dat").arg(QLatin1String(c.name)));
        if (!c.sql.isEmpty())
            runSqlOnFile(path, c.sql);
        CPDBConnLib conn;
        ASSERT_TRUE(conn.createConnection(path));
        ASSERT_TRUE(conn.intiDb());
        conn.RemoveDataBase();
        const QString detail = sqliteOutput(path, plan);
        // The query also reads Name, Type and Styles, which the index does not hold, so SQLite's
        // plan says USING INDEX and not USING COVERING INDEX. Adding those columns to the index
        // would change this text.
        EXPECT_TRUE(detail.contains(QStringLiteral("USING INDEX ATTR_TYPE_FEATURE")))
            << detail.toStdString();
        EXPECT_EQ(sqliteOutput(path, "pragma integrity_check"), QStringLiteral("ok"));
    }
}

// Two separate chains, 1-10-100 and 2-20-200, show that the cascade is both complete and limited.
// Deleting library 1 fires DELLib, which removes type 10; that delete fires DELFeatureType, which
// removes attribute 100. Only 20 and 200 remain.
TEST_F(DBConnectionTest, LibraryTriggersCascadeFromLibToAttributes)
{
    const QString path = file("Lib.dat");
    CPDBConnLib conn;
    ASSERT_TRUE(conn.createConnection(path));
    ASSERT_TRUE(conn.intiDb());
    QSqlQuery query(*conn.GetDataBase());
    for (const char* sql :
         {"insert into LIB values (1, 'A', '')", "insert into LIB values (2, 'B', '')",
          "insert into Feature_TYPE values (10, 'p', 1, '', 1)",
          "insert into Feature_TYPE values (20, 'q', 1, '', 2)",
          "insert into ATTR_TYPE values (100, 'a', 11, '', 10, 0)",
          "insert into ATTR_TYPE values (200, 'b', 11, '', 20, 0)", "delete from LIB where ID=1"})
        ASSERT_TRUE(query.exec(sql)) << sql;
    conn.RemoveDataBase();
    EXPECT_EQ(sqliteOutput(path, "select group_concat(ID) from Feature_TYPE"), "20");
    EXPECT_EQ(sqliteOutput(path, "select group_concat(ID) from ATTR_TYPE"), "200");
}

// Holds no list of tables, unlike LibCase, because every stake-out case that opens must end with
// the same ones.
struct LayOutCase
{
    const char* name;
    QStringList setup;
    bool opens;
    const char* version;
};

class LayOutUpgradeTest : public DBConnectionTest, public ::testing::WithParamInterface<LayOutCase>
{};

// Geometry row 1 belongs to target 4 through Gis_Data_ID. No trigger links the two tables yet, and
// neither index exists.
const QStringList kOldTargets = {
    "create table Gis_Data (ID INTEGER PRIMARY KEY, STATE INTEGER, OBSERVER_TIME INTEGER, TYPE "
    "INTEGER, CREATE_TIME DATETIME, NAME NVARCHAR(500), REMARK NVARCHAR(4000), Styles "
    "NVARCHAR(500), PROJECT_ID INTEGER, FEATURE_TYPE_ID INTEGER, GEOMETRY BLOB)",
    "create table Geometry (ID INTEGER PRIMARY KEY, Gis_Data_ID INTEGER, TYPE INTEGER, PT_COUNT "
    "INTEGER, GEOMETRY BLOB not null)",
    "insert into Gis_Data (ID, STATE, TYPE, NAME) values (4, 0, 1, 'T1')",
    "insert into Geometry values (1, 4, 1, 1, x'00')"};

TEST_P(LayOutUpgradeTest, StakeOutSchemaIsCompletedAndRowsStay)
{
    const LayOutCase& c = GetParam();
    const QString path = file("LayOut.lyOt");
    runSqlOnFile(path, c.setup);
    CPDBConnLayOut conn;
    ASSERT_TRUE(conn.createConnection(path, nullptr));
    EXPECT_EQ(conn.intiDb(), c.opens);
    conn.RemoveDataBase();
    EXPECT_EQ(version(path), c.version);
    // Checked whether or not the file opens, so a refused file must keep its target as well.
    EXPECT_EQ(sqliteOutput(path, "select NAME from Gis_Data"), "T1");
    if (c.opens) {
        EXPECT_EQ(tables(path), "DELGis_Data,Geometry,GisDBVer,Gis_Data");
        EXPECT_EQ(sqliteOutput(path, "select group_concat(name) from (select name from "
                                     "sqlite_master where type='index' order by name)"),
                  "Geometry_Gis_Data_ID,Gis_Data_NAME");
        // The delete is run by sqlite3, outside the program, so the trigger has to be stored in
        // the file. Target 4 goes and its one geometry row must follow, leaving a count of 0.
        runSqlOnFile(path, {"delete from Gis_Data where ID=4"});
        EXPECT_EQ(sqliteOutput(path, "select count(*) from Geometry"), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayOutUpgradeTest,
    ::testing::Values(
        LayOutCase{"NoVersionTable", kOldTargets, true, "3"},
        LayOutCase{"Version2",
                   kOldTargets + QStringList{kVerTable, "insert into GisDBVer values(1,2)"}, true,
                   "3"},
        LayOutCase{"EmptyVersion", kOldTargets + QStringList{kVerTable}, true, "3"},
        LayOutCase{"Version9",
                   kOldTargets + QStringList{kVerTable, "insert into GisDBVer values(1,9)"}, true,
                   "3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBConnectionTest, NewStakeOutFileHasOnlyItsOwnTables)
{
    const QString path = file("LayOut.lyOt");
    CPDBConnLayOut conn;
    ASSERT_TRUE(conn.createConnection(path, nullptr));
    ASSERT_TRUE(conn.intiDb());
    conn.RemoveDataBase();
    EXPECT_EQ(tables(path), "DELGis_Data,Geometry,GisDBVer,Gis_Data");
    EXPECT_EQ(version(path), "3");
    EXPECT_EQ(sqliteOutput(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(DBConnectionTest, MissingFolderChainIsCreated)
{
    // None of the three folders is made here, so the connection has to create the whole chain
    // before SQLite can create the file.
    const QString path = file("a/b/c/Lib.dat");
    CPDBConnLib conn;
    ASSERT_TRUE(conn.createConnection(path));
    ASSERT_TRUE(conn.intiDb());
    conn.RemoveDataBase();
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DBConnectionTest, ReopeningReleasesTheFirstRegistration)
{
    CPDBConnLib conn;
    ASSERT_TRUE(conn.createConnection(file("one.dat")));
    // Kept before reopening, since connectionName() afterwards gives the new registration and the
    // old one could no longer be looked up.
    const QString first = conn.connectionName();
    ASSERT_TRUE(conn.createConnection(file("two.dat")));
    EXPECT_FALSE(QSqlDatabase::contains(first));
    EXPECT_TRUE(QSqlDatabase::contains(conn.connectionName()));
    conn.RemoveDataBase();
    EXPECT_TRUE(conn.connectionName().isEmpty());
    EXPECT_EQ(conn.GetDataBase(), nullptr);
}

TEST_F(DBConnectionTest, TwoConnectionsOnOneFileStayIndependent)
{
    const QString path = file("LayOut.lyOt");
    const QByteArray name = path.toUtf8();
    CPDBConnLayOut first;
    CPDBConnLayOut second;
    ASSERT_TRUE(first.createConnection(path, name.constData()));
    ASSERT_TRUE(first.intiDb());
    // Both objects are given the same file and the same name, yet must register under different
    // names in Qt. With a shared name, removing the second would take the first one's database
    // away, which the query below would show.
    ASSERT_TRUE(second.createConnection(path, name.constData()));
    ASSERT_TRUE(second.intiDb());
    EXPECT_NE(first.connectionName(), second.connectionName());
    second.RemoveDataBase();
    ASSERT_TRUE(first.dbConnected());
    QSqlQuery query(*first.GetDataBase());
    EXPECT_TRUE(query.exec("select count(*) from Gis_Data"));
}

TEST_F(DBConnectionTest, HandleCopiesOutliveTheConnectionObject)
{
    // Declared outside the block so that it outlives conn. Copies of a QSqlDatabase refer to the
    // same underlying connection, so the query still works after conn is destroyed, provided its
    // destructor does not close the database for the other holders.
    QSqlDatabase copy;
    {
        CPDBConnLib conn;
        ASSERT_TRUE(conn.createConnection(file("Lib.dat")));
        ASSERT_TRUE(conn.intiDb());
        copy = *conn.GetDataBase();
    }
    QSqlQuery query(copy);
    EXPECT_TRUE(query.exec("select count(*) from LIB"));
}

TEST_F(DBConnectionTest, MountAttachesPathsWithQuotesAndRefusesBadAliases)
{
    // An apostrophe ends a string in SQL unless it is doubled, so this path fails to attach if it
    // is pasted in as it stands.
    const QString other = file("it's.dat");
    runSqlOnFile(other, {"create table T (x)", "insert into T values (42)"});
    CPDBConnection conn;
    ASSERT_TRUE(conn.createConnection(file("main.dat"), nullptr));
    // An alias is a name within the statement, so one carrying a second statement must be refused.
    // Reading 42 from T afterwards shows that the table is still there.
    EXPECT_FALSE(conn.Mount(other, "x; drop table T"));
    ASSERT_TRUE(conn.Mount(other, "other"));
    QSqlQuery query(*conn.GetDataBase());
    ASSERT_TRUE(query.exec("select x from other.T"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 42);
}

TEST_F(DBConnectionTest, DamagedFilesAreRefused)
{
    // A fixed pattern, the same on every run: it starts 13, 252, 235 and repeats after 256 bytes.
    // It does not begin with the text that opens every SQLite file.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) & 0xff);
    const QString garbage = root.writeFile("garbage.dat", noise);

    const QString good = file("good.dat");
    {
        CPDBConnLib conn;
        ASSERT_TRUE(conn.createConnection(good));
        ASSERT_TRUE(conn.intiDb());
    }
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // The first 1500 bytes include SQLite's whole 100-byte header, so this file looks genuine at
    // its start and its damage shows only further in.
    const QString truncated = root.writeFile("truncated.dat", goodFile.read(1500));

    for (const QString& path : {garbage, truncated}) {
        CPDBConnLib conn;
        // The result is left unchecked because SQLite may open a file without reading it; the
        // refusal is required of intiDb.
        conn.createConnection(path);
        EXPECT_FALSE(conn.intiDb()) << path.toStdString();
    }
}

// Without createConnection, intiDb has to report failure, while RemoveDataBase counts having
// nothing to remove as success, so it can be called whether or not a database was opened.
TEST_F(DBConnectionTest, IntiDbWithoutAnOpenDatabaseFails)
{
    CPDBConnection conn;
    EXPECT_FALSE(conn.intiDb());
    EXPECT_FALSE(conn.dbConnected());
    EXPECT_TRUE(conn.RemoveDataBase());
}

} // namespace

} // namespace DBConnectionTest_cpp

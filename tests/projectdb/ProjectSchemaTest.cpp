/*
 * Tests how a project database is created, upgraded and refused. A test usually builds a file with
 * plain SQL, opens it through CPDBConnProject and then reads the result with the sqlite3 tool, so
 * the code under test does not vouch for its own output. One group starts from a list of
 * statements for a version-0 file and follows it to version 3, through a failing step, or from
 * other stored version rows. Another creates a current file and alters it to check cascades,
 * missing indexes and unknown versions. The query-plan tests ask SQLite how it would run given
 * statements, without running them.
 */
#include "projectdb/CPDBConnProject.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/support/TempDeviceRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace ProjectSchemaTest_cpp {

using sondrix::test::readFile;
using sondrix::test::runSqlOnFile;
using sondrix::test::sqliteCli;
using sondrix::test::sqliteOutput;

namespace {

// Version-0 position record: the first 84 bytes of the current one (longitude, latitude, height,
// time, PDOP, second DOP, speed, satellites, HDOP, two reserved doubles, geoid separation).
QByteArray legacyRecord(double lon, double lat)
{
    // Only the first 24 bytes are set below: longitude at 0, latitude at 8 and height 12.5 at 16.
    // The remaining 60 stay zero. The doubles are written as little-endian explicitly, so the
    // record is the same on any host.
    QByteArray record(84, '\0');
    qToLittleEndian(lon, record.data());
    qToLittleEndian(lat, record.data() + 8);
    qToLittleEndian(12.5, record.data() + 16);
    return record;
}

// Writes bytes as an SQL blob literal: 01 02 becomes x'0102'. An empty array becomes x'', a blob
// of length 0 and not NULL, which the tests that pass no geometry or picture rely on.
QString hex(const QByteArray& bytes)
{
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

// Saves a small JPEG, has exiftool write the position into it and returns the finished bytes. The
// caller must have checked that exiftool is installed. The picture stays in the given folder, so
// that should not be the project's images folder.
QByteArray jpegWithGps(const QString& folder)
{
    // The content is of no interest; exiftool only needs a real JPEG to add tags to.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = folder + "/gps.jpg";
    // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(image.save(path, "JPG"));
    // execute() waits for exiftool to end, so the read below sees the tagged file.
    // -overwrite_original keeps exiftool from leaving a backup copy beside it.
    QProcess::execute(QStandardPaths::findExecutable("exiftool"),
                      {"-q", "-overwrite_original", "-GPSLatitude=31.5", "-GPSLatitudeRef=N",
                       "-GPSLongitude=121.25", "-GPSLongitudeRef=E", path});
    return readFile(path);
}

// Returns the statements that build a version-0 file, which has no GisDBVer table at all. It holds
// a line (7) with the given geometry and a point (8) with none, one attribute value, and two
// attachments of the line: one with the given picture and one whose four bytes are no image.
// Callers edit the list by position, so the order matters: index 7 is the DELFeatureType trigger.
QStringList versionZeroFixture(const QByteArray& geometry, const QByteArray& picture,
                               bool withGisDataTrigger = true)
{
    // Several inserts below name no columns and so depend on the column order given in these
    // tables.
    QStringList sql{
        "create table Project (ID INTEGER PRIMARY KEY, MODIFIED_TIME DATETIME, CREATE_TIME "
        "DATETIME, REMARK TEXT, NAME TEXT)",
        "create table LIB (ID INTEGER PRIMARY KEY, NAME TEXT, UUID TEXT)",
        "create table Feature_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type INTEGER NOT "
        "NULL, Styles TEXT NOT NULL, LIB_ID INTEGER)",
        "create table ATTR_TYPE (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type INTEGER NOT "
        "NULL, Styles TEXT, FEATURE_TYPE_ID INTEGER)",
        "create table Gis_Data (ID INTEGER PRIMARY KEY, OBSERVER_TIME INTEGER, TYPE INTEGER, "
        "CREATE_TIME DATETIME, NAME NVARCHAR(500), REMARK NVARCHAR(4000), Styles NVARCHAR(500), "
        "PROJECT_ID INTEGER, FEATURE_TYPE_ID INTEGER, GEOMETRY BLOB)",
        "create table ATTR_VALUE (ID INTEGER PRIMARY KEY, VALUE TEXT, ATTR_TYPE_ID INTEGER, "
        "Gis_Data_ID INTEGER)",
        "CREATE TABLE Attachment ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [dataId] INTEGER, "
        "[name] NVARCHAR(50),[media_type] INTEGER,[file_type] NVARCHAR(20), [lat] "
        "NVARCHAR(30),[lon] NVARCHAR(30), [picBlob] BLOB,[picBlobSmall] BLOB, [createTime] "
        "DATETIME)",
        "CREATE TRIGGER [DELFeatureType] AFTER DELETE ON [Feature_Type] FOR EACH ROW BEGIN "
        "DELETE FROM ATTR_TYPE WHERE Feature_Type_Id=OLD.id; END;",
        "insert into Project values (1, '2013-05-01 08:30:00', '2013-05-01 08:30:00', '', 'P')",
        "insert into LIB values (1, 'Default', '')",
        "insert into Feature_TYPE values (1, 'Line', 2, '', 1)",
        "insert into ATTR_TYPE values (1, 'Width', 11, '', 1)",
        "insert into Gis_Data values (7, 30, 2, '2013-05-01 08:30:00', 'L1', '', '255;1;1', 1, "
        "1, " +
            hex(geometry) + ")",
        "insert into Gis_Data values (8, 0, 1, '2013-05-01 08:30:00', 'P1', '', '3', 1, 1, NULL)",
        "insert into ATTR_VALUE values (1, '2.5', 1, 7)",
        "insert into Attachment (dataId, name, media_type, file_type, lat, lon, picBlob, "
        "picBlobSmall, createTime) values (7, 'old', 1, 'jpg', '31.5', '121.25', " +
            hex(picture) + ", x'0102', '2013-05-01 08:30:00')",
        "insert into Attachment (dataId, name, media_type, file_type, lat, lon, picBlob) values "
        "(7, 'notimage', 1, 'jpg', '1', '2', x'00112233')"};
    // Appended last, so that a test can drop this trigger with removeLast().
    if (withGisDataTrigger)
        sql << "CREATE TRIGGER [DELGis_Data] AFTER DELETE ON [Gis_Data] FOR EACH ROW BEGIN "
               "DELETE FROM ATTR_VALUE WHERE Gis_Data_ID=OLD.id; END;";
    return sql;
}

class ProjectSchemaTest : public ::testing::Test
{
protected:
    // A skip here also keeps the test body from running, so the tests can use the sqlite3 tool
    // without checking for it again.
    void SetUp() override
    {
        if (sqliteCli().isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed";
        path = root.filePath("P/P.kzx2");
        // SQLite creates a missing database file but not a missing folder.
        QDir().mkpath(root.filePath("P"));
    }
    // Opens or creates the file at path and brings it to the current schema, as the program would.
    // False means that either the connection or the schema step failed; the tests do not tell
    // these apart. The connection object lives only for the call, so sqlite3 reads the file after
    // it is gone.
    bool open()
    {
        CPDBConnProject conn;
        // Kept in a variable so that the pointer from constData() stays valid through both calls
        // below.
        const QByteArray name = path.toUtf8();
        if (!conn.createConnection(path, name.constData()))
            return false;
        return conn.intiDb();
    }
    // Returns what sqlite3 prints: columns are parted by '|', and NULL shows as empty text.
    QString sql(const QString& command) const { return sqliteOutput(path, command); }

    sondrix::test::TempDeviceRoot root;
    QString path;
};

// Looked for as plain text in the output of .schema, so case, spaces and the tabs inside
// DELGis_Data must match exactly. The view is given by its opening words only, hence without a
// closing semicolon.
const char* const kProjectSchema[] = {
    "CREATE TABLE [Project] ([ID] INTEGER PRIMARY KEY,[MODIFIED_TIME] DATETIME,[CREATE_TIME] "
    "DATETIME,[Cur_Lib_Id] integer,[REMARK] TEXT,[NAME] TEXT);",
    "CREATE TABLE [ATTR_VALUE]([VALUE] TEXT,[ATTR_TYPE_ID] INTEGER,[Gis_Data_ID] INTEGER,[idx] "
    "INTEGER,PRIMARY KEY (Gis_Data_ID,ATTR_TYPE_ID,idx));",
    "CREATE TABLE [Attachment] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [dataId] INTEGER, [name] "
    "NVARCHAR(50),[media_type] INTEGER,[file_type] NVARCHAR(20), [lat] NVARCHAR(30),[lon] "
    "NVARCHAR(30), [picBlob] BLOB,[picBlobSmall] BLOB, [createTime] DATETIME);",
    "CREATE VIEW PROJ_LIB_VIEW as select project.id AS PROJECT_ID",
    "CREATE TRIGGER [DELProject] AFTER DELETE ON [Project] FOR EACH ROW BEGIN DELETE FROM "
    "Gis_Data WHERE Project_Id=OLD.id; END;",
    "CREATE TRIGGER [DELGis_Data] AFTER DELETE ON [Gis_Data]     FOR EACH ROW     BEGIN DELETE "
    "FROM Attachment WHERE dataId=OLD.id;\tDELETE FROM ATTR_VALUE WHERE Gis_Data_ID=OLD.id; "
    "\tDELETE FROM GEOMETRY WHERE Gis_Data_ID=OLD.id; END;",
    "CREATE TRIGGER [DELATTRTYPE] AFTER DELETE ON [ATTR_TYPE] FOR EACH ROW BEGIN DELETE FROM "
    "ATTR_Value WHERE ATTR_TYPE_Id=OLD.id; END;",
    "CREATE TABLE [Gis_Data] ([ID] INTEGER PRIMARY KEY,[STATE] INTEGER,[OBSERVER_TIME] "
    "INTEGER,[TYPE] INTEGER,[CREATE_TIME] DATETIME,[NAME] NVARCHAR(500),[REMARK] "
    "NVARCHAR(4000),[Styles] NVARCHAR(500),[PROJECT_ID] INTEGER,[FEATURE_TYPE_ID] "
    "INTEGER,[GEOMETRY] BLOB);",
    "CREATE TABLE [Geometry] ([ID] INTEGER PRIMARY KEY,[Gis_Data_ID] INTEGER,[TYPE] "
    "INTEGER,[PT_COUNT] INTEGER,[GEOMETRY] BLOB not null);",
    "CREATE INDEX [Geometry_Gis_Data_ID] ON [Geometry] ([Gis_Data_ID], [TYPE], [PT_COUNT]);",
    "CREATE INDEX [Gis_Data_NAME] ON [Gis_Data] ([NAME]);",
};

TEST_F(ProjectSchemaTest, NewFileHoldsEveryCurrentObject)
{
    ASSERT_TRUE(open());
    const QString schema = sql(".schema");
    for (const char* object : kProjectSchema)
        EXPECT_TRUE(schema.contains(QString::fromLatin1(object))) << object;
    // group_concat also shows how many rows there are: a second version row would give "3,3".
    EXPECT_EQ(sql("select group_concat(VER) from GisDBVer"), "3");
    // SQLite's own entries count too. The tables include sqlite_sequence, which AUTOINCREMENT on
    // Attachment brings, and the third index is the automatic one behind ATTR_VALUE's three-column
    // primary key.
    EXPECT_EQ(sql("select count(*) from sqlite_master"),
              "19"); // 10 tables, 3 indexes, 1 view, 5 triggers
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

TEST_F(ProjectSchemaTest, DeletingAProjectCascadesToEverythingBelowIt)
{
    ASSERT_TRUE(open());
    // One row per level, linked by ID: project 1 owns object 5, which has a geometry, a value and
    // an attachment; library 1 owns feature type 1, which owns attribute type 1.
    runSqlOnFile(
        path,
        {"insert into Project (ID, NAME) values (1, 'P')", "insert into LIB values (1, 'L', '')",
         "insert into Feature_TYPE values (1, 'F', 1, '', 1)",
         "insert into ATTR_TYPE values (1, 'A', 11, '', 1, 0)",
         "insert into Gis_Data (ID, PROJECT_ID, FEATURE_TYPE_ID, TYPE, STATE) values (5, 1, 1, "
         "1, 0)",
         "insert into Geometry values (1, 5, 1, 1, x'00')",
         "insert into ATTR_VALUE values ('v', 1, 5, 0)",
         "insert into Attachment (dataId, name) values (5, 'a.jpg')"});
    EXPECT_EQ(sql("select count(*) from PROJ_LIB_VIEW"), "1");
    // The library goes first, while object 5 still exists. The value can then only vanish through
    // library, feature type and attribute type; deleting the project first would remove it through
    // the object and hide a break in that chain.
    runSqlOnFile(path, {"delete from LIB where ID=1"});
    EXPECT_EQ(sql("select count(*) from ATTR_VALUE"), "0");
    EXPECT_EQ(sql("select count(*) from Gis_Data"), "1");
    runSqlOnFile(path, {"delete from Project"});
    // Joins the three counts into one text, so "000" means that geometry and attachment went with
    // the object.
    EXPECT_EQ(sql("select (select count(*) from Gis_Data) || (select count(*) from Geometry) || "
                  "(select count(*) from Attachment)"),
              "000");
}

TEST_F(ProjectSchemaTest, VersionZeroFileOpensAsVersionThreeWithItsDataIntact)
{
    // exiftool is needed twice, to tag the picture and to read the tag back at the end.
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QByteArray picture = jpegWithGps(root.path());
    // Two records of 84 bytes with different positions, so that swapped or misaligned records show
    // up in the checks below.
    const QByteArray geometry = legacyRecord(121.25, 31.5) + legacyRecord(121.5, 31.75);
    runSqlOnFile(path, versionZeroFixture(geometry, picture));

    ASSERT_TRUE(open());
    EXPECT_EQ(sql("select group_concat(VER) from GisDBVer"), "3");
    // The geometry has moved from the Gis_Data column to a row of its own with 2 points. Each
    // record grew from 84 to 109 bytes, and 2 x 109 = 218.
    EXPECT_EQ(sql("select TYPE, PT_COUNT, length(GEOMETRY) from Geometry where Gis_Data_ID=7"),
              "0|2|218");
    // One 0 for each of the two objects: the added STATE column is filled for old rows and not
    // left NULL.
    EXPECT_EQ(sql("select group_concat(STATE) from Gis_Data"), "0,0");
    EXPECT_EQ(sql("select Group_ID from ATTR_TYPE"), "0");
    EXPECT_EQ(sql("select VALUE, idx from ATTR_VALUE"), "2.5|0");
    // Version 0 has no current library column; the upgrade fills it with the only library, 1.
    EXPECT_EQ(sql("select Cur_Lib_ID from Project"), "1");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
    const QString schema = sql(".schema");
    EXPECT_TRUE(schema.contains("PROJ_LIB_VIEW"));
    EXPECT_TRUE(schema.contains("[DELATTRTYPE]"));

    // Independent decode of the stored records: longitude at byte 0, latitude at byte 8.
    const QByteArray stored = QByteArray::fromHex(
        sql("select hex(GEOMETRY) from Geometry where Gis_Data_ID=7").toLatin1());
    // Must stop the test on a mismatch, since the reads below reach up to byte 125.
    ASSERT_EQ(stored.size(), 218);
    EXPECT_EQ(qFromLittleEndian<double>(stored.constData()), 121.25);
    EXPECT_EQ(qFromLittleEndian<double>(stored.constData() + 8), 31.5);
    EXPECT_EQ(qFromLittleEndian<double>(stored.constData() + 16), 12.5);
    // The second record begins at byte 109, so its latitude is at 109 + 8 = 117. If the old
    // 84-byte stride had been kept, these two reads would fail.
    EXPECT_EQ(qFromLittleEndian<double>(stored.constData() + 109), 121.5);
    EXPECT_EQ(qFromLittleEndian<double>(stored.constData() + 117), 31.75);

    // The attachment is found by what it is not called, as its name may change when the picture
    // becomes a file; the name read here leads to that file. A moved picture may leave either NULL
    // or an empty blob behind.
    const QString row = sql("select name, lat, lon, length(picBlob) is null or length(picBlob)=0, "
                            "createTime from Attachment where name <> 'notimage'");
    const QStringList fields = row.split('|');
    ASSERT_EQ(fields.size(), 5) << row.toStdString();
    // The position was stored as '31.5' and '121.25' and now has seven decimals.
    EXPECT_EQ(fields[1], "31.5000000");
    EXPECT_EQ(fields[2], "121.2500000");
    EXPECT_EQ(fields[3], "1");
    EXPECT_EQ(fields[4], "2013-05-01 08:30:00");
    const QString picturePath = root.filePath("P/images/" + fields[0]);
    // Byte for byte the same: the picture is moved out of the database without being encoded
    // again, so its tags survive.
    EXPECT_EQ(readFile(picturePath), picture);
    QProcess exif;
    exif.start(QStandardPaths::findExecutable("exiftool"),
               {"-n", "-GPSLatitude", "-s3", picturePath});
    exif.waitForFinished();
    EXPECT_EQ(QString::fromUtf8(exif.readAllStandardOutput()).trimmed(), "31.5");
    // Bytes that are no image are not moved out: all four stay in the row, and the upgrade
    // succeeds all the same.
    EXPECT_EQ(sql("select length(picBlob) from Attachment where name='notimage'"), "4");
}

// Each version step stands on its own. The steps up to version 2 are kept when the one to version
// 3 fails, and that last step leaves neither changes in the database nor picture files on disk.
TEST_F(ProjectSchemaTest, FailedStepRollsBackAndRemovesWrittenPictures)
{
    QStringList fixture = versionZeroFixture(legacyRecord(1, 2), QByteArray(), true);
    fixture.removeAt(7); // no DELFeatureType: the step to version 3 fails
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    // A real image, so that there is a picture to move out before the step fails. It belongs to
    // object 8.
    fixture << "insert into Attachment (dataId, picBlob) values (8, " + hex(png.data()) + ")";
    runSqlOnFile(path, fixture);

    EXPECT_FALSE(open());
    EXPECT_EQ(sql("select group_concat(VER) from GisDBVer"), "2");
    EXPECT_TRUE(QDir(root.filePath("P/images")).entryList(QDir::Files).isEmpty());
    // The two are the PNG and the four bytes of 'notimage'. The fixture's first attachment was
    // given an empty picture and is not counted.
    EXPECT_EQ(sql("select count(*) from Attachment where length(picBlob) > 0"), "2");
}

// One start state for the upgrade and its expected outcome.
struct UpgradeCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Statements to run after the fixture, or the single word "-trigger", which removes the
    // DELGis_Data trigger instead.
    QStringList extra;
    bool opens;
    // The version rows as group_concat prints them afterwards; empty if there is no row or no
    // table.
    const char* version;
};

class ProjectUpgradeTest : public ProjectSchemaTest,
                           public ::testing::WithParamInterface<UpgradeCase>
{};

TEST_P(ProjectUpgradeTest, VersionRowDecidesTheSteps)
{
    const UpgradeCase& c = GetParam();
    QStringList fixture = versionZeroFixture(QByteArray(), QByteArray(), true);
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    if (c.extra.value(0) == "-trigger")
        fixture.removeLast();
    else
        fixture << c.extra;
    runSqlOnFile(path, fixture);
    EXPECT_EQ(open(), c.opens);
    EXPECT_EQ(sql("select group_concat(VER) from GisDBVer"), c.version);
}

// Creates the table without a row, which is a case of its own; the other cases add row 1 to it.
const QString kVer = "create table GisDBVer (ID INTEGER PRIMARY KEY, VER INTEGER)";

// In the stored-zero case the INTEGER column keeps 'x' as text, since it does not look like a
// number, and it counts as 0 when read as one. The file without the DELGis_Data trigger is
// refused, and no version is left in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectUpgradeTest,
    ::testing::Values(
        UpgradeCase{"VersionZeroWithoutTrigger", {"-trigger"}, false, ""},
        UpgradeCase{"EmptyVersionTableRunsFromOne", {kVer}, true, "3"},
        UpgradeCase{
            "StoredZeroRunsAllSteps", {kVer, "insert into GisDBVer values (1, 'x')"}, true, "3"},
        UpgradeCase{
            "VersionSevenRewritten", {kVer, "insert into GisDBVer values (1, 7)"}, true, "3"},
        UpgradeCase{"NegativeVersionOnlyCompleted",
                    {kVer, "insert into GisDBVer values (1, -1)"},
                    true,
                    "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files from the field hold 7 or -1 in their version row over a current schema: the row becomes
// 3 and every other object and row stays as it was, as sqlite3 reads them before and after.
TEST_F(ProjectSchemaTest, UnknownVersionRowBecomesThreeAndNothingElseChanges)
{
    for (const char* stored : {"7", "-1"}) {
        SCOPED_TRACE(stored);
        // Both rounds use the same path, so the second must start from a new file and not from the
        // first one's result.
        QFile::remove(path);
        ASSERT_TRUE(open());
        // The two indexes are dropped before the dump is taken, so the comparison below also
        // demands that opening a file with an unknown version does not add them. Files whose row
        // says 3 do get them, as later tests check.
        runSqlOnFile(
            path,
            {"drop index Geometry_Gis_Data_ID", "drop index Gis_Data_NAME",
             "insert into Project values (1, '2013-05-01 08:30:00', '2013-05-01 08:30:00', 1, "
             "'', 'P')",
             "insert into LIB values (1, 'Default', '00112233445566778899aabbccddeeff')",
             "insert into Feature_TYPE values (1, 'Pole', 1, '103', 1)",
             "insert into ATTR_TYPE values (1, 'Height', 11, '', 1, 0)",
             "insert into Gis_Data (ID, STATE, TYPE, NAME, PROJECT_ID, FEATURE_TYPE_ID) values "
             "(5, 0, 1, 'P1', 1, 1)",
             "insert into Geometry values (1, 5, 1, 1, x'00')",
             "insert into ATTR_VALUE values ('7.5', 1, 5, 0)",
             "insert into Attachment (dataId, name, media_type, file_type, lat, lon) values (5, "
             "'a.jpg', 1, 'jpg', '31.5000000', '121.2500000')",
             QStringLiteral("update GisDBVer set VER=%1").arg(QLatin1String(stored))});
        const QString before = sql(".dump");
        // Makes sure that the odd version is really in the file, in row 1, before the open; the
        // replacement below looks for this same text.
        ASSERT_TRUE(before.contains(
            QStringLiteral("INSERT INTO GisDBVer VALUES(1,%1);").arg(QLatin1String(stored))));

        EXPECT_TRUE(open());
        EXPECT_EQ(sql("select group_concat(VER) from GisDBVer"), "3");
        QString expected = before;
        expected.replace(
            QStringLiteral("INSERT INTO GisDBVer VALUES(1,%1);").arg(QLatin1String(stored)),
            QStringLiteral("INSERT INTO GisDBVer VALUES(1,3);"));
        // The dump holds the schema and all rows as SQL, so any other change in the file makes the
        // texts differ.
        EXPECT_EQ(sql(".dump"), expected);
    }
}

// The version-0 file gets its current library filled in on the way to version 3. A version-2 file
// may already have one, here 4, and the step must not overwrite it.
TEST_F(ProjectSchemaTest, VersionTwoKeepsItsCurrentLibraries)
{
    ASSERT_TRUE(open());
    runSqlOnFile(
        path, {"update GisDBVer set VER=2", "insert into Project (ID, Cur_Lib_Id) values (1, 4)"});
    ASSERT_TRUE(open());
    EXPECT_EQ(sql("select Cur_Lib_Id from Project"), "4");
    EXPECT_EQ(sql("select VER from GisDBVer"), "3");
}

// Files of the current version written before the index existed get it when they are opened.
TEST_F(ProjectSchemaTest, CurrentFileWithoutTheGeometryIndexGetsIt)
{
    ASSERT_TRUE(open());
    runSqlOnFile(path, {"drop index Geometry_Gis_Data_ID",
                        "insert into Geometry values (1, 5, 1, 1, x'00')"});
    // Confirms that the index is really gone; otherwise the count of 1 after the second open would
    // prove nothing.
    ASSERT_EQ(sql("select count(*) from sqlite_master where type='index' and "
                  "name='Geometry_Gis_Data_ID'"),
              "0");
    ASSERT_TRUE(open());
    EXPECT_EQ(sql("select count(*) from sqlite_master where type='index' and "
                  "name='Geometry_Gis_Data_ID'"),
              "1");
    EXPECT_EQ(sql("select count(*) from Geometry"), "1");
    // The integrity check also compares indexes with their tables, so it shows that the row
    // written before the index existed is in it.
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

// What an append runs reads and writes only the rows of its own object, however many other
// objects the project holds.
TEST_F(ProjectSchemaTest, AppendStatementsSearchOnlyTheirObjectsRows)
{
    ASSERT_TRUE(open());
    const char* const statements[] = {
        "select SUM(PT_COUNT) from Geometry where Gis_Data_ID = 7 AND type=1",
        "select Geometry from Geometry where Gis_Data_ID = 7 and type=1 ORDER BY ID ASC",
        "delete from Geometry where Gis_Data_ID = 7 and type = 1",
        "select SUM(PT_COUNT) from Geometry where gis_data_id = 7",
        "select PT_COUNT, GEOMETRY from Geometry where gis_data_id = 7 ORDER BY ID ASC",
        "delete from Geometry where Gis_Data_ID = 7",
    };
    for (const char* statement : statements) {
        // EXPLAIN QUERY PLAN only describes the search, so the deletes remove nothing and the
        // tables can stay empty.
        const QString plan = sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        // COVERING appears when the index alone answers the query, as for the sums: it holds the
        // object, the type and PT_COUNT. The pattern leaves the bracket open because a condition
        // on TYPE may follow. SQLite prints =? for a literal such as 7 too.
        EXPECT_TRUE(plan.contains(
            QRegularExpression("USING (COVERING )?INDEX Geometry_Gis_Data_ID \\(Gis_Data_ID=\\?")))
            << statement << "\n"
            << plan.toStdString();
        EXPECT_FALSE(plan.contains("SCAN")) << statement << "\n" << plan.toStdString();
    }
}

// The name checks of every insert and rename, and the look-ups by name, find their rows through
// the name index with the project's and the kind's filters added, so a large import does not
// scan the table once per object; the filters without a name keep their plans.
TEST_F(ProjectSchemaTest, NameChecksSearchTheNameIndex)
{
    ASSERT_TRUE(open());
    const char* const byName[] = {
        "select ID from Gis_Data where state = ?   and type = ? and name = ? and PROJECT_ID=1",
        "select ID from Gis_Data where state = ?   and type = ? and name = ?",
        "select ID from Gis_Data where state=0 and type=? and NAME=? and ID<>? and PROJECT_ID=1",
        "select ID from Gis_Data where state=0 and type=? and NAME=? and ID<>?",
    };
    for (const char* statement : byName) {
        const QString plan = sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        // The bracket closes right after NAME, the index's only column. State, type, project and
        // ID are then checked on the rows found under that name.
        EXPECT_TRUE(plan.contains(QRegularExpression("USING INDEX Gis_Data_NAME \\(NAME=\\?\\)")))
            << statement << "\n"
            << plan.toStdString();
        EXPECT_FALSE(plan.contains("SCAN")) << statement << "\n" << plan.toStdString();
    }
    // Neither query gives an exact name. LIKE ignores the case of ASCII letters by default while
    // the index is ordered by case, so it cannot narrow the search. A scan is accepted here.
    const char* const withoutName[] = {
        "select count(*) from Gis_Data where TYPE=1 and state=0 and PROJECT_ID=1",
        "select ID,TYPE,name,Styles from Gis_Data where state=0 and TYPE=1 and PROJECT_ID=1 and "
        "NAME like ? order by id asc",
    };
    for (const char* statement : withoutName) {
        const QString plan = sql(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        EXPECT_FALSE(plan.contains("Gis_Data_NAME")) << statement << "\n" << plan.toStdString();
    }
}

// Files written before the name index existed get it when they are opened; their rows stay.
TEST_F(ProjectSchemaTest, CurrentFileWithoutTheNameIndexGetsIt)
{
    ASSERT_TRUE(open());
    runSqlOnFile(path, {"drop index Gis_Data_NAME",
                        "insert into Gis_Data (ID, TYPE, STATE, NAME) values (5, 1, 0, 'P')"});
    ASSERT_TRUE(open());
    EXPECT_EQ(sql("select count(*) from sqlite_master where type='index' and "
                  "name='Gis_Data_NAME'"),
              "1");
    // INDEXED BY makes the statement fail if the index is missing or cannot be used, so getting
    // 'P' back proves that the row written earlier was indexed.
    EXPECT_EQ(sql("select NAME from Gis_Data indexed by Gis_Data_NAME where NAME='P'"), "P");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

// Two of the project's tables, cut down to two columns, do not make a version-0 file: the open
// fails and does not fill in the rest.
TEST_F(ProjectSchemaTest, PartialProjectFileIsRefused)
{
    runSqlOnFile(path, {"create table Project (ID INTEGER PRIMARY KEY, NAME TEXT)",
                        "create table Gis_Data (ID INTEGER PRIMARY KEY, NAME TEXT)"});
    EXPECT_FALSE(open());
}

} // namespace

} // namespace ProjectSchemaTest_cpp

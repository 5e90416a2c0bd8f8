/*
 * Tells which schema version a project database has, builds the full schema and lifts older files
 * to it. CheckDB sorts a file by its version row or, lacking one, by its tables; CreateDb creates
 * the objects; UpgradeDB runs the steps from the stored number on, the first two each writing its
 * version in its own transaction. The last step takes pictures out of the database:
 * UpgradeAttachment writes them as files beside it before the transaction, UpdateAttachment
 * records the names inside it, and a failure removes the files. The folder comes from m_dbPath, so
 * createConnection must run first.
 */
#include "projectdb/CPDBConnProject.h"

#include "platform/Clock.h"
#include "platform/SaveFile.h"
#include "projectdb/Attachment.h"
#include "projectdb/SchemaSql.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// Positions of version-0 files are 84-byte records: the current 109-byte record without its
// trailing reserved flag and three reserved doubles.
constexpr int kLegacyRecordSize = 84;
// The 84 old bytes plus the flag (1) and three doubles (24) make 109.
constexpr int kRecordSize = 109;

constexpr char kCreateProject[] =
    "Create TABLE if not exists MAIN.[Project] ([ID] INTEGER PRIMARY KEY,[MODIFIED_TIME] "
    "DATETIME,[CREATE_TIME] DATETIME,[Cur_Lib_Id] integer,[REMARK] TEXT,[NAME] TEXT);";

constexpr char kCreateAttrValue[] =
    "Create  TABLE if not exists MAIN.[ATTR_VALUE]([VALUE] TEXT,[ATTR_TYPE_ID] "
    "INTEGER,[Gis_Data_ID] INTEGER,[idx] INTEGER,PRIMARY KEY (Gis_Data_ID,ATTR_TYPE_ID,idx));";

constexpr char kCreateAttachment[] =
    "CREATE TABLE if not exists MAIN.[Attachment] ("
    "[id] INTEGER PRIMARY KEY AUTOINCREMENT, "
    "[dataId] INTEGER, [name] NVARCHAR(50),[media_type] INTEGER,[file_type] NVARCHAR(20), "
    "[lat] NVARCHAR(30),[lon] NVARCHAR(30), [picBlob] BLOB,[picBlobSmall] BLOB, [createTime] "
    "DATETIME);";

constexpr char kCreateView[] =
    "CREATE VIEW if not exists PROJ_LIB_VIEW as select project.id AS PROJECT_ID, lib.id as "
    "LIB_ID, gis_data.id as GIS_DATA_ID from project join gis_data join feature_type join lib "
    "where project.id = gis_data.project_id and gis_data.feature_type_id = feature_type.id and "
    "feature_type.lib_id = lib.id order by project.id;";

// Deleting a project sets off a chain: each Gis_Data row deleted here fires DELGis_Data, which
// clears that object's attachments, values and geometry.
constexpr char kTriggerDelProject[] =
    "CREATE TRIGGER if not exists [DELProject] AFTER DELETE ON [Project]"
    " FOR EACH ROW"
    " BEGIN DELETE FROM Gis_Data WHERE Project_Id=OLD.id; END;";

constexpr char kTriggerDelGisData[] =
    "CREATE TRIGGER if not exists [DELGis_Data] AFTER DELETE ON [Gis_Data]"
    "     FOR EACH ROW "
    "    BEGIN DELETE FROM Attachment WHERE dataId=OLD.id;"
    "\tDELETE FROM ATTR_VALUE WHERE Gis_Data_ID=OLD.id; "
    "\tDELETE FROM GEOMETRY WHERE Gis_Data_ID=OLD.id; END;";

// Leaves one row in GisDBVer, created first because a version-0 file may have no such table. The
// steps append these statements to their own, so number and schema change in the same transaction.
QStringList versionStatements(int version)
{
    return {QString::fromLatin1(schema::kCreateGisDBVer), QStringLiteral("delete from GisDBVer;"),
            QStringLiteral("insert into GisDBVer(ver) values(%1)").arg(version)};
}

QString coordinateText(const QVariant& value)
{
    return QString::number(value.toString().toDouble(), 'f', 7);
}

// Keeps a JPEG picture byte for byte (its EXIF position tags included); other image formats are
// converted to JPEG. False when the bytes are no image or the file cannot be written.
bool writePicture(const QByteArray& blob, const QString& target)
{
    QBuffer buffer;
    buffer.setData(blob);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    if (reader.format() == "jpeg")
        return platform::saveWhole(target, blob);
    const QImage image = reader.read();
    QByteArray jpeg;
    QBuffer encoded(&jpeg);
    encoded.open(QIODevice::WriteOnly);
    // canRead recognises the format without decoding the whole picture, so damage further in shows
    // only here, as a null image, and nothing is written.
    return !image.isNull() && image.save(&encoded, "JPG") && platform::saveWhole(target, jpeg);
}

} // namespace

bool CPDBConnProject::createConnection(const QString& path, const char* connName)
{
    // Kept because UpgradeAttachment places the images folder beside the database file.
    m_dbPath = path;
    return CPDBConnection::createConnection(path, connName);
}

bool CPDBConnProject::intiDb()
{
    return CPDBConnection::intiDb();
}

CPDBConnection::Check_Result CPDBConnProject::CheckDB(int& version, QSqlDatabase& db)
{
    const QStringList tables = db.tables();
    if (tables.contains(QStringLiteral("GisDBVer")))
        return checkVersionRow(db, version);
    // Without a version table, all six tables mean version 0 and none an empty database; any count
    // between, say 4, is a bad version. Names are compared with case.
    int present = 0;
    for (const char* name :
         {"Project", "LIB", "Gis_Data", "Feature_TYPE", "ATTR_VALUE", "ATTR_TYPE"})
        present += tables.contains(QString::fromLatin1(name)) ? 1 : 0;
    if (present == 6) {
        version = 0;
        return CHECK_OLD_VERSION;
    }
    return present == 0 ? CHECK_EMPTY_DB : CHECK_BAD_VERSION;
}

bool CPDBConnProject::UpgradeDB(int version, QSqlDatabase& db)
{
    // Each finished step raises the local number so that the next test matches: 0 runs all three
    // steps, 1 the last two, 2 only the last. When a later step fails, the earlier ones stay done
    // and the version row tells how far the file got.
    if (version == 0) {
        if (!upgradeFrom0(db))
            return false;
        version = 1;
    }
    if (version == 1) {
        if (!upgradeFrom1(db))
            return false;
        version = 2;
    }
    if (version == 2)
        return upgradeFrom2(db);
    // A version no step knows (7 and -1 stand in files from the field): the file holds the
    // current objects under another number, so only its version row is rewritten.
    return UpgradeDBVer(CurrentVersion);
}

bool CPDBConnProject::CreateDb(QSqlDatabase& db)
{
    // Tables come before the indexes and triggers placed on them, which SQLite refuses on a
    // missing table.
    return CPDBConnection::CreateDb(db) && createTableProject(db) && createTableGis_Data(db) &&
           createTableGeometry(db) && CreateIndexes(db) && createTableATTR_VALUE(db) &&
           createTableAtachment(db) && createView(db) && createTriggerDELProject(db) &&
           createTriggerDELGisData(db) && createTriggerDELATTRTYPE(db);
}

bool CPDBConnProject::createTableProject(QSqlDatabase& db)
{
    return createObject(db, kCreateProject);
}

bool CPDBConnProject::createTableGis_Data(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateGisData);
}

bool CPDBConnProject::CreateIndexes(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateGeometryIndex) &&
           createObject(db, schema::kCreateGisDataNameIndex);
}

bool CPDBConnProject::createTableGeometry(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateGeometry);
}

bool CPDBConnProject::createTableATTR_VALUE(QSqlDatabase& db)
{
    return createObject(db, kCreateAttrValue);
}

bool CPDBConnProject::createTableAtachment(QSqlDatabase& db)
{
    return createObject(db, kCreateAttachment);
}

bool CPDBConnProject::createView(QSqlDatabase& db)
{
    return createObject(db, kCreateView);
}

bool CPDBConnProject::createTriggerDELProject(QSqlDatabase& db)
{
    return createObject(db, kTriggerDelProject, true);
}

bool CPDBConnProject::createTriggerDELGisData(QSqlDatabase& db)
{
    return createObject(db, kTriggerDelGisData);
}

bool CPDBConnProject::runStatements(const QStringList& statements, QSqlDatabase& db)
{
    for (const QString& sql : statements) {
        if (!execSql(sql, db))
            return false;
    }
    return true;
}

// Positions move into their own table; every existing object counts as finished.
bool CPDBConnProject::upgradeFrom0(QSqlDatabase& db)
{
    // The positions are copied as they are, still 84 bytes each: a blob of 252 bytes gets PT_COUNT
    // 3. Padding them to 109 is left to convertLegacyGeometry in the last step. The old trigger
    // must be dropped first, because "if not exists" would keep its old body and geometry rows
    // would outlive their object.
    const QStringList statements{
        QStringLiteral("\tCreate  TABLE if not exists MAIN.[Geometry]( [ID] INTEGER PRIMARY "
                       "KEY,[Gis_Data_ID] INTEGER,[TYPE] INTEGER,[PT_COUNT] INTEGER,[GEOMETRY] "
                       "BLOB);"),
        QStringLiteral("insert into geometry (gis_data_id, type, pt_count, geometry) select id, 0, "
                       "length(geometry)/84, geometry from gis_data;"),
        QStringLiteral("DROP TRIGGER DELGis_Data;"),
        QStringLiteral("CREATE TRIGGER if not exists [DELGis_Data] AFTER DELETE ON [Gis_Data]FOR "
                       "EACH ROW BEGIN DELETE FROM Attachment WHERE dataId=OLD.id;  DELETE FROM "
                       "ATTR_VALUE WHERE Gis_Data_ID=OLD.id;  DELETE FROM GEOMETRY WHERE "
                       "Gis_Data_ID=OLD.id;  END;"),
        QStringLiteral("alter table gis_data add state integer;"),
        QStringLiteral("update gis_data set state=0;")};
    return inTransaction(db, [&] { return runStatements(statements + versionStatements(1), db); });
}

// Attribute groups: a group column for templates, a repetition index for values.
bool CPDBConnProject::upgradeFrom1(QSqlDatabase& db)
{
    // "select *" copies by position, so idx has to be added before the copy for ATTR_VALUE to
    // match the five columns of ATTR_VALUE_1. The table rebuilt from it keeps the ID column but
    // has no primary key, unlike the four-column table of a new file, so SQL on ATTR_VALUE should
    // name its columns.
    const QStringList statements{
        QStringLiteral("alter table ATTR_TYPE add Group_ID integer;"),
        QStringLiteral("update ATTR_TYPE set Group_ID=0;"),
        QStringLiteral("alter table ATTR_VALUE add idx integer;"),
        QStringLiteral("Create  TABLE if not exists MAIN.[ATTR_VALUE_1]([ID] INTEGER PRIMARY KEY "
                       ",[VALUE] TEXT ,[ATTR_TYPE_ID] INTEGER ,[Gis_Data_ID] INTEGER ,[idx] "
                       "INTEGER);"),
        QStringLiteral(" insert into ATTR_VALUE_1  select * from ATTR_VALUE;"),
        QStringLiteral(" drop table ATTR_VALUE;"),
        QStringLiteral("create table ATTR_VALUE as select * from ATTR_VALUE_1;"),
        QStringLiteral(" drop table ATTR_VALUE_1;"),
        QStringLiteral("update ATTR_VALUE set idx=0;")};
    return inTransaction(db, [&] { return runStatements(statements + versionStatements(2), db); });
}

// Current-library column, pictures out of the database into files, older position records
// converted, and every current object that the file still lacks.
bool CPDBConnProject::upgradeFrom2(QSqlDatabase& db)
{
    // Files cannot be rolled back with the transaction, so they are written before it and listed
    // here for removal should it fail.
    QStringList writtenFiles;
    const QVector<Attachment> moved = UpgradeAttachment(db, writtenFiles);
    const QStringList triggers{
        QStringLiteral("DROP TRIGGER DELFeatureType;"),
        QStringLiteral("CREATE TRIGGER if not exists [DELFeatureType] AFTER DELETE ON "
                       "[Feature_Type]FOR EACH ROW BEGIN DELETE FROM ATTR_TYPE WHERE "
                       "Feature_Type_Id=OLD.id; END;")};
    // completeSchema comes last: it writes the current version, which must not stand before the
    // conversions are done.
    const bool ok = inTransaction(db, [&] {
        return runStatements(triggers, db) && addCurrentLibColumn(db) &&
               convertLegacyGeometry(db) && UpdateAttachment(db, moved) && completeSchema(db);
    });
    if (!ok) {
        for (const QString& file : writtenFiles)
            QFile::remove(file);
    }
    return ok;
}

// Creates what a current file has and this one lacks, and writes the current version.
bool CPDBConnProject::completeSchema(QSqlDatabase& db)
{
    // The create statements above say "if not exists", so an object already there keeps its old
    // definition; changing one needs a step of its own.
    return CreateDb(db);
}

bool CPDBConnProject::addCurrentLibColumn(QSqlDatabase& db)
{
    // SQLite fails on adding a column that exists, hence the check. It ignores case as SQLite
    // does: new files spell the column Cur_Lib_Id. A column already there keeps its values; only a
    // new one is set to 1.
    if (columnNames(db, QStringLiteral("Project"))
            .contains(QStringLiteral("Cur_Lib_ID"), Qt::CaseInsensitive))
        return true;
    return runStatements({QStringLiteral("alter table Project add Cur_Lib_ID integer;"),
                          QStringLiteral("update Project set Cur_Lib_ID=1;")},
                         db);
}

bool CPDBConnProject::convertLegacyGeometry(QSqlDatabase& db)
{
    if (!db.tables().contains(QStringLiteral("Geometry")))
        return true;
    QSqlQuery select(db);
    // Only blobs whose length fits the old record size are taken: with PT_COUNT 3, 252 bytes match
    // and 327 (3 * 109) do not, so converted rows are never converted twice.
    if (!select.exec(QStringLiteral("select ID, GEOMETRY from Geometry where PT_COUNT > 0 and "
                                    "length(GEOMETRY) = PT_COUNT * %1")
                         .arg(kLegacyRecordSize))) {
        qDebug() << select.lastError().text();
        return false;
    }
    // All rows are read before the first update, so that no update changes the table under a
    // running select.
    QVector<QPair<qint64, QByteArray>> rows;
    while (select.next())
        rows.append({select.value(0).toLongLong(), select.value(1).toByteArray()});
    select.finish();

    QSqlQuery update(db);
    update.prepare(QStringLiteral("update Geometry set GEOMETRY = ? where ID = ?"));
    for (const auto& [id, legacy] : rows) {
        const int count = legacy.size() / kLegacyRecordSize;
        // The zero fill supplies the 25 new bytes of each record: record 1 moves from offset 84 to
        // 109, and bytes 193 to 217 stay zero.
        QByteArray converted(count * kRecordSize, '\0');
        for (int i = 0; i < count; ++i)
            memcpy(converted.data() + i * kRecordSize, legacy.constData() + i * kLegacyRecordSize,
                   kLegacyRecordSize);
        update.addBindValue(converted);
        update.addBindValue(id);
        if (!update.exec()) {
            qDebug() << update.lastError().text();
            return false;
        }
    }
    return true;
}

QVector<Attachment> CPDBConnProject::UpgradeAttachment(QSqlDatabase& db, QStringList& writtenFiles)
{
    QVector<Attachment> moved;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select ID, dataId,media_type,file_type,lat,lon,createTime,"
                                   "picBlobSmall,picBlob from Attachment"))) {
        // An unreadable table moves no pictures but does not stop the upgrade.
        qDebug() << query.lastError().text();
        return moved;
    }
    const QString folder = QFileInfo(m_dbPath).absolutePath() + QStringLiteral("/images");
    while (query.next()) {
        Attachment item;
        item.id = query.value(0).toInt();
        item.dataId = query.value(1).toInt();
        item.media_type = query.value(2).toInt();
        item.file_type = query.value(3).toString();
        item.lat = coordinateText(query.value(4));
        item.lon = coordinateText(query.value(5));
        item.createTime = QDateTime::fromString(query.value(6).toString(), kTimeFormat);
        // The stored text names no zone. This relabels the parsed time as UTC without shifting its
        // digits, so the number CreateName makes does not depend on the device's time zone.
        item.createTime.setTimeSpec(Qt::UTC);
        const QByteArray picture = query.value(8).toByteArray();
        // A row skipped here or after a failed write stays out of the result, so UpdateAttachment
        // leaves its picture in the database.
        if (picture.isEmpty() || !QDir().mkpath(folder))
            continue;
        item.CreateName();
        // Pictures of the same second can draw the same number. Each file is written before the
        // next name is chosen, so this test also sees names given earlier in the loop.
        while (QFile::exists(folder + QLatin1Char('/') + item.name))
            item.ReName();
        const QString target = folder + QLatin1Char('/') + item.name;
        if (!writePicture(picture, target))
            continue;
        writtenFiles << target;
        moved.append(item);
    }
    return moved;
}

bool CPDBConnProject::UpdateAttachment(QSqlDatabase& db, const QVector<Attachment>& moved)
{
    QSqlQuery query(db);
    for (const Attachment& item : moved) {
        query.prepare(QStringLiteral(
            "update Attachment set [dataId] = ?, [name] = ?, [media_type] =?, [file_type] = ?, "
            "[lat] = ?, [lon] = ?, [picBlob] = ?, [picBlobSmall] = ?,[createTime]=? where id=?"));
        // A creation time that could not be parsed is replaced by the present one.
        const QDateTime created =
            item.createTime.isValid() ? item.createTime : platform::Clock::nowUtc();
        // Bound as text, but the column's INTEGER affinity makes SQLite store a number.
        query.addBindValue(QString::number(item.dataId));
        query.addBindValue(item.name);
        query.addBindValue(QString::number(item.media_type));
        query.addBindValue(item.file_type);
        query.addBindValue(item.lat);
        query.addBindValue(item.lon);
        // Both blobs are emptied: the full picture is now the file under the new name, and the
        // small one is not kept.
        query.addBindValue(QByteArray());
        query.addBindValue(QByteArray());
        query.addBindValue(created.toString(kTimeFormat));
        query.addBindValue(item.id);
        if (!query.exec()) {
            qDebug() << db.lastError().text() << query.lastError().text();
            return false;
        }
    }
    return true;
}

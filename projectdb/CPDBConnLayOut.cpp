/*
 * Creates the version table, object and geometry tables, indexes and delete trigger of a small
 * database; an upgrade runs the same creation inside one transaction.
 */
#include "projectdb/CPDBConnLayOut.h"

#include "projectdb/SchemaSql.h"

#include <QSqlDatabase>

namespace {

// Leaves no geometry behind whose object is gone.
constexpr char kTriggerDelGisData[] =
    "CREATE TRIGGER if not exists [DELGis_Data] AFTER DELETE ON [Gis_Data]"
    "     FOR EACH ROW "
    "    BEGIN DELETE FROM GEOMETRY WHERE Gis_Data_ID=OLD.id; END;";

} // namespace

bool CPDBConnLayOut::createConnection(const QString& path, const char* connName)
{
    return CPDBConnection::createConnection(path, connName);
}

bool CPDBConnLayOut::intiDb()
{
    return CPDBConnection::intiDb();
}

CPDBConnection::Check_Result CPDBConnLayOut::CheckDB(int& version, QSqlDatabase& db)
{
    // A file without GisDBVer counts as empty, whatever other tables it holds.
    if (!db.tables().contains(QStringLiteral("GisDBVer")))
        return CHECK_EMPTY_DB;
    return checkVersionRow(db, version);
}

bool CPDBConnLayOut::UpgradeDB(int /*version*/, QSqlDatabase& db)
{
    // No step depends on the old version, so its number is ignored.
    return inTransaction(db, [&] { return CreateDb(db); });
}

bool CPDBConnLayOut::CreateDb(QSqlDatabase& db)
{
    // SQLite refuses an index or trigger on a missing table, so the tables come first; the first
    // failure ends the chain.
    return createTableGisDBVer(db) && createTableGis_Data(db) && createTableGeometry(db) &&
           CreateIndexes(db) && createTriggerDELGisData(db);
}

bool CPDBConnLayOut::createTableGis_Data(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateGisData);
}

bool CPDBConnLayOut::CreateIndexes(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateGeometryIndex) &&
           createObject(db, schema::kCreateGisDataNameIndex);
}

bool CPDBConnLayOut::createTableGeometry(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateGeometry);
}

bool CPDBConnLayOut::createTriggerDELGisData(QSqlDatabase& db)
{
    return createObject(db, kTriggerDelGisData);
}

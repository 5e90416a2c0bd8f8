#include "projectdb/CPDBConnLib.h"

#include "projectdb/SchemaSql.h"

#include <QSqlDatabase>

bool CPDBConnLib::createConnection(const QString& path)
{
    return CPDBConnection::createConnection(path, "Feature");
}

bool CPDBConnLib::intiDb()
{
    return CPDBConnection::intiDb();
}

CPDBConnection::Check_Result CPDBConnLib::CheckDB(int& version, QSqlDatabase& db)
{
    const QStringList tables = db.tables();
    if (tables.contains(QStringLiteral("GisDBVer")))
        return checkVersionRow(db, version);
    const bool lib = tables.contains(QStringLiteral("LIB"));
    const bool featureType = tables.contains(QStringLiteral("Feature_TYPE"));
    if (lib && featureType && tables.contains(QStringLiteral("ATTR_TYPE"))) {
        version = 0;
        return CHECK_OLD_VERSION;
    }
    if (!lib && !featureType && !tables.contains(QStringLiteral("ATTR_VALUE")))
        return CHECK_EMPTY_DB;
    return CHECK_BAD_VERSION;
}

bool CPDBConnLib::UpgradeDB(int /*version*/, QSqlDatabase& db)
{
    // Any version but the current one, 7 and -1 included, is brought to it; the index takes the
    // group column, which older files gain here.
    return inTransaction(db, [&] {
        return CPDBConnection::CreateDb(db) && addGroupColumn(db) && CreateIndexes(db);
    });
}

bool CPDBConnLib::CreateDb(QSqlDatabase& db)
{
    return CPDBConnection::CreateDb(db) && CreateIndexes(db);
}

bool CPDBConnLib::CreateIndexes(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateAttrTypeFeatureIndex);
}

// Libraries written before attribute groups existed lack the group column that every reader
// filters on; such attributes are outside any group.
bool CPDBConnLib::addGroupColumn(QSqlDatabase& db)
{
    if (columnNames(db, QStringLiteral("ATTR_TYPE"))
            .contains(QStringLiteral("Group_ID"), Qt::CaseInsensitive))
        return true;
    return execSql(QStringLiteral("alter table ATTR_TYPE add Group_ID integer;"), db) &&
           execSql(QStringLiteral("update ATTR_TYPE set Group_ID=0;"), db);
}

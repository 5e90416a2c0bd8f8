#pragma once

#include "projectdb/CPDBConnection.h"

// Connection to the stake-out database "LayOut.lyOt": version table, Gis_Data and Geometry.
class MORVASK_EXPORT CPDBConnLayOut : public CPDBConnection
{
public:
    bool createConnection(const QString& path, const char* connName) override;
    bool intiDb() override;

protected:
    Check_Result CheckDB(int& version, QSqlDatabase& db) override;
    // Any other version, above the current one included, gets the missing objects and version 3
    // in one transaction.
    bool UpgradeDB(int version, QSqlDatabase& db) override;
    bool CreateDb(QSqlDatabase& db) override;
    bool CreateIndexes(QSqlDatabase& db) override;

private:
    bool createTableGis_Data(QSqlDatabase& db);
    bool createTableGeometry(QSqlDatabase& db);
    bool createTriggerDELGisData(QSqlDatabase& db);
};

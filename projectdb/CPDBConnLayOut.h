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
    // Any older or unknown version gets the missing objects and version 3 in one transaction; a
    // newer version is refused.
    bool UpgradeDB(int version, QSqlDatabase& db) override;
    bool CreateDb(QSqlDatabase& db) override;
    bool CreateIndexes(QSqlDatabase& db) override;

private:
    bool createTableGis_Data(QSqlDatabase& db);
    bool createTableGeometry(QSqlDatabase& db);
    bool createTriggerDELGisData(QSqlDatabase& db);
};

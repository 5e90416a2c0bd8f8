#pragma once

#include "projectdb/CPDBConnection.h"

// Connection to the feature-library database "Lib.dat": the library schema only.
class MORVASK_EXPORT CPDBConnLib : public CPDBConnection
{
public:
    using CPDBConnection::createConnection;
    // Opens the file under the connection name "Feature".
    bool createConnection(const QString& path);
    bool intiDb() override;

protected:
    Check_Result CheckDB(int& version, QSqlDatabase& db) override;
    // Brings any older, unknown or partial library schema to the current version: missing
    // objects are created and the version row rewritten, in one transaction. A stored version
    // above the current one (7 stands in files from the field) is rewritten like any other.
    bool UpgradeDB(int version, QSqlDatabase& db) override;
    bool CreateDb(QSqlDatabase& db) override;
    bool CreateIndexes(QSqlDatabase& db) override;

private:
    bool addGroupColumn(QSqlDatabase& db);
};

#pragma once

#include "morvask_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

// One SQLite database file opened through QtSql, with its schema checked and brought to the
// current version before anybody reads it. This base class creates the library schema (version
// table, LIB, Feature_TYPE, ATTR_TYPE and their delete triggers); the derived classes add the
// project and stake-out schemas.
//
// Every connection registers a name of its own ("<requested name>#<n>"), so two connections on
// one file never replace each other's registration.
class MORVASK_EXPORT CPDBConnection
{
public:
    enum Check_Result
    {
        CHECK_OK = 0,          // schema is current
        CHECK_OLD_VERSION = 1, // an older version to upgrade
        CHECK_BAD_VERSION = 2, // unknown version, empty version table or a partial schema
        CHECK_EMPTY_DB = 3     // none of the expected tables
    };

    static constexpr int CurrentVersion = 3;

    CPDBConnection();
    // Deletes the handle; the registered name stays, so copies of the handle stay usable.
    virtual ~CPDBConnection();
    CPDBConnection(const CPDBConnection&) = delete;
    CPDBConnection& operator=(const CPDBConnection&) = delete;

    // Opens the file (creating its folder chain when the file does not exist yet). A previous
    // database of this object is released first. connName may be null.
    virtual bool createConnection(const QString& path, const char* connName);
    bool dbConnected() const;
    // Checks the schema version and creates or upgrades the schema.
    virtual bool intiDb();
    void close();
    // Closes, deletes the handle and unregisters the name; always true.
    bool RemoveDataBase();
    QSqlDatabase* GetDataBase() const { return m_pDb; }
    // The name this connection registered with Qt; empty before createConnection.
    QString connectionName() const;
    // Attaches another database file under an alias (a plain SQL identifier).
    bool Mount(const QString& path, const QString& alias);

protected:
    virtual Check_Result CheckDB(int& version, QSqlDatabase& db);
    virtual bool UpgradeDB(int version, QSqlDatabase& db);
    virtual bool CreateDb(QSqlDatabase& db);
    // Indexes that files of the current version may lack, created when such a file is opened. A
    // failure (a read-only file) is logged and the file stays usable.
    virtual bool CreateIndexes(QSqlDatabase& db);

    bool execSql(const QString& sql, QSqlDatabase& db);
    bool exeMultSql(QStringList& statements);
    bool UpgradeDBVer(int version);

    // Runs fn inside one transaction on db: committed when fn succeeds, rolled back otherwise.
    static bool inTransaction(QSqlDatabase& db, const std::function<bool()>& fn);
    // Reads the stored version ("select ver from GisDBVer"); false when there is no row or the
    // table cannot be read. A VER that is empty or not a number reads as 0.
    static bool readVersion(QSqlDatabase& db, int& version);
    // Classifies the version row: current, older (1 or 2) or anything else (no row or a version
    // no upgrade step knows, such as 7 or -1). version receives the stored value, or 1 when there
    // is no row.
    static Check_Result checkVersionRow(QSqlDatabase& db, int& version);
    // Column names of a table (empty when it does not exist).
    static QStringList columnNames(QSqlDatabase& db, const QString& table);

    bool createTableGisDBVer(QSqlDatabase& db);
    bool createTableLIB(QSqlDatabase& db);
    bool createTableFeature_TYPE(QSqlDatabase& db);
    bool createTableATTR_TYPE(QSqlDatabase& db);
    bool createTriggerDELLib(QSqlDatabase& db);
    bool createTriggerDELFeatureType(QSqlDatabase& db);
    bool createTriggerDELATTRTYPE(QSqlDatabase& db);

    // Runs one creation statement; logs its failure unless quiet.
    static bool createObject(QSqlDatabase& db, const char* sql, bool quiet = false);

private:
    static bool setDurability(QSqlDatabase& db);

    QSqlDatabase* m_pDb = nullptr;
};

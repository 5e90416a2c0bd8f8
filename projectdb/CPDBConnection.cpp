/*
 * Opens one SQLite file, sets how it commits and brings its schema to the current version.
 * createConnection must succeed before intiDb, which asks the virtual CheckDB for the state of the
 * file and then creates the schema, upgrades it or only adds indexes. The helpers report failure
 * as false, so a chain of creation steps stops at the first one that fails. The handle m_pDb is
 * shared by these methods and is null before createConnection and again after RemoveDataBase.
 */
#include "projectdb/CPDBConnection.h"

#include "platform/Text.h"
#include "projectdb/SchemaSql.h"
#include "projectdb/SqlHelpers.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

QString uniqueConnectionName(const char* requested)
{
    // The counter is shared by all requested names, so the suffix alone is unique: two first calls
    // with null give "sondrix#1" and "sondrix#2".
    static std::atomic<int> counter{0};
    const QString base = requested ? platform::fromGb(requested) : QStringLiteral("sondrix");
    return QStringLiteral("%1#%2").arg(base).arg(++counter);
}

} // namespace

CPDBConnection::CPDBConnection() = default;

CPDBConnection::~CPDBConnection()
{
    delete m_pDb;
}

bool CPDBConnection::createConnection(const QString& path, const char* connName)
{
    // Must come first: m_pDb is overwritten below, and the old handle and its registered name
    // would be left behind.
    RemoveDataBase();
    m_pDb = new QSqlDatabase(
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), uniqueConnectionName(connName)));
    if (!QFileInfo::exists(path)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            qDebug() << "cannot create the database folder" << folder;
    }
    m_pDb->setDatabaseName(path);
    if (!m_pDb->open()) {
        qDebug() << "cannot open database" << path << m_pDb->lastError().text();
        return false;
    }
    return setDurability(*m_pDb);
}

bool CPDBConnection::setDurability(QSqlDatabase& db)
{
    // What a power cut may not undo: a rollback journal beside the file (the file alone is a
    // whole database, so a copy of the folder is one too) and a sync at every commit.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) ||
        !query.exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
        qWarning() << "cannot set the durability of" << db.databaseName()
                   << query.lastError().text();
        return false;
    }
    return true;
}

bool CPDBConnection::dbConnected() const
{
    return m_pDb && m_pDb->isOpen();
}

bool CPDBConnection::intiDb()
{
    if (!m_pDb || !m_pDb->isValid() || !m_pDb->isOpen())
        return false;
    int version = 1;
    switch (CheckDB(version, *m_pDb)) {
    case CHECK_EMPTY_DB:
        // One transaction covers the whole schema, so a creation that fails halfway leaves the
        // file as empty as before and the next open can start again.
        return inTransaction(*m_pDb, [this] { return CreateDb(*m_pDb); });
    case CHECK_OLD_VERSION:
    case CHECK_BAD_VERSION:
        // Upgrades get no transaction here, because an override such as the one in CPDBConnProject
        // commits step by step.
        return UpgradeDB(version, *m_pDb);
    case CHECK_OK:
        CreateIndexes(*m_pDb);
        return true;
    }
    return false;
}

bool CPDBConnection::CreateIndexes(QSqlDatabase& /*db*/)
{
    return true;
}

void CPDBConnection::close()
{
    if (m_pDb)
        m_pDb->close();
}

bool CPDBConnection::RemoveDataBase()
{
    close();
    if (m_pDb) {
        // The name is copied while the handle still exists, and the handle is deleted before
        // removeDatabase, because Qt expects no QSqlDatabase copy to be in use when a name is
        // unregistered.
        const QString name = m_pDb->connectionName();
        delete m_pDb;
        m_pDb = nullptr;
        QSqlDatabase::removeDatabase(name);
    }
    return true;
}

QString CPDBConnection::connectionName() const
{
    return m_pDb ? m_pDb->connectionName() : QString();
}

bool CPDBConnection::Mount(const QString& path, const QString& alias)
{
    // The alias becomes part of the SQL text, so it must be a plain identifier: "lib_2" passes,
    // while "2lib", "a b" and an empty text are refused. The path is bound, so quotes in it need
    // no escaping.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!m_pDb || !identifier.match(alias).hasMatch())
        return false;
    QSqlQuery query(*m_pDb);
    query.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + alias);
    query.addBindValue(path);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return false;
    }
    return true;
}

CPDBConnection::Check_Result CPDBConnection::CheckDB(int& /*version*/, QSqlDatabase& /*db*/)
{
    return CHECK_OK;
}

bool CPDBConnection::UpgradeDB(int /*version*/, QSqlDatabase& /*db*/)
{
    return true;
}

bool CPDBConnection::CreateDb(QSqlDatabase& db)
{
    return createTableGisDBVer(db) && createTableLIB(db) && createTableFeature_TYPE(db) &&
           createTableATTR_TYPE(db) && createTriggerDELLib(db) && createTriggerDELFeatureType(db);
}

bool CPDBConnection::execSql(const QString& sql, QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qDebug() << query.lastError().text();
        return false;
    }
    return true;
}

bool CPDBConnection::exeMultSql(QStringList& statements)
{
    if (!m_pDb)
        return false;
    // The first failing statement ends the loop and rolls back the ones before it.
    return inTransaction(*m_pDb, [&] {
        for (const QString& sql : statements) {
            if (!execSql(sql, *m_pDb))
                return false;
        }
        return true;
    });
}

bool CPDBConnection::UpgradeDBVer(int version)
{
    // Deleting before inserting keeps the table at one row, which readVersion relies on because it
    // takes the first row it gets.
    QStringList statements{QString::fromLatin1(schema::kCreateGisDBVer),
                           QStringLiteral("delete from GisDBVer;"),
                           QStringLiteral("insert into GisDBVer(ver) values(%1)").arg(version)};
    return exeMultSql(statements);
}

bool CPDBConnection::inTransaction(QSqlDatabase& db, const std::function<bool()>& fn)
{
    return sqlhelp::transaction(db, fn);
}

bool CPDBConnection::readVersion(QSqlDatabase& db, int& version)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select ver from GisDBVer"))) {
        qDebug() << query.lastError().text();
        return false;
    }
    if (!query.next())
        return false;
    version = query.value(0).toInt();
    return true;
}

CPDBConnection::Check_Result CPDBConnection::checkVersionRow(QSqlDatabase& db, int& version)
{
    if (!readVersion(db, version)) {
        version = 1;
        return CHECK_BAD_VERSION;
    }
    if (version == CurrentVersion)
        return CHECK_OK;
    // With CurrentVersion 3, a stored 1 or 2 is old, and 0, 7 or -1 is bad. intiDb sends both
    // results to UpgradeDB, which tells them apart by the number left in version.
    return version == 1 || version == 2 ? CHECK_OLD_VERSION : CHECK_BAD_VERSION;
}

QStringList CPDBConnection::columnNames(QSqlDatabase& db, const QString& table)
{
    QStringList names;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool CPDBConnection::createTableGisDBVer(QSqlDatabase& db)
{
    QSqlQuery query(db);
    // The MAIN prefix keeps the delete and the insert on the opened file even when Mount has
    // attached another one with its own GisDBVer.
    const QString statements[] = {
        QString::fromLatin1(schema::kCreateGisDBVer),
        QStringLiteral("delete from MAIN.[GisDBVer];"),
        QStringLiteral("insert into MAIN.[GisDBVer] (ver) values(%1);").arg(CurrentVersion)};
    for (const QString& sql : statements) {
        if (!query.exec(sql)) {
            qDebug() << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool CPDBConnection::createObject(QSqlDatabase& db, const char* sql, bool quiet)
{
    QSqlQuery query(db);
    const bool ok = query.exec(QString::fromLatin1(sql));
    if (!ok && !quiet)
        qDebug() << query.lastError().text();
    return ok;
}

bool CPDBConnection::createTableLIB(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateLib);
}

bool CPDBConnection::createTableFeature_TYPE(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateFeatureType);
}

bool CPDBConnection::createTableATTR_TYPE(QSqlDatabase& db)
{
    return createObject(db, schema::kCreateAttrType, true);
}

bool CPDBConnection::createTriggerDELLib(QSqlDatabase& db)
{
    return createObject(db, schema::kTriggerDelLib);
}

bool CPDBConnection::createTriggerDELFeatureType(QSqlDatabase& db)
{
    return createObject(db, schema::kTriggerDelFeatureType, true);
}

bool CPDBConnection::createTriggerDELATTRTYPE(QSqlDatabase& db)
{
    return createObject(db, schema::kTriggerDelAttrType);
}

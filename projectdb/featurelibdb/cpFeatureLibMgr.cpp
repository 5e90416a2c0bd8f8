/*
 * Opens, borrows and releases the SQLite connection behind the manager and runs the plain
 * statements on library rows. InitDataBase gives the manager a connection it owns, while
 * SetDataBase and copying give it a borrowed one; m_ownsDb records which, and RemoveDbConnect
 * closes and deletes only an owned one. The row methods test isDbOpen before they call newQuery,
 * which dereferences m_db. They return false when the database is closed or the statement fails,
 * and the lookups also when no row matches, leaving the output argument as it was.
 */
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/CPDBConnLib.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

const QString cpFeatureLibMgr::libFileSuffix = QStringLiteral(".kzw2");

cpFeatureLibMgr::cpFeatureLibMgr() = default;

cpFeatureLibMgr::cpFeatureLibMgr(QSqlDatabase* db) : m_db(db) {}

cpFeatureLibMgr::cpFeatureLibMgr(const cpFeatureLibMgr& other)
    : m_listener(other.m_listener), m_db(other.m_db), m_ownsDb(false),
      m_exportFolder(other.m_exportFolder)
{}

cpFeatureLibMgr& cpFeatureLibMgr::operator=(const cpFeatureLibMgr& other)
{
    if (this == &other)
        return *this;
    RemoveDbConnect();
    m_listener = other.m_listener;
    m_db = other.m_db;
    m_ownsDb = false;
    m_exportFolder = other.m_exportFolder;
    return *this;
}

cpFeatureLibMgr::~cpFeatureLibMgr()
{
    RemoveDbConnect();
}

bool cpFeatureLibMgr::InitDataBase(const QString& path)
{
    CPDBConnLib connection;
    if (!connection.createConnection(path)) {
        qDebug() << "DB createConnection failed";
        connection.RemoveDataBase();
        return false;
    }
    qDebug() << "DB createConnection succeed";
    if (!connection.intiDb()) {
        qDebug() << "Create DB failed";
        connection.RemoveDataBase();
        return false;
    }
    // The previous connection is given up only after the new one has opened and been initialised,
    // so a failed call leaves the manager on the database it had.
    RemoveDbConnect();
    m_db = new QSqlDatabase(*connection.GetDataBase());
    m_ownsDb = true;
    return true;
}

void cpFeatureLibMgr::SetDataBase(QSqlDatabase* db)
{
    RemoveDbConnect();
    m_db = db;
    m_ownsDb = false;
}

void cpFeatureLibMgr::RemoveDbConnect()
{
    if (m_ownsDb && m_db) {
        // The connection registered for this manager alone goes with it, so a second
        // InitDataBase never finds a stale registration.
        const QString name = m_db->connectionName();
        // The name is copied out and the handle deleted before removeDatabase, because Qt warns
        // that a connection is still in use while a QSqlDatabase object refers to it.
        m_db->close();
        delete m_db;
        QSqlDatabase::removeDatabase(name);
    }
    // A borrowed pointer stays set, so a borrowing manager still answers isDbOpen from the
    // lender's database after this call.
    if (m_ownsDb)
        m_db = nullptr;
    m_ownsDb = false;
}

bool cpFeatureLibMgr::isDbOpen() const
{
    return m_db && m_db->isOpen();
}

QSqlQuery cpFeatureLibMgr::newQuery() const
{
    return QSqlQuery(*m_db);
}

bool cpFeatureLibMgr::execChange(QSqlQuery& query) const
{
    if (query.exec())
        return true;
    qDebug() << "Library statement failed:" << query.lastError().text();
    return false;
}

// Expects a prepared query whose first column is a count. A failed statement also gives 0, so the
// caller cannot tell it from an empty result.
int cpFeatureLibMgr::countRows(QSqlQuery& query) const
{
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool cpFeatureLibMgr::createLib(const QString& name, int& id)
{
    if (!isDbOpen())
        return false;
    const QString uuid = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("INSERT INTO LIB (NAME, UUID) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(uuid);
    if (!execChange(query))
        return false;
    id = query.lastInsertId().toInt();
    return true;
}

bool cpFeatureLibMgr::IfLibNameExists(const QString& name, int& id)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("SELECT ID FROM LIB WHERE NAME = ? COLLATE NOCASE ORDER BY ID LIMIT 1"));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return false;
    id = query.value(0).toInt();
    return true;
}

bool cpFeatureLibMgr::GetLibNameByLibID(int id, QString& name)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT NAME FROM LIB WHERE ID = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return false;
    name = query.value(0).toString();
    return true;
}

// Unlike IfLibNameExists, this names no COLLATE, so "roads" does not find "Roads" unless the
// column itself is declared to ignore case. The lowest id wins among equal names.
bool cpFeatureLibMgr::GetLibIdByName(int& id, const QString& name)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID FROM LIB WHERE NAME = ? ORDER BY ID LIMIT 1"));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return false;
    id = query.value(0).toInt();
    return true;
}

bool cpFeatureLibMgr::DelLib(int id)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM LIB WHERE ID = ?"));
    query.addBindValue(id);
    return execChange(query);
}

// Deletes the objects of the library's feature types, which it finds through Feature_TYPE. It has
// to run while those rows still exist, or the subquery selects nothing.
bool cpFeatureLibMgr::DelLibDataNoLib(int libId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM Gis_Data WHERE FEATURE_TYPE_ID IN "
                                 "(SELECT ID FROM Feature_TYPE WHERE LIB_ID = ?)"));
    query.addBindValue(libId);
    return execChange(query);
}

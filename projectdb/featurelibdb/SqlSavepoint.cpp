/*
 * Guards a group of database changes with a named savepoint. The constructor opens it, commit
 * releases it, and the destructor rolls back what is still active. m_active tells whether the
 * savepoint is still to be ended; when it could not be opened, commit returns false.
 */
#include "projectdb/featurelibdb/SqlSavepoint.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace featurelibdb {
namespace {

QString nextName()
{
    // One atomic counter for the whole process, so nested savepoints, and those of different
    // threads, get different names.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("featurelib_%1").arg(++counter);
}

} // namespace

SqlSavepoint::SqlSavepoint(const QSqlDatabase& db) : m_db(db), m_name(nextName())
{
    m_active = m_db.isOpen() && exec(QStringLiteral("SAVEPOINT ") + m_name);
}

SqlSavepoint::~SqlSavepoint()
{
    if (m_active)
        rollback();
}

bool SqlSavepoint::commit()
{
    if (!m_active)
        return false;
    if (exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name)) {
        m_active = false;
        return true;
    }
    qWarning() << "Commit of library changes failed:" << m_db.lastError().text();
    rollback();
    return false;
}

bool SqlSavepoint::exec(const QString& statement)
{
    QSqlQuery query(m_db);
    if (query.exec(statement))
        return true;
    qDebug() << statement << "failed:" << query.lastError().text();
    return false;
}

void SqlSavepoint::rollback()
{
    // Cleared first, so the destructor does not roll back a second time after a failed commit.
    m_active = false;
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE removes it and
    // ends the transaction if the savepoint had started it.
    if (!exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name) ||
        !exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name))
        qWarning() << "Rollback of library changes failed:" << m_db.lastError().text();
}

} // namespace featurelibdb

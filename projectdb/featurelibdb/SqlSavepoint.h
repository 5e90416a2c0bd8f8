#pragma once

#include <QSqlDatabase>
#include <QString>

namespace featurelibdb {

// A unit of work on one connection that is undone unless committed. It is an SQLite savepoint,
// so it starts a transaction of its own when none is open and nests inside the caller's when
// one is (a project replacing a library holds its own transaction around the library code).
class SqlSavepoint
{
public:
    explicit SqlSavepoint(const QSqlDatabase& db);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;

    bool isActive() const { return m_active; }
    // Keeps the changes; on failure logs the error, undoes them and returns false.
    bool commit();

private:
    bool exec(const QString& statement);
    void rollback();

    QSqlDatabase m_db;
    QString m_name;
    bool m_active = false;
};

} // namespace featurelibdb

/*
 * Runs prepared SQLite statements directly on the connection a QSqlDatabase already holds. A run
 * binds parameters, steps, reads columns while a row is current, then resets, all through the one
 * m_statement handle. A failed bind or step is logged and reported by its return value.
 */
#include "projectdb/SqliteStatement.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <sqlite3.h>

sqlite3* sqliteConnection(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The cast below reads raw variant storage, so another driver's handle type must be turned
    // away first.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql)
{
    if (!connection)
        return;
    if (sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) !=
        SQLITE_OK) {
        qDebug() << "Unable to prepare" << sql << sqlite3_errmsg(connection);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing null does nothing, so a statement that did not prepare needs no check.
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK)
        return true;
    logFailure("bind");
    return false;
}

bool SqliteStatement::bind(int index, const char* data, int size)
{
    if (sqlite3_bind_blob(m_statement, index, data, size, SQLITE_STATIC) == SQLITE_OK)
        return true;
    logFailure("bind");
    return false;
}

bool SqliteStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // utf8 dies on return, so SQLite has to take its own copy.
    if (sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK)
        return true;
    logFailure("bind");
    return false;
}

bool SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_statement, index) == SQLITE_OK)
        return true;
    logFailure("bind");
    return false;
}

SqliteStatement::Step SqliteStatement::step()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    // Covers every other code, for example SQLITE_BUSY or a broken constraint.
    default:
        logFailure("step");
        return Step::Failed;
    }
}

int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArray SqliteStatement::blob(int column) const
{
    const void* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    // SQLite gives a null pointer for a zero-length blob too, so it reads the same as NULL here.
    return data ? QByteArray::fromRawData(static_cast<const char*>(data), size) : QByteArray();
}

const char* SqliteStatement::text(int column) const
{
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

QString SqliteStatement::string(int column) const
{
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    if (!text)
        return QString();
    // The size is asked after the text call, which may convert the value, and so counts UTF-8
    // bytes.
    return QString::fromUtf8(reinterpret_cast<const char*>(text),
                             sqlite3_column_bytes(m_statement, column));
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset keeps bindings; clearing them makes unbound parameters NULL in the next run.
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::execute()
{
    // A statement that yields a row also returns false. The reset follows even a failure, so the
    // statement can run again.
    const bool done = step() == Step::Done;
    reset();
    return done;
}

void SqliteStatement::logFailure(const char* what) const
{
    qDebug() << what << "failed:" << sqlite3_sql(m_statement)
             << sqlite3_errmsg(sqlite3_db_handle(m_statement));
}

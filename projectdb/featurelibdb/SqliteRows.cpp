#include "projectdb/featurelibdb/SqliteRows.h"

#include "projectdb/SqliteStatement.h"

#include <QDebug>
#include <QVariant>

#include <sqlite3.h>

SqliteRows::SqliteRows(const QSqlDatabase& db, const char* sql,
                       std::initializer_list<int64_t> values)
{
    if (!prepare(db, sql))
        return;
    int index = 1;
    for (const int64_t value : values) {
        if (sqlite3_bind_int64(m_statement, index++, value) != SQLITE_OK) {
            drop("bind");
            return;
        }
    }
}

SqliteRows::SqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    if (!prepare(db, sql.toUtf8().constData()))
        return;
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i + 1, values.at(i))) {
            drop("bind");
            return;
        }
    }
}

bool SqliteRows::prepare(const QSqlDatabase& db, const char* sql)
{
    m_connection = sqliteConnection(db);
    if (!m_connection) {
        qDebug() << "not an SQLite connection";
        return false;
    }
    if (sqlite3_prepare_v2(m_connection, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        drop("prepare");
        return false;
    }
    return true;
}

bool SqliteRows::bind(int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(m_statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(m_statement, index, value.toLongLong()) == SQLITE_OK;
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

void SqliteRows::drop(const char* what)
{
    qDebug() << "SQLite" << what << "failed:" << sqlite3_errmsg(m_connection);
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

SqliteRows::~SqliteRows()
{
    sqlite3_finalize(m_statement);
}

bool SqliteRows::next()
{
    if (!m_statement || m_failed)
        return false;
    const int result = sqlite3_step(m_statement);
    m_failed = result != SQLITE_ROW && result != SQLITE_DONE;
    if (m_failed)
        qDebug() << "SQLite step failed:" << sqlite3_errmsg(m_connection);
    return result == SQLITE_ROW;
}

int64_t SqliteRows::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

const char* SqliteRows::text(int column) const
{
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

QString SqliteRows::string(int column) const
{
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    if (!text)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(text),
                             sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteRows::blob(int column) const
{
    const void* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArray::fromRawData(static_cast<const char*>(data), size) : QByteArray();
}

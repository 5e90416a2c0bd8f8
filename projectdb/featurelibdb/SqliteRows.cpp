#include "projectdb/featurelibdb/SqliteRows.h"

#include "projectdb/SqliteStatement.h"

#include <sqlite3.h>

SqliteRows::SqliteRows(const QSqlDatabase& db, const char* sql,
                       std::initializer_list<int64_t> values)
{
    sqlite3* connection = sqliteConnection(db);
    if (!connection ||
        sqlite3_prepare_v2(connection, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    int index = 1;
    for (const int64_t value : values) {
        if (sqlite3_bind_int64(m_statement, index++, value) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            return;
        }
    }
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

QByteArray SqliteRows::blob(int column) const
{
    const void* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArray::fromRawData(static_cast<const char*>(data), size) : QByteArray();
}

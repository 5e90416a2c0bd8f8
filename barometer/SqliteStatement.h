#pragma once

#include <sqlite3.h>

#include <cstdint>

namespace dunmere {

// One prepared statement of a connection, finalized with the object. Values are always bound.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Resets the statement and clears earlier bindings; parameters count from 1.
    SqliteStatement& reset();
    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, double value);

    // SQLITE_ROW, SQLITE_DONE or an error code (SQLITE_MISUSE for an invalid statement).
    int step();
    // Steps to the end; true when the statement finished without error.
    bool run();

    int64_t int64At(int column) const { return sqlite3_column_int64(m_stmt, column); }
    int int32At(int column) const { return sqlite3_column_int(m_stmt, column); }
    double doubleAt(int column) const { return sqlite3_column_double(m_stmt, column); }
    const unsigned char* textAt(int column) const { return sqlite3_column_text(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Resets a reused statement when its use ends, so no read stays open on the file.
struct StatementReset
{
    SqliteStatement& statement;
    ~StatementReset() { statement.reset(); }
};

} // namespace dunmere

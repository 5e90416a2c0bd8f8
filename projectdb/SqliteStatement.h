#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection under a QSqlDatabase; null when the database is not SQLite or not open.
sqlite3* sqliteConnection(const QSqlDatabase& db);

// One statement prepared on an SQLite connection and kept for many runs: the statements a
// recorder runs for every fix skip Qt's per-run preparation and value wrapping. It must be
// destroyed before its connection closes.
class SqliteStatement
{
public:
    enum class Step
    {
        Row,
        Done,
        Failed
    };

    // valid() is false (and the reason logged) when the statement does not prepare.
    SqliteStatement(sqlite3* connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return m_statement != nullptr; }
    // Parameters count from 1. A blob is not copied: its bytes must live until reset().
    bool bind(int index, int64_t value);
    bool bind(int index, const char* data, int size);
    // Text is copied; NULL binds as NULL.
    bool bindText(int index, const QString& text);
    bool bindNull(int index);
    // One step; a failure is logged with the connection's message.
    Step step();
    int64_t integer(int column) const;
    // The column's bytes where SQLite holds them (no copy); valid until the next step or reset.
    QByteArray blob(int column) const;
    // The column as UTF-8 text, never null ("" for NULL); valid until the next step or reset.
    const char* text(int column) const;
    // The column as a string (null for NULL).
    QString string(int column) const;
    // Ends the run: releases what the run holds and the bound values.
    void reset();
    // Runs a statement without rows to its end and resets it.
    bool execute();

private:
    void logFailure(const char* what) const;

    sqlite3_stmt* m_statement = nullptr;
};

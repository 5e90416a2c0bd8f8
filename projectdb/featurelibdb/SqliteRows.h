#pragma once

#include "projectdb/SqliteStatement.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <initializer_list>

// Rows of one SELECT read straight from SQLite on the connection of a QSqlDatabase: blob and text
// columns are read where SQLite holds them, without a copy per row (the export reads hundreds of
// megabytes of positions this way). Values are bound, never put into the statement text.
// Failures are logged with SQLite's message.
class SqliteRows
{
public:
    // Prepares the statement on the database's connection and binds the integers in order;
    // valid() is false when the database is not SQLite or the statement does not prepare.
    SqliteRows(const QSqlDatabase& db, const char* sql, std::initializer_list<int64_t> values);
    // The same with values of any kind: integers bound as integers, NULL as NULL, anything else
    // as its text.
    SqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values);

    bool valid() const { return m_bound; }
    // Steps to the next row; false at the end or on an error (failed() tells which).
    bool next();
    bool failed() const { return m_failed; }

    int64_t integer(int column) const { return m_statement.integer(column); }
    // The column as UTF-8 text, never null ("" for NULL); valid until the next step.
    const char* text(int column) const { return m_statement.text(column); }
    // The column as a string (null for NULL).
    QString string(int column) const { return m_statement.string(column); }
    // The column's bytes as a view into SQLite's row (no copy); valid until the next step.
    QByteArray blob(int column) const { return m_statement.blob(column); }

private:
    bool bind(int index, const QVariant& value);

    SqliteStatement m_statement;
    bool m_bound = false;
    bool m_failed = false;
};

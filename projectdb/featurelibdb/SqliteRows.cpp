/*
 * Runs one prepared statement on the SQLite connection behind a QSqlDatabase. The constructors
 * prepare and bind, next steps, and the column readers look at the current row. m_bound is set
 * last, so after a failed prepare or bind next returns false while failed() stays false too;
 * valid() has to be checked to tell that from an empty result.
 */
#include "projectdb/featurelibdb/SqliteRows.h"

#include <QVariant>

SqliteRows::SqliteRows(const QSqlDatabase& db, const char* sql,
                       std::initializer_list<int64_t> values)
    : m_statement(sqliteConnection(db), sql)
{
    if (!m_statement.valid())
        return;
    // SQLite numbers its parameters from 1.
    int index = 1;
    for (const int64_t value : values) {
        if (!m_statement.bind(index++, value))
            return;
    }
    m_bound = true;
}

SqliteRows::SqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
    : m_statement(sqliteConnection(db), sql.toUtf8().constData())
{
    if (!m_statement.valid())
        return;
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i + 1, values.at(i)))
            return;
    }
    m_bound = true;
}

bool SqliteRows::bind(int index, const QVariant& value)
{
    // Tested before the type, since an integer variant without a value would otherwise be bound as
    // 0.
    if (value.isNull())
        return m_statement.bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return m_statement.bind(index, value.toLongLong());
    default:
        // A double lands here too and is bound as text.
        return m_statement.bindText(index, value.toString());
    }
}

bool SqliteRows::next()
{
    if (!m_bound || m_failed)
        return false;
    switch (m_statement.step()) {
    case SqliteStatement::Step::Row:
        return true;
    case SqliteStatement::Step::Done:
        return false;
    case SqliteStatement::Step::Failed:
        break;
    }
    // The failure sticks: later calls return false without stepping the statement again.
    m_failed = true;
    return false;
}

#pragma once

#include <QString>
#include <QStringList>

// Helpers for the project-database tests: fixture files built with plain SQL, and the sqlite3
// command-line tool as an independent reader of what the library wrote.
namespace sondrix::test {

// Runs the statements on a new or existing SQLite file through a private connection.
void runSqlOnFile(const QString& path, const QStringList& statements);

// Path of the sqlite3 tool, empty when it is not installed.
QString sqliteCli();
// Output of "sqlite3 <path> <command>" (stdout, trimmed).
QString sqliteOutput(const QString& path, const QString& command);

} // namespace sondrix::test

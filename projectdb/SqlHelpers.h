#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

// Small helpers shared by the stores: transactions, logged statements and the stored time text.
namespace sqlhelp {

// Runs fn inside one transaction: committed when fn succeeds, rolled back otherwise (failures
// logged). False when the transaction cannot begin.
bool transaction(QSqlDatabase& db, const std::function<bool()>& fn);
// Prepares a statement; logs and returns false on failure.
bool prepare(QSqlQuery& query, const QString& sql);
// Executes a prepared statement; logs and returns false on failure.
bool exec(QSqlQuery& query);
// Binds the values in order to a prepared statement and executes it.
bool execWith(QSqlQuery& query, const QVariantList& values);
// Prepares, binds the values in order and executes.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values);

// Times are stored as "yyyy-MM-dd hh:mm:ss" in UTC.
QString timeText(const QDateTime& time);
QDateTime parseTime(const QString& text);
// The time itself when valid, else the current UTC time.
QDateTime validTime(const QDateTime& time);

} // namespace sqlhelp

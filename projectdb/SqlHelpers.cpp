/*
 * Wraps Qt SQL calls so that failures are logged and come back as false, and converts times to and
 * from their stored text.
 */
#include "projectdb/SqlHelpers.h"

#include "platform/Clock.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace sqlhelp {

namespace {
constexpr char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";
}

bool transaction(QSqlDatabase& db, const std::function<bool()>& fn)
{
    if (!db.transaction()) {
        qDebug() << "cannot begin a transaction:" << db.lastError().text();
        return false;
    }
    // A false result from fn and a failed commit both go on to the rollback below.
    if (fn() && db.commit())
        return true;
    if (db.lastError().isValid())
        qDebug() << db.lastError().text();
    if (!db.rollback())
        qDebug() << "rollback failed:" << db.lastError().text();
    return false;
}

bool prepare(QSqlQuery& query, const QString& sql)
{
    if (query.prepare(sql))
        return true;
    qWarning() << "Unable to prepare query" << query.lastError().text();
    return false;
}

bool exec(QSqlQuery& query)
{
    if (query.exec())
        return true;
    qDebug() << query.lastError().text();
    return false;
}

bool execWith(QSqlQuery& query, const QVariantList& values)
{
    // Values bind by position from 0, so their order must match the placeholders.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return exec(query);
}

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    return prepare(query, sql) && execWith(query, values);
}

QString timeText(const QDateTime& time)
{
    // Converting first makes 14:00 at UTC+2 come out as 12:00; fractions of a second are dropped.
    return time.toUTC().toString(kTimeFormat);
}

QDateTime parseTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, kTimeFormat);
    // The text carries no zone and is parsed as local time; this relabels it as UTC without
    // shifting the hour.
    time.setTimeSpec(Qt::UTC);
    return time;
}

QDateTime validTime(const QDateTime& time)
{
    return time.isValid() ? time
                          : QDateTime::fromSecsSinceEpoch(platform::Clock::nowSecs(), Qt::UTC);
}

} // namespace sqlhelp

/*
 * Prepares database files through a private Qt connection and reads them through the sqlite3 tool
 * in a process of its own, so neither side relies on the project classes being tested.
 */
#include "tests/projectdb/SqlFixture.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace sondrix::test {

void runSqlOnFile(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("fixture-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& sql : statements)
            EXPECT_TRUE(query.exec(sql))
                << sql.toStdString() << ": " << query.lastError().text().toStdString();
        query.finish();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, so both live
    // in the inner block that ends above.
    QSqlDatabase::removeDatabase(name);
}

QString sqliteCli()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

QString sqliteOutput(const QString& path, const QString& command)
{
    QProcess process;
    process.start(sqliteCli(), {path, command});
    // -1 waits without a time limit.
    EXPECT_TRUE(process.waitForFinished(-1));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace sondrix::test

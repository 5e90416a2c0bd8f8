/*
 * Opens the manager on a temporary database and gives tests two ways to look at it. sql() runs the
 * sqlite3 tool on the file at path and so sees committed data only, while scalar(), count() and
 * exec() use the manager's own connection and also see an open transaction.
 */
#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "tests/projectdb/SqlFixture.h"

#include "projectdb/CPDBConnProject.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace sondrix::test {

void LibDbTest::SetUp()
{
    path = root.filePath(QStringLiteral("data/Lib.dat"));
    ASSERT_TRUE(mgr.InitDataBase(path));
}

void LibDbTest::openProjectLikeDb()
{
    // mgr then borrows the connection that project owns, so project has to stay alive while mgr
    // uses it.
    mgr.RemoveDbConnect();
    path = root.filePath(QStringLiteral("data/project.kzx2"));
    project = std::make_unique<CPDBConnProject>();
    ASSERT_TRUE(project->createConnection(path, path.toUtf8().constData()));
    ASSERT_TRUE(project->intiDb());
    mgr.SetDataBase(project->GetDataBase());
}

QString LibDbTest::sql(const QString& command)
{
    // Without the tool a failure is recorded and the test goes on with an empty result.
    if (sqliteCli().isEmpty()) {
        ADD_FAILURE() << "sqlite3 is not installed";
        return QString();
    }
    return sqliteOutput(path, command);
}

int LibDbTest::count(const QString& table, const QString& where)
{
    QString select = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        select += QStringLiteral(" WHERE ") + where;
    return scalar(select).toInt();
}

QString LibDbTest::scalar(const QString& select)
{
    QSqlQuery query(*mgr.GetDataBase());
    EXPECT_TRUE(query.exec(select)) << query.lastError().text().toStdString();
    // No row or a failed query gives an empty string, which count() turns into 0.
    return query.next() ? query.value(0).toString() : QString();
}

void LibDbTest::exec(const QString& statement)
{
    QSqlQuery query(*mgr.GetDataBase());
    EXPECT_TRUE(query.exec(statement))
        << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

} // namespace sondrix::test

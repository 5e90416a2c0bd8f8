#include "tests/projectdb/featurelibdb/LibDbFixture.h"

#include "tests/projectdb/SqlFixture.h"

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
    mgr.RemoveDbConnect();
    path = root.filePath(QStringLiteral("data/project.kzx2"));
    runSqlOnFile(
        path,
        {QStringLiteral("CREATE TABLE Gis_Data ([ID] INTEGER PRIMARY KEY, [STATE] INTEGER, "
                        "[OBSERVER_TIME] INTEGER, [TYPE] INTEGER, [CREATE_TIME] DATETIME, "
                        "[NAME] NVARCHAR(500), [REMARK] NVARCHAR(4000), [Styles] NVARCHAR(500), "
                        "[PROJECT_ID] INTEGER, [FEATURE_TYPE_ID] INTEGER, [GEOMETRY] BLOB)"),
         QStringLiteral("CREATE TABLE ATTR_VALUE ([VALUE] TEXT, [ATTR_TYPE_ID] INTEGER, "
                        "[Gis_Data_ID] INTEGER, [idx] INTEGER, "
                        "PRIMARY KEY (Gis_Data_ID, ATTR_TYPE_ID, idx))")});
    ASSERT_TRUE(mgr.InitDataBase(path));
    exec(QStringLiteral("CREATE TRIGGER if not exists [DELATTRTYPE] AFTER DELETE ON [ATTR_TYPE] "
                        "FOR EACH ROW BEGIN DELETE FROM ATTR_Value WHERE ATTR_TYPE_Id=OLD.id; "
                        "END;"));
}

QString LibDbTest::sql(const QString& command)
{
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
    return query.next() ? query.value(0).toString() : QString();
}

void LibDbTest::exec(const QString& statement)
{
    QSqlQuery query(*mgr.GetDataBase());
    EXPECT_TRUE(query.exec(statement))
        << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

} // namespace sondrix::test

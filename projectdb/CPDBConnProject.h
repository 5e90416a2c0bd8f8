#pragma once

#include "projectdb/CPDBConnection.h"

#include <QVector>

class Attachment;

// Connection to a project database (".kzx2"): the library schema plus projects, objects,
// geometry, attribute values, attachments, the project-library view and the delete triggers.
// Older files (versions 0, 1 and 2) are upgraded step by step; each step commits together with
// its version row, and the last step adds whatever current object an old file lacks. A version
// no step knows (7, -1) has only its version row rewritten.
class MORVASK_EXPORT CPDBConnProject : public CPDBConnection
{
public:
    bool createConnection(const QString& path, const char* connName) override;
    bool intiDb() override;

protected:
    Check_Result CheckDB(int& version, QSqlDatabase& db) override;
    bool UpgradeDB(int version, QSqlDatabase& db) override;
    bool CreateDb(QSqlDatabase& db) override;
    bool CreateIndexes(QSqlDatabase& db) override;

private:
    bool createTableProject(QSqlDatabase& db);
    bool createTableGis_Data(QSqlDatabase& db);
    bool createTableGeometry(QSqlDatabase& db);
    bool createTableATTR_VALUE(QSqlDatabase& db);
    bool createTableAtachment(QSqlDatabase& db);
    bool createView(QSqlDatabase& db);
    bool createTriggerDELProject(QSqlDatabase& db);
    bool createTriggerDELGisData(QSqlDatabase& db);

    bool upgradeFrom0(QSqlDatabase& db);
    bool upgradeFrom1(QSqlDatabase& db);
    bool upgradeFrom2(QSqlDatabase& db);
    bool completeSchema(QSqlDatabase& db);
    bool runStatements(const QStringList& statements, QSqlDatabase& db);
    bool addCurrentLibColumn(QSqlDatabase& db);
    bool convertLegacyGeometry(QSqlDatabase& db);

    // Writes the pictures held in the database to files; the returned rows are rewritten by
    // UpdateAttachment inside the upgrade's transaction. writtenFiles lists the new files so a
    // failed step can take them away again.
    QVector<Attachment> UpgradeAttachment(QSqlDatabase& db, QStringList& writtenFiles);
    bool UpdateAttachment(QSqlDatabase& db, const QVector<Attachment>& moved);

    QString m_dbPath;
};

// Project exports of cpFeatureLibMgr: one project with its libraries as a stand-alone project
// database, and the attachments of an object as XML with their pictures.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "platform/SaveFile.h"
#include "projectdb/featurelibdb/ExportNames.h"

#include "platform/FileNames.h"
#include "platform/Text.h"
#include "projectdb/Attachment.h"
#include "projectdb/CPDBConnProject.h"
#include "projectdb/CPProgressEvent.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

// Copies one project with the library tables into a new database file, and writes an object's
// attachments as XML elements with the pictures beside them. For the database,
// SaveDataToProjectFile builds an empty schema under a temporary name, attaches it to the open
// connection as expdb, lets copyProjectTables run the statements of kCopies, detaches it and
// renames the file. For the attachments, CreateKzxDir must have set m_exportFolder before
// writeRelationToXml reads the rows, since exportAttchmentPic writes below that folder. The
// listener is optional and serves both for progress and for cancel requests.
struct TableCopy
{
    // Holds at most one placeholder, which takes the project ID.
    const char* statement;
    // True exactly when the statement has that placeholder. The library tables are copied whole,
    // so their entries are false and nothing is bound.
    bool byProject;
    // Running total reported once this copy has been run, so the values must rise from entry to
    // entry.
    int percent;
};

// Each copy fills the table of the same name in the attached export database.
const TableCopy kCopies[] = {
    {"INSERT INTO expdb.LIB (ID, NAME, UUID) SELECT ID, NAME, UUID FROM main.LIB", false, 10},
    {"INSERT INTO expdb.Feature_TYPE (ID, Name, Type, Styles, LIB_ID) "
     "SELECT ID, Name, Type, Styles, LIB_ID FROM main.Feature_TYPE",
     false, 20},
    {"INSERT INTO expdb.ATTR_TYPE (ID, Name, Type, Styles, FEATURE_TYPE_ID, Group_ID) "
     "SELECT ID, Name, Type, Styles, FEATURE_TYPE_ID, Group_ID FROM main.ATTR_TYPE",
     false, 30},
    {"INSERT INTO expdb.Project (ID, MODIFIED_TIME, CREATE_TIME, REMARK, NAME) "
     "SELECT ID, MODIFIED_TIME, CREATE_TIME, REMARK, NAME FROM main.Project WHERE ID = ?",
     true, 45},
    {"INSERT INTO expdb.Gis_Data (ID, STATE, OBSERVER_TIME, TYPE, CREATE_TIME, NAME, REMARK, "
     "Styles, PROJECT_ID, FEATURE_TYPE_ID, GEOMETRY) SELECT ID, STATE, OBSERVER_TIME, TYPE, "
     "CREATE_TIME, NAME, REMARK, Styles, PROJECT_ID, FEATURE_TYPE_ID, GEOMETRY "
     "FROM main.Gis_Data WHERE PROJECT_ID = ?",
     true, 60},
    {"INSERT INTO expdb.Geometry (ID, Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
     "SELECT ID, Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY FROM main.Geometry WHERE Gis_Data_ID IN "
     "(SELECT ID FROM main.Gis_Data WHERE PROJECT_ID = ?)",
     true, 75},
    {"INSERT INTO expdb.ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) "
     "SELECT VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx FROM main.ATTR_VALUE WHERE Gis_Data_ID IN "
     "(SELECT ID FROM main.Gis_Data WHERE PROJECT_ID = ?)",
     true, 85},
    {"INSERT INTO expdb.Attachment (id, dataId, name, media_type, file_type, lat, lon, picBlob, "
     "picBlobSmall, createTime) SELECT id, dataId, name, media_type, file_type, lat, lon, "
     "picBlob, picBlobSmall, createTime FROM main.Attachment WHERE dataId IN "
     "(SELECT ID FROM main.Gis_Data WHERE PROJECT_ID = ?)",
     true, 100},
};

// An empty project database (the full schema) at path.
bool createExportDatabase(const QString& path)
{
    // The connection is removed on success and on failure alike; the file is opened again later
    // through ATTACH on the main connection.
    CPDBConnProject connection;
    const bool created = connection.createConnection(path, "expdb") && connection.intiDb();
    connection.RemoveDataBase();
    return created;
}

} // namespace

// Turns a pending cancel request into PROGRESS_CANCELED and every other state into
// PROGRESS_FINISHED. A failed export ends as finished too, so success has to be read from the
// exporting method's return value.
void cpFeatureLibMgr::finishExport()
{
    if (!m_listener)
        return;
    m_listener->OnStatusChange(m_listener->GetProgressStatus() == PROGRESS_CANCEL_REQUESTED
                                   ? PROGRESS_CANCELED
                                   : PROGRESS_FINISHED);
}

void cpFeatureLibMgr::reportProgress(int percent)
{
    if (m_listener)
        m_listener->OnSaveRate(percent);
}

// Needs expdb attached to the current connection. The copies run in array order, libraries and
// types first, then the project, its objects and the rows that hang on those objects, and the
// first failure ends the run.
bool cpFeatureLibMgr::copyProjectTables(int projectId)
{
    for (const TableCopy& copy : kCopies) {
        QSqlQuery query = newQuery();
        query.prepare(QLatin1String(copy.statement));
        // The number of bound values has to match the placeholders, otherwise the statement is not
        // executed.
        if (copy.byProject)
            query.addBindValue(projectId);
        const bool copied = query.exec();
        // Reported before the result is tested: if the Geometry copy fails, the listener still
        // gets 75 and then the method returns false.
        reportProgress(copy.percent);
        if (!copied) {
            qWarning() << "Project export failed:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool cpFeatureLibMgr::SaveDataToProjectFile(int projectId, const std::string& path)
{
    if (!isDbOpen())
        return false;
    // The export is built beside its target and renamed over it only when complete, so a
    // failed export leaves an existing file as it was.
    const QString target = QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath();
    // Lying in the target's own directory keeps the later rename within one file system, where it
    // needs no copying. The X's are replaced by a unique suffix.
    QTemporaryFile building(target + QStringLiteral(".XXXXXX"));
    // Opening is what creates the file and settles its name. It is closed again at once because
    // the database layer opens it by path; the object goes on owning the file and deletes it on
    // each early return below.
    bool exported = building.open();
    const QString buildPath = building.fileName();
    building.close();
    exported = exported && createExportDatabase(buildPath);
    if (exported) {
        QSqlQuery attach = newQuery();
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS expdb"));
        // Binding the path instead of pasting it into the SQL means that quotes in a directory
        // name need no escaping.
        attach.addBindValue(buildPath);
        exported = attach.exec();
        if (exported) {
            exported = copyProjectTables(projectId);
            // Done after a failed copy as well, so that the name expdb is free for the next export
            // and the file is let go before it is renamed.
            newQuery().exec(QStringLiteral("DETACH DATABASE expdb"));
        } else {
            qWarning() << "Project export failed:" << attach.lastError().text();
        }
    }
    finishExport();
    if (!exported)
        return false;
    if (std::rename(QFile::encodeName(buildPath).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    // The file now belongs to the target name, so the temporary object must no longer try to
    // remove anything.
    building.setAutoRemove(false);
    return true;
}

// Sets the folder that exportAttchmentPic writes to. mkdir creates a single level, so the folder
// itself must already exist; an images directory that is already there does no harm, as the result
// is not used.
void cpFeatureLibMgr::CreateKzxDir(const std::string& folder)
{
    m_exportFolder = QFile::decodeName(folder.c_str());
    QDir().mkdir(m_exportFolder + QStringLiteral("/images"));
}

// Pads the ID to at least four digits and never shortens it: 7 with "jpg" gives "0007.jpg", 12345
// gives "12345.jpg".
QString cpFeatureLibMgr::GetAttachmentName(int attachmentId, const QString& fileType)
{
    return QStringLiteral("%1.%2").arg(attachmentId, 4, 10, QLatin1Char('0')).arg(fileType);
}

// Returns false only when a cancel was requested. A closed database or a failed query writes no
// elements and returns true, and a picture that cannot be written does not change the result.
bool cpFeatureLibMgr::writeRelationToXml(int objectId, QXmlStreamWriter* xml)
{
    if (!isDbOpen())
        return true;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT id, name, media_type, file_type, lat, lon, picBlob, "
                                 "createTime FROM Attachment WHERE dataId = ? ORDER BY id"));
    query.addBindValue(objectId);
    if (!query.exec())
        return true;
    while (query.next()) {
        // Asked between rows, so a cancel never leaves an attachment element half written.
        if (m_listener && m_listener->GetProgressStatus() == PROGRESS_CANCEL_REQUESTED)
            return false;
        Attachment attachment;
        attachment.id = query.value(0).toInt();
        attachment.dataId = objectId;
        attachment.name = query.value(1).toString();
        attachment.media_type = query.value(2).toInt();
        attachment.file_type = query.value(3).toString();
        attachment.lat = query.value(4).toString();
        attachment.lon = query.value(5).toString();
        attachment.picBlob = query.value(6).toByteArray();
        attachment.createTime =
            QDateTime::fromString(query.value(7).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // Relabels the parsed time as UTC without shifting it, so "2020-01-02 03:04:05" is written
        // as "2020/01/02 03:04:05" in whatever zone the program runs.
        attachment.createTime.setTimeSpec(Qt::UTC);
        writeAttachmentElement(attachment, *xml);
        // Type 1 is "picture" in writeAttachmentElement; for other types only the element is
        // written.
        if (attachment.media_type == 1)
            exportAttchmentPic(attachment);
    }
    return true;
}

// The attributes have to come before the text, because the stream writer accepts them only right
// after the start element. The text is the picture's path relative to the export folder, such as
// "images/0007.jpg".
void cpFeatureLibMgr::writeAttachmentElement(const Attachment& attachment, QXmlStreamWriter& xml)
{
    static const char* const mediaTypes[] = {"picture", "sound", "video"};
    xml.writeStartElement(QStringLiteral("attachment"));
    xml.writeAttribute(QStringLiteral("name"), attachment.name);
    // Types count from 1 and the array from 0, so 3 picks mediaTypes[2], "video". Outside 1 to 3
    // the attribute is left out, as there is no entry to index.
    if (attachment.media_type >= 1 && attachment.media_type <= 3)
        xml.writeAttribute(QStringLiteral("media_type"),
                           QLatin1String(mediaTypes[attachment.media_type - 1]));
    xml.writeAttribute(QStringLiteral("file_type"), attachment.file_type);
    xml.writeAttribute(QStringLiteral("create_time"),
                       attachment.createTime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    xml.writeAttribute(QStringLiteral("lat"), attachment.lat);
    xml.writeAttribute(QStringLiteral("lon"), attachment.lon);
    xml.writeCharacters(QStringLiteral("images/") +
                        GetAttachmentName(attachment.id, safeFileType(attachment.file_type)));
    xml.writeEndElement();
}

// The XML path and the file on disk both take their extension from here; if only one of them did,
// the element could name a file that was never written.
QString cpFeatureLibMgr::safeFileType(const QString& fileType)
{
    return featurelibdb::safeComponent(fileType);
}

bool cpFeatureLibMgr::exportAttchmentPic(const Attachment& attachment)
{
    const QString path =
        platform::joinSafe(m_exportFolder + QStringLiteral("/images"),
                           GetAttachmentName(attachment.id, safeFileType(attachment.file_type)));
    // An empty path is taken as a refusal by joinSafe, and nothing is written.
    if (path.isEmpty()) {
        qWarning() << "can not open file for writing";
        return false;
    }
    QString reason;
    if (platform::saveWhole(path, attachment.picBlob, &reason))
        return true;
    qWarning() << "can not open file for writing";
    qWarning().noquote() << "Attachment picture" << path << "not written:" << reason;
    return false;
}

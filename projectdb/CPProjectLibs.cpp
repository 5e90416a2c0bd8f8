/*
 * Brings feature libraries into the project database, answers small lookups on Gis_Data and
 * PROJ_LIB_VIEW, and copies the project folder out for an export. A lookup that runs its own query
 * here answers a failed query like an empty result, so a caller cannot tell an error from no data.
 * An export goes from ExportProject through copyProjectFolder to copyFolder and copyFile, which
 * hand the errno of the first failure back up so that the refusal can name its cause.
 */
#include "projectdb/CPProject.h"

#include "featurelib/FeatureLib.h"
#include "platform/FileDescriptor.h"
#include "platform/SaveFile.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/SqlHelpers.h"
#include "projectdb/StagedFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void deleteLibs(QVector<FeatureLib*>& libs)
{
    qDeleteAll(libs);
    libs.clear();
}

// A temporary of the program's own saves that a kill left (platform/SaveFile.h).
bool isLeftTemporary(const QFileInfo& entry)
{
    return entry.isFile() && platform::isSaveTemporary(entry.fileName());
}

// A new file with the bytes and the permission bits of from, copied in the kernel; false with
// error set to what the call that failed said (a full card, a card that is not writable).
bool copyFile(const QString& from, const QString& to, int& error)
{
    const platform::FileDescriptor in(
        ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info = {};
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0) {
        error = errno;
        return false;
    }
    // O_EXCL makes an existing name fail with EEXIST instead of being overwritten. The umask still
    // narrows the mode: 0666 under a umask of 022 gives 0644.
    platform::FileDescriptor out(::open(QFile::encodeName(to).constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                        info.st_mode & 07777));
    if (out.get() < 0) {
        error = errno;
        return false;
    }
    if (!platform::copyContents(in.get(), out.get())) {
        error = errno;
        return false;
    }
    // A card's file system may report that the file did not fit only when it is closed.
    if (!out.close()) {
        error = errno;
        return false;
    }
    return true;
}

// The folder's entries at any depth but links; error as copyFile.
bool copyFolder(const QString& from, const QString& to, int& error)
{
    // A folder already there is filled, not refused; only the files in it must be new, as copyFile
    // demands.
    if (::mkdir(QFile::encodeName(to).constData(), 0777) != 0 && errno != EEXIST) {
        error = errno;
        return false;
    }
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // As at the top: a link may lead back into the project or anywhere on the device. A
        // rewrite of a photo that a kill cut short is none of the project's.
        if (entry.isSymLink() || isLeftTemporary(entry))
            continue;
        const QString destination = to + QLatin1Char('/') + entry.fileName();
        if (!(entry.isDir() ? copyFolder(entry.filePath(), destination, error)
                            : copyFile(entry.filePath(), destination, error)))
            return false;
    }
    return true;
}

} // namespace

// A query that fails reads as no row. The connection is not tested here, so callers check isDbOpen
// first.
bool CPProject::existsRow(const QString& sql, int argument)
{
    QSqlQuery q = query();
    return sqlhelp::run(q, sql, {argument}) && q.next();
}

// Keeps ids in the order first seen: rows 3, 1, 3 give {3, 1}. A NULL becomes 0.
QVector<int> CPProject::distinctInts(const QString& sql, int argument)
{
    QVector<int> ids;
    if (!isDbOpen())
        return ids;
    QSqlQuery q = query();
    if (!sqlhelp::run(q, sql, {argument}))
        return ids;
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

bool CPProject::GetNameList(int featureTypeId, QList<GisDataBaseInfo>& list, const QString& filter)
{
    return readNameList(QStringLiteral("state=0 and FEATURE_TYPE_ID=?"), {featureTypeId}, filter,
                        list);
}

// Each row overwrites kind, which ends as the TYPE of the last one read. With no row it keeps the
// caller's value, so set it before the call.
QVector<int> CPProject::GetIDList(int featureTypeId, int& kind)
{
    QVector<int> ids;
    if (!isDbOpen())
        return ids;
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select ID, TYPE from Gis_Data where state=0 and "
                                     "FEATURE_TYPE_ID=?"),
                      {featureTypeId}))
        return ids;
    while (q.next()) {
        ids.append(q.value(0).toInt());
        kind = q.value(1).toInt();
    }
    return ids;
}

// Loads each listed library by id from the library database, passes them to the other overload and
// frees them whether or not the insert worked. An id that gives no library is skipped, so the
// result speaks only for those found.
bool CPProject::ImportLib(QVector<FeatureLibList>& libs)
{
    if (libs.isEmpty())
        return true;
    if (!isDbOpen() || !CPProjectMgr::m_pLibMgr)
        return false;
    QVector<FeatureLib*> found;
    for (const FeatureLibList& entry : libs) {
        if (FeatureLib* lib = CPProjectMgr::m_pLibMgr->GetLib(entry.id))
            found.append(lib);
    }
    const bool ok = ImportLib(found);
    deleteLibs(found);
    return ok;
}

// The pointers stay the caller's to free. An empty list succeeds, but only with an open database.
bool CPProject::ImportLib(QVector<FeatureLib*>& libs)
{
    if (!isDbOpen())
        return false;
    return libs.isEmpty() || m_libMgr.InsertLib(libs);
}

bool CPProject::DelLib(QVector<FeatureLibList>& libs)
{
    if (!isDbOpen())
        return false;
    // DelLib stands before ok in the condition below, so one failure does not stop the later
    // deletions; the result is true only if each one worked.
    bool ok = true;
    for (const FeatureLibList& lib : libs)
        ok = m_libMgr.DelLib(lib.id) && ok;
    return ok;
}

// The new content is looked up by name in the library database, while lib.id tells the project's
// library manager which entry to update.
bool CPProject::UpdateLib(FeatureLibList& lib)
{
    if (!isDbOpen() || !CPProjectMgr::m_pLibMgr)
        return false;
    const std::unique_ptr<FeatureLib> source(CPProjectMgr::m_pLibMgr->GetLib(lib.name));
    if (!source) {
        qWarning().noquote() << "Library update: the library database holds no library named"
                             << lib.name;
        return false;
    }
    return sqlhelp::transaction(*GetDabaBase(),
                                [&] { return m_libMgr.UpdateLib(lib.id, source.get()); });
}

int CPProject::GetDataCountByProID(int projectId)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select count(ID) from Gis_Data where Project_ID=? and state "
                                     "=0"),
                      {projectId}) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

// -1 means the database is closed; 0 means the query failed, found no row or read a NULL.
int CPProject::GetLibIdByGisDataId(int dataId)
{
    if (!isDbOpen())
        return -1;
    QSqlQuery q = query();
    if (!sqlhelp::run(q, QStringLiteral("select LIB_ID from PROJ_LIB_VIEW where GIS_DATA_ID=?"),
                      {dataId}) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

QVector<int> CPProject::GetFeatureIdByProjectId(int projectId)
{
    return distinctInts(QStringLiteral("select Lib_Id from PROJ_LIB_VIEW where PROJECT_ID=?"),
                        projectId);
}

QVector<int> CPProject::GetProjectIdByLibId(int libId)
{
    return distinctInts(QStringLiteral("select Project_ID from PROJ_LIB_VIEW where LIB_ID=?"),
                        libId);
}

QString CPProject::GetProjectNameById(int projectId)
{
    if (!isDbOpen())
        return QString();
    QSqlQuery q = query();
    if (!sqlhelp::run(q, QStringLiteral("select NAME from PROJECT where ID=?"), {projectId}) ||
        !q.next())
        return QString();
    return q.value(0).toString();
}

// Unlike GetDataCountByProID this does not filter on state: a project whose rows all have a state
// other than 0 counts 0 there but gives true here.
bool CPProject::ExistsDataFromProject(int projectId)
{
    return isDbOpen() &&
           existsRow(QStringLiteral("select id from Gis_Data where Project_ID=?"), projectId);
}

bool CPProject::ExistsDataFromLib(int libId)
{
    return isDbOpen() && existsRow(QStringLiteral("select GIS_DATA_ID from PROJ_LIB_VIEW where "
                                                  "LIB_ID=?"),
                                   libId);
}

bool CPProject::ExistsDataFromFeatureType(int featureTypeId)
{
    return isDbOpen() &&
           existsRow(QStringLiteral("select id from Gis_Data where Feature_Type_ID=?"),
                     featureTypeId);
}

// SQLite takes a bare column beside max() from the row that holds the maximum: with ids 4 "A" and
// 9 "B" the name is "B". With no match the aggregate still returns one row, whose NULL name gives
// an empty string.
QString CPProject::GetLastRecordedDataNameByFeatureId(int featureTypeId)
{
    if (!isDbOpen())
        return QString();
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select max(id),name from Gis_Data where state=0 and "
                                     "Feature_Type_ID=?"),
                      {featureTypeId}) ||
        !q.next())
        return QString();
    return q.value(1).toString();
}

bool CPProject::ExportProject(QString& destination, QString* failure)
{
    const QString source = QDir::cleanPath(m_dirPath);
    const QString target = QDir::cleanPath(destination);
    // An export into the project itself would copy its own output. The added slash keeps siblings
    // out of the test: for source /p/Map, /p/Map/out is refused and /p/Map2 is not. This refusal
    // leaves failure untouched.
    if (m_dirPath.isEmpty() || target == source || target.startsWith(source + QLatin1Char('/')))
        return false;
    // A start does not act on notes there, so a kill could not be undone. A tool run outside a
    // device notes nothing and has no device's folders.
    if (StagingJournal::available() && ExportRefusal::leadsOutsideDevice(target)) {
        qWarning().noquote() << "Project export refused:" << target
                             << "is a link or lies outside the device's folders";
        if (failure)
            *failure = ExportRefusal::outsideDeviceText(target);
        return false;
    }
    // The copy is made beside the destination and moved in only when complete, so a full card
    // leaves the previous export as it was.
    StagedFolder staged(target);
    int error = 0;
    // Each step runs only if the one before it succeeded, so a partial copy is not committed.
    // error stays 0 unless the copying failed; for other failures the reason is asked of staged
    // alone.
    if (staged.isValid() && copyProjectFolder(source, staged.path(), error) && staged.commit())
        return true;
    if (error != 0)
        staged.writeFailed(error);
    QString reason = staged.loggedFailure();
    if (reason.isEmpty())
        reason = QStringLiteral("it could not be written there");
    qWarning().noquote() << "Project export to" << target
                         << "failed, the folder is unchanged:" << reason;
    if (failure)
        *failure = staged.failure();
    return false;
}

// Applies the project's rules to the top level, hidden entries included; copyFolder takes over
// below it and does not look at suffixes. Databases other than the project's own stay behind.
bool CPProject::copyProjectFolder(const QString& source, const QString& copy, int& error) const
{
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Only the part from the last dot counts: Map.kzx2.bad gives .bad and is left out as a
        // database set aside. A name without a dot matches neither suffix.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        if ((extension == projectFileSuffix && name != m_fileName) ||
            extension == badPrjFileSuffix || entry.isSymLink() || isLeftTemporary(entry))
            continue;
        const QString to = copy + QLatin1Char('/') + name;
        const bool copied = entry.isDir() ? copyFolder(entry.filePath(), to, error)
                                          : copyFile(entry.filePath(), to, error);
        if (!copied)
            return false;
    }
    return true;
}

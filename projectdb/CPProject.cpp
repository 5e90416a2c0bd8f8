/*
 * Opens a project database, keeps its Project row in step with the members, and renames its folder
 * and file together. Load opens the store first and then hands the database to the library
 * manager, which supplies the current feature list. The row id in m_id, set by GetProjectInfo or
 * by the insert in UpdateProjectInfo, decides which objects the shared store operations see.
 */
#include "projectdb/CPProject.h"

#include "featurelib/FeatureItem.h"
#include "platform/CutShortSaves.h"
#include "platform/FileNames.h"
#include "projectdb/SqlHelpers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

const QString CPProject::projectFileSuffix = QStringLiteral(".kzx2");
const QString CPProject::badPrjFileSuffix = QStringLiteral(".bad");
CPProject::CurLanguageFun CPProject::m_pGetCurLanCallFun = nullptr;

// The function is shared by all projects and read during Load, so it has to be set before a
// project is opened. While it is null, the default library's language update is skipped.
void CPProject::SetCurLanguageCallFun(CurLanguageFun fun)
{
    m_pGetCurLanCallFun = fun;
}

CPProject::CPProject()
{
    SetConnType(DB_CONN_PROJECT);
}

CPProject::~CPProject()
{
    // Released here because virtual calls made from the base destructor would no longer reach this
    // class's databaseClosing.
    Release();
    m_libMgr.ReleaseFeatureTypeList(m_curFeatures);
}

void CPProject::databaseClosing()
{
    CPGisStore::databaseClosing();
    // The library manager must not keep a pointer to the database that is closing.
    m_libMgr.SetDataBase(nullptr);
}

bool CPProject::Load()
{
    if (m_dirPath.isEmpty() || m_fileName.isEmpty())
        return false;
    return Load(m_dirPath + QLatin1Char('/') + m_fileName);
}

bool CPProject::Load(const QString& path)
{
    // A rewrite of a photo (stamp, EXIF, upgrade) that a kill cut short left its temporary there.
    platform::removeSaveTemporaries(QFileInfo(path).absolutePath() + QStringLiteral("/images"));
    if (!CPGisStore::Load(path))
        return false;
    // The library calls below work on this database, so it is handed over before them.
    m_libMgr.SetDataBase(GetDabaBase());
    m_libMgr.CreateDefaultLib(QCoreApplication::translate("CPProject", "Default"));
    if (m_pGetCurLanCallFun)
        m_libMgr.UpdateDefaultLibByLanguage(m_pGetCurLanCallFun());
    return true;
}

bool CPProject::GetProjectInfo()
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select ID, NAME, REMARK, CREATE_TIME, MODIFIED_TIME, "
                                     "Cur_Lib_Id from Project"),
                      {}) ||
        !q.next())
        return false;
    m_id = q.value(0).toInt();
    m_name = q.value(1).toString();
    qDebug().noquote() << QStringLiteral("project name ") + m_name;
    m_remark = q.value(2).toString();
    m_createTime = sqlhelp::parseTime(q.value(3).toString());
    m_modifiedTime = sqlhelp::parseTime(q.value(4).toString());
    // Going through SetCurLibID also fills the feature list and replaces an unknown id: a stored 7
    // with no such library becomes 1 in memory, while the row keeps 7 until UpdateProjectInfo.
    SetCurLibID(q.value(5).toInt(), false);
    return true;
}

CPProject::FeatureList& CPProject::SetCurLibID(int libId, bool /*unused*/)
{
    // The old entries are released before the list is refilled. The returned reference is
    // m_curFeatures itself, so the next call changes what its holder sees.
    m_libMgr.ReleaseFeatureTypeList(m_curFeatures);
    QString name;
    m_curLibId = m_libMgr.GetLibNameByLibID(libId, name) ? libId : 1;
    m_libMgr.getFeatureListFromLibId(m_curLibId, m_curFeatures);
    return m_curFeatures;
}

bool CPProject::UpdateProjectInfo()
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    if (!sqlhelp::run(q, QStringLiteral("select ID from Project where ID=?"), {m_id}))
        return false;
    // An existing row keeps its CREATE_TIME; only the insert below writes it.
    if (q.next()) {
        return sqlhelp::run(
            q,
            QStringLiteral("update Project set NAME=?, REMARK=?, "
                           "MODIFIED_TIME=?, Cur_Lib_Id=? where ID=?"),
            {m_name, m_remark, sqlhelp::timeText(m_modifiedTime), m_curLibId, m_id});
    }
    if (!sqlhelp::run(q,
                      QStringLiteral("insert into Project (NAME, REMARK, CREATE_TIME, "
                                     "MODIFIED_TIME, Cur_Lib_Id) values (?, ?, ?, ?, ?)"),
                      {m_name, m_remark, sqlhelp::timeText(m_createTime),
                       sqlhelp::timeText(m_modifiedTime), m_curLibId}))
        return false;
    const QVariant id = q.lastInsertId();
    if (!id.isValid())
        return false;
    // The database chose the id; from here on projectFilter and newRowProjectId use it.
    m_id = id.toInt();
    return true;
}

// A folder that stands where the project is to go is moved to the first free name of
// "<target>_bk", "<target>_bk1", "<target>_bk12", ...
bool CPProject::moveAsideExisting(const QString& target)
{
    QString candidate = target + QStringLiteral("_bk");
    int n = 1;
    do {
        candidate += QString::number(n++);
    } while (QFileInfo::exists(candidate));
    return QDir().rename(target, candidate);
}

bool CPProject::ReNameProject(const QString& newName, bool reopen)
{
    if (!isDbOpen() || newName.isEmpty() || newName == m_name ||
        !platform::isSafeFileName(newName) || m_dirPath.isEmpty())
        return false;
    const QString oldFolder = QDir::cleanPath(m_dirPath);
    const QString parent = QFileInfo(oldFolder).absolutePath();
    const QString target = platform::joinSafe(parent, newName);
    const QString newFile = newName + projectFileSuffix;
    // The database is closed before its folder moves, as some platforms refuse to rename a folder
    // holding an open file. A false return after this point leaves it closed.
    Release();

    // True when the folder already bears the new name, as when project A lives in folder B and is
    // renamed to B. Moving the target aside would then move the project itself, so only the file
    // is renamed. A target that does not exist has an empty canonical path and compares unequal.
    const bool ownFolder =
        QFileInfo(target).canonicalFilePath() == QFileInfo(oldFolder).canonicalFilePath();
    if (!ownFolder) {
        if (QFileInfo::exists(target) && !moveAsideExisting(target))
            return false;
        if (!QDir().rename(oldFolder, target))
            return false;
    }
    // The folder has its new name by now, so the old file name is looked up under target.
    const QString oldFilePath = target + QLatin1Char('/') + m_fileName;
    const QString newFilePath = target + QLatin1Char('/') + newFile;
    if (oldFilePath != newFilePath && !QFile::rename(oldFilePath, newFilePath)) {
        // Puts the folder back under its old name, which m_dirPath still holds.
        if (!ownFolder)
            QDir().rename(target, oldFolder);
        return false;
    }
    // The members change only after both renames succeeded, so a failure keeps the old name and
    // paths.
    m_name = newName;
    m_fileName = newFile;
    m_dirPath = target;
    SetDbFullPath(newFilePath);
    // Without reopening, nothing is written to the Project table here.
    if (!reopen)
        return true;
    return Load(newFilePath) && UpdateProjectInfo();
}

QString CPProject::projectFilter() const
{
    // The leading "and" means this text must follow an existing where condition.
    return QStringLiteral(" and PROJECT_ID=%1").arg(m_id);
}

int CPProject::newRowProjectId() const
{
    return m_id;
}

bool CPProject::packsGeometry() const
{
    return true;
}

QString CPProject::imagesFolder() const
{
    return m_dirPath + QStringLiteral("/images");
}

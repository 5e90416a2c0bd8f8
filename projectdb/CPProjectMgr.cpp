/*
 * Finds the user's projects in the device and card folders, checks their databases, and creates,
 * renames and deletes projects. Init must run first: it sets both roots, scans them, settles
 * duplicate names and makes a default project if none was usable. The manager owns the objects in
 * m_projects, so their pointers last until DelProject, Init or Release. Scanned projects are left
 * with their database released and must be loaded again before use; folders with trouble are
 * reported in m_unopened.
 */
#include "projectdb/CPProjectMgr.h"

#include "common/Globe.h"
#include "platform/DevicePaths.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"
#include "projectdb/SqlHelpers.h"
#include "projectdb/StagedFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// Counted in GB bytes, not characters: a common Chinese character takes two, so fifteen of them
// fit.
constexpr int kMaxNameBytes = 31;
constexpr int kMaxBadSuffix = 101;
constexpr int kDamageLinesShown = 3;

// Creating a project writes its tables, then its row: a creation cut short between the two
// leaves a sound file without the row. It is completed under the folder's name.
bool completeCreation(CPProject& project, const QString& name)
{
    const QDateTime now = sqlhelp::validTime(QDateTime());
    project.SetName(name);
    project.SetCreateTime(now);
    project.SetModifiedTime(now);
    project.SetCurLibID(1);
    // The row is read back after the write; if either step fails, the scan treats the file as one
    // that holds no project.
    if (!project.UpdateProjectInfo() || !project.GetProjectInfo())
        return false;
    qWarning().noquote() << "project" << name
                         << "was found without its row (its creation was cut short); completed";
    return true;
}

QString cutToBytes(const QString& name, int bytes)
{
    std::string cut;
    Globe::GetLeftStr(platform::toGbString(name), cut, bytes);
    return platform::fromGb(cut);
}

} // namespace

cpFeatureLibMgr* CPProjectMgr::m_pLibMgr = nullptr;
CPProjectMgr* CPProjectMgr::s_instance = nullptr;

CPProjectMgr* CPProjectMgr::Instance()
{
    if (!s_instance)
        s_instance = new CPProjectMgr;
    return s_instance;
}

// Databases are closed before the destructor deletes the projects. The manager made by the next
// Instance knows no folders until Init runs.
void CPProjectMgr::Release()
{
    if (!s_instance)
        return;
    for (CPProject* project : std::as_const(s_instance->m_projects))
        project->Release();
    delete s_instance;
    s_instance = nullptr;
}

QString CPProjectMgr::defaultCardFolder()
{
    return platform::nativePath(QStringLiteral("\\storage card\\Tervalink\\Projects"));
}

QString CPProjectMgr::defaultDeviceFolder()
{
    return platform::nativePath(QStringLiteral("\\My Documents\\Tervalink\\Projects"));
}

CPProjectMgr::CPProjectMgr() = default;

CPProjectMgr::~CPProjectMgr()
{
    qDeleteAll(m_projects);
    m_projects.clear();
}

void CPProjectMgr::Init(const QString& cardFolder, const QString& deviceFolder,
                        const RenameNote& renamed)
{
    // Set before the scan, because LoadProjects renames duplicates and reports them through this
    // note.
    m_renamed = renamed;
    qDeleteAll(m_projects);
    m_projects.clear();
    m_unopened.clear();
    m_cardFolder = QDir::cleanPath(cardFolder);
    m_deviceFolder = QDir::cleanPath(deviceFolder);
    // The card's own root stands for an inserted card; without it nothing is made there.
    const QString cardRoot = platform::nativePath(QStringLiteral("\\storage card"));
    if (QFileInfo(cardRoot).isDir() && !QFileInfo::exists(m_cardFolder))
        QDir().mkpath(m_cardFolder);
    if (!QFileInfo::exists(m_deviceFolder))
        QDir().mkpath(m_deviceFolder);
    LoadProjects();
    // Made only when neither folder gave a usable project, and in device memory, which needs no
    // card.
    if (m_projects.isEmpty())
        CreateProject(QStringLiteral("Default Project"), QString(), false);
}

void CPProjectMgr::LoadProjects()
{
    const QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QStringList device = QDir(m_deviceFolder).entryList(filter, QDir::Time);
    const QStringList card = QDir(m_cardFolder).entryList(filter, QDir::Time);
    // Device comes before card and, by QDir::Time, newest before older. The earlier project keeps
    // a shared name, so if both places hold a Map, the card's becomes Map_1 when that is free.
    GetProjectsInfo(device, false);
    GetProjectsInfo(card, true);
    CheckSameNameProjects();
}

void CPProjectMgr::GetProjectsInfo(const QStringList& folders, bool onCard)
{
    for (const QString& sub : folders) {
        const QString folder = rootOf(onCard) + QLatin1Char('/') + sub;
        QString fileName = sub + CPProject::projectFileSuffix;
        const QFileInfo ownFile(folder + QLatin1Char('/') + fileName);
        if (ownFile.exists() && !ownFile.isFile()) {
            // Something else stands where its database belongs: nothing to open or set aside.
            qWarning().noquote() << "project" << ownFile.filePath()
                                 << "is not a file that can be read and is left as it is";
            m_unopened.append(
                {sub, QStringLiteral("the database is not a file that can be read"), QString()});
            continue;
        }
        QString dbPath;
        // Each pass tries one database. One that cannot be used is set aside under a name
        // GetProjPath no longer matches, so the next pass finds another; the loop ends at the
        // first usable file, at a locked one, when a file cannot be moved, or when none is left.
        while (GetProjPath(folder, dbPath, fileName)) {
            auto* project = new CPProject;
            QString reason;
            // The order matters: the check needs the open connection, and the row is read, or
            // completed by a write, only in a file that passed the check.
            if (!project->Load(dbPath))
                reason = QStringLiteral("the database does not open");
            else if (const QString damage = DamageOf(project->GetDabaBase()); !damage.isEmpty())
                reason = QStringLiteral("the database is damaged (%1)").arg(damage);
            else if (!project->GetProjectInfo() && !completeCreation(*project, sub))
                reason = QStringLiteral("the database holds no project");
            if (reason.isEmpty()) {
                project->SetDirPath(folder);
                project->SetFileName(fileName);
                project->SetIsStoredInSd(onCard);
                project->Release();
                m_projects.append(project);
                break;
            }
            // Deleted first, so that this object's own use of the file does not disturb the lock
            // test or the rename. The lock is tested before anything is moved, because a busy file
            // can fail the steps above just as a damaged one does.
            delete project;
            if (LockedByAnotherProgram(dbPath)) {
                // Sound but busy: it stays as it is and is found again at the next start.
                qWarning().noquote()
                    << "project" << dbPath << "is locked by another program and is left as it is";
                m_unopened.append(
                    {sub, QStringLiteral("the database is locked by another program"), QString()});
                break;
            }
            UnopenedProject unopened{sub, reason, QString()};
            const bool setAside = ReNameBadPrjectFile(dbPath, unopened.keptAs);
            qWarning().noquote() << "project" << dbPath << "cannot be used:" << reason
                                 << (setAside ? "; kept as " + unopened.keptAs : QString());
            m_unopened.append(unopened);
            // A file that cannot be set aside would be found again: give up this folder.
            if (!setAside)
                break;
        }
    }
}

bool CPProjectMgr::GetProjPath(const QString& folder, QString& dbPath, QString& fileName) const
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QStringList found = dir.entryList({QStringLiteral("*") + CPProject::projectFileSuffix},
                                            QDir::Files | QDir::NoSymLinks, QDir::Name);
    if (found.isEmpty())
        return false;
    if (!found.contains(fileName))
        fileName = found.last();
    dbPath = folder + QLatin1Char('/') + fileName;
    return true;
}

// Asked with no wait, on a connection of its own.
bool CPProjectMgr::LockedByAnotherProgram(const QString& dbPath)
{
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int rc = opened;
    if (opened == SQLITE_OK) {
        // BEGIN IMMEDIATE asks for the write lock without changing any data, and with no busy
        // timeout set it answers at once. The rollback gives the lock back.
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    // The low byte of an extended code is its primary code: SQLITE_BUSY_RECOVERY, 261, gives 5,
    // which is SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void CPProjectMgr::RecoverInterruptedExports()
{
    StagedFolder::recoverNotedTargets();
}

QString CPProjectMgr::DamageOf(QSqlDatabase* db)
{
    if (!db || !db->isOpen())
        return QStringLiteral("not open");
    QSqlQuery check(*db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        return check.lastError().text();
    QStringList found;
    // The check heads its findings with the schema's name ("*** in database main ***").
    while (check.next() && found.size() < kDamageLinesShown) {
        const QString line = check.value(0).toString().trimmed();
        if (!line.startsWith(QStringLiteral("***")))
            found << line;
    }
    // A sound file yields the single line ok. When no line was kept, the query's own error is
    // given as the damage.
    if (found == QStringList{QStringLiteral("ok")})
        return QString();
    return found.isEmpty() ? check.lastError().text() : found.join(QStringLiteral("; "));
}

// QFile::rename does not overwrite, so files set aside earlier survive: if Map.kzx2.bad is taken,
// Map.kzx2.bad1 is tried, and so on up to 101. keptAs is empty when no name worked.
bool CPProjectMgr::ReNameBadPrjectFile(const QString& dbPath, QString& keptAs)
{
    const QString bad = dbPath + CPProject::badPrjFileSuffix;
    keptAs = bad;
    if (QFile::rename(dbPath, bad))
        return true;
    for (int n = 1; n <= kMaxBadSuffix; ++n) {
        keptAs = bad + QString::number(n);
        if (QFile::rename(dbPath, keptAs))
            return true;
    }
    keptAs.clear();
    qWarning() << "cannot set aside the damaged project database" << dbPath;
    return false;
}

// The scan released the projects, so each one to rename is loaded here and released again on every
// way out. A rename that fails is logged and skipped, and the result is true even then.
bool CPProjectMgr::CheckSameNameProjects()
{
    for (CPProject* project : m_projects) {
        QString name;
        if (!CheckSameProjectAndRename(project, name))
            continue;
        const QString oldName = project->GetName();
        if (!project->Load() || !project->ReNameProject(name, false)) {
            qWarning() << "cannot rename project" << oldName << "to" << name;
            project->Release();
            continue;
        }
        if (m_renamed)
            m_renamed(oldName, name);
        // The new name goes into the row last, so the next start finds no duplicate.
        if (!project->Load() || !project->UpdateProjectInfo())
            qWarning() << "cannot write the new name of project" << name;
        project->Release();
    }
    return true;
}

// Works out the name but renames nothing; true means the project needs the new one, be it for a
// duplicate or for length. Names are compared across both roots, folder paths under the project's
// own.
bool CPProjectMgr::CheckSameProjectAndRename(CPProject* project, QString& name) const
{
    if (!project)
        return false;
    const int index = GetProIndex(project);
    const QString root = rootOf(project->GetIsStoredInSd());
    // A name longer than the handheld allowed keeps its last 31 bytes, duplicate or not.
    QString candidate = cutToBytes(project->GetName(), kMaxNameBytes);
    QString path = root + QLatin1Char('/') + candidate;
    for (int n = 1; CheckProjectExist(candidate, index, FIND_PRJ_BY_NAME) ||
                    CheckProjectExist(path, index, FIND_PRJ_BY_PATH);
         ++n) {
        const QString suffix = QStringLiteral("_%1").arg(n);
        // The cut leaves room for the suffix, which is ASCII and so one byte a character: _1
        // leaves 29 bytes for the name, _10 leaves 28. Each round starts from the original name,
        // so suffixes do not pile up.
        candidate = cutToBytes(project->GetName(), kMaxNameBytes - suffix.size()) + suffix;
        path = root + QLatin1Char('/') + candidate;
    }
    name = candidate;
    return candidate != project->GetName();
}

// With an index of -1 any match counts, which suits a name that is not in the list yet.
bool CPProjectMgr::CheckProjectExist(const QString& key, int index, enumfindPrjType type) const
{
    const int found = GetProIndex(key, type);
    return found != -1 && found != index;
}

// The row is written last. On failure the folder is not removed; a sound database left without its
// row is completed by the next scan. mkpath accepts an existing folder, so a taken name must be
// ruled out before the call.
CPProject* CPProjectMgr::CreateProject(const QString& name, const QString& remark, bool onCard)
{
    const QString folder = platform::joinSafe(rootOf(onCard), name);
    if (folder.isEmpty() || rootOf(onCard).isEmpty() || !QDir().mkpath(folder))
        return nullptr;
    const QString fileName = name + CPProject::projectFileSuffix;
    auto* project = new CPProject;
    if (!project->Load(folder + QLatin1Char('/') + fileName)) {
        delete project;
        return nullptr;
    }
    const QDateTime now = sqlhelp::validTime(QDateTime());
    project->SetCreateTime(now);
    project->SetModifiedTime(now);
    project->SetID(1);
    project->SetRemark(remark);
    project->SetName(name);
    project->SetDirPath(folder);
    project->SetFileName(fileName);
    project->SetCurLibID(1);
    project->SetIsStoredInSd(onCard);
    if (!project->UpdateProjectInfo()) {
        delete project;
        return nullptr;
    }
    m_projects.append(project);
    return project;
}

// Only the parent is compared: with root /P, /P/Map passes, while /P itself and /P/Map/Photos do
// not.
bool CPProjectMgr::isDirectChildOfRoot(const QString& folder) const
{
    const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
    return (!m_deviceFolder.isEmpty() && parent == QFileInfo(m_deviceFolder).absoluteFilePath()) ||
           (!m_cardFolder.isEmpty() && parent == QFileInfo(m_cardFolder).absoluteFilePath());
}

bool CPProjectMgr::DelProject(int index)
{
    CPProject* project = GetSinglePro(index);
    if (!project)
        return false;
    project->Release();
    // The path is taken before the project is deleted. The entry then leaves the list and later
    // indexes move down by one, even when the folder is not removed and the result is false.
    const QString folder = QDir::cleanPath(project->GetDirPath());
    delete project;
    m_projects.removeAt(index);
    if (!isDirectChildOfRoot(folder) || !platform::isSafeFileName(QFileInfo(folder).fileName()))
        return false;
    return platform::removeUnder(QFileInfo(folder).absolutePath(), folder);
}

CPProject* CPProjectMgr::GetSinglePro(int index) const
{
    // Out of range gives null, so the -1 of a failed GetProIndex can be passed straight in.
    return index >= 0 && index < m_projects.size() ? m_projects[index] : nullptr;
}

CPProject* CPProjectMgr::GetSinglePro(QString name) const
{
    return GetSinglePro(GetProIndex(name, FIND_PRJ_BY_NAME));
}

int CPProjectMgr::GetProIndex(const CPProject* project) const
{
    return m_projects.indexOf(const_cast<CPProject*>(project));
}

// The first match wins. For two projects of one name at 0 and 1 this gives 0, so CheckProjectExist
// reports a duplicate only for the later one.
int CPProjectMgr::GetProIndex(QString key, enumfindPrjType type) const
{
    for (int i = 0; i < m_projects.size(); ++i) {
        const CPProject* project = m_projects[i];
        const QString value = type == FIND_PRJ_BY_NAME   ? project->GetName()
                              : type == FIND_PRJ_BY_PATH ? project->GetDirPath()
                              : type == FIND_PRJ_BY_FILE ? project->GetFileName()
                                                         : QString();
        // Qt compares a null string equal to an empty one; without the null test an empty key
        // would match under an unknown type.
        if (!value.isNull() && value == key)
            return i;
    }
    return -1;
}

#pragma once

#include "morvask_export.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CPProject;
class QSqlDatabase;
class cpFeatureLibMgr;

enum enumfindPrjType
{
    FIND_PRJ_BY_NAME = 0,
    FIND_PRJ_BY_PATH = 1,
    FIND_PRJ_BY_FILE = 2
};

// The user's projects in the two project folders (device memory and storage card): one
// sub-folder per project holding its ".kzx2" database. Scanning sets aside databases that do not
// open (".bad"), and gives later projects of a name already taken a numbered name.
//
// Project names become folder names only as single safe name components, and only direct
// children of the two project folders are ever created, renamed or deleted.
class MORVASK_EXPORT CPProjectMgr
{
public:
    // A project database the scan could not open and set aside.
    struct UnopenedProject
    {
        QString folderName; // the project folder, which is the project's name
        QString reason;
        QString keptAs; // where the file went; empty when it could not be moved
    };

    static CPProjectMgr* Instance();
    // Closes every project's database and deletes the manager; the next Instance makes anew.
    static void Release();
    // The manager of the feature-library database, from which projects import libraries.
    static cpFeatureLibMgr* m_pLibMgr;

    // The default project folders under the device root.
    static QString defaultCardFolder();
    static QString defaultDeviceFolder();
    // What "PRAGMA quick_check" finds wrong with an open database, its first lines; empty when
    // the file is sound.
    // True when another program holds a lock on the database file that keeps this one from
    // writing it: the file is sound and must stay where it is.
    static bool LockedByAnotherProgram(const QString& dbPath);
    static QString DamageOf(QSqlDatabase* db);
    // What exports killed in an earlier run noted and left beside their folders is removed; a
    // commit cut short is undone where its files still stand (StagedFolder). At start, before
    // any export.
    static void RecoverInterruptedExports();

    virtual ~CPProjectMgr();
    CPProjectMgr(const CPProjectMgr&) = delete;
    CPProjectMgr& operator=(const CPProjectMgr&) = delete;

    // Told of each project the start renames (a duplicate, or a name longer than 31 bytes from
    // an earlier build), once its folder and file bear the new name and before its row does:
    // whoever keeps the old name follows there. A start cut short before the row is written
    // finds the old name in the row again and renames to the same name.
    using RenameNote = std::function<void(const QString& oldName, const QString& newName)>;

    void Init(const QString& cardFolder, const QString& deviceFolder,
              const RenameNote& renamed = RenameNote());
    bool CheckSameNameProjects();
    int GetProjectCount() const { return m_projects.size(); }
    // True when a project other than the one at index has this key.
    bool CheckProjectExist(const QString& key, int index, enumfindPrjType type) const;
    CPProject* CreateProject(const QString& name, const QString& remark, bool onCard);
    bool DelProject(int index);
    CPProject* GetSinglePro(int index) const;
    CPProject* GetSinglePro(QString name) const;
    int GetProIndex(const CPProject* project) const;
    int GetProIndex(QString key, enumfindPrjType type) const;
    QVector<CPProject*>& GetList() { return m_projects; }
    const QVector<UnopenedProject>& GetUnopenedProjects() const { return m_unopened; }

protected:
    CPProjectMgr();

private:
    void LoadProjects();
    void GetProjectsInfo(const QStringList& folders, bool onCard);
    bool GetProjPath(const QString& folder, QString& dbPath, QString& fileName) const;
    bool ReNameBadPrjectFile(const QString& dbPath, QString& keptAs);
    bool CheckSameProjectAndRename(CPProject* project, QString& name) const;
    QString rootOf(bool onCard) const { return onCard ? m_cardFolder : m_deviceFolder; }
    bool isDirectChildOfRoot(const QString& folder) const;

    static CPProjectMgr* s_instance;

    QVector<CPProject*> m_projects;
    QVector<UnopenedProject> m_unopened;
    RenameNote m_renamed;
    QString m_cardFolder;
    QString m_deviceFolder;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

// New contents for a folder, built in a hidden folder beside it and moved in only when complete:
// a copy that fails (a full card) leaves the folder as it was and nothing half-written behind.
//
// Beside the target ".<name>.part-XXXXXX" holds the new contents; during a commit the entries they
// replace wait in ".<name>.old-XXXXXX" (the same six characters) under their relative paths. A
// program killed meanwhile leaves both: the next StagedFolder for that target first removes them,
// putting the set-aside entries back when the commit was cut short. While a StagedFolder lives
// its target is noted in the program's folder, so that the next start finds what a kill left.
class StagedFolder
{
public:
    // Handles what an earlier, killed StagedFolder for the target left, then makes the staging
    // folder.
    explicit StagedFolder(const QString& target);
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // False when the staging folder could not be made.
    bool isValid() const { return m_staging->isValid(); }
    // Where the new contents are written.
    QString path() const { return m_staging->path(); }

    // Removes the staging and set-aside folders that killed StagedFolders left beside target;
    // where a commit was cut short, the entries it had set aside go back first. Nothing outside
    // those folders is removed, and no link is followed. False when something had to stay.
    static bool recoverLeftovers(const QString& target);
    // recoverLeftovers for every target noted by a StagedFolder that did not end (at start).
    static void recoverNotedTargets();

    // Flushes the staged files, then moves each staged entry into the target folder (made when
    // missing), replacing an entry of the same name; the target's other entries stay. On failure
    // every entry already moved is put back.
    bool commit();

    // As commit, but file by file at any depth: each staged file replaces the file of its
    // relative path, folders are made where missing, and every other file of the target stays.
    // A folder standing where a staged file goes is never moved: the commit fails. On failure
    // everything moved is put back and failure names the entry and the reason.
    bool commitFiles(QString& failure);

private:
    struct Move
    {
        QString from;
        QString to;
    };

    bool moveWholeIfMissing(bool& moved);
    QString makeSetAsideFolder() const;
    bool replaceEntry(const QString& name, const QString& replaced, QVector<Move>& done);
    bool placeFile(const QString& relative, const QString& replaced, QVector<Move>& done,
                   QStringList& madeFolders, QString& failure);
    static void undo(const QVector<Move>& done);

    QString m_target;
    std::optional<QTemporaryDir> m_staging;
};

#pragma once

#include <QString>
#include <QTemporaryDir>

// New contents for a folder, built in a hidden folder beside it and moved in only when complete:
// a copy that fails (a full card) leaves the folder as it was and nothing half-written behind.
class StagedFolder
{
public:
    explicit StagedFolder(const QString& target);
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // False when the staging folder could not be made.
    bool isValid() const { return m_staging.isValid(); }
    // Where the new contents are written.
    QString path() const { return m_staging.path(); }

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
    bool replaceEntry(const QString& name, const QTemporaryDir& replaced, QVector<Move>& done);
    bool placeFile(const QString& relative, const QTemporaryDir& replaced, QVector<Move>& done,
                   QStringList& madeFolders, QString& failure);
    bool makeFolders(const QString& relativeFolder, QStringList& madeFolders, QString& failure);
    static void undo(const QVector<Move>& done);

    QString m_target;
    QTemporaryDir m_staging;
};

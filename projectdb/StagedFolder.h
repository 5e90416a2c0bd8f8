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

private:
    struct Move
    {
        QString from;
        QString to;
    };

    bool replaceEntry(const QString& name, const QTemporaryDir& replaced, QVector<Move>& done);
    static void undo(const QVector<Move>& done);

    QString m_target;
    QTemporaryDir m_staging;
};

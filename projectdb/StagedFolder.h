#pragma once

#include "projectdb/ExportRefusal.h"
#include "projectdb/StagingJournal.h"

#include <QString>
#include <QStringList>
#include <QVector>

// New contents for a folder, built in a hidden folder beside it and moved in only when complete:
// a copy that fails (a full card) leaves the folder as it was and nothing half-written behind.
//
// Beside the target ".<name>.part-XXXXXX" holds the new contents; during a commit the entries they
// replace wait in ".<name>.old-XXXXXX" (the same six characters) under their relative paths. Each
// of them, and every entry a commit moves in with what tells it apart, is noted in the program's
// folder before it is made or moved (StagingJournal). A program killed meanwhile leaves them: the
// next StagedFolder for that target, or the next start, finishes a commit that had moved
// everything in, or else puts back what a cut-short commit set aside and takes out what it moved
// in, wherever the entry standing there is still the one it moved (known by what it holds). What
// could not be put back keeps its set-aside folder, until the older contents are whole again or
// a later commit into the target completes where that folder stands: that one ends every older
// note for the target whose folders stand there, so that no start undoes what it moved in, and
// takes the program's own hidden folders beside the target that no readable note names (a note
// cut short). Nothing else that was not noted is touched. A note is acted on only where its own
// hidden folders stand beside its target, whatever card this is taken for: elsewhere (the card
// taken out, another card in its place, a byte copy made before the commit) a start keeps it
// without touching the target, for the start that finds those folders
// (StagingJournal::fateOf decides each note's fate).
//
// What cannot be noted is not done: without room for its note in the program's folder there is
// no staging folder, and a commit whose completion cannot be noted is undone at once. Each note
// keeps room for its completion, so that a folder filled meanwhile does not undo the commit.
class StagedFolder
{
public:
    // Handles what an earlier, killed StagedFolder for the target left, then makes the staging
    // folder; none for a folder that is no export's target (StagingJournal::isExportTarget).
    explicit StagedFolder(const QString& target);
    // Removes the staging folder and its note; a staging folder that could not be removed, or
    // is gone with its card, keeps its note for the next start.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // False when the staging folder could not be made.
    bool isValid() const { return !m_record.staging.isEmpty(); }
    // Why the export could not go on, for the user, where the reason is known (ExportRefusal):
    // the target is no export's, a link on its way is broken, its path is too long, its card
    // is full, not writable or gone (the staging folder with it), or the notes could not be
    // written; else the entry a commit could not move with the system's words, or what stands
    // in its way; else empty.
    QString failure() const;
    // The same in the log's words, which do not follow the session's language.
    QString loggedFailure() const;
    // A write into the staging folder failed with that errno: its reason, or what the folder's
    // file system says, becomes the failure unless one is known already.
    void writeFailed(int error);
    // Where the new contents are written.
    QString path() const { return besideTarget(m_record.staging); }

    // Handles what killed StagedFolders for target noted and left. False when something had to
    // stay (its note stays too).
    static bool recoverLeftovers(const QString& target);
    // The same within a pass that works out identities once.
    static bool recoverLeftovers(const QString& target,
                                 StagingJournal::TargetIdentities& identities);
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

    QString besideTarget(const QString& name) const;
    void makeStagingFolder();
    bool moveWholeIfMissing(bool& moved);
    bool hasOlderRecords();
    bool recordCompletion();
    void endOlderRecords();
    void removeUnnamedLeftovers() const;
    void notesFull();
    void refuse(ExportRefusal::Reason reason, const QString& shown);
    bool makeBase();
    QString failureOf(int error, const char* text, const QString& name);
    void explain(const char* text, const QString& name, const QString& system = QString());
    QString makeSetAsideFolder();
    bool notePlan(const QStringList& relatives, const QStringList& foldersToMake);
    bool replaceEntry(const QString& name, const QString& replaced, QVector<Move>& done);
    bool placeFile(const QString& relative, const QString& replaced, QVector<Move>& done,
                   QStringList& madeFolders, QString& failure);
    // Moves each entry back where it was; false when one could not be.
    static bool undo(const QVector<Move>& done);
    // After an undo (undone: every entry is back), the note says nothing is left to undo before
    // the folders go, so that a start ends it wherever it is read. False when the undo or that
    // write failed: the folders then stay with the note, for the next start to act on it.
    bool noteUndone(bool undone);

    // The targets' identities of this export, each worked out once.
    StagingJournal::TargetIdentities m_identities;
    QString m_target;
    QString m_base;
    StagingRecord m_record;
    // Folders made on the way to the target, outermost first; removed again when still empty.
    QStringList m_madeOnTheWay;
    ExportRefusal::Reason m_refusal = ExportRefusal::Reason::None;
    // The commit was undone and its note could not say so: its folders stay.
    bool m_leftForTheStart = false;
    // Why a commit failed where no reason above is known (explain), for the user and the log.
    QString m_failed;
    QString m_failedLogged;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

// What a StagedFolder made beside its target, noted in the program's folder before it is made,
// so that a start after a kill acts on those leftovers and on nothing else.
struct StagingRecord
{
    // One entry a commit moves into the target, noted before the first move.
    struct MovedIn
    {
        QString relative;      // under the target
        bool replaces = false; // an entry of that path stood there and is set aside
        QByteArray identity;   // of the entry moved in (StagingJournal::identityOf)
    };

    QString target;  // absolute and clean
    QString staging; // name of the staging folder beside the target
    // The file system the target's folder lay on when the note was first written
    // (StagingJournal::volumeOf); empty in the notes of earlier builds.
    QByteArray volume;
    QString setAside; // name of the set-aside folder; empty until a commit
    QVector<MovedIn> moved;
    QStringList madeFolders; // relative folders the commit makes under the target
    // A bare target line of an earlier version: its leftovers were not named.
    bool earlierVersion = false;
    // The commit moved everything in and was reported complete: no start undoes it, nor acts on
    // an older note for the target; only their leftovers are removed.
    bool complete = false;

    bool sameAs(const StagingRecord& other) const
    {
        return target == other.target && staging == other.staging &&
               earlierVersion == other.earlierVersion;
    }
};

// "staging.lst" in the program's folder: one record a line, after a first line that names the
// file as each write made it (a temporary name beside the notes until its rename). Only a regular
// file there is read: a link, a FIFO, a device or a folder in its place is never followed,
// replaced nor waited on, but set aside whole with a line in the log (platform/ProgramFile.h),
// and the notes start anew. Lines that are no record of this program are dropped.
namespace StagingJournal {

// ".<name>.<role>-", the start of the name of a staging ("part") or set-aside ("old") folder.
QString rolePrefix(const QString& target, const char* role);
// True when name is prefix and six ASCII letters or digits.
bool isLeftoverName(const QString& name, const QString& prefix);
// As isLeftoverName for an entry folder lists, also in another case where folder's file system
// finds it by prefix's spelling: a run that wrote the target in another case made it.
bool isLeftoverIn(const QString& folder, const QString& name, const QString& prefix);

// A target's identity, the folder it names as the disk knows it, one for every way of writing it,
// wherever a note is written, matched, ended or recovered: the links of its existing part resolved
// and each existing name spelled as its folder lists it (a card that does not tell cases apart
// finds "export demo" as "Export Demo"); the part not there yet as written. On a disk that tells
// cases apart "Export Demo" and "export demo" stay two folders.
//
// One pass (a start, an export) works out each target's identity once and compares identities:
// a name is looked up by itself, and its folder is read only where the same name in the other
// case finds an entry too (a file system that folds case), once in the pass.
//
// A target has none where a link on the way to it, or the target itself, leads nowhere, round
// in a circle, or through more links than the system follows: of() is empty then, and error
// gets the errno that says why.
class TargetIdentities
{
public:
    QString of(const QString& target, int* error = nullptr);
    // One identity for each record's target, in the records' order.
    QStringList of(const QVector<StagingRecord>& records);
    // How folder lists the entry that name finds there (name present): name itself, or, on a
    // file system that does not tell cases apart, the entry of another case it finds.
    QString listedSpelling(const QString& folder, const QString& name);
    // Forgets what the pass found: a folder on the way was made since.
    void clear();

private:
    // The entries of a folder, read once: each name, and the names by their folded case.
    struct Listing
    {
        QSet<QString> names;
        QHash<QString, QStringList> byFoldedCase;
    };

    // An identity, or the errno of the link that has none.
    struct Identity
    {
        QString path;
        int error = 0;
    };

    Identity identityOf(const QString& path);
    Identity entryIdentity(const QString& folder, const QString& name);
    Identity linkIdentity(const QString& link);
    const Listing& listingOf(const QString& folder);

    // Absolute clean paths, of targets and of the folders on their way, to their identities.
    QHash<QString, Identity> m_identities;
    QHash<QString, Listing> m_listings;
    // Links being followed, one inside the other.
    int m_linksFollowed = 0;
};

// The records of the text of the journal. Lines that are no record are left out; unread gets
// for each which line or target it is and why. A line that marks a record complete
// (markComplete) marks the record of the same target and staging folder in its place, or stands
// for it.
QVector<StagingRecord> parse(const QByteArray& text, QStringList* unread = nullptr);
QByteArray format(const QVector<StagingRecord>& records);

// False when there is no program folder: nothing is noted then.
bool available();
// False for a folder no export goes into, which is never a record's target: one that lies in
// the device's or the program's own folders (the drivers' "devices", the program's folder, its
// data folder in "My Documents" and on each card) or holds one of them (each folder on the way
// to them: the device root, a card's root, "Program Files", "My Documents"), whatever the case
// of their names. Every other folder, also one beside them, is the user's. Links on the way are
// resolved first.
bool isExportTarget(const QString& target);
// The same within a pass that resolves each folder once (TargetIdentities).
bool isExportTarget(const QString& target, TargetIdentities& identities);
// Not a link itself, and in the folder of the device root or of a card, or below one, as links
// on the way lead (platform::isLinkOrOutsideDevice), each folder resolved once in the pass.
bool isWithinTheDevice(const QString& path, TargetIdentities& identities);
QVector<StagingRecord> read(QStringList* unread = nullptr);
// False when it could not be written (a link there, a full folder). Room is kept beyond the
// end of the file for the completion of every record that is not complete yet, so that
// markComplete needs no free block.
bool write(const QVector<StagingRecord>& records);
// Appends to the journal that the commit of record is complete, into the room write kept; false,
// with the journal as it was, when it could not (no room kept and the folder full, a link).
bool markComplete(const StagingRecord& record);

// Removes what a write of the journal killed before its rename left (at start), and logs it:
// "staging.lst." and six ASCII letters, whose first line names that file as its own. Other files
// of such names are not this program's and stay.
void removeCutShortWrites();

// Adds or replaces the record (same target and staging folder); false when not noted.
bool note(const StagingRecord& record);
// Removes the record; a complete one stays while an older note for its target does, which it
// ends.
void forget(const StagingRecord& record, TargetIdentities& identities);
// Sets stays for each complete record that would go but may still end an older note that stays
// for its target: the target holding every entry it moved in is what ends that note, so only a
// completion that noted its entries, written provably on the same card (provablySameCard),
// stays. Of those, only the newest completion for each target and card stays, so that nothing
// grows while a note waits for a card that may never come back. While an older record stays
// whose target has no identity now (a link in a circle), the newest completion of each target on
// its card stays too: that note may lead to it once the link is mended.
void keepEndingRecords(const QVector<StagingRecord>& records, TargetIdentities& identities,
                       QVector<bool>& stays);

// The file system folder lies on, as a note keeps it: "<type>:<volume>", the volume as the
// file system itself carries it across a remount (an ext4 or btrfs UUID, a FAT serial, the UUID
// or serial read now from the device of an exFAT, xfs, f2fs or NTFS card), or "<type>:" where
// it carries none that can be had (a FUSE or overlay card, a network folder, a FAT serial of 0,
// a device this user cannot read). Empty when folder cannot be looked at. Only an export asks:
// the note keeps it for the builds that read it.
QByteArray volumeOf(const QString& folder);

// Two notes were provably written on the same card: the same volume, or an earlier build's note,
// which names none. It decides only which completions are kept, never what a note does.
bool provablySameCard(const QByteArray& one, const QByteArray& other);

// What a start, an export into the same target or the completion of one does with a note.
enum class Fate
{
    Keep, // its own folders are not beside its target here: the note waits for the card that
          // holds them
    Act,  // its commit was cut short on the card there: the older contents go back, then its
          // own folders go, and the note
    End,  // nothing of it is undone: its own folders beside the target go, where they stand, and
          // the note
};

// What a pass sees now of one note's target.
struct Sight
{
    QString identity;         // of the note's target (TargetIdentities); empty: none now
    bool folderThere = false; // the folder the target lies in: a card is in
    // The note's staging or set-aside folder beside the target; for an earlier version's note,
    // which names none, a staging folder of the program's form that no other note names.
    bool ownFoldersThere = false;
    // The note of the export this process has just completed, on the card there now.
    bool ranHere = false;
};

// The fate of notes[index], from what the notes beside it say and what the card there holds
// now (sights, one for each note). movedInWhole(i): the target holds every entry notes[i] noted
// moving in; asked only where it decides, at most once a note.
//
// A note decides by what the card holds, never by the id a card carries: a byte copy of a card
// carries the same, and a card in the same slot may be taken for one that was there. A note
// whose commit began and did not complete is acted on only where its own hidden folders stand
// beside its target, its run's mark on the card it ran on (and on a byte copy of it made since);
// elsewhere it is kept, and nothing of the target is touched. A note with nothing left to undo
// (no commit begun, or its commit complete) ends on whatever card is in, and only its own
// folders go, where they stand; with no card in it waits, so that its folders go with the card. A
// later commit into the same target ends a cut-short note (nothing is undone) where the target
// holds every entry that commit moved in, where it is this process's export, or where it is
// complete and its own folders stand there too.
Fate fateOf(qsizetype index, const QVector<StagingRecord>& notes, const QVector<Sight>& sights,
            const std::function<bool(qsizetype)>& movedInWhole);

// What tells the entry at path apart from any other written there later, by what it holds: for
// a file its size and a 128-bit hash of its bytes; for a folder the same of every entry under
// it. Times are left out: a card's file system may give a moved file the time of the move.
// Empty for a link or a missing entry, which is never taken as one this program moved.
QByteArray identityOf(const QString& path);

// True when the entry at path is known to hold what identity describes. An earlier version's
// file identity is checked by its size and bytes; its folder identity rested on times alone and
// never matches.
bool holds(const QString& path, const QByteArray& identity);

// identityOf and holds for one pass over many entries (an export's plan, a start's undoing),
// through one read buffer for every file the pass reads, made at the first.
class EntryIdentities
{
public:
    QByteArray of(const QString& path);
    bool holds(const QString& path, const QByteArray& identity);

private:
    std::unique_ptr<char[]> m_buffer;
};

} // namespace StagingJournal

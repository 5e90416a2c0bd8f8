#include "projectdb/StagedFolder.h"

#include "platform/DevicePaths.h"
#include "platform/FileMove.h"
#include "platform/FileNames.h"
#include "platform/StorageCards.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using StagingJournal::rolePrefix;

namespace {

constexpr int kSuffixLength = 6;
constexpr int kMaxNameAttempts = 100;
// ".<name>.part-XXXXXX" is this much longer than the target's name.
constexpr int kStagingNameExtra = 7 + kSuffixLength;

// The set-aside folder of a commit, removed with what is left in it when the commit is over.
class SetAsideFolder
{
public:
    SetAsideFolder(const QString& base, const QString& path) : m_base(base), m_path(path) {}
    ~SetAsideFolder()
    {
        if (!m_path.isEmpty())
            platform::removeUnder(m_base, m_path);
    }
    SetAsideFolder(const SetAsideFolder&) = delete;
    SetAsideFolder& operator=(const SetAsideFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    // Left where it is, for the start that acts on the commit's note.
    void keep() { m_path.clear(); }

private:
    QString m_base;
    QString m_path;
};

// Relative paths of the files and links under folder, at any depth; links are not followed.
void collectFiles(const QString& folder, const QString& relative, QStringList& files)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path =
            relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink())
            collectFiles(entry.filePath(), path, files);
        else
            files << path;
    }
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    collectFiles(folder, QString(), files);
    files.sort();
    return files;
}

// The folders a commit made, innermost first; one that holds something stays.
void removeMadeFolders(const QStringList& madeFolders)
{
    for (auto folder = madeFolders.crbegin(); folder != madeFolders.crend(); ++folder)
        QDir().rmdir(*folder);
}

// One call writes out every staged file of that file system before anything is renamed.
bool syncFileSystemOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

// The process's file-mode mask, read without changing it ("Umask:" in /proc/self/status).
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask & 0777);
            }
        }
    }
    return 022;
}

// A rename or nothing: QDir::rename copies a file it cannot rename (onto another file system,
// a card that fails the rename) and leaves the copy cut short, or empty, where the card is full.
bool move(const QString& from, const QString& to)
{
    return platform::moveNoReplace(from, to);
}

QString translated(const char* text)
{
    return QCoreApplication::translate("StagedFolder", text);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool occupied(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// An entry of that name, whatever it is; a link is not followed.
bool present(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool isRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

QString randomSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(
            kChars[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kChars) - 1)]);
    return suffix;
}

// Makes the folders of relativeFolder under target where missing; a link or a file in the way
// fails. The folders made are appended to madeFolders. error: the errno of a folder that could
// not be made, else 0.
bool makeFoldersUnder(const QString& target, const QString& relativeFolder,
                      QStringList& madeFolders, QString& failure, int& error)
{
    error = 0;
    QString relative;
    for (const QString& part : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QString folder = target + QLatin1Char('/') + relative;
        const QFileInfo info(folder);
        if (info.isSymLink() || (info.exists() && !info.isDir())) {
            failure = translated("%1: a file of that name is in the way").arg(relative);
            return false;
        }
        if (info.exists())
            continue;
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
            error = errno;
            failure = translated("%1 could not be made: %2").arg(relative, systemError());
            return false;
        }
        madeFolders.append(folder);
    }
    return true;
}

// The folders of relativeFolder that are not under target yet, outermost first, relative.
void appendMissingFolders(const QString& target, const QString& relativeFolder,
                          QStringList& missing)
{
    QString relative;
    for (const QString& part : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (!present(target + QLatin1Char('/') + relative) && !missing.contains(relative))
            missing.append(relative);
    }
}

// The entry set aside goes back in place of the one the commit moved in, each step one rename,
// so that a kill between steps leaves what the next recovery knows.
bool putBackOver(const QString& staged, const QString& aside, const QString& destination)
{
    if (!isRealFolder(aside) && !isRealFolder(destination))
        return ::rename(QFile::encodeName(aside).constData(),
                        QFile::encodeName(destination).constData()) == 0;
    // A folder cannot be renamed over: the one moved in goes back to where it was staged, as
    // before its move, and a kill then leaves the set-aside entry to be moved back.
    return move(destination, staged) && move(aside, destination);
}

// An entry the commit added goes back where it was staged in one rename, as it came: removed
// file by file, a kill would leave a part of it that no later start knows as the commit's.
bool moveBackToStaging(const QString& destination, const QString& staged)
{
    const QString folder = QFileInfo(staged).path();
    return (isRealFolder(folder) || QDir().mkpath(folder)) && move(destination, staged);
}

// Undoes one move of a cut-short commit where the entry there is still the one it moved in;
// an entry written there since stays, and so does what was set aside for it.
bool undoMoveIn(const QString& target, const QString& staging, const QString& setAside,
                const StagingRecord::MovedIn& entry, StagingJournal::EntryIdentities& identities)
{
    const QString destination = target + QLatin1Char('/') + entry.relative;
    // A link there, or a folder on the way made a link since, leads elsewhere: it stays.
    if (platform::isLinkOrOutside(destination, target))
        return true;
    const QString aside =
        setAside.isEmpty() ? QString() : setAside + QLatin1Char('/') + entry.relative;
    const bool setAsideThere = entry.replaces && !aside.isEmpty() && present(aside);
    const QString staged = staging + QLatin1Char('/') + entry.relative;
    const bool movedIn = !present(staged);
    if (movedIn && identities.holds(destination, entry.identity)) {
        if (setAsideThere)
            return putBackOver(staged, aside, destination);
        if (!entry.replaces)
            return moveBackToStaging(destination, staged);
        qWarning().noquote() << "What" << destination << "replaced is gone; it stays";
        return true;
    }
    // Killed between setting the entry aside and moving the new one in.
    if (setAsideThere && !present(destination) && isRealFolder(QFileInfo(destination).path()))
        return move(aside, destination);
    return true;
}

// The target holds every entry the commit was to move in (moved, or written there since by
// someone else): a complete export stands there.
bool holdsEveryMovedEntry(const StagingRecord& record)
{
    StagingJournal::EntryIdentities identities;
    return std::all_of(
        record.moved.cbegin(), record.moved.cend(), [&](const StagingRecord::MovedIn& entry) {
            const QString destination = record.target + QLatin1Char('/') + entry.relative;
            return !platform::isLinkOrOutside(destination, record.target) &&
                   identities.holds(destination, entry.identity);
        });
}

// What is still set aside has no other copy: the folder stays until it is all back.
bool everythingPutBack(const QString& setAside)
{
    if (setAside.isEmpty() || !present(setAside))
        return true;
    const QStringList kept = filesUnder(setAside);
    if (kept.isEmpty())
        return true;
    qWarning().noquote() << kept.size() << "files could not be put back from" << setAside
                         << "; it is kept";
    return false;
}

bool isSameFile(const QString& path, const QString& other)
{
    struct stat one = {};
    struct stat two = {};
    return ::lstat(QFile::encodeName(path).constData(), &one) == 0 &&
           ::lstat(QFile::encodeName(other).constData(), &two) == 0 && S_ISREG(one.st_mode) &&
           S_ISREG(two.st_mode) && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// A move made as a link and an unlink (where the file system has no rename that refuses to
// replace) and cut short between the two left the file under both names: the move happened,
// and its first name goes, so that the roll-back finds each entry in one place. Whichever way
// the move went (in, aside, or back in an undo), either name going leaves a state it knows.
void finishHalfMoves(const StagingRecord& record, const QString& staging, const QString& setAside)
{
    for (const StagingRecord::MovedIn& entry : record.moved) {
        const QString destination = record.target + QLatin1Char('/') + entry.relative;
        if (platform::isLinkOrOutside(destination, record.target))
            continue;
        const QString staged = staging + QLatin1Char('/') + entry.relative;
        const QString aside =
            setAside.isEmpty() ? QString() : setAside + QLatin1Char('/') + entry.relative;
        QString source;
        if (isSameFile(staged, destination))
            source = staged;
        else if (!aside.isEmpty() && isSameFile(destination, aside))
            source = destination;
        if (source.isEmpty())
            continue;
        const QString other = source == staged ? destination : aside;
        qInfo().noquote() << "Finishing the move of" << source << "to" << other
                          << ", cut short between its link and its unlink";
        if (::unlink(QFile::encodeName(source).constData()) != 0)
            qWarning().noquote() << "Could not remove" << source << ":" << systemError();
    }
}

// A commit that had not moved everything in: the target goes back to what it held before.
bool rollBack(const StagingRecord& record, const QString& staging, const QString& setAside)
{
    if (QFileInfo(record.target).isSymLink()) {
        qWarning().noquote() << record.target << "is a link; nothing is put back through it";
        return false;
    }
    qInfo().noquote() << "A commit into" << record.target
                      << "was cut short; its earlier contents go back";
    bool whole = true;
    StagingJournal::EntryIdentities identities;
    for (auto entry = record.moved.crbegin(); entry != record.moved.crend(); ++entry)
        whole = undoMoveIn(record.target, staging, setAside, *entry, identities) && whole;
    for (auto folder = record.madeFolders.crbegin(); folder != record.madeFolders.crend();
         ++folder) {
        const QString made = record.target + QLatin1Char('/') + *folder;
        // Only when empty: a folder someone filled since stays.
        if (isRealFolder(made))
            QDir().rmdir(made);
    }
    return everythingPutBack(setAside) && whole;
}

// What a StagedFolder of this version noted (noted, as the notes hold it; record, in its folder):
// its own leftovers and nothing else. The set-aside
// folder goes only with a complete export at the target: the older one put back whole, or the
// newer one, which the target holds (this commit's or, endedByLater, a later one's). movedInto:
// the folder its entries went into (whereMovedIn). movedInWhole: the target holds every entry
// it moved in (holdsEveryMovedEntry of the record there), asked only where it decides.
bool recoverRecord(StagingRecord record, const StagingRecord& noted, const QString& movedInto,
                   bool endedByLater, const std::function<bool()>& movedInWhole)
{
    const QString base = QFileInfo(record.target).absolutePath();
    record.target = movedInto;
    if (!isRealFolder(base))
        return true;
    const QString staging = base + QLatin1Char('/') + record.staging;
    const QString setAside =
        record.setAside.isEmpty() ? QString() : base + QLatin1Char('/') + record.setAside;
    // Nothing left in the staging folder does not tell that the commit finished: a PC may have
    // removed the folder. Only a target holding every entry moved in does. A failed roll-back
    // keeps both folders and the note: the set-aside folder may hold the only copy of the
    // earlier contents.
    if (!record.moved.isEmpty() && !endedByLater && !movedInWhole()) {
        // A folder's put-back moves the one moved in back where it was staged.
        if (!present(staging))
            ::mkdir(QFile::encodeName(staging).constData(), 0700);
        finishHalfMoves(record, staging, setAside);
        if (!rollBack(record, staging, setAside))
            return false;
    }
    // Nothing of it is undone any more: noted before its folders go, so that a kill meanwhile
    // leaves a note that ends at the next start, not one that waits for folders gone for good.
    // Where it cannot be written (a full program folder), the folders stay with the note.
    if (!noted.moved.isEmpty() && !noted.complete) {
        StagingRecord undone = noted;
        undone.moved.clear();
        undone.madeFolders.clear();
        if (!StagingJournal::note(undone))
            return false;
    }
    bool whole = true;
    for (const QString& leftover : {setAside, staging}) {
        if (!leftover.isEmpty() && present(leftover)) {
            qInfo().noquote() << "Removing" << leftover << "left by an earlier run";
            whole = platform::removeUnder(base, leftover) && whole;
        }
    }
    return whole;
}

// An earlier version's put-back: the set-aside file goes back to its place under target, over
// the file that stands there. A folder in its place stays, and so does the set-aside file.
bool putBackEarlier(const QString& target, const QString& setAside, const QString& relative)
{
    QStringList made;
    QString failure;
    int error = 0;
    const QString destination = target + QLatin1Char('/') + relative;
    if (!makeFoldersUnder(target, QFileInfo(relative).path(), made, failure, error)) {
        qWarning().noquote() << "Could not put" << relative << "back into" << target << failure;
        return false;
    }
    const QFileInfo existing(destination);
    if (existing.isDir() && !existing.isSymLink())
        return false;
    // One rename over what stands there: nothing of the target is removed on its own.
    return ::rename(QFile::encodeName(setAside + QLatin1Char('/') + relative).constData(),
                    QFile::encodeName(destination).constData()) == 0;
}

// An earlier version's put-back of every file a cut-short commit set aside; false, with the folder
// kept, when one stays.
bool putBackAllEarlier(const QString& target, const QString& setAside)
{
    if (QFileInfo(target).isSymLink()) {
        qWarning().noquote() << target << "is a link; nothing is put back through it and"
                             << setAside << "is kept";
        return false;
    }
    QStringList kept = filesUnder(setAside);
    qInfo().noquote() << "A commit into" << target << "was cut short; putting back" << kept.size()
                      << "files";
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const QString& relative) {
                                  return putBackEarlier(target, setAside, relative);
                              }),
               kept.end());
    if (kept.isEmpty())
        return true;
    qWarning().noquote() << kept.size() << "files could not be put back from" << setAside
                         << "; it is kept";
    return false;
}

// Entries of folder named prefix and six letters or digits, by those six characters; in another
// case too where the folder's file system does not tell cases apart.
QHash<QString, QString> leftoversOf(const QString& folder, const QString& prefix)
{
    QHash<QString, QString> found;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (StagingJournal::isLeftoverIn(folder, name, prefix))
            found.insert(name.right(kSuffixLength), folder + QLatin1Char('/') + name);
    }
    return found;
}

// The six characters of the folders the records name.
QStringList namedSuffixes(const QVector<StagingRecord>& records)
{
    QStringList named;
    for (const StagingRecord& record : records) {
        if (!record.earlierVersion)
            named << record.staging.right(kSuffixLength);
    }
    return named;
}

// An earlier version noted only the target. It made a staging folder first and a set-aside
// folder of the same six characters only while that one stood, so a set-aside folder without
// its staging folder is not one of its leftovers and stays, and so do folders another note
// names: what that note knows of them is not overridden by a note that knows nothing.
// endedByLater: a complete export stands at the target since, and nothing is put back over it.
// movedInto: the folder its files went into (whereMovedIn).
bool recoverEarlierVersion(const QString& target, const QString& movedInto, bool endedByLater)
{
    const QString base = QFileInfo(target).absolutePath();
    if (!isRealFolder(base))
        return true;
    const QHash<QString, QString> staged = leftoversOf(base, rolePrefix(target, "part"));
    const QHash<QString, QString> setAside = leftoversOf(base, rolePrefix(target, "old"));
    const QStringList named = namedSuffixes(StagingJournal::read());
    bool whole = true;
    for (auto part = staged.cbegin(); part != staged.cend(); ++part) {
        // It made folders only: a file of such a name is not one of them.
        if (named.contains(part.key()) || !isRealFolder(part.value()))
            continue;
        const QString old = setAside.value(part.key());
        if (isRealFolder(old)) {
            // Staged files not yet moved in: the commit was cut short.
            const bool cutShort = !endedByLater && !filesUnder(part.value()).isEmpty();
            if (cutShort && !putBackAllEarlier(movedInto, old)) {
                whole = false;
                continue;
            }
            qInfo().noquote() << "Removing" << old << "left by an earlier version";
            whole = platform::removeUnder(base, old) && whole;
        }
        qInfo().noquote() << "Removing" << part.value() << "left by an earlier version";
        whole = platform::removeUnder(base, part.value()) && whole;
    }
    return whole;
}

// The mount an entry lies on; 0 when it is not there.
uint64_t mountOf(const QString& path)
{
    struct statx entry = {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID,
                &entry) != 0)
        return 0;
    if ((entry.stx_mask & STATX_MNT_ID) != 0)
        return entry.stx_mnt_id;
    // A kernel that does not name mounts: the device tells file systems apart.
    return (uint64_t(entry.stx_dev_major) << 32) | entry.stx_dev_minor;
}

// A card or disk is mounted on target: nothing moves into it from beside it but by a copy.
bool isMountedOn(const QString& target, const QString& base)
{
    const uint64_t mount = mountOf(target);
    return mount != 0 && mount != mountOf(base);
}

// Why a target has no identity (TargetIdentities), as an export into it is refused.
ExportRefusal::Reason unresolvedReason(int error)
{
    return error == ENAMETOOLONG ? ExportRefusal::Reason::TooLong
                                 : ExportRefusal::Reason::BrokenLink;
}

// The record with its target in the folder it lies in as the disk knows it, links on the way
// followed, under the name the note gives it, after which its run named its folders beside it.
// An earlier build noted the target as the user wrote it, also through a link.
StagingRecord inItsFolder(StagingRecord record, StagingJournal::TargetIdentities& identities)
{
    const QFileInfo target(record.target);
    record.target =
        QDir::cleanPath(identities.of(target.path()) + QLatin1Char('/') + target.fileName());
    return record;
}

// Where the commit of a record in its folder (inItsFolder) moved its entries: into its target,
// or, where that is itself a link (an earlier build noted it as the user wrote it), into the
// folder the link leads to, identity; its run made its own folders beside the link all the same.
QString whereMovedIn(const StagingRecord& record, const QString& identity)
{
    return QFileInfo(record.target).isSymLink() ? identity : record.target;
}

// The record in its folder is within the device's folders: its target, or, where that is a link,
// the folder beside which its run made its folders and the one the link leads to.
bool isWithinTheDevice(const StagingRecord& record, const QString& identity,
                       StagingJournal::TargetIdentities& identities)
{
    if (!QFileInfo(record.target).isSymLink())
        return StagingJournal::isWithinTheDevice(record.target, identities);
    const QString beside =
        QFileInfo(record.target).path() + QLatin1Char('/') + rolePrefix(record.target, "part");
    return StagingJournal::isWithinTheDevice(beside, identities) &&
           StagingJournal::isWithinTheDevice(identity, identities);
}

// A note in its folder (inItsFolder; noted, as the notes hold it), whose target's identity is
// identity, acted on as its fate says: ended, nothing of it is undone and only its own folders go.
bool recover(const StagingRecord& record, const StagingRecord& noted, const QString& identity,
             bool ended, const std::function<bool()>& movedInWhole,
             StagingJournal::TargetIdentities& identities)
{
    if (!StagingJournal::isExportTarget(record.target, identities)) {
        qWarning().noquote() << "Not acting on the notes for" << record.target
                             << ": a folder of the device or of the program's data, which no "
                                "export writes into";
        return true;
    }
    if (!isRealFolder(QFileInfo(record.target).absolutePath())) {
        qWarning().noquote() << "Not acting on the note for" << record.target
                             << ": the folder it lies in is a link or no folder";
        return true;
    }
    const QString movedInto = whereMovedIn(record, identity);
    return record.earlierVersion ? recoverEarlierVersion(record.target, movedInto, ended)
                                 : recoverRecord(record, noted, movedInto, ended, movedInWhole);
}

// One line for every note a pass keeps for its card, however many: each target once.
void logKept(const QStringList& targets)
{
    if (targets.isEmpty())
        return;
    const QString why = QStringLiteral(": its own folders are not beside its target here (the card "
                                       "it was written for is out, or another is in its place); ");
    if (targets.size() == 1) {
        qWarning().noquote() << "Not acting yet on the note for"
                             << targets.first() + why + QStringLiteral("the note is kept");
        return;
    }
    constexpr qsizetype kNamed = 8;
    QStringList distinct = targets;
    distinct.removeDuplicates();
    QString named = distinct.mid(0, kNamed).join(QStringLiteral(", "));
    if (distinct.size() > kNamed)
        named += QStringLiteral(" and %1 more folders").arg(distinct.size() - kNamed);
    qWarning().noquote() << "Not acting yet on" << targets.size() << "notes, for"
                         << named + why + QStringLiteral("the notes are kept");
}

// The target's name as a leftover of that role names it: ".<name>.<role>-XXXXXX".
QString spelledTarget(const QString& leftover, const char* role)
{
    const qsizetype around = qsizetype(std::strlen(role)) + 3 + kSuffixLength;
    return leftover.mid(1, leftover.size() - around);
}

// What an earlier version's bare note stands for beside target, as notes of this version that
// end it: each staging folder with the set-aside folder of the same six characters. Folders
// another note names are left out.
QVector<StagingRecord> earlierVersionLeftovers(const QString& target, const QStringList& named)
{
    const QString base = QFileInfo(target).absolutePath();
    const QHash<QString, QString> staged = leftoversOf(base, rolePrefix(target, "part"));
    const QHash<QString, QString> setAside = leftoversOf(base, rolePrefix(target, "old"));
    QVector<StagingRecord> records;
    for (auto part = staged.cbegin(); part != staged.cend(); ++part) {
        if (named.contains(part.key()))
            continue;
        StagingRecord record;
        record.staging = QFileInfo(part.value()).fileName();
        // The target as the run that made the folder wrote it, which the note's names follow.
        record.target = base + QLatin1Char('/') + spelledTarget(record.staging, "part");
        const QString old = setAside.value(part.key());
        if (isRealFolder(old) && isRealFolder(part.value()) &&
            QFileInfo(old).fileName() == rolePrefix(record.target, "old") + part.key())
            record.setAside = QFileInfo(old).fileName();
        records << record;
    }
    return records;
}

// An earlier version's note names no folders: a staging folder of the program's form beside its
// target that no other note names is what its run left there.
bool hasUnnamedStagingFolder(const QString& target, const QStringList& named)
{
    const QHash<QString, QString> staged =
        leftoversOf(QFileInfo(target).absolutePath(), rolePrefix(target, "part"));
    for (auto part = staged.cbegin(); part != staged.cend(); ++part) {
        if (!named.contains(part.key()) && isRealFolder(part.value()))
            return true;
    }
    return false;
}

// The notes of a pass (a start, an export into a target, a completion) and what it sees of their
// targets now: each target's identity at once, the rest of a note's sight at its turn (and of the
// later notes for its target), and what each note moved in read at most once.
class NotesSeen
{
public:
    NotesSeen(const QVector<StagingRecord>& records, StagingJournal::TargetIdentities& identities)
        : m_records(records), m_identities(identities), m_sights(records.size()),
          m_looked(records.size(), false), m_named(namedSuffixes(records))
    {
        const QStringList targets = identities.of(records);
        for (qsizetype i = 0; i < records.size(); ++i)
            m_sights[i].identity = targets.at(i);
    }

    const QString& identity(qsizetype i) const { return m_sights.at(i).identity; }
    void ranHere(qsizetype i) { m_sights[i].ranHere = true; }
    // The note in its folder (inItsFolder); its target's identity is there.
    StagingRecord inFolder(qsizetype i) { return inItsFolder(m_records.at(i), m_identities); }

    // Looked at before any note of the pass is acted on, newest first: what a later note left
    // beside the target is seen as it was before that note's own folders go.
    StagingJournal::Fate fate(qsizetype i)
    {
        look(i);
        for (qsizetype later = i + 1; later < m_records.size(); ++later) {
            if (identity(later) == identity(i))
                look(later);
        }
        return StagingJournal::fateOf(i, m_records, m_sights,
                                      [this](qsizetype later) { return movedInWhole(later); });
    }

    // The target of note i holds every entry it moved in.
    bool movedInWhole(qsizetype i)
    {
        const auto known = m_whole.constFind(i);
        if (known != m_whole.cend())
            return *known;
        StagingRecord record = inFolder(i);
        record.target = whereMovedIn(record, identity(i));
        const bool whole = !record.moved.isEmpty() && holdsEveryMovedEntry(record);
        m_whole.insert(i, whole);
        return whole;
    }

private:
    void look(qsizetype i)
    {
        StagingJournal::Sight& sight = m_sights[i];
        if (m_looked.at(i) || sight.identity.isEmpty())
            return;
        m_looked[i] = true;
        const StagingRecord record = inFolder(i);
        sight.folderThere = QFileInfo::exists(QFileInfo(record.target).absolutePath());
        if (record.earlierVersion) {
            sight.ownFoldersThere = hasUnnamedStagingFolder(record.target, m_named);
            return;
        }
        const QString base = QFileInfo(record.target).absolutePath();
        const auto made = [&](const QString& name) {
            return !name.isEmpty() && isRealFolder(base + QLatin1Char('/') + name);
        };
        sight.ownFoldersThere = made(record.staging) || made(record.setAside);
    }

    const QVector<StagingRecord>& m_records;
    StagingJournal::TargetIdentities& m_identities;
    QVector<StagingJournal::Sight> m_sights;
    QVector<bool> m_looked;
    // The six characters of the folders the notes name.
    const QStringList m_named;
    QHash<qsizetype, bool> m_whole;
};

} // namespace

StagedFolder::StagedFolder(const QString& target)
{
    const QString written = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    // Nothing would be written through such a path: said before anything is looked up.
    const ExportRefusal::Reason pathFault = ExportRefusal::ofPath(written, kStagingNameExtra);
    if (pathFault != ExportRefusal::Reason::None) {
        refuse(pathFault, written);
        return;
    }
    int unresolved = 0;
    m_target = m_identities.of(target, &unresolved);
    if (m_target.isEmpty()) {
        refuse(unresolvedReason(unresolved), written);
        return;
    }
    m_base = QFileInfo(m_target).absolutePath();
    // A start does not act on notes for such a folder, so a kill could not be undone there.
    if (!StagingJournal::isExportTarget(m_target)) {
        refuse(ExportRefusal::Reason::OwnFolder, written);
        return;
    }
    if (isMountedOn(m_target, m_base)) {
        refuse(ExportRefusal::Reason::MountPoint, written);
        return;
    }
    recoverLeftovers(m_target, m_identities);
    makeStagingFolder();
}

StagedFolder::~StagedFolder()
{
    if (isValid()) {
        if (m_leftForTheStart)
            return; // noted with its folders, for the next start
        // Gone but moved in whole, it went with its card, and so did its set-aside folder after
        // a complete commit: still there for the start that finds the card back.
        const bool gone = !present(path());
        if (gone ? !m_record.complete || !present(m_target)
                 : !platform::removeUnder(m_base, path()))
            return; // noted, for the next start
        StagingJournal::forget(m_record, m_identities);
    }
    // Only while empty: after a commit the target is in them.
    for (auto folder = m_madeOnTheWay.crbegin(); folder != m_madeOnTheWay.crend(); ++folder)
        ::rmdir(QFile::encodeName(*folder).constData());
}

void StagedFolder::refuse(ExportRefusal::Reason reason, const QString& shown)
{
    qWarning().noquote() << "Not exporting into" << shown << ":" << ExportRefusal::logged(reason);
    m_refusal = reason;
}

void StagedFolder::writeFailed(int error)
{
    if (m_refusal != ExportRefusal::Reason::None)
        return;
    // The staging folder gone went with its card, whatever the call said.
    m_refusal = isValid() && !present(path()) ? ExportRefusal::ofMadeFolder(path(), error)
                                              : ExportRefusal::ofError(error);
    // A rename's errno is not kept: the folders it touched say why.
    for (const QString& folder : {m_target, isValid() ? path() : m_base}) {
        if (m_refusal == ExportRefusal::Reason::None && !folder.isEmpty() && present(folder))
            m_refusal = ExportRefusal::ofFolder(folder);
    }
}

// What name could not be written for: the reason's text where error (or, without one, the
// folders) gives one; else text with name and the system's words. It becomes the failure.
QString StagedFolder::failureOf(int error, const char* text, const QString& name)
{
    const QString system =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : systemError();
    writeFailed(error);
    explain(text, name, system);
    return failure();
}

// The failure where no reason is known yet: text with name and, where it takes them, the
// system's words; in English for the log.
void StagedFolder::explain(const char* text, const QString& name, const QString& system)
{
    if (m_refusal != ExportRefusal::Reason::None || !m_failed.isEmpty())
        return;
    const QString source = QString::fromUtf8(text);
    m_failed = system.isEmpty() ? translated(text).arg(name) : translated(text).arg(name, system);
    m_failedLogged = system.isEmpty() ? source.arg(name) : source.arg(name, system);
}

QString StagedFolder::failure() const
{
    return m_refusal != ExportRefusal::Reason::None ? ExportRefusal::text(m_refusal) : m_failed;
}

QString StagedFolder::loggedFailure() const
{
    return m_refusal != ExportRefusal::Reason::None ? ExportRefusal::logged(m_refusal)
                                                    : m_failedLogged;
}

// The folders on the way to the target that are missing, made as a user expects ("Storage
// Card/New/Out"); each made is noted for the destructor.
bool StagedFolder::makeBase()
{
    QStringList missing;
    for (QString folder = m_base; !present(folder); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString& folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
            m_madeOnTheWay << folder;
        } else if (errno != EEXIST) {
            writeFailed(errno);
            return false;
        }
    }
    return true;
}

QString StagedFolder::besideTarget(const QString& name) const
{
    return name.isEmpty() ? QString() : m_base + QLatin1Char('/') + name;
}

// Noted before it is made, so that no kill leaves a folder nobody knows of.
void StagedFolder::makeStagingFolder()
{
    const bool baseMissing = !present(m_base);
    if (!makeBase())
        return;
    // Folders on the way to targets are there now.
    if (baseMissing)
        m_identities.clear();
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        StagingRecord record;
        record.target = m_target;
        record.staging = rolePrefix(m_target, "part") + randomSuffix();
        record.volume = StagingJournal::volumeOf(m_base);
        const QString folder = besideTarget(record.staging);
        if (present(folder))
            continue;
        // Without the program's folder (a tool run outside a device) nothing is noted.
        const bool noted = StagingJournal::available();
        if (noted && !StagingJournal::note(record)) {
            notesFull();
            return;
        }
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0) {
            m_record = record;
            return;
        }
        const int error = errno;
        if (noted)
            StagingJournal::forget(record, m_identities);
        if (error != EEXIST) {
            writeFailed(error);
            return;
        }
    }
}

void StagedFolder::recoverNotedTargets()
{
    StagingJournal::removeCutShortWrites();
    // Lines that are none of this program's records are dropped; what they left beside a target
    // goes with the next complete export into it.
    QStringList unread;
    const QVector<StagingRecord> records = StagingJournal::read(&unread);
    for (const QString& line : unread)
        qWarning().noquote() << "Not acting on" << line;
    StagingJournal::TargetIdentities identities;
    NotesSeen seen(records, identities);
    QVector<bool> stays(records.size(), false);
    QStringList kept;
    // Newest first: a later commit cut short is undone before an older one is looked at.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (seen.identity(i).isEmpty()) {
            int unresolved = 0;
            identities.of(records.at(i).target, &unresolved);
            qWarning().noquote() << "Keeping the note for" << records.at(i).target
                                 << "without acting on it; an export into it is refused:"
                                 << ExportRefusal::logged(unresolvedReason(unresolved));
            stays[i] = true;
            continue;
        }
        const StagingJournal::Fate fate = seen.fate(i);
        const StagingRecord record = seen.inFolder(i);
        if (fate == StagingJournal::Fate::Keep) {
            // A card that is out, or another in its place, keeps its notes for its return.
            kept << record.target;
            stays[i] = true;
        } else if (!isWithinTheDevice(record, seen.identity(i), identities)) {
            qWarning().noquote() << "Not looking beside" << record.target
                                 << ": a link or outside the device's folders";
        } else {
            stays[i] = !recover(
                record, records.at(i), seen.identity(i), fate == StagingJournal::Fate::End,
                [&] { return seen.movedInWhole(i); }, identities);
        }
    }
    logKept(kept);
    StagingJournal::keepEndingRecords(records, identities, stays);
    QVector<StagingRecord> stay;
    for (int i = 0; i < records.size(); ++i) {
        if (stays.at(i))
            stay << records.at(i);
    }
    if (StagingJournal::available() &&
        (stay.size() != records.size() || !records.isEmpty() || !unread.isEmpty()))
        StagingJournal::write(stay);
}

bool StagedFolder::recoverLeftovers(const QString& target)
{
    StagingJournal::TargetIdentities identities;
    return recoverLeftovers(target, identities);
}

bool StagedFolder::recoverLeftovers(const QString& target,
                                    StagingJournal::TargetIdentities& identities)
{
    const QString identity = identities.of(target);
    const QVector<StagingRecord> records = StagingJournal::read();
    NotesSeen seen(records, identities);
    QVector<bool> stays(records.size(), true);
    QStringList kept;
    bool whole = true;
    // Newest first, as at start.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (identity.isEmpty() || seen.identity(i) != identity)
            continue;
        const StagingJournal::Fate fate = seen.fate(i);
        const StagingRecord record = seen.inFolder(i);
        if (fate == StagingJournal::Fate::Keep)
            kept << record.target; // the folder on this card is another than the note's
        else
            stays[i] = !recover(
                record, records.at(i), identity, fate == StagingJournal::Fate::End,
                [&] { return seen.movedInWhole(i); }, identities);
        whole = whole && !stays.at(i);
    }
    logKept(kept);
    StagingJournal::keepEndingRecords(records, identities, stays);
    QVector<StagingRecord> stay;
    for (int i = 0; i < records.size(); ++i) {
        if (stays.at(i))
            stay << records.at(i);
    }
    if (stay.size() != records.size())
        StagingJournal::write(stay);
    return whole;
}

bool StagedFolder::moveWholeIfMissing(bool& moved)
{
    moved = false;
    if (QFileInfo::exists(m_target))
        return true;
    // An older note for the target is ended only once this export is whole; until then a start
    // must know it is whole by its entries, so they are noted before the move.
    if (hasOlderRecords() && !notePlan(QDir(path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                              QDir::NoDotAndDotDot | QDir::System),
                                       {}))
        return false;
    if (!move(path(), m_target))
        return false;
    // The target is there now, spelled as it is written.
    m_identities.clear();
    if (!recordCompletion()) {
        move(m_target, path());
        return false;
    }
    moved = true;
    // The staging folder was made for this user alone; the new folder gets what a folder made
    // in its place would have had.
    ::chmod(QFile::encodeName(m_target).constData(), 0777 & ~processUmask());
    return true;
}

// One for the target, or one whose target has no identity now: it may lead here once its links
// are mended.
bool StagedFolder::hasOlderRecords()
{
    const QVector<StagingRecord> records = StagingJournal::read();
    return std::any_of(records.cbegin(), records.cend(), [&](const StagingRecord& record) {
        if (record.sameAs(m_record))
            return false;
        const QString identity = m_identities.of(record.target);
        return identity.isEmpty() || identity == m_target;
    });
}

// Every entry is in: the commit is complete once its note says so, in the room the note kept.
// False when it could not be said: the commit is to be undone.
bool StagedFolder::recordCompletion()
{
    if (StagingJournal::available() && !StagingJournal::markComplete(m_record)) {
        notesFull();
        return false;
    }
    m_record.complete = true;
    endOlderRecords();
    removeUnnamedLeftovers();
    return true;
}

void StagedFolder::notesFull()
{
    qWarning().noquote() << "Not exporting into" << m_target
                         << ": the notes of the export could not be written into"
                         << platform::programFolder();
    m_refusal = ExportRefusal::Reason::NotNoted;
}

// The commit is noted complete, which ends every older note for the target whose folders stand
// beside it here (fateOf). One write of the notes says so in each of them, so that their
// leftovers can go now.
//
// The completion keeps what it moved in: a start that finds the target holding all of it, on a
// card where an older note's folders stand, ends that note instead of putting anything back.
void StagedFolder::endOlderRecords()
{
    if (!StagingJournal::available())
        return;
    const QVector<StagingRecord> records = StagingJournal::read();
    // Not found when the notes were lost since: every note for the target is older then.
    const auto own = std::find_if(records.cbegin(), records.cend(),
                                  [&](const StagingRecord& r) { return r.sameAs(m_record); });
    // This completion ends the older notes that its fate rule lets it: it ran on the card there.
    QVector<StagingRecord> decided = records;
    const qsizetype ownIndex = own - records.cbegin();
    if (own == records.cend())
        decided << m_record;
    else
        decided[ownIndex] = m_record;
    NotesSeen seen(decided, m_identities);
    seen.ranHere(ownIndex);
    QStringList named;
    for (const StagingRecord& record : records)
        named << record.staging.right(kSuffixLength);
    QVector<StagingRecord> written;
    QVector<StagingRecord> ended;
    for (auto record = records.cbegin(); record != records.cend(); ++record) {
        const qsizetype i = record - records.cbegin();
        if (record == own) {
            written << m_record;
        } else if (record < own && seen.identity(i) == m_target &&
                   seen.fate(i) == StagingJournal::Fate::End) {
            // Beside its target as its note names it, which may be a link to this one.
            const QVector<StagingRecord> leftovers =
                record->earlierVersion
                    ? earlierVersionLeftovers(inItsFolder(*record, m_identities).target, named)
                    : QVector<StagingRecord>{*record};
            for (StagingRecord leftover : leftovers) {
                // Nothing of it is undone any more: its folders are only removed.
                leftover.moved.clear();
                leftover.madeFolders.clear();
                written << leftover;
                ended << leftover;
            }
        } else {
            written << *record;
        }
    }
    if (ended.isEmpty())
        return;
    if (!StagingJournal::write(written)) {
        qWarning().noquote() << "The older notes for" << m_target
                             << "stay with their leftovers; the completion noted ends them";
        return;
    }
    for (const StagingRecord& leftover : ended) {
        const QString base = QFileInfo(inItsFolder(leftover, m_identities).target).path();
        bool whole = true;
        for (const QString& name : {leftover.setAside, leftover.staging}) {
            const QString path = base + QLatin1Char('/') + name;
            if (!name.isEmpty() && present(path)) {
                qInfo().noquote() << "Removing" << path << "left by an earlier export";
                whole = platform::removeUnder(base, path) && whole;
            }
        }
        if (whole)
            StagingJournal::forget(leftover, m_identities);
    }
}

// The program's own hidden folders beside the target that no readable note names, left by a run
// whose note was cut short or unreadable: the complete export now at the target replaces
// whatever they held.
void StagedFolder::removeUnnamedLeftovers() const
{
    QStringList named = namedSuffixes(StagingJournal::read());
    named << m_record.staging.right(kSuffixLength);
    for (const char* role : {"part", "old"}) {
        const QHash<QString, QString> found = leftoversOf(m_base, rolePrefix(m_target, role));
        for (auto leftover = found.cbegin(); leftover != found.cend(); ++leftover) {
            if (named.contains(leftover.key()) || !isRealFolder(leftover.value()))
                continue;
            qInfo().noquote() << "Removing" << leftover.value() + QLatin1Char(',')
                              << "which no note names, with the complete export into" << m_target;
            platform::removeUnder(m_base, leftover.value());
        }
    }
}

// Notes every entry about to be moved in, what tells it apart, whether it replaces one and the
// folders made for it, before the first move.
bool StagedFolder::notePlan(const QStringList& relatives, const QStringList& foldersToMake)
{
    m_record.setAside = rolePrefix(m_target, "old") + m_record.staging.right(kSuffixLength);
    m_record.madeFolders = foldersToMake;
    m_record.moved.clear();
    StagingJournal::EntryIdentities identities;
    for (const QString& relative : relatives) {
        StagingRecord::MovedIn entry;
        entry.relative = relative;
        entry.replaces = present(m_target + QLatin1Char('/') + relative);
        entry.identity = identities.of(path() + QLatin1Char('/') + relative);
        if (entry.identity.isEmpty())
            return false;
        m_record.moved.append(entry);
    }
    // Without the program's folder (a tool run outside a device) nothing is noted.
    if (StagingJournal::available() && !StagingJournal::note(m_record)) {
        notesFull();
        return false;
    }
    return true;
}

bool StagedFolder::commit()
{
    if (!isValid())
        return false;
    const QString targetName = QFileInfo(m_target).fileName();
    if (!syncFileSystemOf(path())) {
        failureOf(errno, "%1 could not be written: %2", targetName);
        return false;
    }
    bool moved = false;
    if (!moveWholeIfMissing(moved) || moved) {
        if (!moved)
            failureOf(errno, "%1 could not be made: %2", targetName);
        return moved;
    }
    if (!QFileInfo(m_target).isDir()) {
        explain("%1: a file of that name is in the way", targetName);
        return false;
    }
    const QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::NoDotAndDotDot | QDir::System);
    if (!notePlan(names, {})) {
        failureOf(errno, "%1 could not be written: %2", targetName);
        return false;
    }
    // Entries the new ones replace wait here until all are in place; they go with this folder.
    SetAsideFolder replaced(m_base, makeSetAsideFolder());
    if (!replaced.isValid()) {
        failureOf(errno, "%1 could not be written: %2", targetName);
        return false;
    }
    QVector<Move> done;
    for (const QString& name : names) {
        if (!replaceEntry(name, replaced.path(), done)) {
            // The failed move's errno, before the undo's calls.
            const int error = errno;
            qWarning().noquote() << "Could not move" << name << "into" << m_target << ":"
                                 << QString::fromLocal8Bit(std::strerror(error))
                                 << "; nothing was changed";
            if (!noteUndone(undo(done)))
                replaced.keep();
            failureOf(error, "%1 could not be replaced: %2", name);
            return false;
        }
    }
    if (!recordCompletion()) {
        if (!noteUndone(undo(done)))
            replaced.keep();
        return false;
    }
    return true;
}

QString StagedFolder::makeSetAsideFolder()
{
    const QString folder = besideTarget(m_record.setAside);
    return ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 ? folder : QString();
}

bool StagedFolder::replaceEntry(const QString& name, const QString& replaced, QVector<Move>& done)
{
    const QString staged = path() + QLatin1Char('/') + name;
    const QString destination = m_target + QLatin1Char('/') + name;
    if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink()) {
        const QString aside = replaced + QLatin1Char('/') + name;
        if (!move(destination, aside))
            return false;
        done.append({destination, aside});
    }
    if (!move(staged, destination))
        return false;
    done.append({staged, destination});
    return true;
}

bool StagedFolder::undo(const QVector<Move>& done)
{
    bool whole = true;
    for (auto step = done.crbegin(); step != done.crend(); ++step)
        whole = move(step->to, step->from) && whole;
    return whole;
}

bool StagedFolder::noteUndone(bool undone)
{
    StagingRecord ended = m_record;
    ended.moved.clear();
    ended.madeFolders.clear();
    if (undone && (!StagingJournal::available() || StagingJournal::note(ended))) {
        m_record = ended;
        return true;
    }
    qWarning().noquote() << "The commit into" << m_target
                         << "was undone; its folders stay beside it for the next start";
    m_leftForTheStart = true;
    return false;
}

bool StagedFolder::commitFiles(QString& failure)
{
    const QString name = QFileInfo(m_target).fileName();
    if (!isValid() || !syncFileSystemOf(path())) {
        failure = failureOf(errno, "%1 could not be written: %2", name);
        return false;
    }
    bool moved = false;
    if (!moveWholeIfMissing(moved) || moved) {
        if (!moved)
            failure = failureOf(errno, "%1 could not be made: %2", name);
        return moved;
    }
    if (!QFileInfo(m_target).isDir()) {
        explain("%1: a file of that name is in the way", name);
        failure = this->failure();
        return false;
    }
    QStringList files;
    QDirIterator it(path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(path()).relativeFilePath(it.next());
    files.sort();
    QStringList foldersToMake;
    for (const QString& file : files)
        appendMissingFolders(m_target, QFileInfo(file).path(), foldersToMake);
    if (!notePlan(files, foldersToMake)) {
        failure = failureOf(errno, "%1 could not be written: %2", name);
        return false;
    }
    SetAsideFolder replaced(m_base, makeSetAsideFolder());
    if (!replaced.isValid()) {
        failure = failureOf(errno, "%1 could not be written: %2", name);
        return false;
    }
    QVector<Move> done;
    QStringList madeFolders;
    for (const QString& file : files) {
        if (!placeFile(file, replaced.path(), done, madeFolders, failure)) {
            qWarning().noquote() << "Could not move" << file << "into" << m_target
                                 << "; nothing was changed:" << failure;
            if (!noteUndone(undo(done)))
                replaced.keep();
            removeMadeFolders(madeFolders);
            return false;
        }
    }
    if (!recordCompletion()) {
        failure = this->failure();
        if (!noteUndone(undo(done)))
            replaced.keep();
        removeMadeFolders(madeFolders);
        return false;
    }
    return true;
}

bool StagedFolder::placeFile(const QString& relative, const QString& replaced, QVector<Move>& done,
                             QStringList& madeFolders, QString& failure)
{
    int error = 0;
    if (!makeFoldersUnder(m_target, QFileInfo(relative).path(), madeFolders, failure, error)) {
        if (error != 0)
            failure = failureOf(error, "%1 could not be made: %2", relative);
        return false;
    }
    const QString destination = m_target + QLatin1Char('/') + relative;
    const QFileInfo existing(destination);
    if (occupied(existing)) {
        // A folder there is not a file of an earlier export: it is never moved.
        if (existing.isDir() && !existing.isSymLink()) {
            explain("%1: a folder of that name is in the way", relative);
            failure = this->failure();
            return false;
        }
        // Under its own relative path, so that a run killed here can put it back.
        const QString aside = replaced + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(aside).path()) || !move(destination, aside)) {
            failure = failureOf(errno, "%1 could not be replaced: %2", relative);
            return false;
        }
        done.append({destination, aside});
    }
    const QString staged = path() + QLatin1Char('/') + relative;
    if (!move(staged, destination)) {
        failure = failureOf(errno, "%1 could not be replaced: %2", relative);
        return false;
    }
    done.append({staged, destination});
    return true;
}

#include "projectdb/StagingJournal.h"

#include "platform/DevicePaths.h"
#include "platform/FileDescriptor.h"
#include "platform/FileNames.h"
#include "platform/ProgramFile.h"
#include "platform/StorageCards.h"
#include "platform/VolumeIds.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <xxhash.h>

namespace StagingJournal {
namespace {

constexpr int kSuffixLength = 6;
// Far more than the records of any export; the rest of a larger file is not read.
constexpr qint64 kMaxJournalBytes = 16 * 1024 * 1024;
constexpr qint64 kHashChunk = 1024 * 1024;
constexpr int kNameAttempts = 16;
// The one key of the journal's first line.
constexpr char kTemporaryKey[] = "writtenAs";
// Far more than the first line of a write of the journal.
constexpr qint64 kMaxHeaderBytes = 1024;

QString journalPath()
{
    return platform::programFolder() + QStringLiteral("/staging.lst");
}

bool isRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// The path with the links of its longest existing part resolved; the rest as it is written.
QString resolved(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    for (QString existing = clean;; existing = QFileInfo(existing).path()) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + QLatin1Char('/') + clean.mid(existing.size()));
        if (QFileInfo(existing).path() == existing)
            return clean;
    }
}

// As the system follows links one after another before it gives up (ELOOP).
constexpr int kMaxLinksFollowed = 40;

QString joined(const QString& folder, const QString& name)
{
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

bool present(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool sameEntry(const QString& path, const QString& other)
{
    struct stat one = {};
    struct stat two = {};
    return ::lstat(QFile::encodeName(path).constData(), &one) == 0 &&
           ::lstat(QFile::encodeName(other).constData(), &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

struct CloseListing
{
    void operator()(DIR* listing) const { ::closedir(listing); }
};
using FolderHandle = std::unique_ptr<DIR, CloseListing>;

// Name with the case of its letters turned: its ASCII letters where it has any (every file
// system that folds case folds those), else every letter that has another case. Name itself when
// none has.
QString turnedCase(const QString& name)
{
    const bool hasAscii = std::any_of(name.cbegin(), name.cend(),
                                      [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
    QString turned = name;
    for (QChar& c : turned) {
        if (hasAscii && c.unicode() >= 0x80)
            continue;
        c = c.isUpper() ? c.toLower() : c.toUpper();
    }
    return turned;
}

// As the device names folders: a card's file system does not tell cases apart.
bool isSameOrInside(const QString& path, const QString& folder)
{
    return path.compare(folder, Qt::CaseInsensitive) == 0 ||
           path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive);
}

// The device's and the program's own folders, where the program keeps them: the drivers'
// files, the program's folder, and its data folder in "My Documents" and on each card.
QStringList ownFolders()
{
    const QString userData = platform::userDataFolderName();
    QStringList folders{platform::devicesFolder(), platform::programFolder(),
                        platform::nativePath(QStringLiteral("\\My Documents\\") + userData)};
    for (const QString& card : platform::storageCardNames())
        folders << platform::joinSafe(platform::joinSafe(platform::deviceRoot(), card), userData);
    return folders;
}

bool isSafeRelative(const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (!platform::isSafeFileName(part))
            return false;
    }
    return !parts.isEmpty();
}

// Why no record of this program names target; empty when one may.
QString targetFault(const QString& target)
{
    if (!QDir::isAbsolutePath(target))
        return QStringLiteral("its target is no absolute path");
    if (QDir::cleanPath(target) != target)
        return QStringLiteral("its target holds \".\", \"..\" or an empty name on the way");
    if (!platform::isSafeFileName(QFileInfo(target).fileName()))
        return QStringLiteral("its target has no folder name");
    return QString();
}

bool isIdentity(const QByteArray& identity)
{
    if (identity.isEmpty() || identity.size() > 256)
        return false;
    for (const char c : identity) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

// A volume of its own after the type (volumeOf).
bool hasVolume(const QByteArray& volume)
{
    return !volume.isEmpty() && !volume.endsWith(':');
}

// A commit noted entries it moves in, which may have to be undone; an earlier build's note may
// have. A note whose entries were cleared is one a start or a later export ended: only its
// folders are left to go.
bool commitBegun(const StagingRecord& record)
{
    return record.earlierVersion || !record.moved.isEmpty();
}

// "<type>:<volume>" or "<type>:", in lower-case hex (volumeOf).
bool isVolume(const QByteArray& volume)
{
    const qsizetype colon = volume.indexOf(':');
    if (volume.size() > 64 || colon <= 0)
        return false;
    return std::all_of(volume.cbegin(), volume.cend(),
                       [](char c) {
                           return c == ':' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                       }) &&
           volume.count(':') == 1;
}

QJsonObject toJson(const StagingRecord& record)
{
    QJsonArray moved;
    for (const StagingRecord::MovedIn& entry : record.moved)
        moved.append(
            QJsonObject{{QStringLiteral("path"), entry.relative},
                        {QStringLiteral("replaces"), entry.replaces},
                        {QStringLiteral("identity"), QString::fromLatin1(entry.identity)}});
    QJsonObject json{{QStringLiteral("target"), record.target},
                     {QStringLiteral("staging"), record.staging}};
    if (!record.setAside.isEmpty())
        json.insert(QStringLiteral("setAside"), record.setAside);
    if (!record.volume.isEmpty())
        json.insert(QStringLiteral("volume"), QString::fromLatin1(record.volume));
    if (!moved.isEmpty())
        json.insert(QStringLiteral("moved"), moved);
    if (!record.madeFolders.isEmpty())
        json.insert(QStringLiteral("made"), QJsonArray::fromStringList(record.madeFolders));
    if (record.complete)
        json.insert(QStringLiteral("complete"), true);
    return json;
}

// The line markComplete appends: the record's target and staging folder, marked complete.
QByteArray completionLine(const StagingRecord& record)
{
    StagingRecord completion;
    completion.target = record.target;
    completion.staging = record.staging;
    completion.complete = true;
    return QJsonDocument(toJson(completion)).toJson(QJsonDocument::Compact) + '\n';
}

// Room for a completion of each record that is not complete, and for a line break before it.
qint64 roomForCompletions(const QVector<StagingRecord>& records)
{
    qint64 room = 0;
    for (const StagingRecord& record : records) {
        if (!record.complete && !record.earlierVersion)
            room += completionLine(record).size() + 1;
    }
    return room;
}

// Keeps room for bytes in the file without growing it. Only a full folder fails: where the file
// system keeps no such room, a completion that finds no free block undoes its commit.
bool keepRoom(int fd, qint64 bytes)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT;
}

// "staging.lst." and six ASCII letters: the name of a write of the journal until its rename.
bool isTemporaryName(const QString& name)
{
    const QString prefix = QFileInfo(journalPath()).fileName() + QLatin1Char('.');
    return name.size() == prefix.size() + kSuffixLength && name.startsWith(prefix) &&
           std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
           });
}

QString temporaryName()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString name = QFileInfo(journalPath()).fileName() + QLatin1Char('.');
    for (int i = 0; i < kSuffixLength; ++i)
        name += QLatin1Char(
            kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)]);
    return name;
}

// The first line of every write of the journal: the name the write has until its rename, so that
// a start knows a file of that name left by a kill as one of its own.
QByteArray headerNaming(const QString& temporary)
{
    return QJsonDocument(QJsonObject{{QLatin1String(kTemporaryKey), temporary}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

bool isHeader(const QByteArray& line)
{
    if (!line.startsWith("{\"" + QByteArray(kTemporaryKey) + "\":"))
        return false;
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    return json.size() == 1 && json.value(QLatin1String(kTemporaryKey)).isString();
}

// The header of text, written as the file named temporary, fills fd: room kept beyond it, flushed.
bool fillTemporary(int fd, const QString& temporary, const QByteArray& text, qint64 room)
{
    const QByteArray bytes = headerNaming(temporary) + text;
    return platform::writeAll(fd, bytes.constData(), bytes.size()) &&
           keepRoom(fd, bytes.size() + room) && ::fdatasync(fd) == 0;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A file of the program's is a regular file; anything else under its name (a link, a FIFO, a
// device, a folder) is never read, written through, replaced nor waited on.
bool isRegularFile(const QString& path)
{
    struct stat info = {};
    return ::lstat(encoded(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The regular file at path opened for reading, without following a link or waiting for a FIFO
// (one put there since it was looked at); -1 for anything else.
int openRegular(const QString& path)
{
    const int fd =
        ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info = {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to limit bytes of the regular file at path from its start, or up to the first line break
// with firstLine; empty for anything else.
QByteArray readRegular(const QString& path, qint64 limit, bool firstLine = false)
{
    QFile file;
    const int fd = openRegular(path);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return QByteArray();
    }
    return firstLine ? file.readLine(limit) : file.read(limit);
}

// The file made without a name gets path, or, where a file stands there, a temporary name beside
// it (its header rewritten where the first one is taken), which is then renamed over that file.
bool nameUnnamed(int fd, QString temporary, const QString& folder, const QString& path)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(path).constData(),
                 AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    QByteArray named;
    for (int attempt = 1;; ++attempt) {
        named = encoded(folder + QLatin1Char('/') + temporary);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            break;
        if (errno != EEXIST || attempt == kNameAttempts)
            return false;
        temporary = temporaryName();
        const QByteArray header = headerNaming(temporary);
        if (::pwrite(fd, header.constData(), size_t(header.size()), 0) != header.size() ||
            ::fdatasync(fd) != 0)
            return false;
    }
    if (::rename(named.constData(), encoded(path).constData()) == 0)
        return true;
    ::unlink(named.constData());
    return false;
}

// Where the file system makes no file without a name (a FAT card): a file of a temporary name,
// renamed over path.
bool writeNamed(const QString& folder, const QString& path, const QByteArray& text, qint64 room)
{
    QString temporary;
    QByteArray named;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temporary = temporaryName();
        named = encoded(folder + QLatin1Char('/') + temporary);
        fd = ::open(named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == kNameAttempts))
            return false;
    }
    const platform::FileDescriptor file(fd);
    if (fillTemporary(fd, temporary, text, room) &&
        ::rename(named.constData(), encoded(path).constData()) == 0)
        return true;
    ::unlink(named.constData());
    return false;
}

// Writes text, with room kept beyond it, as the file at path in the steps of QSaveFile, so that
// no kill leaves a file cut short there: a file of the same folder, made without a name where
// the file system can, flushed, then named path, or renamed over the file that stands there.
// Each names itself in its first line (headerNaming).
bool replaceFile(const QString& path, const QByteArray& text, qint64 room)
{
    const QString folder = QFileInfo(path).path();
    const platform::FileDescriptor unnamed(
        ::open(encoded(folder).constData(), O_RDWR | O_CLOEXEC | O_TMPFILE, 0666));
    if (unnamed.get() >= 0) {
        const QString temporary = temporaryName();
        return fillTemporary(unnamed.get(), temporary, text, room) &&
               nameUnnamed(unnamed.get(), temporary, folder, path);
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
    return writeNamed(folder, path, text, room);
}

// Appends line to the open journal, after a line break when the last line has none; the file
// is cut back to its size when not all of it is written.
bool appendLine(int fd, QByteArray line)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        return false;
    if (last != '\n')
        line.prepend('\n');
    if (platform::writeAll(fd, line.constData(), line.size()) && ::fdatasync(fd) == 0)
        return true;
    if (::ftruncate(fd, info.st_size) != 0)
        qWarning() << "Could not cut a part of a completion from the notes";
    return false;
}

// Why the entry is none this program notes; empty when it is one.
QString movedFromJson(const QJsonValue& value, StagingRecord::MovedIn& entry)
{
    const QJsonObject json = value.toObject();
    entry.relative = json.value(QStringLiteral("path")).toString();
    entry.replaces = json.value(QStringLiteral("replaces")).toBool();
    entry.identity = json.value(QStringLiteral("identity")).toString().toLatin1();
    if (!isSafeRelative(entry.relative))
        return QStringLiteral("it names an entry outside its target");
    if (!isIdentity(entry.identity))
        return QStringLiteral("an entry it names has no identity");
    return QString();
}

// Only names this program gives its leftovers, beside that target, are taken. Why the record
// is none of this program's; empty when it is one.
QString fromJson(const QJsonObject& json, StagingRecord& record)
{
    record.target = json.value(QStringLiteral("target")).toString();
    record.staging = json.value(QStringLiteral("staging")).toString();
    record.setAside = json.value(QStringLiteral("setAside")).toString();
    record.complete = json.value(QStringLiteral("complete")).toBool();
    record.volume = json.value(QStringLiteral("volume")).toString().toLatin1();
    if (const QString fault = targetFault(record.target); !fault.isEmpty())
        return fault;
    if (json.contains(QStringLiteral("volume")) && !isVolume(record.volume))
        return QStringLiteral("the file system it names is unreadable");
    if (!isLeftoverName(record.staging, rolePrefix(record.target, "part")) ||
        (!record.setAside.isEmpty() &&
         (!isLeftoverName(record.setAside, rolePrefix(record.target, "old")) ||
          record.setAside.right(kSuffixLength) != record.staging.right(kSuffixLength))))
        return QStringLiteral("it names folders this program does not make");
    for (const QJsonValue& value : json.value(QStringLiteral("moved")).toArray()) {
        StagingRecord::MovedIn entry;
        if (const QString fault = movedFromJson(value, entry); !fault.isEmpty())
            return fault;
        record.moved.append(entry);
    }
    for (const QJsonValue& value : json.value(QStringLiteral("made")).toArray()) {
        if (!isSafeRelative(value.toString()))
            return QStringLiteral("it names a folder outside its target");
        record.madeFolders.append(value.toString());
    }
    return QString();
}

// Why the line is no record of this program; empty when it is one.
QString parseLine(const QByteArray& line, StagingRecord& record)
{
    if (line.startsWith('/')) {
        // An earlier version noted the bare target.
        record.target = QString::fromUtf8(line);
        record.earlierVersion = true;
        return targetFault(record.target);
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return QStringLiteral("the line is cut short or unreadable");
    return fromJson(json.object(), record);
}

using HashState = std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)>;
using ReadBuffer = std::unique_ptr<char[]>;

HashState newHashState()
{
    HashState state(XXH3_createState(), &XXH3_freeState);
    if (state && XXH3_128bits_reset(state.get()) != XXH_OK)
        state.reset();
    return state;
}

QByteArray hexOf(const XXH3_state_t& state)
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&state));
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest)
        .toHex();
}

// Hands every byte of the file to add, through buffer (made at its first use, not cleared: the
// pass's one buffer); -1 when it could not be read, else how many bytes.
template <typename AddBytes>
qint64 readBytes(const QString& path, ReadBuffer& buffer, AddBytes add)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    if (!buffer)
        buffer.reset(new char[kHashChunk]);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(buffer.get(), kHashChunk);
        if (got < 0)
            return -1;
        if (got == 0)
            return total;
        add(buffer.get(), got);
        total += got;
    }
}

QByteArray fileIdentity(const QString& path, ReadBuffer& buffer)
{
    const HashState state = newHashState();
    if (!state)
        return QByteArray();
    const qint64 size = readBytes(path, buffer, [&](const char* bytes, qint64 count) {
        XXH3_128bits_update(state.get(), bytes, static_cast<size_t>(count));
    });
    if (size < 0)
        return QByteArray();
    return "c:" + QByteArray::number(size) + ':' + hexOf(*state);
}

void addText(XXH3_state_t& state, const QByteArray& text)
{
    XXH3_128bits_update(&state, text.constData(), static_cast<size_t>(text.size()));
}

// Every entry under a folder by relative path and what it holds; links are not followed.
bool describeFolder(const QString& folder, const QString& relative, XXH3_state_t& state,
                    ReadBuffer& buffer)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        const QString entry = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return false;
        addText(state, entry.toUtf8() + '\0');
        if (S_ISDIR(info.st_mode)) {
            addText(state, "d\n");
            if (!describeFolder(path, entry, state, buffer))
                return false;
        } else if (S_ISREG(info.st_mode)) {
            const QByteArray identity = fileIdentity(path, buffer);
            if (identity.isEmpty())
                return false;
            addText(state, identity + '\n');
        } else if (S_ISLNK(info.st_mode)) {
            addText(state, "l:" + QFile::encodeName(QFile::symLinkTarget(path)) + '\n');
        } else {
            addText(state, "o\n");
        }
    }
    return true;
}

// An earlier version noted "f:<size>:<seconds>.<nanoseconds>:<SHA-256>"; the time is left out.
bool holdsEarlierFile(const QString& path, const QByteArray& identity, ReadBuffer& buffer)
{
    const QList<QByteArray> fields = identity.split(':');
    bool sized = false;
    const qint64 noted = fields.value(1).toLongLong(&sized);
    if (fields.size() != 4 || !sized || fields.at(3).size() != 64)
        return false;
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size != noted)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint64 size = readBytes(path, buffer, [&](const char* bytes, qint64 count) {
        hash.addData(QByteArrayView(bytes, count));
    });
    return size == noted && hash.result().toHex() == fields.at(3).toLower();
}

} // namespace

QString rolePrefix(const QString& target, const char* role)
{
    return QStringLiteral(".") + QFileInfo(target).fileName() + QLatin1Char('.') +
           QLatin1String(role) + QLatin1Char('-');
}

bool isLeftoverIn(const QString& folder, const QString& name, const QString& prefix)
{
    if (isLeftoverName(name, prefix))
        return true;
    if (name.size() != prefix.size() + kSuffixLength ||
        !name.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QString spelled = prefix + name.mid(prefix.size());
    return isLeftoverName(spelled, prefix) && present(folder + QLatin1Char('/') + spelled) &&
           TargetIdentities().listedSpelling(folder, spelled) == name;
}

QString TargetIdentities::of(const QString& target, int* error)
{
    const Identity identity = identityOf(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    if (error)
        *error = identity.error;
    return identity.path;
}

// Each folder on the way is worked out once, from the identity of the folder it lies in: from
// the longest part of the path known already, name by name, without a call for each.
TargetIdentities::Identity TargetIdentities::identityOf(const QString& path)
{
    QString known = path;
    QStringList namesAfter; // innermost first
    auto found = m_identities.constFind(known);
    while (found == m_identities.cend() && known != QLatin1String("/")) {
        const qsizetype slash = known.lastIndexOf(QLatin1Char('/'));
        namesAfter << known.mid(slash + 1);
        known = slash == 0 ? QStringLiteral("/") : known.left(slash);
        found = m_identities.constFind(known);
    }
    Identity identity = found == m_identities.cend() ? Identity{known} : *found;
    for (auto name = namesAfter.crbegin(); name != namesAfter.crend(); ++name) {
        known = joined(known, *name);
        if (identity.error == 0)
            identity = entryIdentity(identity.path, *name);
        m_identities.insert(known, identity);
    }
    return identity;
}

// A link there by the identity of the path it leads to, a name there as its folder lists it, and
// a name not there yet as it is written.
TargetIdentities::Identity TargetIdentities::entryIdentity(const QString& folder,
                                                           const QString& name)
{
    const QString written = joined(folder, name);
    struct stat entry = {};
    if (::lstat(QFile::encodeName(written).constData(), &entry) != 0)
        return {written};
    if (S_ISLNK(entry.st_mode))
        return linkIdentity(written);
    return {joined(folder, listedSpelling(folder, name))};
}

// The system follows the link, and every link after it, or says why it cannot. The path it
// leads to holds no link, unless one was made there since: a bound on the links followed one
// inside the other ends that too.
TargetIdentities::Identity TargetIdentities::linkIdentity(const QString& link)
{
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(link).constData(), nullptr), &std::free);
    if (!real)
        return {QString(), errno};
    if (m_linksFollowed == kMaxLinksFollowed)
        return {QString(), ELOOP};
    ++m_linksFollowed;
    const Identity identity = identityOf(QFile::decodeName(real.get()));
    --m_linksFollowed;
    return identity;
}

QStringList TargetIdentities::of(const QVector<StagingRecord>& records)
{
    QStringList identities;
    identities.reserve(records.size());
    for (const StagingRecord& record : records)
        identities << of(record.target);
    return identities;
}

void TargetIdentities::clear()
{
    m_identities.clear();
    m_listings.clear();
}

// Where the same name in the other case finds no entry, the file system tells cases apart there
// and name is how the folder lists it; where it finds one (the same entry on a card, or another
// of that spelling), the folder's list tells. Several of another case there (Qt folds more
// letters than a card does): the one that is the same entry, where the file system tells. Name
// as it is when none is known.
QString TargetIdentities::listedSpelling(const QString& folder, const QString& name)
{
    const QString turned = turnedCase(name);
    if (turned == name || !present(folder + QLatin1Char('/') + turned))
        return name;
    const Listing& listing = listingOf(folder);
    if (listing.names.contains(name))
        return name;
    const QStringList otherCases = listing.byFoldedCase.value(name.toCaseFolded());
    if (otherCases.size() == 1)
        return otherCases.first();
    const QString spelled = folder + QLatin1Char('/') + name;
    const auto same = std::find_if(otherCases.cbegin(), otherCases.cend(), [&](const QString& o) {
        return sameEntry(spelled, folder + QLatin1Char('/') + o);
    });
    return same == otherCases.cend() ? name : *same;
}

const TargetIdentities::Listing& TargetIdentities::listingOf(const QString& folder)
{
    const auto known = m_listings.constFind(folder);
    if (known != m_listings.cend())
        return *known;
    Listing& listing = m_listings[folder];
    const FolderHandle entries(::opendir(QFile::encodeName(folder).constData()));
    while (entries) {
        const dirent* entry = ::readdir(entries.get());
        if (!entry)
            break;
        const QString listed = QFile::decodeName(entry->d_name);
        listing.names.insert(listed);
        listing.byFoldedCase[listed.toCaseFolded()] << listed;
    }
    return listing;
}

bool isLeftoverName(const QString& name, const QString& prefix)
{
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kSuffixLength)
        return false;
    for (const QChar c : name.mid(prefix.size())) {
        if (c.unicode() >= 0x80 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

QVector<StagingRecord> parse(const QByteArray& text, QStringList* unread)
{
    QVector<StagingRecord> records;
    const QList<QByteArray> lines = text.split('\n');
    // Lines are counted as the notes' lines, without the header of the write.
    qsizetype headers = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        if (isHeader(lines.at(i))) {
            ++headers;
            continue;
        }
        StagingRecord record;
        const QString fault = parseLine(lines.at(i), record);
        if (!fault.isEmpty()) {
            if (unread)
                *unread << (record.target.isEmpty()
                                ? QStringLiteral("line %1 of the notes").arg(i + 1 - headers)
                                : QStringLiteral("the note for ") + record.target) +
                               QStringLiteral(": ") + fault;
            continue;
        }
        auto same = std::find_if(records.begin(), records.end(),
                                 [&](const StagingRecord& r) { return r.sameAs(record); });
        if (same == records.end())
            records.append(record);
        else if (record.complete)
            same->complete = true;
    }
    return records;
}

QByteArray format(const QVector<StagingRecord>& records)
{
    QByteArray text;
    for (const StagingRecord& record : records) {
        if (record.earlierVersion)
            text += record.target.toUtf8();
        else
            text += QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact);
        text += '\n';
    }
    return text;
}

bool available()
{
    return isRealFolder(platform::programFolder());
}

bool isExportTarget(const QString& target)
{
    TargetIdentities identities;
    return isExportTarget(target, identities);
}

bool isExportTarget(const QString& target, TargetIdentities& identities)
{
    // Where a link on the way leads nowhere, its part that stands, resolved.
    const auto real = [&](const QString& path) {
        const QString identity = identities.of(path);
        return identity.isEmpty() ? resolved(path) : identity;
    };
    const QString targetReal = real(target);
    const QStringList own = ownFolders();
    // Holding one: the folders on the way to it (the device root, a card's root, "Program
    // Files", "My Documents") hold it. Their other folders are the user's.
    return std::none_of(own.cbegin(), own.cend(), [&](const QString& folder) {
        const QString ownReal = real(folder);
        return isSameOrInside(ownReal, targetReal) || isSameOrInside(targetReal, ownReal);
    });
}

bool isWithinTheDevice(const QString& path, TargetIdentities& identities)
{
    const QFileInfo entry(path);
    if (path.isEmpty() || entry.isSymLink() || !platform::isSafeFileName(entry.fileName()))
        return false;
    const QString folder = identities.of(entry.path());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QStringList bases{platform::deviceRoot()};
    for (const QString& card : platform::storageCardNames())
        bases << platform::joinSafe(platform::deviceRoot(), card);
    return std::any_of(bases.cbegin(), bases.cend(), [&](const QString& base) {
        const QString real = identities.of(base);
        return !real.isEmpty() && QFileInfo(real).isDir() &&
               (folder == real || folder.startsWith(real + QLatin1Char('/')));
    });
}

QVector<StagingRecord> read(QStringList* unread)
{
    const QString path = journalPath();
    // What is not the program's own goes aside, so that the notes go on being kept.
    if (!platform::claimProgramFile(path))
        return {};
    return parse(readRegular(path, kMaxJournalBytes), unread);
}

bool write(const QVector<StagingRecord>& records)
{
    if (!available())
        return false;
    const QString path = journalPath();
    // A rename over it, or its removal, would take what is not this program's: it goes aside.
    if (!platform::claimProgramFile(path))
        return false;
    if (records.isEmpty())
        return !isRegularFile(path) || QFile::remove(path);
    if (replaceFile(path, format(records), roomForCompletions(records)))
        return true;
    qWarning().noquote() << "Could not note the staging folders in" << path;
    return false;
}

void removeCutShortWrites()
{
    if (!available())
        return;
    const QString folder = platform::programFolder();
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Only a write that names itself in its first line: a file of that name may be the user's.
        if (!isTemporaryName(entry.fileName()) || !isRegularFile(entry.filePath()))
            continue;
        if (readRegular(entry.filePath(), kMaxHeaderBytes, true) != headerNaming(entry.fileName()))
            continue;
        qInfo().noquote() << "Removing" << entry.filePath() + QLatin1Char(',')
                          << "a write of the export notes that a kill cut short";
        platform::removeUnder(folder, entry.filePath());
    }
}

bool note(const StagingRecord& record)
{
    QVector<StagingRecord> records = read();
    auto same = std::find_if(records.begin(), records.end(),
                             [&](const StagingRecord& r) { return r.sameAs(record); });
    if (same == records.end())
        records.append(record);
    else
        *same = record;
    return write(records);
}

bool markComplete(const StagingRecord& record)
{
    if (!available())
        return false;
    const QString path = journalPath();
    if (!platform::claimProgramFile(path))
        return false;
    // Not waiting for a FIFO put there since; appendLine writes only into a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    const bool marked = fd >= 0 && appendLine(fd, completionLine(record));
    if (fd >= 0)
        ::close(fd);
    if (!marked)
        qWarning().noquote() << "Could not note in" << path << "that the commit into"
                             << record.target << "is complete";
    return marked;
}

void keepEndingRecords(const QVector<StagingRecord>& records, TargetIdentities& identities,
                       QVector<bool>& stays)
{
    const auto going = [&](qsizetype i) { return records.at(i).complete && !stays.at(i); };
    bool anyGoing = false;
    for (qsizetype i = 0; i < records.size() && !anyGoing; ++i)
        anyGoing = going(i);
    if (!anyGoing)
        return;
    const QStringList targets = identities.of(records);
    // A staying note that a later completion on its card would end: one with its commit begun.
    // One whose target has no identity now may lead to any target once its links are mended.
    const auto mayEnd = [&](qsizetype later, qsizetype older) {
        const StagingRecord& note = records.at(older);
        return stays.at(older) && !note.complete && commitBegun(note) &&
               (targets.at(older).isEmpty() || targets.at(older) == targets.at(later)) &&
               provablySameCard(note.volume, records.at(later).volume);
    };
    // Targets and cards whose newest completion stays, newest first.
    QSet<QPair<QString, QByteArray>> ending;
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (!records.at(i).complete || records.at(i).moved.isEmpty() || targets.at(i).isEmpty())
            continue;
        const QPair<QString, QByteArray> card{targets.at(i), records.at(i).volume};
        if (stays.at(i)) {
            ending.insert(card);
            continue;
        }
        if (ending.contains(card))
            continue;
        for (qsizetype older = 0; older < i && !stays.at(i); ++older)
            stays[i] = mayEnd(i, older);
        if (stays.at(i))
            ending.insert(card);
    }
}

void forget(const StagingRecord& record, TargetIdentities& identities)
{
    const QVector<StagingRecord> records = read();
    QVector<bool> stays(records.size(), true);
    for (int i = 0; i < records.size(); ++i)
        stays[i] = !records.at(i).sameAs(record);
    if (!stays.contains(false))
        return;
    keepEndingRecords(records, identities, stays);
    QVector<StagingRecord> kept;
    for (int i = 0; i < records.size(); ++i) {
        if (stays.at(i))
            kept << records.at(i);
    }
    if (kept.size() != records.size())
        write(kept);
}

QByteArray volumeOf(const QString& folder)
{
    const platform::FileDescriptor fd(
        ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statfs system = {};
    // A folder that cannot be opened (no leave to read it) is still looked at by its path.
    if (fd.get() < 0 ? ::statfs(encoded(folder).constData(), &system) != 0
                     : ::fstatfs(fd.get(), &system) != 0)
        return QByteArray();
    const auto type = static_cast<quint32>(system.f_type);
    QByteArray volume = QByteArray::number(type, 16) + ':';
    if (fd.get() < 0)
        return volume;
    if (type == MSDOS_SUPER_MAGIC) {
        // Its id in statfs is the slot's device: another card there has the same. A serial of
        // 0 is what a card made without one carries: no id.
        __u32 serial = 0;
        if (::ioctl(fd.get(), FAT_IOCTL_GET_VOLUME_ID, &serial) == 0)
            return serial != 0 ? volume + QByteArray::number(serial, 16) : volume;
        return volume + platform::blockVolumeId(fd.get());
    }
    // These make the id in statfs from the volume's UUID (tmpfs: a new one at each mount).
    if (type != EXT4_SUPER_MAGIC && type != BTRFS_SUPER_MAGIC && type != TMPFS_MAGIC)
        return volume + platform::blockVolumeId(fd.get());
    quint64 id = 0;
    static_assert(sizeof system.f_fsid == sizeof id, "fsid is two 32-bit words");
    std::memcpy(&id, &system.f_fsid, sizeof id);
    if (id != 0)
        volume += QByteArray::number(id, 16);
    return volume;
}

bool provablySameCard(const QByteArray& one, const QByteArray& other)
{
    if (one.isEmpty() || other.isEmpty())
        return true;
    return hasVolume(one) && one == other;
}

Fate fateOf(qsizetype index, const QVector<StagingRecord>& notes, const QVector<Sight>& sights,
            const std::function<bool(qsizetype)>& movedInWhole)
{
    const StagingRecord& note = notes.at(index);
    const Sight& now = sights.at(index);
    if (now.identity.isEmpty())
        return Fate::Keep;
    if (note.complete || !commitBegun(note))
        return now.folderThere ? Fate::End : Fate::Keep;
    // Whatever id the card there carries: a byte copy carries the same.
    if (!now.ownFoldersThere)
        return Fate::Keep;
    for (qsizetype i = index + 1; i < notes.size(); ++i) {
        const StagingRecord& later = notes.at(i);
        const Sight& seen = sights.at(i);
        if (later.earlierVersion || seen.identity != now.identity)
            continue;
        if (seen.ranHere || (later.complete && seen.ownFoldersThere) ||
            (!later.moved.isEmpty() && movedInWhole(i)))
            return Fate::End;
    }
    return Fate::Act;
}

QByteArray EntryIdentities::of(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    if (S_ISREG(info.st_mode))
        return fileIdentity(path, m_buffer);
    if (!S_ISDIR(info.st_mode))
        return QByteArray();
    const HashState state = newHashState();
    if (!state || !describeFolder(path, QString(), *state, m_buffer))
        return QByteArray();
    return "t:" + hexOf(*state);
}

bool EntryIdentities::holds(const QString& path, const QByteArray& identity)
{
    if (identity.startsWith("f:"))
        return holdsEarlierFile(path, identity, m_buffer);
    // An earlier version's folder identity: sizes and times only, so never known to match.
    if (identity.startsWith("d:"))
        return false;
    const QByteArray current = of(path);
    return !current.isEmpty() && current == identity;
}

QByteArray identityOf(const QString& path)
{
    return EntryIdentities().of(path);
}

bool holds(const QString& path, const QByteArray& identity)
{
    return EntryIdentities().holds(path, identity);
}

} // namespace StagingJournal

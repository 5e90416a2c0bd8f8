#include "projectdb/ExportRefusal.h"

#include "platform/DevicePaths.h"
#include "platform/FileNames.h"
#include "platform/StorageCards.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ExportRefusal {
namespace {

// Less room than this left after a failed write: the write failed for want of room.
constexpr qint64 kNearlyFullBytes = 64 * 1024;

// In the context of the staging folder, whose texts they were first.
const char* sourceText(Reason reason)
{
    switch (reason) {
    case Reason::None:
        return nullptr;
    case Reason::OwnFolder:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: the device or the program keeps its own "
                                 "files in that folder. Choose another folder.");
    case Reason::BrokenLink:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: a link on the way to that folder leads "
                                 "nowhere or round in a circle. Choose another folder.");
    case Reason::TooLong:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: a name on the way to that folder, or the "
                                 "whole path, is too long. Choose a shorter name or a folder "
                                 "nearer the top.");
    case Reason::NotWritable:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: the card or that folder cannot be "
                                 "written (read-only or locked). Choose another folder.");
    case Reason::Full:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: there is no room left where that folder "
                                 "lies. Free some room, then export again.");
    case Reason::NotNoted:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: the export could not be noted in the "
                                 "program's folder, which is full or not writable. Free some "
                                 "room on the device, then export again.");
    case Reason::CardGone:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: the card was removed or could not be "
                                 "read. Check the card, then export again.");
    case Reason::MountPoint:
        return QT_TRANSLATE_NOOP("StagedFolder",
                                 "Nothing was exported: that folder is the top of a card or disk, "
                                 "where an export cannot be put in place whole. Choose or make a "
                                 "folder on it.");
    }
    return nullptr;
}

// The link at path, which lstat found, leads nowhere or in a circle.
bool isBrokenLink(const QByteArray& path)
{
    struct stat target = {};
    if (::stat(path.constData(), &target) == 0)
        return false;
    return errno == ENOENT || errno == ELOOP;
}

// In the context of the Shapefile export, whose text it was first.
const char* const kOutsideDevice =
    QT_TRANSLATE_NOOP("cpExportKzx2AsShp",
                      "%1 is a link or leads outside the device's folders: nothing was written.");

bool present(const QString& path)
{
    struct stat entry = {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// The device root and every card's folder (which may be a link to where the card is mounted),
// absolute and clean.
QStringList deviceFolders()
{
    QStringList folders{QDir::cleanPath(QFileInfo(platform::deviceRoot()).absoluteFilePath())};
    for (const QString& card : platform::storageCardNames())
        folders << QDir::cleanPath(
            QFileInfo(platform::joinSafe(platform::deviceRoot(), card)).absoluteFilePath());
    return folders;
}

// The entry the user should hear of when folder is refused: the link on its way, walking up
// from the folder to the device root or a card's folder; the folder itself when no link lies
// below them.
QString refusedEntry(const QString& folder)
{
    const QStringList stops = deviceFolders();
    const QString start = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (QString entry = start; !stops.contains(entry);) {
        const QFileInfo info(entry);
        if (info.isSymLink())
            return entry;
        const QString parent = info.path();
        if (parent == entry)
            break;
        entry = parent;
    }
    return start;
}

} // namespace

Reason ofPath(const QString& target, int extraName)
{
    const QByteArray path =
        QFile::encodeName(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    if (path.size() + extraName >= PATH_MAX)
        return Reason::TooLong;
    const QList<QByteArray> names = path.split('/');
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype extra = i + 1 == names.size() ? extraName : 0;
        if (names.at(i).size() + extra > NAME_MAX)
            return Reason::TooLong;
    }
    // Each entry on the way as it stands; the first that is not there yet ends the walk, as the
    // rest is made.
    QByteArray walked;
    for (const QByteArray& name : names) {
        if (name.isEmpty())
            continue;
        walked += '/' + name;
        struct stat entry = {};
        if (::lstat(walked.constData(), &entry) != 0)
            return errno == ELOOP ? Reason::BrokenLink : Reason::None;
        if (S_ISLNK(entry.st_mode) && isBrokenLink(walked))
            return Reason::BrokenLink;
    }
    return Reason::None;
}

Reason ofError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Reason::Full;
    case EROFS:
    case EACCES:
    case EPERM:
        return Reason::NotWritable;
    case ENAMETOOLONG:
        return Reason::TooLong;
    case ELOOP:
        return Reason::BrokenLink;
    case ENODEV:
    case EIO:
        return Reason::CardGone;
    default:
        return Reason::None;
    }
}

Reason ofFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statvfs room = {};
    if (::statvfs(path.constData(), &room) != 0)
        return Reason::None;
    if ((room.f_flag & ST_RDONLY) != 0)
        return Reason::NotWritable;
    // The immutable flag and the folder's mode show only here.
    if (::access(path.constData(), W_OK) != 0 && ofError(errno) == Reason::NotWritable)
        return Reason::NotWritable;
    if (static_cast<qint64>(room.f_bavail) * static_cast<qint64>(room.f_frsize) < kNearlyFullBytes)
        return Reason::Full;
    return Reason::None;
}

Reason ofMadeFolder(const QString& folder, int error)
{
    // A file system taken out under open files may answer them with anything.
    struct stat entry = {};
    if (::lstat(QFile::encodeName(folder).constData(), &entry) != 0 &&
        (errno == ENOENT || ofError(errno) == Reason::CardGone))
        return Reason::CardGone;
    const Reason said = ofError(error);
    return said != Reason::None ? said : ofFolder(folder);
}

bool leadsOutsideDevice(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A link on the way that leads nowhere is ofPath's to name.
    if (ofPath(clean, 0) != Reason::None)
        return false;
    if (QFileInfo(clean).isSymLink())
        return true;
    // The part not there yet is made inside what is there.
    QString there = clean;
    while (!present(there) && QFileInfo(there).path() != there)
        there = QFileInfo(there).path();
    const QString real = QFileInfo(there).canonicalFilePath();
    const QStringList bases = deviceFolders();
    return std::none_of(bases.cbegin(), bases.cend(), [&](const QString& base) {
        const QString realBase = QFileInfo(base).canonicalFilePath();
        return !realBase.isEmpty() &&
               (real == realBase || real.startsWith(realBase + QLatin1Char('/')));
    });
}

QString outsideDeviceText(const QString& folder)
{
    return QCoreApplication::translate("cpExportKzx2AsShp", kOutsideDevice)
        .arg(QFileInfo(refusedEntry(folder)).fileName());
}

QString text(Reason reason)
{
    const char* source = sourceText(reason);
    return source ? QCoreApplication::translate("StagedFolder", source) : QString();
}

QString logged(Reason reason)
{
    return QString::fromUtf8(sourceText(reason));
}

} // namespace ExportRefusal

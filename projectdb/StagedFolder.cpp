#include "projectdb/StagedFolder.h"

#include "platform/DevicePaths.h"
#include "platform/FileNames.h"
#include "platform/StorageCards.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSuffixLength = 6; // QTemporaryDir's XXXXXX

// ".<name>.<role>-", the start of the name of a staging ("part") or set-aside ("old") folder.
QString rolePrefix(const QString& target, const char* role)
{
    return QStringLiteral(".") + QFileInfo(target).fileName() + QLatin1Char('.') +
           QLatin1String(role) + QLatin1Char('-');
}

QString stagingTemplate(const QString& target)
{
    const QFileInfo info(target);
    QDir().mkpath(info.absolutePath());
    return info.absolutePath() + QLatin1Char('/') + rolePrefix(target, "part") +
           QString(kSuffixLength, QLatin1Char('X'));
}

// The six letters or digits after prefix, when entry is named so; empty otherwise.
QString suffixOf(const QString& entry, const QString& prefix)
{
    if (!entry.startsWith(prefix) || entry.size() != prefix.size() + kSuffixLength)
        return QString();
    const QString suffix = entry.mid(prefix.size());
    for (const QChar c : suffix) {
        if (c.unicode() >= 0x80 || !c.isLetterOrNumber())
            return QString();
    }
    return suffix;
}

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

bool move(const QString& from, const QString& to)
{
    return QDir().rename(from, to); // refuses an existing target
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

// Makes the folders of relativeFolder under target where missing; a link or a file in the way
// fails. The folders made are appended to madeFolders.
bool makeFoldersUnder(const QString& target, const QString& relativeFolder,
                      QStringList& madeFolders, QString& failure)
{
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
        if (!QDir().mkdir(folder)) {
            failure = translated("%1 could not be made: %2").arg(relative, systemError());
            return false;
        }
        madeFolders.append(folder);
    }
    return true;
}

// Moves the set-aside file back to its place under target, over the new one a cut-short commit
// put there. A folder in its place stays, and so does the set-aside file.
bool putBack(const QString& target, const QString& setAside, const QString& relative)
{
    QStringList made;
    QString failure;
    const QString destination = target + QLatin1Char('/') + relative;
    if (!makeFoldersUnder(target, QFileInfo(relative).path(), made, failure)) {
        qWarning().noquote() << "Could not put" << relative << "back into" << target << failure;
        return false;
    }
    const QFileInfo existing(destination);
    if (existing.isDir() && !existing.isSymLink())
        return false;
    if (occupied(existing) && !QFile::remove(destination))
        return false;
    return move(setAside + QLatin1Char('/') + relative, destination);
}

// Puts back every file a cut-short commit set aside; false, with the folder kept, when one stays.
bool putBackAll(const QString& target, const QString& setAside)
{
    if (QFileInfo(target).isSymLink()) {
        qWarning().noquote() << target << "is a link; nothing is put back through it and"
                             << setAside << "is kept";
        return false;
    }
    QStringList kept = filesUnder(setAside);
    qInfo().noquote() << "A commit into" << target << "was cut short; putting back" << kept.size()
                      << "files";
    kept.erase(std::remove_if(
                   kept.begin(), kept.end(),
                   [&](const QString& relative) { return putBack(target, setAside, relative); }),
               kept.end());
    if (kept.isEmpty())
        return true;
    qWarning().noquote() << kept.size() << "files could not be put back from" << setAside
                         << "; it is kept";
    return false;
}

// Entries of folder named prefix and six letters or digits, by those six characters.
QHash<QString, QString> leftoversOf(const QString& folder, const QString& prefix)
{
    QHash<QString, QString> found;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString suffix = suffixOf(name, prefix);
        if (!suffix.isEmpty())
            found.insert(suffix, folder + QLatin1Char('/') + name);
    }
    return found;
}

bool isRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

constexpr qint64 kMaxNotedBytes = 64 * 1024;

// Targets of StagedFolders that have not ended, one absolute path a line.
QString notedTargetsFile()
{
    return platform::programFolder() + QStringLiteral("/staging.lst");
}

QStringList notedTargets()
{
    QFile file(notedTargetsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList targets;
    for (const QByteArray& line : file.read(kMaxNotedBytes).split('\n')) {
        const QString target = QString::fromUtf8(line);
        if (QDir::isAbsolutePath(target) && QDir::cleanPath(target) == target &&
            !targets.contains(target))
            targets << target;
    }
    return targets;
}

// Without the program's folder (a tool run outside a device) nothing is noted.
void writeNotedTargets(const QStringList& targets)
{
    if (!isRealFolder(platform::programFolder()))
        return;
    if (targets.isEmpty()) {
        QFile::remove(notedTargetsFile());
        return;
    }
    QSaveFile file(notedTargetsFile());
    const QByteArray lines = targets.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.commit())
        qWarning().noquote() << "Could not note the staging folders in" << notedTargetsFile();
}

} // namespace

StagedFolder::StagedFolder(const QString& target)
    : m_target(QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
{
    recoverLeftovers(m_target);
    QStringList noted = notedTargets();
    if (!noted.contains(m_target))
        writeNotedTargets(noted << m_target);
    m_staging.emplace(stagingTemplate(m_target));
}

StagedFolder::~StagedFolder()
{
    m_staging.reset();
    QStringList noted = notedTargets();
    if (noted.removeAll(m_target) > 0)
        writeNotedTargets(noted);
}

void StagedFolder::recoverNotedTargets()
{
    QStringList stay;
    for (const QString& target : notedTargets()) {
        // A card that is out keeps its targets for the start it is back.
        if (!QFileInfo::exists(QFileInfo(target).absolutePath()))
            stay << target;
        else if (platform::isLinkOrOutsideDevice(target))
            qWarning().noquote() << "Not looking beside" << target
                                 << ": a link or outside the device's folders";
        else if (!recoverLeftovers(target))
            stay << target;
    }
    writeNotedTargets(stay);
}

bool StagedFolder::recoverLeftovers(const QString& target)
{
    const QString clean = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    const QString base = QFileInfo(clean).absolutePath();
    if (!isRealFolder(base))
        return true;
    const QHash<QString, QString> staged = leftoversOf(base, rolePrefix(clean, "part"));
    const QHash<QString, QString> setAside = leftoversOf(base, rolePrefix(clean, "old"));
    bool whole = true;
    for (auto old = setAside.cbegin(); old != setAside.cend(); ++old) {
        const QString part = staged.value(old.key());
        // Staged files not yet moved in: the commit was cut short, and what it set aside goes
        // back. Otherwise it had ended, and the set-aside files are the ones it replaced.
        const bool cutShort = isRealFolder(old.value()) && !part.isEmpty() && isRealFolder(part) &&
                              !filesUnder(part).isEmpty();
        if (cutShort && !putBackAll(clean, old.value())) {
            whole = false;
            continue;
        }
        whole = platform::removeUnder(base, old.value()) && whole;
    }
    for (const QString& part : staged) {
        qInfo().noquote() << "Removing" << part << "left by an earlier run";
        whole = platform::removeUnder(base, part) && whole;
    }
    return whole;
}

bool StagedFolder::moveWholeIfMissing(bool& moved)
{
    moved = false;
    if (QFileInfo::exists(m_target))
        return true;
    if (!move(path(), m_target))
        return false;
    m_staging->setAutoRemove(false);
    moved = true;
    // The staging folder was made for this user alone; the new folder gets what a folder made
    // in its place would have had.
    ::chmod(QFile::encodeName(m_target).constData(), 0777 & ~processUmask());
    return true;
}

bool StagedFolder::commit()
{
    if (!isValid() || !syncFileSystemOf(path()))
        return false;
    bool moved = false;
    if (!moveWholeIfMissing(moved) || moved)
        return moved;
    if (!QFileInfo(m_target).isDir())
        return false;
    // Entries the new ones replace wait here until all are in place; they go with this folder.
    const SetAsideFolder replaced(QFileInfo(m_target).absolutePath(), makeSetAsideFolder());
    if (!replaced.isValid())
        return false;
    QVector<Move> done;
    const QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        if (!replaceEntry(name, replaced.path(), done)) {
            qWarning() << "Could not move" << name << "into" << m_target << "; nothing was changed";
            undo(done);
            return false;
        }
    }
    return true;
}

QString StagedFolder::makeSetAsideFolder() const
{
    const QString folder = QFileInfo(m_target).absolutePath() + QLatin1Char('/') +
                           rolePrefix(m_target, "old") + path().right(kSuffixLength);
    return QDir().mkdir(folder) ? folder : QString();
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

void StagedFolder::undo(const QVector<Move>& done)
{
    for (auto step = done.crbegin(); step != done.crend(); ++step)
        move(step->to, step->from);
}

bool StagedFolder::commitFiles(QString& failure)
{
    const QString name = QFileInfo(m_target).fileName();
    if (!isValid() || !syncFileSystemOf(path())) {
        failure = translated("%1 could not be written: %2").arg(name, systemError());
        return false;
    }
    bool moved = false;
    if (!moveWholeIfMissing(moved) || moved) {
        if (!moved)
            failure = translated("%1 could not be made: %2").arg(name, systemError());
        return moved;
    }
    if (!QFileInfo(m_target).isDir()) {
        failure = translated("%1: a file of that name is in the way").arg(name);
        return false;
    }
    const SetAsideFolder replaced(QFileInfo(m_target).absolutePath(), makeSetAsideFolder());
    if (!replaced.isValid()) {
        failure = translated("%1 could not be written: %2").arg(name, systemError());
        return false;
    }
    QStringList files;
    QDirIterator it(path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(path()).relativeFilePath(it.next());
    files.sort();
    QVector<Move> done;
    QStringList madeFolders;
    for (const QString& file : files) {
        if (!placeFile(file, replaced.path(), done, madeFolders, failure)) {
            qWarning().noquote() << "Could not move" << file << "into" << m_target
                                 << "; nothing was changed:" << failure;
            undo(done);
            for (auto folder = madeFolders.crbegin(); folder != madeFolders.crend(); ++folder)
                QDir().rmdir(*folder);
            return false;
        }
    }
    return true;
}

bool StagedFolder::placeFile(const QString& relative, const QString& replaced, QVector<Move>& done,
                             QStringList& madeFolders, QString& failure)
{
    if (!makeFoldersUnder(m_target, QFileInfo(relative).path(), madeFolders, failure))
        return false;
    const QString destination = m_target + QLatin1Char('/') + relative;
    const QFileInfo existing(destination);
    if (occupied(existing)) {
        // A folder there is not a file of an earlier export: it is never moved.
        if (existing.isDir() && !existing.isSymLink()) {
            failure = translated("%1: a folder of that name is in the way").arg(relative);
            return false;
        }
        // Under its own relative path, so that a run killed here can put it back.
        const QString aside = replaced + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(aside).path()) || !move(destination, aside)) {
            failure = translated("%1 could not be replaced: %2").arg(relative, systemError());
            return false;
        }
        done.append({destination, aside});
    }
    const QString staged = path() + QLatin1Char('/') + relative;
    if (!move(staged, destination)) {
        failure = translated("%1 could not be replaced: %2").arg(relative, systemError());
        return false;
    }
    done.append({staged, destination});
    return true;
}

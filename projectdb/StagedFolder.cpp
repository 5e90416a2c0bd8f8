#include "projectdb/StagedFolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString stagingTemplate(const QString& target, const char* role)
{
    const QFileInfo info(target);
    QDir().mkpath(info.absolutePath());
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QLatin1String(role) + QStringLiteral("-XXXXXX");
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

} // namespace

StagedFolder::StagedFolder(const QString& target)
    : m_target(QDir::cleanPath(target)), m_staging(stagingTemplate(target, "part"))
{}

bool StagedFolder::moveWholeIfMissing(bool& moved)
{
    moved = false;
    if (QFileInfo::exists(m_target))
        return true;
    if (!move(path(), m_target))
        return false;
    m_staging.setAutoRemove(false);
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
    const QTemporaryDir replaced(stagingTemplate(m_target, "old"));
    if (!replaced.isValid())
        return false;
    QVector<Move> done;
    const QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        if (!replaceEntry(name, replaced, done)) {
            qWarning() << "Could not move" << name << "into" << m_target << "; nothing was changed";
            undo(done);
            return false;
        }
    }
    return true;
}

bool StagedFolder::replaceEntry(const QString& name, const QTemporaryDir& replaced,
                                QVector<Move>& done)
{
    const QString staged = path() + QLatin1Char('/') + name;
    const QString destination = m_target + QLatin1Char('/') + name;
    if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink()) {
        const QString aside = replaced.path() + QLatin1Char('/') + name;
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
    const QTemporaryDir replaced(stagingTemplate(m_target, "old"));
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
        if (!placeFile(file, replaced, done, madeFolders, failure)) {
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

bool StagedFolder::placeFile(const QString& relative, const QTemporaryDir& replaced,
                             QVector<Move>& done, QStringList& madeFolders, QString& failure)
{
    if (!makeFolders(QFileInfo(relative).path(), madeFolders, failure))
        return false;
    const QString destination = m_target + QLatin1Char('/') + relative;
    const QFileInfo existing(destination);
    if (occupied(existing)) {
        // A folder there is not a file of an earlier export: it is never moved.
        if (existing.isDir() && !existing.isSymLink()) {
            failure = translated("%1: a folder of that name is in the way").arg(relative);
            return false;
        }
        const QString aside = replaced.path() + QLatin1Char('/') + QString::number(done.size());
        if (!move(destination, aside)) {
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

bool StagedFolder::makeFolders(const QString& relativeFolder, QStringList& madeFolders,
                               QString& failure)
{
    QString relative;
    for (const QString& part : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QString folder = m_target + QLatin1Char('/') + relative;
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

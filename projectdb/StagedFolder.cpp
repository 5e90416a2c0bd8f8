#include "projectdb/StagedFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <fcntl.h>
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

bool move(const QString& from, const QString& to)
{
    return QDir().rename(from, to); // refuses an existing target
}

} // namespace

StagedFolder::StagedFolder(const QString& target)
    : m_target(QDir::cleanPath(target)), m_staging(stagingTemplate(target, "part"))
{}

bool StagedFolder::commit()
{
    if (!isValid() || !syncFileSystemOf(path()))
        return false;
    if (!QFileInfo::exists(m_target)) {
        if (!move(path(), m_target))
            return false;
        m_staging.setAutoRemove(false);
        return true;
    }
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

#include "projectdb/featurelibdb/ShapefileParts.h"

#include "platform/FileNames.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool flushToCard(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

ShapefileParts::ShapefileParts(const QString& folder, const QString& baseName)
    : m_folder(folder), m_baseName(baseName),
      m_folderFd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{}

QString ShapefileParts::temporaryPrefix() const
{
    return QLatin1Char('.') + m_baseName + QStringLiteral(".part.");
}

QString ShapefileParts::temporaryPath() const
{
    return m_folder + QLatin1Char('/') + temporaryPrefix() + QStringLiteral("shp");
}

QString ShapefileParts::driverFolder() const
{
    return m_folderFd.get() < 0 ? m_folder
                                : QStringLiteral("/proc/self/fd/%1").arg(m_folderFd.get());
}

QString ShapefileParts::driverPath() const
{
    return driverFolder() + QLatin1Char('/') + temporaryPrefix() + QStringLiteral("shp");
}

QString ShapefileParts::withFolderNamed(QString text, const QString& name) const
{
    return text.replace(driverFolder(), name);
}

QString ShapefileParts::finalPath() const
{
    return m_folder + QLatin1Char('/') + m_baseName + QStringLiteral(".shp");
}

QStringList ShapefileParts::temporaryNames() const
{
    QStringList names;
    const QString prefix = temporaryPrefix();
    const QStringList entries = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries)
        if (name.startsWith(prefix) && name.size() > prefix.size())
            names.append(name);
    return names;
}

void ShapefileParts::startWriteback() const
{
    for (const QString& name : temporaryNames()) {
        const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
}

void ShapefileParts::removeTemporary() const
{
    for (const QString& name : temporaryNames())
        platform::removeUnder(m_folder, m_folder + QLatin1Char('/') + name);
}

bool ShapefileParts::commit() const
{
    const QStringList names = temporaryNames();
    bool flushed = !names.isEmpty();
    for (const QString& name : names)
        flushed = flushed && flushToCard(m_folder + QLatin1Char('/') + name);
    if (!flushed) {
        removeTemporary();
        return false;
    }
    const int prefixSize = static_cast<int>(temporaryPrefix().size());
    for (const QString& name : names) {
        const QString from = m_folder + QLatin1Char('/') + name;
        const QString to =
            m_folder + QLatin1Char('/') + m_baseName + QLatin1Char('.') + name.mid(prefixSize);
        // rename() replaces the previous file of that name in one step.
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) !=
            0) {
            qWarning() << "Could not rename" << from << "to" << to;
            removeTemporary();
            return false;
        }
    }
    return true;
}

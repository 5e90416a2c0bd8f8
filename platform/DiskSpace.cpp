/*
 * Answers how many bytes can still be written below a path: first from the override file, then,
 * when no entry there holds the path, from statvfs. The override file is read again on each call,
 * so an edit counts at once.
 */
#include "platform/DiskSpace.h"

#include "platform/DevicePaths.h"

#include <QDir>
#include <QFile>

#include <sys/statvfs.h>

namespace platform {

namespace {

bool holds(const QString& folder, const QString& path)
{
    // The added slash keeps "/mnt/card2" from counting as inside "/mnt/card".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The override for the path, when the override file names a folder that holds it.
bool overriddenFreeBytes(const QString& nativePath, quint64& bytes)
{
    QFile file(devicesFolder() + QLatin1Char('/') + freeSpaceOverrideFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString path = QDir::cleanPath(nativePath);
    qsizetype bestLength = -1;
    while (!file.atEnd()) {
        // Entry: folder, tab, decimal byte count.
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const quint64 value = line.mid(tab + 1).trimmed().toULongLong(&ok);
        const QString folder = QDir::cleanPath(line.left(tab).trimmed());
        // Only a strictly longer folder replaces the best so far, so of two entries for the same
        // folder the first stands. bytes stays untouched until an entry fits.
        if (!ok || folder.isEmpty() || !holds(folder, path) || folder.size() <= bestLength)
            continue;
        bestLength = folder.size();
        bytes = value;
    }
    return bestLength >= 0;
}

} // namespace

QString freeSpaceOverrideFile()
{
    return QStringLiteral("freespace");
}

bool freeBytes(const QString& nativePath, quint64& bytes)
{
    if (overriddenFreeBytes(nativePath, bytes))
        return true;
    struct statvfs info = {};
    if (::statvfs(QFile::encodeName(nativePath).constData(), &info) != 0)
        return false;
    // Both factors are widened first: 2,000,000 blocks of 4096 bytes make 8,192,000,000, more than
    // 32 bits hold.
    bytes = static_cast<quint64>(info.f_bavail) * static_cast<quint64>(info.f_frsize);
    return true;
}

} // namespace platform

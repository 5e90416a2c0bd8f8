/*
 * Turns names into paths and guards removals, so that a name or a linked folder does not lead out
 * of the base. Names are checked as text alone; the checks on whole paths ask the file system. A
 * name from keptAsideName is not reserved, since nothing is created for it.
 */
#include "platform/FileNames.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

constexpr int kMaxKeptPerSecond = 100;

// True when path names an entry strictly inside base once symbolic links in its folders are
// resolved; the entry itself may be a link, which is removed and never followed.
bool isStrictlyUnder(const QString& base, const QString& path)
{
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QFileInfo entry(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString realFolder = QFileInfo(entry.absolutePath()).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so a missing base or parent
    // folder counts as outside.
    if (realBase.isEmpty() || realFolder.isEmpty() || !isSafeFileName(entry.fileName()))
        return false;
    return realFolder == realBase || realFolder.startsWith(realBase + QLatin1Char('/'));
}

bool removeEntry(const QString& path)
{
    const QFileInfo info(path);
    // isDir() follows links, so the link test has to come first: a link to a folder is unlinked
    // here and the folder's contents stay.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    const QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Depth first, since rmdir takes only an empty folder. The first failure stops the walk, and
    // what was removed before it stays removed.
    for (const QString& entry : entries)
        if (!removeEntry(path + QLatin1Char('/') + entry))
            return false;
    return QDir().rmdir(path);
}

} // namespace

bool isSafeFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString joinSafe(const QString& base, const QString& name)
{
    if (!isSafeFileName(name))
        return QString();
    return QDir::cleanPath(base) + QLatin1Char('/') + name;
}

bool isLinkOrOutside(const QString& path, const QString& base)
{
    return path.isEmpty() || QFileInfo(path).isSymLink() || !isStrictlyUnder(base, path);
}

bool removeUnder(const QString& base, const QString& path)
{
    if (!isStrictlyUnder(base, path))
        return false;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, which must still be removable.
    if (!info.exists() && !info.isSymLink())
        return false;
    return removeEntry(QFileInfo(path).absoluteFilePath());
}

QString keptAsideName(const QString& path)
{
    const QString stamp = QDateTime::fromMSecsSinceEpoch(Clock::nowMSecs(), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = path + u'.' + stamp + QStringLiteral(".bad");
    for (int n = 1; QFileInfo(kept).exists() || QFileInfo(kept).isSymLink(); ++n) {
        // By now the plain name and "-1" to "-99" are taken, a hundred in all.
        if (n == kMaxKeptPerSecond)
            return QString();
        kept = path + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bad");
    }
    return kept;
}

} // namespace platform

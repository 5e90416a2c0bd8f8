#include "platform/SaveFolders.h"

#include "platform/DevicePaths.h"
#include "platform/SaveFile.h"
#include "platform/StorageCards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace platform {
namespace {

// Larger than kMaxSaveFolders paths of any length a file system takes.
constexpr qint64 kMaxListBytes = kMaxSaveFolders * 4096;

QMutex g_mutex;

QString listPath()
{
    return programFolder() + QStringLiteral("/save-folders.lst");
}

// Folders a start looks in whatever the list says.
bool isProgramsOwn(const QString& folder)
{
    const QString program = QDir::cleanPath(programFolder());
    return folder == program || folder == program + QStringLiteral("/camera") ||
           folder == QDir::cleanPath(deviceRoot());
}

// A folder an export stages under the program's temporary form: its notes undo what a kill left.
bool isStaged(const QString& folder)
{
    const QStringList names = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(names.cbegin(), names.cend(), isSaveTemporary);
}

QStringList readList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList folders;
    const QByteArray text = file.read(kMaxListBytes);
    for (const QByteArray& line : text.split('\n')) {
        const QString folder = QString::fromUtf8(line);
        if (QDir::isAbsolutePath(folder) && QDir::cleanPath(folder) == folder &&
            !folders.contains(folder))
            folders << folder;
    }
    while (folders.size() > kMaxSaveFolders)
        folders.removeFirst();
    return folders;
}

QByteArray listText(const QStringList& folders)
{
    QByteArray text;
    for (const QString& folder : folders)
        text += folder.toUtf8() + '\n';
    return text;
}

} // namespace

void noteSaveFolder(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (isProgramsOwn(cleaned) || isStaged(cleaned))
        return;
    QMutexLocker lock(&g_mutex);
    const QString path = listPath();
    QStringList folders = readList(path);
    if (folders.contains(cleaned) || isLinkOrOutsideDevice(cleaned))
        return;
    folders << cleaned;
    while (folders.size() > kMaxSaveFolders)
        folders.removeFirst();
    // Without the note a kill would leave the temporary for good, but the save itself goes on:
    // a full program folder must not stop a save onto the card.
    saveWhole(path, listText(folders));
}

QString saveTemporaryTemplate(const QString& target)
{
    const QFileInfo info(target);
    noteSaveFolder(info.absolutePath());
    return info.absolutePath() + QLatin1Char('/') + saveTemporaryPrefix(info.fileName()) +
           QStringLiteral("XXXXXX");
}

QStringList notedSaveFolders()
{
    QMutexLocker lock(&g_mutex);
    return readList(listPath());
}

} // namespace platform

#include "platform/SaveFolders.h"

#include "platform/DevicePaths.h"
#include "platform/ProgramFile.h"
#include "platform/SaveFile.h"
#include "platform/StorageCards.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Larger than kMaxSaveFolders paths of any length a file system takes.
constexpr qint64 kMaxListBytes = kMaxSaveFolders * 4096;

// One thread at a time reads, changes and writes the list; others leave their folders in the
// queue and wait until a write took them in. No lock is held while the list is read or written.
std::mutex g_mutex;
std::condition_variable g_written;
QStringList g_queued;      // folders to note, oldest first
quint64 g_noted = 0;       // notes made so far
quint64 g_writtenUpTo = 0; // notes the list took in so far
std::thread::id g_writer;  // the thread writing the list; none when no thread does

QString listPath()
{
    return programFolder() + QLatin1Char('/') + QLatin1String(kSaveFoldersList);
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

QStringList readList()
{
    QStringList folders;
    for (const QByteArray& line : readProgramFile(listPath(), kMaxListBytes).split('\n')) {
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

// The list with queued moved to its end, the folder saved into last forgotten last. Written only
// when that changes it. The list's own save notes nothing (SaveTarget::ProgramsOwn).
void writeList(const QStringList& queued)
{
    const QStringList before = readList();
    QStringList folders = before;
    for (const QString& folder : queued) {
        folders.removeAll(folder);
        folders << folder;
    }
    while (folders.size() > kMaxSaveFolders)
        folders.removeFirst();
    // Without the note a kill would leave the temporary for good, but the save itself goes on:
    // a full program folder must not stop a save onto the card.
    if (folders != before)
        writeProgramFile(listPath(), listText(folders));
}

} // namespace

void noteSaveFolder(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (isProgramsOwn(cleaned) || isStaged(cleaned) || isLinkOrOutsideDevice(cleaned))
        return;
    std::unique_lock<std::mutex> lock(g_mutex);
    g_queued.removeAll(cleaned);
    g_queued << cleaned;
    const quint64 note = ++g_noted;
    if (g_writer == std::this_thread::get_id())
        return; // the writer's own note comes back: its loop takes it in
    if (g_writer != std::thread::id()) {
        g_written.wait(lock, [note] { return g_writtenUpTo >= note; });
        return;
    }
    g_writer = std::this_thread::get_id();
    while (!g_queued.isEmpty()) {
        QStringList queued;
        queued.swap(g_queued);
        const quint64 upTo = g_noted;
        lock.unlock();
        writeList(queued);
        lock.lock();
        g_writtenUpTo = upTo;
        g_written.notify_all();
    }
    g_writer = std::thread::id();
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
    return readList();
}

} // namespace platform

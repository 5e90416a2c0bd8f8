/*
 * Vets the names of new or renamed tracks and copies a stored track's file out to a folder. Export
 * works as a chain of early exits: folder checks, the name check, the question about replacing,
 * then the copy, so nothing is opened for writing until the earlier steps have agreed. The bytes
 * pass through copyInto into a platform::SaveFile, and only its commit touches the target.
 * Failures go through one helper that logs the reason and hands it to the caller.
 */
#include "app/tools/TrackFiles.h"

#include "platform/FileNames.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "projectdb/ExportRefusal.h"
#include "tracks/TrackMan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>

namespace TrackFiles {

NameVerdict CheckNewName(CTrackMan& manager, const QString& name)
{
    // The checks run from cheap to costly, and the first hit decides. The store is asked only
    // about names that passed both text checks.
    if (name.trimmed().isEmpty())
        return NameVerdict::Empty;
    if (!platform::isSafeFileName(name))
        return NameVerdict::Unsafe;
    const std::string bytes = platform::toGbString(name);
    if (manager.GetTrack(bytes))
        return NameVerdict::SameName;
    if (manager.GetTrackByFile(bytes))
        return NameVerdict::SameFileName;
    return NameVerdict::Ok;
}

bool SameFolder(const QString& a, const QString& b)
{
    // canonicalFilePath resolves links and dots but is empty for a path that does not exist.
    // Without the isEmpty test two missing folders would compare equal.
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

namespace {

// Streams the source into the save file; false on any read or write error.
bool copyInto(QFile& source, platform::SaveFile& target)
{
    // Chunks keep memory use bounded: a 200 KiB file takes four passes, three of 64 KiB and one of
    // 8 KiB.
    constexpr qint64 kChunk = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        // An empty read alone may just mean the end of the file; the error state tells the two
        // apart.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
}

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Why a call on the target failed with error: the card's, the room's or the folder's reason
// where one is known, else the system's words.
QString writeFailure(const QString& folder, const QString& name, int error)
{
    const ExportRefusal::Reason reason = ExportRefusal::ofMadeFolder(folder, error);
    if (reason != ExportRefusal::Reason::None)
        return ExportRefusal::text(reason);
    return translated("TrackFiles", "%1 could not be written: %2")
        .arg(name, QString::fromLocal8Bit(std::strerror(error)));
}

// Fails the export with reason, logged in the session's words beside the target.
ExportResult failed(QString* out, const QString& reason, const QString& target)
{
    qWarning().noquote() << "Track export to" << target << "failed:" << reason;
    if (out)
        *out = reason;
    return ExportResult::Failed;
}

} // namespace

ExportResult Export(const ExportRequest& request, QString* targetPath, QString* reason)
{
    for (const QString& forbidden : request.forbiddenDirs) {
        if (SameFolder(request.targetDir, forbidden))
            return ExportResult::ForbiddenFolder;
    }
    // The source's own folder is refused even if the caller did not list it, so the export can't
    // land on the file it reads.
    if (SameFolder(request.targetDir, QFileInfo(request.sourceFile).absolutePath()))
        return ExportResult::ForbiddenFolder;
    const QString target =
        platform::joinSafe(request.targetDir, request.trackName + QStringLiteral(".gpx"));
    // The bare name is tested too, since joinSafe saw it only with ".gpx" added.
    if (target.isEmpty() || !platform::isSafeFileName(request.trackName))
        return ExportResult::BadName;
    // Set before the remaining steps, so the caller also knows the path after Cancelled or Failed.
    if (targetPath)
        *targetPath = target;
    const QString name = QFileInfo(target).fileName();
    const QFileInfo existing(target);
    // exists() follows links and is false for a dangling one, hence the separate link test.
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() || existing.isSymLink())
            return failed(
                reason,
                translated("StagedFolder", "%1: a file of that name is in the way").arg(name),
                target);
        // No callback counts as a refusal, so an existing file is never replaced unasked.
        if (!request.confirmReplace || !request.confirmReplace())
            return ExportResult::Cancelled;
    }
    QFile source(request.sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        return failed(reason,
                      translated("TrackFiles", "The track's file could not be read: %1")
                          .arg(source.errorString()),
                      target);
    platform::SaveFile out(target);
    const bool copied = out.open(QIODevice::WriteOnly) && copyInto(source, out);
    // Read errors are looked at first; otherwise a failed read would be reported as a failed
    // write.
    if (source.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return failed(reason,
                      translated("TrackFiles", "The track's file could not be read: %1")
                          .arg(source.errorString()),
                      target);
    }
    // commit runs only after a full copy, which keeps a partial file from replacing the target.
    if (!copied || !out.commit()) {
        // Fetched before cancelWriting, so the message names the cause of the failure and not the
        // state after the clean-up.
        const int error = out.error();
        out.cancelWriting();
        return failed(reason, writeFailure(request.targetDir, name, error), target);
    }
    return ExportResult::Exported;
}

} // namespace TrackFiles

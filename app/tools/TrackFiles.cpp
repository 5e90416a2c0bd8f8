#include "app/tools/TrackFiles.h"

#include "platform/FileNames.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "tracks/TrackMan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace TrackFiles {

NameVerdict CheckNewName(CTrackMan& manager, const QString& name)
{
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
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

namespace {

// Streams the source into the save file; false on any read or write error.
bool copyInto(QFile& source, platform::SaveFile& target)
{
    constexpr qint64 kChunk = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
}

} // namespace

ExportResult Export(const ExportRequest& request, QString* targetPath)
{
    for (const QString& forbidden : request.forbiddenDirs) {
        if (SameFolder(request.targetDir, forbidden))
            return ExportResult::ForbiddenFolder;
    }
    if (SameFolder(request.targetDir, QFileInfo(request.sourceFile).absolutePath()))
        return ExportResult::ForbiddenFolder;
    const QString target =
        platform::joinSafe(request.targetDir, request.trackName + QStringLiteral(".gpx"));
    if (target.isEmpty() || !platform::isSafeFileName(request.trackName))
        return ExportResult::BadName;
    if (targetPath)
        *targetPath = target;
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() || existing.isSymLink())
            return ExportResult::Failed;
        if (!request.confirmReplace || !request.confirmReplace())
            return ExportResult::Cancelled;
    }
    QFile source(request.sourceFile);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "Track export: cannot read" << request.sourceFile;
        return ExportResult::Failed;
    }
    platform::SaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !copyInto(source, out)) {
        qWarning() << "Track export: cannot write" << target;
        out.cancelWriting();
        return ExportResult::Failed;
    }
    return out.commit() ? ExportResult::Exported : ExportResult::Failed;
}

} // namespace TrackFiles

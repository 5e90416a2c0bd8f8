#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CTrackMan;

// Checks and file steps behind the track pages' saving and export, kept apart from the pages so
// that tables can test them.
namespace TrackFiles {

enum class NameVerdict
{
    Ok,
    Empty,        // nothing but blanks
    Unsafe,       // not a single file-name component
    SameName,     // a stored track has the name (letter case ignored)
    SameFileName, // a stored track's file has the name (letter case ignored)
};

// The name a user typed for a new or renamed track, already trimmed.
NameVerdict CheckNewName(CTrackMan& manager, const QString& name);

enum class ExportResult
{
    Exported,
    ForbiddenFolder, // the target folder is a track folder of the store
    BadName,         // the track name is no single file-name component
    Cancelled,       // the user kept an existing target
    Failed,          // copy or rename failed: the old target is unchanged
};

struct ExportRequest
{
    QString sourceFile;                   // the track's own GPX file (native path)
    QString targetDir;                    // the folder the user chose
    QString trackName;                    // names the target: trackName + ".gpx"
    QStringList forbiddenDirs;            // the store's track folders
    std::function<bool()> confirmReplace; // asked only when the target exists; true = replace
};

// Copies the track's file into a temporary file beside the target and renames it over the
// target only when the copy is complete; targetPath receives the target's path. On Failed,
// reason (when given) receives why, for the user in the session's language.
ExportResult Export(const ExportRequest& request, QString* targetPath = nullptr,
                    QString* reason = nullptr);

// Both folders name the same existing folder, however spelled.
bool SameFolder(const QString& a, const QString& b);

} // namespace TrackFiles

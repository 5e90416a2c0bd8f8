#pragma once

#include <QString>

// Why an export into a folder wrote nothing, as one reason with one text: the same for "Save As"
// and the Shapefile export, for the user in the session's language and for the log in English.
namespace ExportRefusal {

enum class Reason
{
    None,
    // The folder holds the device's or the program's own files, or is on the way to them.
    OwnFolder,
    // A link on the way leads nowhere, or round in a circle.
    BrokenLink,
    // A name on the way, or the whole path, is longer than the file system takes.
    TooLong,
    // The card, or the folder, cannot be written: read-only, locked, or not the user's.
    NotWritable,
    // No room left where the folder lies.
    Full,
    // The export could not be noted in the program's folder.
    NotNoted,
    // A card or disk is mounted on the folder: what is staged beside it would reach it only by
    // a copy, which a full card cuts short.
    MountPoint,
};

// What the path itself refuses before anything is written: a link on the way to it that leads
// nowhere or in a circle, or a name or the path that is too long, also for the hidden folder
// that is staged beside its last name (extraName bytes longer). None when it may be tried.
Reason ofPath(const QString& target, int extraName);
// The reason a failed call's errno gives; None for an error that names none of them.
Reason ofError(int error);
// What a folder that could not be written says of itself: read-only or locked, or full; None
// when it says neither.
Reason ofFolder(const QString& folder);

// For the user, translated; empty for None.
QString text(Reason reason);
// For the log; empty for None.
QString logged(Reason reason);

} // namespace ExportRefusal

#pragma once

#include "morvask_export.h"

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
    // The card was taken out under the export, or its file system failed to read or write.
    CardGone,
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
// What a call that failed with error in a folder the export made itself says: the card is gone
// when the folder is (or cannot be looked at), whatever the call said; else ofError's reason, or
// what the folder says of itself.
MORVASK_EXPORT Reason ofMadeFolder(const QString& folder, int error);

// The folder leads out of the device's folders: it is a link itself, or the part of it that is
// there already lies outside the device root and every card's folder. Nothing is written there:
// a start does not act on notes for such a folder, so a kill could not be undone.
bool leadsOutsideDevice(const QString& folder);
// For the user when leadsOutsideDevice, translated: the link on the way named, or the folder.
QString outsideDeviceText(const QString& folder);

// For the user, translated; empty for None.
MORVASK_EXPORT QString text(Reason reason);
// For the log; empty for None.
QString logged(Reason reason);

} // namespace ExportRefusal

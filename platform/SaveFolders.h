#pragma once

#include <QString>
#include <QStringList>

// The folders of the device, outside the program's own, where the program replaced a file
// through a temporary beside it (platform/SaveFile.h): the card folders a person chose for a
// library, a datum or calibration file, a GPX or the waypoints. A kill before the rename leaves
// the temporary there, where no start would look; the start looks in these. Kept in the program
// folder as "save-folders.lst", one absolute path a line, at most kMaxSaveFolders, the oldest
// forgotten first (the folder saved into last is forgotten last), so that the list never grows
// without bound. Read and written only as a regular file (platform/ProgramFile.h).
namespace platform {

constexpr int kMaxSaveFolders = 32;
// The list's name in the program folder.
constexpr char kSaveFoldersList[] = "save-folders.lst";

// Notes folder before a save there makes its temporary. Nothing for the program's own folders
// (a start looks there anyway), nothing inside a folder an export stages (its notes undo a kill)
// and nothing for a folder outside the device or reached through a
// link that is not the device's: a start removes nothing there.
void noteSaveFolder(const QString& folder);

// A QTemporaryFile template for a new file written beside target before it takes target's place:
// the program's own temporary form of target's name, its folder noted as above.
QString saveTemporaryTemplate(const QString& target);

// The noted folders, the one saved into longest ago first.
QStringList notedSaveFolders();

} // namespace platform

#pragma once

#include <QString>
#include <QStringList>

// The program replaces its files through a temporary file beside each, named as only it names
// one (".<file>.part-XXXXXX", platform/SaveFile.h), renamed over the file once complete. A kill
// before that rename leaves the temporary for good; a start removes it. Names of another form,
// whoever made them, stay.
namespace platform {

// Removes every such temporary of the files the program saves in its own folders and in the
// folders it noted (platform/SaveFolders.h), reading each folder once, and logs each it removes.
void removeCutShortSaves();

// Removes in folder the temporaries of the files named, or of any file when names is empty:
// regular files only, never a link, nothing when folder is a link. Logs each; returns how many
// it removed. Each name is told by its bytes as the folder lists them, with no conversion.
int removeSaveTemporaries(const QString& folder, const QStringList& names = {});

} // namespace platform

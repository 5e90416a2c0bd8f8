#pragma once

#include <QByteArray>
#include <QString>

// Files the program keeps for itself in its own folder (the list of the folders it saved into):
// read and written only as regular files. Anything else under such a name (a link, leading
// anywhere or nowhere, a FIFO, a device, a folder) is not the program's: it is never opened,
// followed or waited on, but moved aside whole under a new name beside it, with a log line, and
// the program's file starts anew. Moved, not left in the way: the program's file goes on serving
// and what a person put there stays as it was.
namespace platform {

// True when path names the program's regular file or nothing: anything else there is set aside
// first. False, logged, when it could not be: nothing is to be read or written there then.
bool claimProgramFile(const QString& path);

// At most maxBytes of the file at path; empty when there is none or it cannot be read.
QByteArray readProgramFile(const QString& path, qint64 maxBytes);

// Replaces the file at path with bytes through the program's temporary beside it
// (platform/SaveFile.h); false with errno set on a failure, the file as it was.
bool writeProgramFile(const QString& path, const QByteArray& bytes);

} // namespace platform

#pragma once

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace platform {

// For the build tools, which link no platform library; the program's own saves go through
// platform::SaveFile, whose temporaries a start can tell from a person's files.
//
// Commits a safe write only when every byte reached the card. Qt 6.4's QSaveFile::commit() looks
// at the result of neither its final flush nor its sync: on a full card, or one that reports a
// failed write-back only at the sync (EIO), it renames the cut temporary file over the target and
// reports success. On a failure the temporary file goes with the QSaveFile and the target keeps
// its old bytes; errno tells the failed call.
inline bool commitSaveFile(QSaveFile& file)
{
    if (!file.flush())
        return false;
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        file.cancelWriting();
        errno = error;
        return false;
    }
    return file.commit();
}

} // namespace platform

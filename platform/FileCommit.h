#pragma once

#include <QSaveFile>

namespace platform {

// Commits a safe write only when every byte reached the file. Qt 6.4's QSaveFile::commit() does
// not look at the result of its final flush: on a full card it renames the cut temporary file
// over the target and reports success. When the flush fails the temporary file is dropped with
// the QSaveFile and the target keeps its old bytes.
inline bool commitSaveFile(QSaveFile& file)
{
    return file.flush() && file.commit();
}

} // namespace platform

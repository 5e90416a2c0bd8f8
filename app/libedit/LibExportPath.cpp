#include "app/libedit/LibExportPath.h"

#include "platform/FileNames.h"
#include "projectdb/featurelibdb/ExportNames.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QFile>

#include <cstdio>

namespace libedit {

QString exportTargetPath(const QString& folder, const QString& libName)
{
    if (folder.isEmpty())
        return QString();
    return platform::joinSafe(folder, featurelibdb::safeComponent(libName) +
                                          cpFeatureLibMgr::libFileSuffix);
}

bool replaceWith(const QString& finished, const QString& target)
{
    // rename() replaces the target atomically; QFile::rename refuses an existing one.
    if (std::rename(QFile::encodeName(finished).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    // The temporary file was made private; a library file is as readable as any other export.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    return true;
}

} // namespace libedit

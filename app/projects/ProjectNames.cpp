/*
 * Checks project names, builds folder paths from them and compares folders; unusable input gives
 * an empty path or a check result that tells why.
 */
#include "app/projects/ProjectNames.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace projects {

namespace {

QString canonicalOrClean(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a path that does not exist; such a path is only made
    // absolute and cleaned of "." and "..", with links left unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

NameCheck checkProjectName(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return NameCheck::Empty;
    return platform::isSafeFileName(trimmed) ? NameCheck::Ok : NameCheck::NotAFileName;
}

QString projectFolderFor(const QString& root, const QString& name)
{
    if (root.isEmpty())
        return QString();
    return platform::joinSafe(root, name);
}

QString exportTarget(const QString& chosenFolder, const QString& name)
{
    if (chosenFolder.isEmpty() || !platform::isSafeFileName(name))
        return QString();
    if (chosenFolder == QLatin1String("/"))
        return chosenFolder + name;
    return platform::joinSafe(chosenFolder, name);
}

bool isSameOrInside(const QString& folder, const QString& root)
{
    if (folder.isEmpty() || root.isEmpty())
        return false;
    const QString f = canonicalOrClean(folder);
    const QString r = canonicalOrClean(root);
    if (f.compare(r, Qt::CaseInsensitive) == 0)
        return true;
    // The root "/" already ends in a slash; a second one would give "//", which no cleaned path
    // below it starts with.
    const QString prefix = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
    return f.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace projects

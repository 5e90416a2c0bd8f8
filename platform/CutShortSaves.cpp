#include "platform/CutShortSaves.h"

#include "platform/DevicePaths.h"
#include "platform/SaveFile.h"
#include "platform/SaveFolders.h"
#include "platform/StorageCards.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Where the photo page has the camera program take its photo ("attach.jpg").
QString cameraFolder()
{
    return programFolder() + QStringLiteral("/camera");
}

struct SavedFile
{
    QString (*folder)();
    const char* name;
};

// Every file the program and its camera replace through a temporary beside it.
const SavedFile kSavedFiles[] = {
    {programFolder, "app.ini"},        {programFolder, "travel.ini"}, {programFolder, "camera.ini"},
    {programFolder, "mahtype.xml"},    {deviceRoot, "registry.ini"},  {cameraFolder, "attach.jpg"},
    {cameraFolder, "attach.jpg.part"},
};

bool isRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// The name of the file whose temporary entry is, one of names (any when empty); else empty.
QString savedName(const QString& entry, const QStringList& names)
{
    if (names.isEmpty())
        return isSaveTemporary(entry) ? entry.mid(1, entry.lastIndexOf(QLatin1Char('.')) - 1)
                                      : QString();
    for (const QString& name : names)
        if (isSaveTemporaryOf(entry, name))
            return name;
    return QString();
}

// Removes path when it is a regular file, never a link.
bool removeTemporary(const QString& path, const QString& name)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Removed before its line is logged: in a full folder that line needs the room.
    if (::unlink(native.constData()) != 0) {
        const int error = errno;
        qWarning().noquote() << "Could not remove" << path + QLatin1Char(',') << "a write of"
                             << name << "that a kill cut short:" << qt_error_string(error);
        return false;
    }
    qInfo().noquote() << "Removing" << path + QLatin1Char(',') << "a write of" << name
                      << "that a kill cut short";
    return true;
}

// Where a save of the file at path renames to when path is a link: the file the link leads to,
// whose folder gets the temporary. Empty when path is no link.
QString linkedFile(const QString& path)
{
    const QFileInfo link(path);
    if (!link.isSymLink())
        return QString();
    const QString real = link.canonicalFilePath();
    return real.isEmpty() ? QFileInfo(link.symLinkTarget()).absoluteFilePath() : real;
}

} // namespace

void removeCutShortSaves()
{
    // Each folder once, however it is spelled.
    QStringList seen;
    const auto once = [&seen](const QString& folder, const QStringList& names) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        const QString key = names.isEmpty() ? real : real + QLatin1Char('/') + names.join(u'/');
        if (real.isEmpty() || seen.contains(key))
            return;
        seen << key;
        removeSaveTemporaries(folder, names);
    };
    for (const SavedFile& saved : kSavedFiles) {
        const QString name = QString::fromLatin1(saved.name);
        once(saved.folder(), {name});
        // A file the program keeps that a person made a link: its saves land where it leads.
        const QString real = linkedFile(saved.folder() + QLatin1Char('/') + name);
        if (!real.isEmpty())
            once(QFileInfo(real).absolutePath(), {QFileInfo(real).fileName()});
    }
    for (const QString& folder : notedSaveFolders())
        if (!isLinkOrOutsideDevice(folder))
            once(folder, {});
}

int removeSaveTemporaries(const QString& folder, const QStringList& names)
{
    if (!isRealFolder(folder))
        return 0;
    int removed = 0;
    const QStringList entries =
        QDir(folder).entryList({QStringLiteral(".*.part-*")},
                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        const QString name = savedName(entry, names);
        if (!name.isEmpty() && removeTemporary(folder + QLatin1Char('/') + entry, name))
            ++removed;
    }
    return removed;
}

} // namespace platform

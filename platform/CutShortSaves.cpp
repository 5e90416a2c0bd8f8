#include "platform/CutShortSaves.h"

#include "platform/DevicePaths.h"
#include "platform/SaveFile.h"
#include "platform/SaveFolders.h"
#include "platform/StorageCards.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// One folder a start looks in: for the temporaries of the files named, or of any file.
struct Look
{
    QString folder;
    QString real; // the folder however it is spelled
    QStringList names;
    bool anyName = false;
};

// Removes the entry named name of the folder open as folderFd when it is a regular file, never a
// link.
bool removeTemporary(int folderFd, const char* entry, const QString& path, const QString& name)
{
    struct stat info = {};
    if (::fstatat(folderFd, entry, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Removed before its line is logged: in a full folder that line needs the room.
    if (::unlinkat(folderFd, entry, 0) != 0) {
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

// Adds a look at folder, into the one already there for the same folder however spelled.
void addLook(std::vector<Look>& looks, const QString& folder, const QString& name)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return;
    auto look = std::find_if(looks.begin(), looks.end(),
                             [&real](const Look& other) { return other.real == real; });
    if (look == looks.end())
        look = looks.insert(looks.end(), Look{folder, real, {}, false});
    if (name.isEmpty())
        look->anyName = true;
    else if (!look->names.contains(name))
        look->names << name;
}

struct FolderCloser
{
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

void removeCutShortSaves()
{
    std::vector<Look> looks;
    for (const SavedFile& saved : kSavedFiles) {
        const QString name = QString::fromLatin1(saved.name);
        addLook(looks, saved.folder(), name);
        // A file the program keeps that a person made a link: its saves land where it leads.
        const QString real = linkedFile(saved.folder() + QLatin1Char('/') + name);
        if (!real.isEmpty())
            addLook(looks, QFileInfo(real).absolutePath(), QFileInfo(real).fileName());
    }
    // The list of noted folders is never written where a link leads.
    addLook(looks, programFolder(), QLatin1String(kSaveFoldersList));
    for (const QString& folder : notedSaveFolders())
        if (!isLinkOrOutsideDevice(folder))
            addLook(looks, folder, QString());
    for (const Look& look : looks)
        removeSaveTemporaries(look.folder, look.anyName ? QStringList() : look.names);
}

int removeSaveTemporaries(const QString& folder, const QStringList& names)
{
    // Opened once, never through a link; each entry is then told by its bytes as the folder
    // lists them, and only the program's form is looked at further.
    const int folderFd = ::open(QFile::encodeName(folder).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    const std::unique_ptr<DIR, FolderCloser> entries(::fdopendir(folderFd));
    if (!entries) {
        ::close(folderFd);
        return 0;
    }
    std::vector<QByteArray> wanted;
    for (const QString& name : names)
        wanted.push_back(QFile::encodeName(name));
    int removed = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string_view bytes(entry->d_name);
        const std::size_t length = savedNameLength(bytes);
        const std::string_view saved = bytes.substr(1, length);
        if (length == 0 || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) ||
            (!wanted.empty() &&
             std::none_of(wanted.cbegin(), wanted.cend(), [saved](const QByteArray& name) {
                 return saved == std::string_view(name.constData(), size_t(name.size()));
             })))
            continue;
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        if (removeTemporary(::dirfd(entries.get()), entry->d_name, path,
                            QFile::decodeName(QByteArray(saved.data(), int(saved.size())))))
            ++removed;
    }
    return removed;
}

} // namespace platform

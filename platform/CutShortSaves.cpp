#include "platform/CutShortSaves.h"

#include "platform/DevicePaths.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>

namespace platform {
namespace {

constexpr int kSuffixLength = 6;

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

bool isTemporaryOf(const QString& name, const QString& saved)
{
    const QString prefix = saved + QLatin1Char('.');
    return name.size() == prefix.size() + kSuffixLength && name.startsWith(prefix) &&
           std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
           });
}

void removeTemporariesOf(const SavedFile& saved)
{
    const QString folder = saved.folder();
    if (!isRealFolder(folder))
        return;
    const QString name = QString::fromLatin1(saved.name);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !isTemporaryOf(entry.fileName(), name))
            continue;
        // Removed before its line is logged: in a full folder that line needs the room.
        if (removeUnder(folder, entry.filePath()))
            qInfo().noquote() << "Removing" << entry.filePath() + QLatin1Char(',') << "a write of"
                              << name << "that a kill cut short";
        else
            qWarning().noquote() << "Could not remove" << entry.filePath() + QLatin1Char(',')
                                 << "a write of" << name << "that a kill cut short";
    }
}

} // namespace

void removeCutShortSaves()
{
    for (const SavedFile& saved : kSavedFiles)
        removeTemporariesOf(saved);
}

} // namespace platform

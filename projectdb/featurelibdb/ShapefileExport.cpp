#include "projectdb/featurelibdb/ShapefileExport.h"

#include "platform/DevicePaths.h"
#include "platform/FileNames.h"
#include "platform/LazyModule.h"
#include "platform/StorageCards.h"
#include "projectdb/ExportRefusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>

#include <sys/stat.h>

namespace {

bool present(const QString& path)
{
    struct stat entry = {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

bool isSameOrUnder(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

// The folder leads out of the device's folders: it is a link itself, or the part of it that is
// there already lies outside the device root and every card's folder (which may be a link to
// where the card is mounted). The part not there yet is made inside it. A link on the way that
// leads nowhere is the staging folder's to name.
bool leadsOutsideDevice(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (ExportRefusal::ofPath(clean, 0) != ExportRefusal::Reason::None)
        return false;
    if (QFileInfo(clean).isSymLink())
        return true;
    QString there = clean;
    while (!present(there) && QFileInfo(there).path() != there)
        there = QFileInfo(there).path();
    const QString real = QFileInfo(there).canonicalFilePath();
    QStringList bases{QFileInfo(platform::deviceRoot()).canonicalFilePath()};
    for (const QString& card : platform::storageCardNames())
        bases << QFileInfo(platform::joinSafe(platform::deviceRoot(), card)).canonicalFilePath();
    return std::none_of(bases.cbegin(), bases.cend(),
                        [&](const QString& base) { return isSameOrUnder(real, base); });
}

// The entry the user should hear of when folder is refused: the link on its way, walking up
// from the folder to the device root or a card's folder (which may be a link to its mount);
// the folder itself when no link lies below them.
QString refusedEntry(const QString& folder)
{
    QStringList stops{QDir::cleanPath(QFileInfo(platform::deviceRoot()).absoluteFilePath())};
    for (const QString& card : platform::storageCardNames())
        stops << QDir::cleanPath(
            QFileInfo(platform::joinSafe(platform::deviceRoot(), card)).absoluteFilePath());
    const QString start = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (QString entry = start; !stops.contains(entry);) {
        const QFileInfo info(entry);
        if (info.isSymLink())
            return entry;
        const QString parent = info.path();
        if (parent == entry)
            break;
        entry = parent;
    }
    return start;
}

} // namespace

ShapefileExportOutcome ExportProjectShapefiles(CPProject* project, CPProgressEvent* listener,
                                               int projectId, const QString& folder)
{
    ShapefileExportOutcome outcome;
    // Only the device's own folders are written; a link there could lead anywhere.
    if (leadsOutsideDevice(folder)) {
        qWarning().noquote() << "Shapefile export refused:" << folder
                             << "is a link or lies outside the device's folders";
        outcome.failure = QCoreApplication::translate(
                              "cpExportKzx2AsShp",
                              "%1 is a link or leads outside the device's folders: nothing was "
                              "written.")
                              .arg(QFileInfo(refusedEntry(folder)).fileName());
        return outcome;
    }
    QString reason;
    const auto entry = reinterpret_cast<MorvaskShpExportFn>(
        platform::moduleSymbol(MORVASK_SHP_MODULE, MORVASK_SHP_EXPORT, &reason));
    if (!entry) {
        outcome.failure = QCoreApplication::translate(
                              "cpExportKzx2AsShp", "The Shapefile export could not be loaded: %1")
                              .arg(reason);
        return outcome;
    }
    outcome.result = entry(project, listener, projectId, &folder, &outcome.failure);
    return outcome;
}

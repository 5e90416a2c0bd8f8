/*
 * Runs the Shapefile export through a library loaded on demand. The folder is checked before
 * anything is loaded, and a refusal or a failed load returns early with result 0 and a text for
 * the user. Otherwise the entry point fills in both the result and the failure text.
 */
#include "projectdb/featurelibdb/ShapefileExport.h"

#include "platform/LazyModule.h"
#include "projectdb/ExportRefusal.h"

#include <QCoreApplication>
#include <QtDebug>

ShapefileExportOutcome ExportProjectShapefiles(CPProject* project, CPProgressEvent* listener,
                                               int projectId, const QString& folder)
{
    ShapefileExportOutcome outcome;
    // Only the device's own folders are written; a link there could lead anywhere.
    if (ExportRefusal::leadsOutsideDevice(folder)) {
        qWarning().noquote() << "Shapefile export refused:" << folder
                             << "is a link or lies outside the device's folders";
        outcome.failure = ExportRefusal::outsideDeviceText(folder);
        return outcome;
    }
    QString reason;
    // A lookup by name checks no types, so MorvaskShpExportFn and the definition of
    // morvask_shp_export have to be changed together.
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

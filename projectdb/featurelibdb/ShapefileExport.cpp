#include "projectdb/featurelibdb/ShapefileExport.h"

#include "platform/LazyModule.h"

#include <QCoreApplication>

ShapefileExportOutcome ExportProjectShapefiles(CPProject* project, CPProgressEvent* listener,
                                               int projectId, const QString& folder)
{
    ShapefileExportOutcome outcome;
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

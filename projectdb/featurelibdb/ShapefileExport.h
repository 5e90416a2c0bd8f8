#pragma once

#include "morvask_export.h"

#include <QString>

class CPProgressEvent;
class CPProject;

// The Shapefile export (cpExportKzx2AsShp) is built into a library of its own,
// libMorvaskShp.so, loaded at the first export: it brings GDAL and the hundred libraries GDAL
// needs, which would otherwise load at every start of the program.
struct ShapefileExportOutcome
{
    // As cpExportKzx2AsShp::SaveDataToSHP: 1 written, 0 failed, -1 no database or cancelled.
    int result = 0;
    // What failed, for the user.
    QString failure;
};

// Exports one project's finished objects under folder, as cpExportKzx2AsShp does; a missing or
// broken export library is a failure that says so.
MORVASK_EXPORT ShapefileExportOutcome ExportProjectShapefiles(CPProject* project,
                                                              CPProgressEvent* listener,
                                                              int projectId, const QString& folder);

// The export library's entry point, with a C name for the loader.
extern "C" {
using MorvaskShpExportFn = int (*)(CPProject* project, CPProgressEvent* listener, int projectId,
                                   const QString* folder, QString* failure);
}
#define MORVASK_SHP_MODULE "libMorvaskShp.so"
#define MORVASK_SHP_EXPORT "morvask_shp_export"

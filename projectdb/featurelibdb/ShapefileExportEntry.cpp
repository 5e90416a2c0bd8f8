// The entry point of libMorvaskShp.so, called by ExportProjectShapefiles (ShapefileExport.cpp).

#include "projectdb/featurelibdb/ShapefileExport.h"
#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"

// C linkage and default visibility keep the symbol findable by its plain name. Both folder and
// failure are dereferenced unchecked, so neither may be null, and failure is overwritten whatever
// the result.
extern "C" __attribute__((visibility("default"))) int
morvask_shp_export(CPProject* project, CPProgressEvent* listener, int projectId,
                   const QString* folder, QString* failure)
{
    cpExportKzx2AsShp exporter;
    exporter.SetProgressEventListener(listener);
    exporter.SetProject(project);
    const int result = exporter.SaveDataToSHP(projectId, *folder);
    exporter.FreeProgressEventListener();
    *failure = exporter.GetFailure();
    return result;
}

// The project's Shapefile export as a whole process, the job
// "ogr2ogr -f 'ESRI Shapefile' OUT features.gpkg" does, so the two can be timed and their peak
// memory compared side by side.
//   shp_export PROJECT OUT   exports project 1 of the project file PROJECT into the folder OUT

#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"

#include "projectdb/CPProgressEvent.h"
#include "projectdb/CPProject.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace {

class QuietListener : public CPProgressEvent
{
public:
    void OnSaveRate(int) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: shp_export PROJECT OUT\n");
        return 2;
    }
    CPProject project;
    if (!project.Load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "shp_export: cannot open %s\n", argv[1]);
        return 1;
    }
    QuietListener listener;
    cpExportKzx2AsShp exporter;
    exporter.SetProject(&project);
    exporter.SetProgressEventListener(&listener);
    const int written = exporter.SaveDataToSHP(1, QString::fromLocal8Bit(argv[2]));
    if (written <= 0) {
        std::fprintf(stderr, "shp_export: the export failed (%d)\n", written);
        return 1;
    }
    return 0;
}

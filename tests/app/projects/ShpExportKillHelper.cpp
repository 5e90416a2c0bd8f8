// Exports a project's Shapefiles as the project pages do, in a process of its own that a test
// kills inside the export. Arguments: the device root, the project's folder, its database file
// name and the export folder. It logs into the program folder's log.txt as the program does.
// Exit status 0 when the export was written.
#include "common/CPDebug.h"
#include "projectdb/CPProgressEvent.h"
#include "projectdb/CPProject.h"
#include "projectdb/featurelibdb/ShapefileExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    // Read by the libraries' own path helpers.
    qputenv("SONDRIX_ROOT", QFile::encodeName(arguments.at(1)));
    CPDebug::Install();
    CPProject project;
    project.SetDirPath(arguments.at(2));
    project.SetFileName(arguments.at(3));
    project.SetName(QFileInfo(arguments.at(3)).completeBaseName());
    if (!project.Load() || !project.GetProjectInfo())
        return 3;
    QuietListener listener;
    const ShapefileExportOutcome outcome =
        ExportProjectShapefiles(&project, &listener, project.GetID(), arguments.at(4));
    if (outcome.result != 1)
        std::fprintf(stderr, "%s\n", outcome.failure.toUtf8().constData());
    return outcome.result == 1 ? 0 : 1;
}

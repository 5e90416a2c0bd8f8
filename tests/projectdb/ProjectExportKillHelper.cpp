// Runs one step in a process of its own that a test kills inside it: "export" exports a project
// into a folder as "Export Project" does (arguments: the device root, the project's folder, its
// database file name and the export folder); "recover" does what a start does with what killed
// exports left (argument: the device root). Exit status 0 when the step ended.
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

int exportProject(const QStringList& arguments)
{
    if (arguments.size() != 6)
        return 2;
    CPProject project;
    project.SetDirPath(arguments.at(3));
    project.SetFileName(arguments.at(4));
    project.SetName(QFileInfo(arguments.at(4)).completeBaseName());
    if (!project.Load())
        return 3;
    QString target = arguments.at(5);
    return project.ExportProject(target) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    // Read by the libraries' own path helpers.
    qputenv("SONDRIX_ROOT", QFile::encodeName(arguments.at(2)));
    if (arguments.at(1) == QLatin1String("export"))
        return exportProject(arguments);
    if (arguments.at(1) == QLatin1String("recover") && arguments.size() == 3) {
        CPProjectMgr::RecoverInterruptedExports();
        return 0;
    }
    return 2;
}

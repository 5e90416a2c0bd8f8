// Runs one step in a process of its own that a test kills inside it: "export" exports a project
// into a folder as "Export Project" does (arguments: the device root, the project's folder, its
// database file name and the export folder) and prints what the user is told when it fails;
// "recover" does what a start does with what killed exports left (argument: the device root).
// Both log into the program folder's log.txt as the program does. Exit status 0 when the step
// ended. SIGUSR1 fills the program's folder ("filler" there), so that
// a test can fill it at a chosen call of the step.
#include "common/CPDebug.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

char g_filler[4096];

// Writes into the filler until not one byte more fits; only calls a signal handler may make.
void fillProgramFolder(int)
{
    const int saved = errno;
    static char bytes[65536];
    const int fd = ::open(g_filler, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        for (size_t chunk = sizeof bytes; chunk > 0; chunk /= 2) {
            while (::write(fd, bytes, chunk) > 0) {
            }
        }
        ::close(fd);
    }
    errno = saved;
}

void fillOnSignal()
{
    const QByteArray path =
        QFile::encodeName(platform::programFolder() + QStringLiteral("/filler"));
    if (static_cast<size_t>(path.size()) >= sizeof g_filler)
        return;
    std::memcpy(g_filler, path.constData(), static_cast<size_t>(path.size()) + 1);
    struct sigaction action = {};
    action.sa_handler = fillProgramFolder;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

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
    QString failure;
    if (project.ExportProject(target, &failure))
        return 0;
    // What the user is told after "Export Failed!".
    std::fprintf(stderr, "Told: %s\n", failure.toUtf8().constData());
    return 1;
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
    CPDebug::Install();
    fillOnSignal();
    if (arguments.at(1) == QLatin1String("export"))
        return exportProject(arguments);
    if (arguments.at(1) == QLatin1String("recover") && arguments.size() == 3) {
        CPProjectMgr::RecoverInterruptedExports();
        return 0;
    }
    return 2;
}

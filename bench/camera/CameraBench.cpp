// Camera program as the document starts it, on the simulated camera at 1600 x 1200: the time
// from starting the process to its end after Back pressed once the preview runs (an upper bound
// of start to first preview frame), and after Take (the difference is Take to exit).

#include "bench/support/Scale.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class CameraRoot
{
public:
    explicit CameraRoot(const char* answer)
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("devices"));
        root.mkpath(QStringLiteral("Program Files/app"));
        m_folder = root.filePath(QStringLiteral("Program Files/app"));
        m_program = m_folder + QStringLiteral("/Camera");
        QFile::copy(QStringLiteral(CAMERA_PATH), m_program);
        QFile::setPermissions(m_program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile camera(root.filePath(QStringLiteral("devices/camera.ini")));
        camera.open(QIODevice::WriteOnly);
        camera.write(QByteArray("[camera]\nstills=1600x1200, 640x480\npreviews=640x480\ndialog=") +
                     answer + "\n");
    }

    // False when the program did not end with the expected code.
    bool run(int expectedExit)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SONDRIX_ROOT"), m_dir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_folder);
        process.start(m_program,
                      {m_dir.path() + QStringLiteral("/photo.jpg"), QStringLiteral("1")});
        return process.waitForFinished(20000) && process.exitCode() == expectedExit;
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_program;
};

void BM_CameraStartToBack(benchmark::State& state)
{
    CameraRoot root("cancel");
    for (auto _ : state) {
        if (!root.run(0))
            state.SkipWithError("Camera did not end with 0");
    }
}
BENCHMARK(BM_CameraStartToBack)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(10));

void BM_CameraStartToTakeExit(benchmark::State& state)
{
    CameraRoot root("take");
    for (auto _ : state) {
        if (!root.run(1))
            state.SkipWithError("Camera did not end with 1");
    }
}
BENCHMARK(BM_CameraStartToTakeExit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(10));

} // namespace

// Start-up of `sondrix` to the shown home page, beside a minimal Qt Widgets program opening one
// window of the same size, in the same run; and the message box's text wrapping on 10 KB.

#include "framework/widgets/CPMsgDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <sys/stat.h>

namespace {

// Starts from the caller's environment, so library and font settings carry over, then replaces the
// root, the runtime directory and the display platform.
QProcessEnvironment environment(const QTemporaryDir& root, const QTemporaryDir& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SONDRIX_ROOT"), root.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void seedRoot(const QTemporaryDir& root)
{
    // The folders come first because opening app.ini for writing does not create its parent
    // directory.
    QDir dir(root.path());
    dir.mkpath(QStringLiteral("Storage Card"));
    dir.mkpath(QStringLiteral("devices/BMT1"));
    dir.mkpath(QStringLiteral("Program Files/app"));
    QFile ini(dir.filePath(QStringLiteral("Program Files/app/app.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[gps]\nMachine=1\n");
}

bool logShowsHome(const QString& log)
{
    // A log that does not exist yet counts as not shown, so polling can begin before the program
    // has written anything.
    QFile file(log);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("SwitchToMainPg use");
}

// From the start of the process to the log line written once the home page is shown.
void BM_SondrixStartToHome(benchmark::State& state)
{
    // An argument of 240 selects 240x320; another value selects 480x640.
    const QString screen =
        state.range(0) == 240 ? QStringLiteral("240x320") : QStringLiteral("480x640");
    for (auto _ : state) {
        // Directory creation and seeding stay out of the measured time. Each iteration gets a new
        // root, since a log left from the previous run would end the wait at once.
        state.PauseTiming();
        QTemporaryDir root;
        QTemporaryDir runtime;
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        seedRoot(root);
        const QString log = QDir(root.path()).filePath(QStringLiteral("Program Files/app/log.txt"));
        QProcess program;
        program.setProcessEnvironment(environment(root, runtime));
        state.ResumeTiming();
        program.start(QStringLiteral(SONDRIX_PROGRAM), {QStringLiteral("--screen"), screen});
        // The log is polled about every half millisecond, which limits how finely the start can be
        // measured.
        while (!logShowsHome(log) && program.state() != QProcess::NotRunning)
            QThread::usleep(500);
        // The clock stops before the program is told to end, so its shutdown is not counted.
        state.PauseTiming();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(30000);
        state.ResumeTiming();
    }
}
// Wall time is used because the work happens in another process, whose processor time this
// thread's clock would not show.
BENCHMARK(BM_SondrixStartToHome)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: start to the first paint of one window of that size.
void BM_MinimalWindowShown(benchmark::State& state)
{
    // The height is derived as 4/3 of the width: 240 gives 320 and 480 gives 640, the same sizes
    // as the other start-up benchmark.
    const int width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MINIMAL_WINDOW_PROGRAM),
                      {QString::number(width), QString::number(width * 4 / 3)});
        // No event loop runs here, so the 1 ms wait is also what lets QProcess collect output and
        // notice an exit.
        while (!program.readAllStandardOutput().contains("shown") &&
               program.state() != QProcess::NotRunning)
            program.waitForReadyRead(1);
        // As above, the time the program takes to exit is left out.
        state.PauseTiming();
        program.waitForFinished(30000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MinimalWindowShown)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond)->UseRealTime();

// The message box's wrapping of a 10 KB text for a 240 px screen's label.
void BM_WrapText10K(benchmark::State& state)
{
    QFont font(QStringLiteral("黑体"));
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    QString text;
    // Whole lines are appended until the text holds at least 10240 UTF-16 units, so it ends
    // slightly above that and always with a line break.
    while (text.size() < 10 * 1024)
        text +=
            QStringLiteral("The storage card is almost full. 存储卡空间不足，请清理后再采集。\n");
    // The wrapping width is 240 - 30 - 20 = 190 px. DoNotOptimize keeps the unused result from
    // letting the compiler drop the call.
    for (auto _ : state)
        benchmark::DoNotOptimize(CPMsgDialog::WrapText(text, metrics, 240 - 2 * 15 - 20));
    // size() counts UTF-16 units, so the byte figure is twice that.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_WrapText10K)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Both variables must be set before QApplication is constructed, which picks the platform
    // then. Values already given by the caller are kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", SONDRIX_SOURCE_DIR "/framework/assets/fonts.conf");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// GPX tracks of 10k, 100k and 500k points read and written again as whole processes: our
// gpx_copy beside "gpsbabel -t -i gpx -f IN -o gpx -F OUT" on the same file in the same run,
// each started and reaped by the bench itself so its own time and peak resident memory are
// reported, without a wrapper process.
// The same tracks at 100k and 1M points (the track data page's 1x and 10x) read and written out as
// unicsv rows: "gpx_copy csv" beside "gpsbabel -t -i gpx -f IN -o unicsv -F OUT".
// In process: our writer and our reader alone on the 100k file.

#include "tracks/GPXTransmit.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The generated track of a size, written once by gpx_copy.
QString trackFile(long points)
{
    static QMap<long, QString> files;
    if (!files.contains(points)) {
        const QString path = folder().filePath(QStringLiteral("track-%1.gpx").arg(points));
        const int code = QProcess::execute(QStringLiteral(GPX_COPY_PATH),
                                           {QStringLiteral("make"), QString::number(points), path});
        files.insert(points, code == 0 ? path : QString());
    }
    return files.value(points);
}

// Runs the command as a child of this process, output discarded, and reports the peak resident
// memory of its last run. The time is from the spawn to the child reaped, with no wrapper
// process (such as /usr/bin/time) whose own start would be counted on both sides; the peak is
// the kernel's for that child alone (wait4).
void timeProcess(benchmark::State& state, const QString& tool, const QStringList& arguments)
{
    if (tool.isEmpty()) {
        state.SkipWithError("tool missing (gpsbabel: Debian package gpsbabel)");
        return;
    }
    std::vector<QByteArray> words{QFile::encodeName(tool)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the process failed");
            break;
        }
        peakKiB = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void BM_Process_GpxCopy(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(state, QStringLiteral(GPX_COPY_PATH),
                {QStringLiteral("copy"), in, folder().filePath(QStringLiteral("ours.gpx"))});
}

void BM_Process_Gpsbabel(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(state, QStandardPaths::findExecutable(QStringLiteral("gpsbabel")),
                {"-t", "-i", "gpx", "-f", in, "-o", "gpx", "-F", folder().filePath("babel.gpx")});
}

void BM_Process_GpxCsv(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(state, QStringLiteral(GPX_COPY_PATH),
                {QStringLiteral("csv"), in, folder().filePath(QStringLiteral("ours.csv"))});
}

void BM_Process_GpsbabelUnicsv(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(
        state, QStandardPaths::findExecutable(QStringLiteral("gpsbabel")),
        {"-t", "-i", "gpx", "-f", in, "-o", "unicsv", "-F", folder().filePath("babel.csv")});
}

void BM_HarnexReadGpx(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    for (auto _ : state) {
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        if (!transmit.ReadTrkFile(in.toStdU16String(), &info) ||
            points.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HarnexWriteGpx(benchmark::State& state)
{
    TckPtList points;
    TckInfo info;
    info.pPtList = &points;
    CGPXTransmit reader;
    if (!reader.ReadTrkFile(trackFile(state.range(0)).toStdU16String(), &info)) {
        state.SkipWithError("read failed");
        return;
    }
    const QString out = folder().filePath(QStringLiteral("written.gpx"));
    for (auto _ : state) {
        CGPXTransmit writer;
        writer.SetTrkInfo(&info);
        if (!writer.WriteTrkFile(out.toStdU16String()))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SIZES ->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Process_GpxCopy) SIZES->Iterations(3);
BENCHMARK(BM_Process_Gpsbabel) SIZES->Iterations(3);
#undef SIZES
#define SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Process_GpxCsv) SIZES->Iterations(3);
BENCHMARK(BM_Process_GpsbabelUnicsv) SIZES->Iterations(3);
#undef SIZES
BENCHMARK(BM_HarnexReadGpx)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarnexWriteGpx)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

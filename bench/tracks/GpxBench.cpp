// GPX tracks of 10k, 100k and 500k points read and written again as whole processes: our
// gpx_copy beside "gpsbabel -t -i gpx -f IN -o gpx -F OUT" on the same file in the same run,
// each started through /usr/bin/time so its peak resident memory is reported beside its time.
// The same tracks at 100k and 1M points (the track data page's 1x and 10x) read and written out as
// unicsv rows: "gpx_copy csv" beside "gpsbabel -t -i gpx -f IN -o unicsv -F OUT".
// In process: our writer and our reader alone on the 100k file.

#include "tracks/GPXTransmit.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

// Runs the command under /usr/bin/time and reports the peak resident memory of its last run.
void timeProcess(benchmark::State& state, const QString& tool, const QStringList& arguments)
{
    const QString time =
        QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    if (tool.isEmpty() || time.isEmpty()) {
        state.SkipWithError("tool missing (gpsbabel: Debian package gpsbabel; time: package time)");
        return;
    }
    double peakKiB = 0;
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(time, QStringList{QStringLiteral("-f"), QStringLiteral("peak %M"), tool} +
                                arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("the process failed");
            return;
        }
        const QByteArray err = process.readAllStandardError();
        const qsizetype at = err.lastIndexOf("peak ");
        peakKiB = at < 0 ? 0 : err.mid(at + 5).trimmed().toDouble();
    }
    state.counters["peak_MiB"] = peakKiB / 1024.0;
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

// The display conversion as whole processes: our position_display beside PROJ's cct converting
// the same file of fixes through the same pipeline (cart WGS84, inverse Helmert position vector,
// inverse cart BJ54, tmerc 117 E) into a file, at 100k and 1M fixes, with each process's peak
// resident memory.

#include "bench/support/ProcessBench.h"
#include "bench/support/Scale.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using sondrix::bench::findTool;
using sondrix::bench::ProcessRun;
using sondrix::bench::timeProcess;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A walk over a few kilometres around 40 N 118 E, "lon lat height" per line, written once.
QString fixesFile(int count)
{
    static QMap<int, QString> files;
    if (files.contains(count))
        return files.value(count);
    const QString path = folder().filePath(QStringLiteral("fixes-%1.txt").arg(count));
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(118.0 + (i / 1000 % 1000) * 1e-4, 'f', 9) + ' ' +
                QByteArray::number(40.0 + (i % 1000) * 1e-5, 'f', 9) + ' ' +
                QByteArray::number(50.0 + (i % 37), 'f', 3) + '\n';
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
    files.insert(count, path);
    return path;
}

void convert(benchmark::State& state, const ProcessRun& run)
{
    state.counters["file_MiB"] =
        static_cast<double>(QFile(fixesFile(static_cast<int>(state.range(0)))).size()) /
        (1024.0 * 1024.0);
    timeProcess(state, run);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Process_PositionDisplay(benchmark::State& state)
{
    const QString in = fixesFile(static_cast<int>(state.range(0)));
    convert(state, ProcessRun{QStringLiteral(POSITION_DISPLAY_PATH),
                              {in, folder().filePath(QStringLiteral("ours.txt"))},
                              {},
                              {}});
}

void BM_Process_Cct(benchmark::State& state)
{
    const QStringList pipeline = {"+proj=pipeline", "+step",      "+proj=cart",
                                  "+ellps=WGS84",   "+step",      "+inv",
                                  "+proj=helmert",  "+x=15.8",    "+y=-154.4",
                                  "+z=-82.3",       "+rx=0.5",    "+ry=-0.3",
                                  "+rz=0.8",        "+s=1.5",     "+convention=position_vector",
                                  "+step",          "+inv",       "+proj=cart",
                                  "+a=6378245",     "+rf=298.3",  "+step",
                                  "+proj=tmerc",    "+lon_0=117", "+k=1",
                                  "+x_0=500000",    "+a=6378245", "+rf=298.3"};
    convert(state,
            ProcessRun{findTool("cct"), pipeline, fixesFile(static_cast<int>(state.range(0))),
                       folder().filePath(QStringLiteral("cct.txt"))});
}

void sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("fixes")->Arg(100000)->Arg(1000000)->Iterations(sondrix::bench::iterations(3));
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Process_PositionDisplay)->Apply(sizes);
BENCHMARK(BM_Process_Cct)->Apply(sizes);

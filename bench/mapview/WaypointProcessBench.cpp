// GPX waypoint import as whole processes: our gpx_waypoints beside "gpsbabel -w -i gpx -f FILE
// -o unicsv -F -" on the same file, both printing the waypoints as CSV, at 10k and 100k
// waypoints, with each process's peak resident memory.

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

// Waypoints with the children a receiver writes (about 180 bytes each), written once per size.
QString gpxFile(int count)
{
    static QMap<int, QString> files;
    if (files.contains(count))
        return files.value(count);
    const QString path = folder().filePath(QStringLiteral("waypoints-%1.gpx").arg(count));
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.1\" creator=\"bench\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (int i = 0; i < count; ++i) {
        const double lat = 39.5 + (i % 1000) * 0.000731;
        const double lon = 116.2 + (i / 1000) * 0.00917;
        text += "<wpt lat=\"" + QByteArray::number(lat, 'f', 7) + "\" lon=\"" +
                QByteArray::number(lon, 'f', 7) + "\"><ele>" + QByteArray::number(40 + i % 97) +
                ".5</ele><time>2013-05-04T05:08:09Z</time><name>WP" + QByteArray::number(i) +
                "</name><desc>Survey point " + QByteArray::number(i) +
                "</desc><sym>Flag</sym><sat>9</sat><hdop>1.2</hdop></wpt>\n";
    }
    text += "</gpx>\n";
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(text);
    files.insert(count, path);
    return path;
}

void importWaypoints(benchmark::State& state, const QString& program, QStringList arguments)
{
    const QString in = gpxFile(static_cast<int>(state.range(0)));
    state.counters["file_MiB"] = static_cast<double>(QFile(in).size()) / (1024.0 * 1024.0);
    const QString out = folder().filePath(QStringLiteral("waypoints.csv"));
    timeProcess(state, ProcessRun{program, arguments.replaceInStrings("IN", in), {}, out});
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Process_GpxWaypoints(benchmark::State& state)
{
    importWaypoints(state, QStringLiteral(GPX_WAYPOINTS_PATH), {"IN"});
}

void BM_Process_GpsbabelUnicsv(benchmark::State& state)
{
    importWaypoints(state, findTool("gpsbabel"),
                    {"-w", "-i", "gpx", "-f", "IN", "-o", "unicsv", "-F", "-"});
}

void sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("waypoints")->Arg(10000)->Arg(100000)->Iterations(sondrix::bench::iterations(5));
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Process_GpxWaypoints)->Apply(sizes);
BENCHMARK(BM_Process_GpsbabelUnicsv)->Apply(sizes);

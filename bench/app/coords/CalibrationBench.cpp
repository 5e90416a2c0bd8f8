// The calibration the control-point list runs (its file parsed, the seven-parameter fit over the
// pairs), beside PROJ's cct carrying the same N points through the same datum chain, in one run.

#include "app/coords/CalibPtFile.h"
#include "bench/support/HeapCount.h"
#include "framework/core/CAvrenta.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// BJ54 Transverse Mercator, meridian 114, to WGS84 by these parameters (coordinate frame).
const QStringList kPipeline = {QStringLiteral("-d"),
                               QStringLiteral("12"),
                               QStringLiteral("+proj=pipeline"),
                               QStringLiteral("+step"),
                               QStringLiteral("+inv"),
                               QStringLiteral("+proj=tmerc"),
                               QStringLiteral("+lon_0=114"),
                               QStringLiteral("+x_0=500000"),
                               QStringLiteral("+ellps=krass"),
                               QStringLiteral("+step"),
                               QStringLiteral("+proj=cart"),
                               QStringLiteral("+ellps=krass"),
                               QStringLiteral("+step"),
                               QStringLiteral("+proj=helmert"),
                               QStringLiteral("+x=-15.4"),
                               QStringLiteral("+y=135.1"),
                               QStringLiteral("+z=80.3"),
                               QStringLiteral("+rx=1.2"),
                               QStringLiteral("+ry=-2.5"),
                               QStringLiteral("+rz=3.1"),
                               QStringLiteral("+s=2.5"),
                               QStringLiteral("+convention=coordinate_frame"),
                               QStringLiteral("+step"),
                               QStringLiteral("+inv"),
                               QStringLiteral("+proj=cart"),
                               QStringLiteral("+ellps=WGS84")};

// Easting, northing, height of N targets on a grid around (3300000, 500000).
QByteArray targets(int count)
{
    // Each target is one line, "east north height" with three decimals, which is the shape cct
    // reads and controlPointFile splits on single blanks.
    QByteArray text;
    // The smallest square grid that holds count points, filled row by row. For 1000 the side is
    // 32, so rows 0 to 30 are full and row 31 holds the last 8.
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const double east = 450000.0 + 100000.0 * (i % side) / side;
        // i / side is an integer division that gives the row, and only the second division is in
        // floating point. With side 32, i = 33 is column 1, row 1: east 453125, north 3253125.
        const double north = 3250000.0 + 100000.0 * (i / side) / side;
        text += QByteArray::number(east, 'f', 3) + ' ' + QByteArray::number(north, 'f', 3) + ' ' +
                QByteArray::number(10.0 + i % 50, 'f', 3) + '\n';
    }
    return text;
}

// Returns one output line per target, or nothing when cct can't be started. The empty result then
// fails the field count in controlPointFile, and BM_Calibration skips on the empty file.
QByteArray runCct(const QByteArray& input)
{
    QProcess cct;
    cct.start(QStringLiteral("cct"), kPipeline);
    if (!cct.waitForStarted(10000))
        return {};
    cct.write(input);
    // cct reads until its input ends, so without this it would keep waiting for more points until
    // the timeout below.
    cct.closeWriteChannel();
    cct.waitForFinished(60000);
    return cct.readAllStandardOutput();
}

// The control-point file of the targets and their WGS84 sources, as page 400 imports it.
QByteArray controlPointFile(int count)
{
    const QByteArray input = targets(count);
    const QList<QByteArray> in = input.split('\n');
    const QList<QByteArray> out = runCct(input).split('\n');
    QByteArray file;
    // Targets and results are paired by index. Both texts end in a newline, so split leaves an
    // empty last element, which the count bound keeps out.
    for (int i = 0; i < count && i < out.size(); ++i) {
        const QList<QByteArray> t = in[i].split(' ');
        // cct pads its columns, and simplified() reduces each gap to one blank so that the split
        // gives no empty fields.
        const QList<QByteArray> s = out[i].simplified().split(' ');
        if (s.size() < 3)
            return {};
        // Both halves swap their first two values: cct gives longitude before latitude and the
        // targets give east before north, while a row here is latitude, longitude, height, north,
        // east, height.
        file += s[1] + ',' + s[0] + ',' + s[2] + ',' + t[1] + ',' + t[0] + ',' + t[2] + '\n';
    }
    return file;
}

void BM_Calibration(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Built once before the loop, so the cct run that supplies the sources is not part of the
    // timing.
    const QByteArray file = controlPointFile(count);
    if (file.isEmpty()) {
        state.SkipWithError("cct is not installed");
        return;
    }
    ST_COORSYSPARA wgs84;
    ST_COORSYSPARA datum;
    datum.ellipsePara = g_EllipseBJ54;
    datum.coordType = CoordPlane;
    datum.nationProj = projectionTableEntry(ProjTransverseMercator);
    datum.nationProj.centralMeridian = 114.0;
    datum.bursaPara = ST_BURSA_PARA();
    ST_BURSA_PARA fitted;
    long long peak = 0;
    for (auto _ : state) {
        // The baseline is taken anew in each iteration, so the peak covers one parse, one point
        // array and one fit; the largest over the iterations is reported.
        const long long before = sondrix::bench::startHeapPeak();
        const std::vector<CalibPtPair> pairs = CalibPtFile::parseText(file);
        std::vector<ST_CTRLPT> points;
        points.reserve(pairs.size());
        for (const CalibPtPair& pair : pairs)
            points.push_back(pair.toCtrlPt());
        CAvrenta fit;
        benchmark::DoNotOptimize(fit.CalBursaPara(points.data(), int(points.size()), wgs84, datum));
        fitted = fit.getBursaParams();
        peak = std::max(peak, sondrix::bench::heapPeakSince(before));
    }
    state.counters["peak_MiB"] = double(peak) / (1024.0 * 1024.0);
    // -15.4 repeats the +x of kPipeline, so the two must change together. A fitted DX of -15.398
    // would report 0.002.
    state.counters["dX_err_m"] = std::fabs(fitted.DX - -15.4);
}
BENCHMARK(BM_Calibration)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The peer: cct, a process of its own, carrying the same N targets through the same chain.
void BM_CctSamePoints(benchmark::State& state)
{
    const QByteArray input = targets(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(runCct(input));
}
// The sizes match those of BM_Calibration so that the rows can be read in pairs. Each iteration
// includes starting the cct process.
BENCHMARK(BM_CctSamePoints)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // No event loop is run: the waitFor calls in runCct drive the process's pipes themselves.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

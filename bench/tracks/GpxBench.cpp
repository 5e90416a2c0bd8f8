// Writing and reading a 10 000-point GPX track, beside gpsbabel reading and writing the same file
// in the same run (its process start included, as a user of the tool would pay it).
#include "tracks/GPXTransmit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kPoints = 10000;

TckPtList makeTrack()
{
    TckPtList points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        TckPt p;
        p.dLat = 30.0 + 0.001 * std::sin(i * 0.01);
        p.dLon = 120.0 + 1e-5 * i;
        p.dEle = 10.0 + 0.1 * (i % 50);
        p.lTime = 1406195937 + i;
        points.push_back(p);
    }
    return points;
}

struct Fixture
{
    QTemporaryDir dir;
    TckPtList points = makeTrack();
    QString path = dir.filePath("bench.gpx");

    bool write()
    {
        TckInfo info;
        std::strcpy(info.szName, "bench");
        info.iCount = kPoints;
        info.pPtList = &points;
        CGPXTransmit transmit;
        transmit.SetTrkInfo(&info);
        return transmit.WriteTrkFile(path.toStdU16String());
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_HarnexWriteGpx(benchmark::State& state)
{
    for (auto _ : state)
        if (!fixture().write())
            state.SkipWithError("write failed");
}
BENCHMARK(BM_HarnexWriteGpx)->Unit(benchmark::kMillisecond);

void BM_HarnexReadGpx(benchmark::State& state)
{
    fixture().write();
    for (auto _ : state) {
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        if (!transmit.ReadTrkFile(fixture().path.toStdU16String(), &info) ||
            points.size() != kPoints)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_HarnexReadGpx)->Unit(benchmark::kMillisecond);

void BM_HarnexWriteAndReadGpx(benchmark::State& state)
{
    for (auto _ : state) {
        fixture().write();
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        transmit.ReadTrkFile(fixture().path.toStdU16String(), &info);
    }
}
BENCHMARK(BM_HarnexWriteAndReadGpx)->Unit(benchmark::kMillisecond);

void BM_GpsbabelGpxToGpx(benchmark::State& state)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    fixture().write();
    const QString out = fixture().dir.filePath("babel.gpx");
    for (auto _ : state) {
        QProcess process;
        process.start(gpsbabel, {"-t", "-i", "gpx", "-f", fixture().path, "-o", "gpx", "-F", out});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError("gpsbabel failed");
    }
}
BENCHMARK(BM_GpsbabelGpxToGpx)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

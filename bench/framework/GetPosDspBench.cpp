// The display conversion of one fix: the six-argument GetPosDsp into the current slot of the
// document's settings (BJ54, seven parameters, transverse Mercator, ellipsoidal heights), with
// the transformation built for every call as GDAL's pattern does, and kept between calls;
// beside cct converting the same 100 000 points through the same pipeline in the same run.

#include "framework/core/CFormatUnit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CoordTransform.h"
#include "platform/DevicePaths.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPoints = 100000;

struct Fix
{
    double lat;
    double lon;
    double height;
};

// A walk over a few kilometres around 40 N 118 E.
const std::vector<Fix>& fixes()
{
    // Latitude runs through 1000 steps of 1e-5 degrees, then longitude moves on by 1e-4. Fix 2500
    // is 40.005, 118.0002 at height 71. The list is built on the first call and shared afterwards.
    static const std::vector<Fix> walk = [] {
        std::vector<Fix> points;
        points.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i)
            points.push_back(
                {40.0 + (i % 1000) * 1e-5, 118.0 + (i / 1000) * 1e-4, 50.0 + (i % 37)});
        return points;
    }();
    return walk;
}

// Fields not set here, the projection among them, keep the values of defaultCoordSystem.
// BM_Cct100k spells out the whole conversion by hand, so a change on either side needs the same
// change on the other.
ST_COORSYSPARA benchSlot()
{
    ST_COORSYSPARA slot = defaultCoordSystem();
    slot.ellipsePara = g_EllipseBJ54;
    slot.coordType = CoordPlane;
    slot.elevationType = ElevationEllipsoid;
    // Three shifts, three rotations in arc seconds and a scale in parts per million. The cct
    // pipeline writes the rotations with opposite signs because it names the position_vector
    // convention, and uses +inv because the conversion runs from WGS84 towards the slot's datum.
    slot.bursaPara = ST_BURSA_PARA{15.8, -154.4, -82.3, -0.5, 0.3, -0.8, 1.5};
    return slot;
}

void convertFixes(benchmark::State& state)
{
    const CFormatUnit unit;
    const std::vector<Fix>& walk = fixes();
    size_t next = 0;
    double first = 0, second = 0, h = 0;
    bool converted = false;
    // One untimed conversion proves that the slot works, since the timed calls do not ask for the
    // converted flag. With the cache on, it also gets the building of the transformation out of
    // the way before timing starts.
    unit.GetPosDsp(walk[0].lat, walk[0].lon, walk[0].height, first, second, h, &converted);
    if (!converted) {
        state.SkipWithError("the conversion failed");
        return;
    }
    for (auto _ : state) {
        const Fix& fix = walk[next];
        // Wraps from fix 99999 back to 0, so the iteration count may exceed the length of the
        // walk.
        next = (next + 1) % walk.size();
        unit.GetPosDsp(fix.lat, fix.lon, fix.height, first, second, h);
        benchmark::DoNotOptimize(first);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetPosDspBuiltPerCall(benchmark::State& state)
{
    kelvane::setTransformCacheEnabled(false);
    convertFixes(state);
    // The switch outlives this benchmark, and BM_GetPosDspCached100k does not set it itself, so it
    // must be on again here. convertFixes also returns normally after a skip, so this line is
    // still reached.
    kelvane::setTransformCacheEnabled(true);
}

void BM_GetPosDspCached(benchmark::State& state)
{
    kelvane::setTransformCacheEnabled(true);
    convertFixes(state);
}

// All 100 000 fixes per iteration, to set beside cct's run over the same points.
void BM_GetPosDspCached100k(benchmark::State& state)
{
    const CFormatUnit unit;
    double first = 0, second = 0, h = 0;
    for (auto _ : state)
        for (const Fix& fix : fixes()) {
            unit.GetPosDsp(fix.lat, fix.lon, fix.height, first, second, h);
            benchmark::DoNotOptimize(first);
        }
    // One iteration covers the whole walk, so items are iterations times 100 000, which makes the
    // rate comparable with the single-fix benchmarks.
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Cct100k(benchmark::State& state)
{
    const QString cct = QStandardPaths::findExecutable(QStringLiteral("cct"));
    if (cct.isEmpty()) {
        state.SkipWithError("cct not installed (Debian package proj-bin)");
        return;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("fixes.txt"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the points");
        return;
    }
    // cct reads longitude, latitude and height in that order, with the angles in degrees. Nine
    // decimals hold the walk's 1e-5 degree steps without loss.
    for (const Fix& fix : fixes())
        file.write(QByteArray::number(fix.lon, 'f', 9) + ' ' + QByteArray::number(fix.lat, 'f', 9) +
                   ' ' + QByteArray::number(fix.height, 'f', 3) + '\n');
    // Closing flushes the buffered lines; cct opens the file by name and would otherwise miss the
    // tail.
    file.close();
    // WGS84 to the slot: the inverse of its shift, then its projection.
    const QStringList pipeline = {"+proj=pipeline", "+step",      "+proj=cart",
                                  "+ellps=WGS84",   "+step",      "+inv",
                                  "+proj=helmert",  "+x=15.8",    "+y=-154.4",
                                  "+z=-82.3",       "+rx=0.5",    "+ry=-0.3",
                                  "+rz=0.8",        "+s=1.5",     "+convention=position_vector",
                                  "+step",          "+inv",       "+proj=cart",
                                  "+a=6378245",     "+rf=298.3",  "+step",
                                  "+proj=tmerc",    "+lon_0=117", "+k=1",
                                  "+x_0=500000",    "+a=6378245", "+rf=298.3"};
    // Each iteration starts a new process, so the time includes cct's start, its parsing of the
    // text and its formatting of the results, not just the arithmetic.
    for (auto _ : state) {
        QProcess process;
        process.setStandardInputFile(input);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(cct, pipeline);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("cct failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_GetPosDspBuiltPerCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPosDspCached)->Unit(benchmark::kMicrosecond);
// Wall time is used here and for cct, whose work happens in a child process that this process's
// CPU time would not show. One millisecond here equals 10 ns a fix.
BENCHMARK(BM_GetPosDspCached100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cct100k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    {
        // The frame owns the document whose settings hold the slot, so the benchmarks must run
        // inside this block. The slot is filled before SetDatumNo selects it, and g_MainFrm is
        // cleared before the frame is destroyed.
        CPMainFrame frame;
        g_MainFrm = &frame;
        CSetCoord* coord = frame.GetDoc()->GetSettings().GetCoordParam();
        coord->ModifyCoordPorject(1, benchSlot());
        coord->SetDatumNo(1);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_MainFrm = nullptr;
    }
    platform::setDeviceRoot(QString());
    return 0;
}

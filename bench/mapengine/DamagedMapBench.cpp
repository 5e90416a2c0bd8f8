// The demo base map drawn as the map page draws it (a 480 x 640 view, full redraws), sound and
// with every unit lying about its inflated size in the two forms a damaged or hostile image
// takes: each layer entry claiming its unit's share of 64 MiB, or exactly the most its block may
// inflate to. Opening: a new map manager, the map added and the first redraw at the receiver's
// place; zoom: a zoom in and back out, each redrawn, on the opened view; per fix: the sound map's
// full redraw where the view stands, as the map page redraws on each fix. The map is written in
// the run from the demo's map description (SONDRIX_BENCH_MAP_INPUT, see README.md), by the same
// writer scripts/make-demo-root uses.

#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/MapPool.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/VectorMap.h"
#include "tests/mapengine/LyingUnits.h"
#include "tools/mapwriter/MapImageWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using sondrix::test::LyingClaim;
using sondrix::test::LyingUnits;

// The receiver's place on the demo map.
constexpr double kLon = -121.3143;
constexpr double kLat = 44.06901;
// Zoom values whose scale bar is 2 km, 20 km and 200 km, on the demo map's three upper levels.
constexpr double kZooms[] = {5556.0, 555.6, 55.56};
constexpr int kWidth = 480;
constexpr int kHeight = 640;

enum Form
{
    kSound = 0,
    kShareOf64MiB = 1,
    kAllowedRatio = 2,
};

// The demo map in its three forms, written once into a temporary folder.
class DemoMaps
{
public:
    DemoMaps()
    {
        QFile input(qEnvironmentVariable("SONDRIX_BENCH_MAP_INPUT"));
        if (!input.open(QIODevice::ReadOnly))
            return;
        QString why;
        const auto description =
            mapwriter::parseMapDescription(QJsonDocument::fromJson(input.readAll()).object(), &why);
        const auto written = description ? mapwriter::writeMapImage(*description, &why)
                                         : std::optional<mapwriter::WrittenImage>();
        if (!written)
            return;
        m_mapId = written->manifest.mapId;
        for (const Form form : {kSound, kShareOf64MiB, kAllowedRatio}) {
            QByteArray image = written->image;
            if (form != kSound)
                makeUnitsLie(image, written->manifest,
                             form == kShareOf64MiB ? LyingClaim::ShareOfTheLimit
                                                   : LyingClaim::AllowedRatio,
                             LyingUnits::Every);
            m_paths[form] = m_dir.filePath(QStringLiteral("demo-%1.img").arg(form));
            QFile file(m_paths[form]);
            if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
                m_paths[form].clear();
        }
    }
    bool Usable(Form form) const { return !m_paths[form].isEmpty(); }
    QByteArray Path(Form form) const { return QFile::encodeName(m_paths[form]); }
    std::uint32_t MapId() const { return m_mapId; }

private:
    QTemporaryDir m_dir;
    QString m_paths[3];
    std::uint32_t m_mapId = 0;
};

const DemoMaps& Demo()
{
    static const DemoMaps maps;
    return maps;
}

struct View
{
    View(Form form, double zoom)
    {
        view = std::make_unique<CDispEnv>(16);
        view->NewPaper(kWidth, kHeight);
        view->SetWinRect({0, 0, kWidth - 1, kHeight - 1});
        mgr = std::make_unique<CMapMgr>();
        mgr->AddMap(Demo().Path(form).constData());
        view->SelectMapManager(mgr.get());
        view->SetMapRect(Here(), zoom, false);
    }
    static MAP_POINT Here()
    {
        return {mapwriter::degreesToUnits(kLon), mapwriter::degreesToUnits(kLat)};
    }
    // Units read from the image so far.
    static double UnitsRead()
    {
        const auto found = CMapPool::OpenMaps().find(Demo().MapId());
        return found == CMapPool::OpenMaps().end() ? 0.0
                                                   : double(found->second->Pool().ReadCount());
    }
    std::unique_ptr<CMapMgr> mgr;
    std::unique_ptr<CDispEnv> view;
};

bool SkippedWithoutMap(benchmark::State& state, Form form)
{
    if (Demo().Usable(form))
        return false;
    state.SkipWithError("SONDRIX_BENCH_MAP_INPUT names no usable map description");
    return true;
}

void Opening(benchmark::State& state)
{
    const Form form = static_cast<Form>(state.range(0));
    if (SkippedWithoutMap(state, form))
        return;
    const double zoom = kZooms[state.range(1)];
    double reads = 0;
    for (auto _ : state) {
        auto v = std::make_unique<View>(form, zoom);
        v->view->Invalidate(3);
        state.PauseTiming();
        reads = View::UnitsRead();
        v.reset();
        state.ResumeTiming();
    }
    state.counters["units_read"] = reads;
}

void ZoomInAndOut(benchmark::State& state)
{
    const Form form = static_cast<Form>(state.range(0));
    if (SkippedWithoutMap(state, form))
        return;
    const double zoom = kZooms[state.range(1)];
    View v(form, zoom);
    v.view->Invalidate(3);
    const double before = View::UnitsRead();
    for (auto _ : state) {
        v.view->SetMapRect(View::Here(), zoom * 2, false);
        v.view->Invalidate(3);
        v.view->SetMapRect(View::Here(), zoom, false);
        v.view->Invalidate(3);
    }
    state.counters["units_read"] = View::UnitsRead() - before;
}

// What the map page does per fix: a full redraw of the opened view where it stands.
void RedrawPerFix(benchmark::State& state)
{
    if (SkippedWithoutMap(state, kSound))
        return;
    View v(kSound, kZooms[state.range(0)]);
    v.view->Invalidate(3);
    const double before = View::UnitsRead();
    for (auto _ : state)
        v.view->Invalidate(3);
    state.counters["units_read"] = View::UnitsRead() - before;
}

BENCHMARK(Opening)
    ->ArgNames({"form", "bar"})
    ->ArgsProduct({{kSound, kShareOf64MiB, kAllowedRatio}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomInAndOut)
    ->ArgNames({"form", "bar"})
    ->ArgsProduct({{kSound, kShareOf64MiB, kAllowedRatio}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawPerFix)->ArgName("bar")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetScreenWidth(kWidth);
    SetScreenHeight(kHeight);
    CMapDrawer::CreateDrawer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CMapDrawer::DestroyDrawer();
    return 0;
}

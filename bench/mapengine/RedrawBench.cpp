// The redraw pipeline of a 360 x 480 view over a generated city-sized map: a full redraw with a
// cold unit cache, a full redraw with a warm one, and an overlay-only redraw with a recorded
// track of 10 000 points, each at three scale-bar lengths (100 m, 5 km, 50 km). With --scale=N the
// map holds N copies of the city side by side (the view centred on the middle one) and the track
// N times the points. Run it under valgrind --tool=callgrind for instruction counts beside the
// wall-clock figures.

#include "bench/support/Scale.h"
#include "mapengine/ActivityLine.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/UserMap.h"
#include "mapengine/VectorMap.h"
#include "tools/mapwriter/MapImageWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kLon = 116.10;
constexpr double kLat = 40.05;
// Zoom scales whose scale bar is 100 m, 5 km and 50 km at the city's latitude.
constexpr double kZooms[] = {111120.0, 2222.4, 222.24};

int32_t Units(double degrees)
{
    return mapwriter::degreesToUnits(degrees);
}

// A city of 0.2 x 0.1 degrees: a street grid of 200 roads, 400 blocks and 1500 named POIs.
mapwriter::MapDescription CityDescription()
{
    mapwriter::MapDescription description;
    description.version = 1;
    description.mapId = 9;
    description.west = kLon - 0.1;
    description.south = kLat - 0.05;
    description.east = kLon + 0.1;
    description.north = kLat + 0.05;
    description.minScale = 1;
    description.maxScale = 1000000;
    description.levels = {{0, 0.0f, 1000000.0f, 0.02}};
    for (int i = 0; i < 100; ++i) {
        mapwriter::MapObject ew;
        ew.kind = mapwriter::ObjectKind::Road;
        ew.classCode = static_cast<uint16_t>(1 + i % 9);
        ew.name = "Road";
        const double y = description.south + 0.001 * i;
        ew.parts = {{{Units(description.west), Units(y)}, {Units(description.east), Units(y)}}};
        description.objects.push_back(ew);
        mapwriter::MapObject ns = ew;
        const double x = description.west + 0.002 * i;
        ns.parts = {{{Units(x), Units(description.south)}, {Units(x), Units(description.north)}}};
        description.objects.push_back(ns);
    }
    for (int i = 0; i < 400; ++i) {
        mapwriter::MapObject block;
        block.kind = mapwriter::ObjectKind::Background;
        block.classCode = static_cast<uint16_t>(10 + i % 5);
        block.geometry = 2;
        block.fillColour = static_cast<uint16_t>(0x8000 + i * 97);
        const double x = description.west + 0.01 * (i % 20) + 0.0005;
        const double y = description.south + 0.005 * (i / 20) + 0.0003;
        block.parts = {{{Units(x), Units(y)},
                        {Units(x + 0.008), Units(y)},
                        {Units(x + 0.008), Units(y + 0.004)},
                        {Units(x), Units(y + 0.004)}}};
        description.objects.push_back(block);
    }
    for (int i = 0; i < 1500; ++i) {
        mapwriter::MapObject poi;
        poi.kind = mapwriter::ObjectKind::Poi;
        poi.classCode = static_cast<uint16_t>(0x2000 + (i % 12) * 0x1000);
        poi.name = QByteArray("Place ") + QByteArray::number(i);
        poi.parts = {{{Units(description.west + 0.2 * ((i * 37) % 1500) / 1500.0),
                       Units(description.south + 0.1 * ((i * 91) % 1500) / 1500.0)}}};
        description.objects.push_back(poi);
    }
    return description;
}

// The city, or with a scale of N, N copies of it in a row from west to east, the middle copy
// where the single city lies.
mapwriter::MapDescription ScaledCityDescription()
{
    mapwriter::MapDescription description = CityDescription();
    const int copies = sondrix::bench::scale();
    if (copies == 1)
        return description;
    const double width = description.east - description.west;
    const std::vector<mapwriter::MapObject> city = description.objects;
    description.objects.clear();
    for (int copy = 0; copy < copies; ++copy) {
        const int32_t shift = Units(width * (copy - copies / 2));
        for (mapwriter::MapObject object : city) {
            for (auto& part : object.parts)
                for (mapwriter::Point& point : part)
                    point.x += shift;
            description.objects.push_back(std::move(object));
        }
    }
    description.west -= width * (copies / 2);
    description.east += width * (copies - 1 - copies / 2);
    return description;
}

class City
{
public:
    City()
    {
        const auto written = mapwriter::writeMapImage(ScaledCityDescription(), nullptr);
        m_path = m_dir.filePath(QStringLiteral("city.img"));
        QFile file(m_path);
        if (written && file.open(QIODevice::WriteOnly))
            file.write(written->image);
    }
    QByteArray path() const { return QFile::encodeName(m_path); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

const City& TheCity()
{
    static const City city;
    return city;
}

struct View
{
    explicit View(double zoom)
    {
        view = std::make_unique<CDispEnv>(16);
        view->NewPaper(360, 480);
        view->SetWinRect({0, 0, 359, 479});
        mgr = std::make_unique<CMapMgr>();
        mgr->AddMap(TheCity().path().constData());
        view->SelectMapManager(mgr.get());
        view->SetMapRect(MAP_POINT{Units(kLon), Units(kLat)}, zoom, false);
    }
    std::unique_ptr<CMapMgr> mgr;
    std::unique_ptr<CDispEnv> view;
};

void FullRedrawCold(benchmark::State& state)
{
    const double zoom = kZooms[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        View v(zoom);
        state.ResumeTiming();
        v.view->Invalidate(3);
        state.PauseTiming();
        v.mgr.reset();
        state.ResumeTiming();
    }
}

void FullRedrawWarm(benchmark::State& state)
{
    View v(kZooms[state.range(0)]);
    v.view->Invalidate(3);
    for (auto _ : state)
        v.view->Invalidate(3);
}

void OverlayRedraw(benchmark::State& state)
{
    View v(kZooms[state.range(0)]);
    const int points = 10000 * sondrix::bench::scale();
    auto* track = new CActivityTrack(points);
    track->SetPtCount(0);
    track->m_style = 0;
    track->m_width = 2;
    for (int i = 0; i < points; ++i) {
        const double a = i * 0.01;
        track->AddPt({Units(kLon + 0.05 * std::cos(a) * i / points),
                      Units(kLat + 0.03 * std::sin(a) * i / points)});
    }
    v.mgr->GetUserMap()->GetActivityLayer(1)->AddUserData(track);
    v.view->Invalidate(3);
    for (auto _ : state)
        v.view->Invalidate(2);
}

BENCHMARK(FullRedrawCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawWarm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(OverlayRedraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sondrix::bench::takeScale(argc, argv);
    QGuiApplication app(argc, argv);
    SetScreenWidth(360);
    SetScreenHeight(480);
    CMapDrawer::CreateDrawer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CMapDrawer::DestroyDrawer();
    return 0;
}

// Fills and strokes one fixed scene of polygons and polylines into a 360 x 480 RGB565 buffer
// with the engine's primitives, and the same scene with QPainter (no antialiasing) into a
// QImage::Format_RGB16, in the same run. Compare the two times per iteration.

#include "mapengine/DrawPtMgr.h"
#include "mapengine/RasterDraw.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 480;

// Entry i of colours, an RGB565 value, belongs to polygons[i], so the two vectors must stay the
// same length. The lines have no colour of their own: both benchmarks draw them in one fixed red.
struct Scene
{
    std::vector<std::vector<MAP_POINT>> polygons;
    std::vector<std::vector<MAP_POINT>> lines;
    std::vector<uint16_t> colours;
};

// A deterministic scene: 60 irregular polygons of 12 vertices, 80 polylines of 20 vertices,
// some reaching past the edges.
const Scene& TheScene()
{
    // Built on the first call and then shared, so both benchmarks draw identical shapes. Both
    // fetch it before their timing loop, which keeps the generation out of the figures.
    static const Scene scene = [] {
        Scene s;
        uint64_t state = 42;
        auto next = [&](int range) {
            // Unsigned arithmetic wraps modulo 2^64, which the generator relies on. The shift
            // drops the weaker low bits and leaves 31, so the remainder fits an int. Adding,
            // removing or reordering a next() call changes everything generated after it.
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % static_cast<uint64_t>(range));
        };
        for (int p = 0; p < 60; ++p) {
            // cx runs from -40 to 399 and a vertex lies -60 to 59 from it, so x can be anywhere
            // from -100 to 458 and some polygons need clipping.
            const int cx = next(kWidth + 80) - 40;
            const int cy = next(kHeight + 80) - 40;
            std::vector<MAP_POINT> ring;
            for (int k = 0; k < 12; ++k)
                ring.push_back({cx + next(120) - 60, cy + next(120) - 60});
            s.polygons.push_back(ring);
            s.colours.push_back(static_cast<uint16_t>(next(65536)));
        }
        for (int l = 0; l < 80; ++l) {
            std::vector<MAP_POINT> line;
            int x = next(kWidth), y = next(kHeight);
            for (int k = 0; k < 20; ++k) {
                line.push_back({x, y});
                x += next(60) - 30;
                y += next(60) - 30;
            }
            s.lines.push_back(line);
        }
        return s;
    }();
    return scene;
}

void Engine(benchmark::State& state)
{
    const Scene& scene = TheScene();
    std::vector<uint16_t> pixels(kWidth * kHeight);
    const DisplayMem mem = {pixels.data(), kWidth, kHeight};
    // Scratch space for the filler, allocated once outside the timing. Its length is not passed
    // on, so it has to be raised here if the rings grow well beyond their 12 vertices.
    std::vector<EdgeState> edges(64);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0xFFFF);
        for (size_t i = 0; i < scene.polygons.size(); ++i) {
            const auto& ring = scene.polygons[i];
            const int sizes[] = {static_cast<int>(ring.size())};
            FillPolygon(mem, ring.data(), sizes, 1, scene.colours[i], edges.data(), FillSolid);
            // The outline goes on after the fill, which would otherwise cover its inner pixels.
            DrawPolygon(mem, ring.data(), sizes[0], 1, 0x0000);
        }
        for (const auto& line : scene.lines)
            DrawPolyLine(mem, line.data(), static_cast<int>(line.size()), 3, 0xF800);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void Painter(benchmark::State& state)
{
    const Scene& scene = TheScene();
    QImage image(kWidth, kHeight, QImage::Format_RGB16);
    // The points are converted to Qt's types before the loop, so the timing covers drawing alone.
    std::vector<QPolygon> polygons;
    for (const auto& ring : scene.polygons) {
        QPolygon poly;
        for (const MAP_POINT& p : ring)
            poly << QPoint(p.x, p.y);
        polygons.push_back(poly);
    }
    std::vector<QPolygon> lines;
    for (const auto& line : scene.lines) {
        QPolygon poly;
        for (const MAP_POINT& p : line)
            poly << QPoint(p.x, p.y);
        lines.push_back(poly);
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        // Opening and ending the painter falls inside each iteration, so its setup cost counts
        // towards the result.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (size_t i = 0; i < polygons.size(); ++i) {
            const uint16_t c = scene.colours[i];
            // Widens RGB565 to 8 bits per channel by shifting: 0x8410 splits into 16, 32 and 16
            // and becomes (128, 128, 128). The low bits stay zero, so the top bits still give the
            // same 565 colour.
            painter.setBrush(QColor((c >> 11) << 3, ((c >> 5) & 0x3F) << 2, (c & 0x1F) << 3));
            painter.setPen(QPen(Qt::black, 1));
            painter.drawPolygon(polygons[i], Qt::OddEvenFill);
        }
        painter.setPen(QPen(Qt::red, 3));
        for (const QPolygon& line : lines)
            painter.drawPolyline(line);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Painter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, because the platform plugin is chosen
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

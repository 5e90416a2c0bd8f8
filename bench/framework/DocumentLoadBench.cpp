// The document's start: Load and the first StartServices of a fresh document on a device root
// with a city map of about 20 MB from the map writer and the feature-library database (made by
// the first, untimed start), timed as a whole and split at the lines Load writes to the log.

#include "bench/mapview/CityMap.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "platform/DevicePaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Log lines that open the steps, in the order Load writes them.
const char* const kStepLines[] = {"InitMap: ", " InitLib: ", "init layout db "};
// Counter names: before the map, the map, library with language and layout, after the layout
// (callbacks and watchdog), then the services.
const char* const kStepNames[] = {"settings_card_ms", "map_ms", "library_language_layout_ms",
                                  "watchdog_ms", "start_services_ms"};
constexpr int kSteps = 5;

QElapsedTimer* s_clock = nullptr;
std::vector<std::pair<qint64, QString>>* s_lines = nullptr;

void recordLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (s_lines && s_clock)
        s_lines->emplace_back(s_clock->nsecsElapsed(), message);
}

qint64 lineTime(const std::vector<std::pair<qint64, QString>>& lines, const char* start)
{
    for (const auto& line : lines)
        if (line.second.startsWith(QLatin1String(start)))
            return line.first;
    return -1;
}

void BM_LoadAndFirstStartServices(benchmark::State& state)
{
    double totals[kSteps] = {};
    bool complete = true;
    for (auto _ : state) {
        std::vector<std::pair<qint64, QString>> lines;
        QElapsedTimer clock;
        s_lines = &lines;
        s_clock = &clock;
        const QtMessageHandler previous = qInstallMessageHandler(recordLine);
        auto* doc = new CPDocument(nullptr);
        clock.start();
        doc->Load();
        const qint64 loaded = clock.nsecsElapsed();
        doc->StartServices();
        const qint64 started = clock.nsecsElapsed();
        state.PauseTiming();
        qInstallMessageHandler(previous);
        s_lines = nullptr;
        qint64 marks[kSteps + 1] = {0};
        for (int i = 0; i < 3; ++i) {
            marks[i + 1] = lineTime(lines, kStepLines[i]);
            complete = complete && marks[i + 1] >= 0;
        }
        complete = complete && lineTime(lines, "succeed") >= 0; // the map was opened
        marks[4] = loaded;
        marks[5] = started;
        for (int i = 0; i < kSteps; ++i)
            totals[i] += (marks[i + 1] - marks[i]) * 1e-6;
        delete doc;
        state.ResumeTiming();
    }
    if (!complete)
        state.SkipWithError("a step's log line was missing, or the map did not open");
    for (int i = 0; i < kSteps; ++i)
        state.counters[kStepNames[i]] = totals[i] / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LoadAndFirstStartServices)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("Storage Card"));
    QDir(root.path()).mkpath(QStringLiteral("Program Files/app"));
    // 2 x 540 roads of 5001 vertices: about 20 MB of map image.
    const QString map = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
    const qint64 mapBytes = bench::writeCity(map, 540, 5000, 0.005);
    if (mapBytes < 0) {
        qWarning("the map could not be written");
        return 1;
    }
    {
        CPMainFrame frame;
        g_MainFrm = &frame;
        {
            // The first start on the root makes the library database; timed starts find it.
            CPDocument first(nullptr);
            first.Load();
            first.StartServices();
        }
        benchmark::AddCustomContext("map_bytes", std::to_string(mapBytes));
        benchmark::AddCustomContext(
            "library_bytes",
            std::to_string(
                QFileInfo(platform::resolvePath(frame.GetDoc()->GetSettings().GetLibDbPath()))
                    .size()));
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_MainFrm = nullptr;
    }
    platform::setDeviceRoot(QString());
    return 0;
}

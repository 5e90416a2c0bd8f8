// The GUI thread's work per fix on the map page (page 100 shown) beside the same fixes with the
// home page shown (the floor), with 10,000 points and a 10,000-position track on the map; and a
// tap that opens the bubble over those 10,000 objects (--scale=N: N times the points and track
// positions in the same area). Fixes come through Curvale as receiver bytes, one epoch per
// iteration, as at 10 Hz.

#include "app/shell/CPMapPage.h"
#include "bench/support/Scale.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapView.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPBubbleInfoPanel.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsTrack.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <new>

namespace {

// Points on the map and positions in the track: 10,000, times --scale=N.
int objectCount()
{
    return 10000 * sondrix::bench::scale();
}
constexpr double kLon = 114.3;
constexpr double kLat = 30.5;
constexpr int kEpochs = 2000;

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

// One harness for the whole run: the map page over 10,000 points and a long track.
class Scene
{
public:
    Scene()
    {
        HarnessOptions options;
        options.screen = QSize(240, 320);
        m_harness = std::make_unique<PageHarness>(options);
        m_harness->registerPage(100, [] { return new CPMapPage(); });
        m_harness->start(101);
        fillLayers();
        // Epochs walking slowly north through the objects, one receiver frame each.
        const auto walk = sondrix::test::straightWalk(kLat - 0.002, kLon, kEpochs, 2e-6);
        const QByteArray all =
            sondrix::test::nmeaWalk(walk, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        QByteArray epoch;
        for (const QByteArray& line : all.split('\n')) {
            if (line.startsWith("$GPGGA") && !epoch.isEmpty()) {
                m_epochs.append(epoch);
                epoch.clear();
            }
            if (!line.isEmpty())
                epoch += line + '\n';
        }
        m_harness->document().GetGpsMain()->Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
    }

    PageHarness& harness() { return *m_harness; }
    CPMapPage* mapPage()
    {
        return qobject_cast<CPMapPage*>(m_harness->frame().getPageMgr().GetPageFromType(100));
    }
    void show(int page)
    {
        m_harness->frame().SwitchToView(page, CPPageMgr::NoEffect, false);
        QCoreApplication::processEvents();
        if (page == 100) {
            mapPage()->mapView()->ZoomTo(kLon, kLat, 500);
            mapPage()->mapView()->NeedRefreshMap(false, true);
            QCoreApplication::processEvents();
        }
    }
    // One epoch through the receiver and everything the GUI thread then does for it.
    void nextFix()
    {
        const QByteArray& bytes = m_epochs.at(m_next);
        m_next = (m_next + 1) % m_epochs.size();
        m_harness->document().GetGpsMain()->Reader().FeedBytes(bytes.constData(),
                                                               static_cast<int>(bytes.size()));
        QCoreApplication::processEvents();
    }

private:
    void fillLayers()
    {
        CPMapUserDataMgr& layers = *m_harness->document().GetRecordCtrl()->GetMapUserDatMgr();
        CPMapUserLayer* points = layers.GetDefaultPointLayer();
        QRandomGenerator random(7);
        for (int i = 0; i < objectCount(); ++i) {
            CPGpsPoint point;
            point.m_pos.dLon = kLon - 0.01 + 0.02 * random.generateDouble();
            point.m_pos.dLat = kLat - 0.01 + 0.02 * random.generateDouble();
            point.m_name = QStringLiteral("P%1").arg(i);
            points->AddPoint(&point, static_cast<unsigned>(i + 1));
        }
        CPGpsTrack track;
        track.m_name = QStringLiteral("Long track");
        for (int i = 0; i < objectCount(); ++i) {
            PositionInfo* pos = PositionInfo::AllocPosInfo();
            new (pos) PositionInfo();
            pos->dLon = kLon - 0.01 + 0.02 * i / objectCount();
            pos->dLat = kLat + 0.003 * std::sin(i * 0.01);
            track.m_posList.push_back(pos);
        }
        layers.GetDefaultTrackLayer()->AddTrack(&track, 1);
    }

    std::unique_ptr<PageHarness> m_harness;
    QList<QByteArray> m_epochs;
    int m_next = 0;
};

// Made after the application object and gone before it.
std::unique_ptr<Scene> g_scene;

Scene& scene()
{
    return *g_scene;
}

void BM_FixWithHomePage(benchmark::State& state)
{
    scene().show(101);
    for (auto _ : state)
        scene().nextFix();
}

void BM_FixWithMapPage(benchmark::State& state)
{
    scene().show(100);
    for (auto _ : state)
        scene().nextFix();
}

void BM_TapToBubble(benchmark::State& state)
{
    scene().show(100);
    CPMapView* view = scene().mapPage()->mapView();
    const MAP_POINT centre = CPMapUserLayer::ToMapPoint(kLon, kLat);
    int x = 0;
    int y = 0;
    view->MapToWin(centre.x, centre.y, x, y);
    for (auto _ : state) {
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y));
        QCoreApplication::processEvents();
        if (!view->bubblePanel() || !view->bubblePanel()->isVisible())
            state.SkipWithError("no bubble");
    }
    state.counters["hits"] = static_cast<double>(scene().mapPage()->hits().size());
}

// The CPU of every thread of the process: Qt's image threads draw part of each repaint.
BENCHMARK(BM_FixWithHomePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(sondrix::bench::iterations(300));
BENCHMARK(BM_FixWithMapPage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(sondrix::bench::iterations(300));
BENCHMARK(BM_TapToBubble)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(50));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sondrix::bench::takeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_scene = std::make_unique<Scene>();
    benchmark::RunSpecifiedBenchmarks();
    g_scene.reset();
    benchmark::Shutdown();
    return 0;
}

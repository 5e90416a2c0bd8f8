// TrackList/1000 and /10000: the track manager page shown over that many stored tracks, from the
// switch until its list holds every row. TrackData/100000 and /1000000: the track data page
// opened on a stored track of that many points (its GPX file read, every point turned into a map
// position). A switch inside the running program has no outside peer; the same read as a whole
// process beside gpsbabel is bench/tracks' Process_GpxCsv.

#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "bench/support/Scale.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "tests/support/PageHarness.h"
#include "tracks/TrackMan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using sondrix::test::PageHarness;

constexpr int32_t kStart = 1335859200; // 2012-05-01 08:00:00 UTC

// Builds point i without randomness, so each run stores the same data. Latitude climbs with i
// while longitude repeats every 100 points: point 99 lies at 114.30099 and point 100 is back at
// 114.3, with latitude 30.501. Times are one second apart. Even the last of 1000000 points stays
// in range, at latitude 40.49999.
TckPt point(int i)
{
    TckPt p;
    p.dLat = 30.5 + 1e-5 * i;
    p.dLon = 114.3 + 1e-5 * (i % 100);
    p.dEle = 40.0;
    p.lTime = kStart + i;
    return p;
}

std::unique_ptr<PageHarness> startHarness()
{
    auto harness = std::make_unique<PageHarness>();
    harness->registerPage(215, [] { return new CPTrackListFrm(); });
    harness->registerPage(217, [] { return new CPTrackDataFrm(); });
    harness->start(101);
    // Called for its effect, since the result is dropped. The wait for loading comes before the
    // delete, so that the benchmark counts only the tracks it stores itself.
    harness->document().GetRecordCtrl()->GetTrackRecorder();
    PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); });
    CTrackMan::Instance()->DelAllTrack();
    return harness;
}

// Tracks of equal length differ only in name, so callers that store several must vary it;
// TrackData also finds its track by name.
void storeTrack(const std::string& name, int points)
{
    CTrack track;
    track.SetName(name.c_str());
    for (int i = 0; i < points; ++i)
        track.AppendPt(point(i), true);
    CTrackMan::Instance()->AddTrack(track);
}

void settle(PageHarness& harness)
{
    PageHarness::waitFor([&harness] { return !harness.frame().IsSwitching(); });
}

void TrackList(benchmark::State& state)
{
    const int tracks = static_cast<int>(state.range(0));
    auto harness = startHarness();
    for (int i = 0; i < tracks; ++i)
        storeTrack("Track " + std::to_string(i), 2);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        harness->frame().SwitchToView(215, CPPageMgr::SwitchEffect(2), false);
        auto* page = qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
        // The list holds one row more than there are tracks, so 1000 tracks are complete at 1001
        // rows. A failed cast leaves page null, which keeps the condition false and ends in the
        // error below.
        const bool shown = PageHarness::waitFor(
            [page, tracks] { return page && page->list()->count() == tracks + 1; });
        state.SetIterationTime(timer.nsecsElapsed() * 1e-9);
        if (!shown)
            state.SkipWithError("the page did not list every track");
        // Leaving the page comes after the time is taken, and the next switch starts only once
        // this one has ended.
        harness->frame().GoBack(true);
        settle(*harness);
    }
    state.counters["rows"] = tracks + 1;
    CTrackMan::Instance()->DelAllTrack();
}

void TrackData(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    auto harness = startHarness();
    storeTrack("Long", points);
    CTrackProxy* proxy = CTrackMan::Instance()->GetTrack(std::string("Long"));
    if (!proxy) {
        state.SkipWithError("the track was not stored");
        return;
    }
    for (auto _ : state) {
        // The page takes no arguments: the selection goes through these globals, which must be set
        // before the switch.
        CPTrackDataWords::g_selTrackNo = 1;
        CPTrackDataWords::g_selTrackName = QStringLiteral("Long");
        QElapsedTimer timer;
        timer.start();
        harness->frame().SwitchToView(217, CPPageMgr::SwitchEffect(2), false);
        auto* page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        // The clock stops as soon as the switch returns, with no wait, so the check below also
        // requires the points to be loaded by then.
        state.SetIterationTime(timer.nsecsElapsed() * 1e-9);
        if (!page || page->trackObject().m_posList.size() != static_cast<size_t>(points))
            state.SkipWithError("the page did not load every point");
        // The opening switch may still be running here; it has to end before GoBack starts
        // another.
        settle(*harness);
        harness->frame().GoBack(true);
        settle(*harness);
    }
    CTrackMan::Instance()->DelAllTrack();
}

// Manual time makes the reported figure the one given to SetIterationTime, leaving out the way
// back. The fixed iteration count avoids trial runs, each of which would store all tracks again.
BENCHMARK(TrackList)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(5));
BENCHMARK(TrackData)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(3));

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

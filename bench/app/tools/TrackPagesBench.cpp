// TrackList/1000 and /10000: the track manager page shown over that many stored tracks, from the
// switch until its list holds every row. TrackData/100000 and /1000000: the track data page
// opened on a stored track of that many points (its GPX file read, every point turned into a map
// position), beside `gpsbabel -t -i gpx -f FILE -o unicsv -F /dev/null` reading the same file in
// the same run under /usr/bin/time (its peak resident memory as gpsbabel_peak_MiB).

#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "tests/support/PageHarness.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using sondrix::test::PageHarness;

constexpr int32_t kStart = 1335859200; // 2012-05-01 08:00:00 UTC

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
    harness->document().GetRecordCtrl()->GetTrackRecorder();
    PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }, 20000);
    CTrackMan::Instance()->DelAllTrack();
    return harness;
}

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
    PageHarness::waitFor([&harness] { return !harness.frame().IsSwitching(); }, 5000);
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
        PageHarness::waitFor([page, tracks] { return page && page->list()->count() == tracks + 1; },
                             10000);
        state.SetIterationTime(timer.nsecsElapsed() * 1e-9);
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
    const QString file = proxy ? HarnexNativePath(proxy->GetTrackPath()) : QString();
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    double pageSeconds = 0;
    double peerSeconds = 0;
    double peerPeakKiB = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        CPTrackDataWords::g_selTrackNo = 1;
        CPTrackDataWords::g_selTrackName = QStringLiteral("Long");
        QElapsedTimer timer;
        timer.start();
        harness->frame().SwitchToView(217, CPPageMgr::SwitchEffect(2), false);
        auto* page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        const double seconds = timer.nsecsElapsed() * 1e-9;
        state.SetIterationTime(seconds);
        pageSeconds += seconds;
        if (!page || page->trackObject().m_posList.size() != static_cast<size_t>(points))
            state.SkipWithError("the page did not load every point");
        settle(*harness);
        harness->frame().GoBack(true);
        settle(*harness);

        state.PauseTiming();
        if (!gpsbabel.isEmpty()) {
            QProcess peer;
            QElapsedTimer peerTimer;
            peerTimer.start();
            peer.start(QStringLiteral("/usr/bin/time"),
                       {QStringLiteral("-f"), QStringLiteral("peak %M"), gpsbabel,
                        QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("gpx"),
                        QStringLiteral("-f"), file, QStringLiteral("-o"), QStringLiteral("unicsv"),
                        QStringLiteral("-F"), QStringLiteral("/dev/null")});
            peer.waitForFinished(600000);
            peerSeconds += peerTimer.nsecsElapsed() * 1e-9;
            // "/usr/bin/time -f 'peak %M'" ends its output with the peak resident set in KiB.
            const QByteArray err = peer.readAllStandardError();
            const qsizetype at = err.lastIndexOf("peak ");
            if (at >= 0)
                peerPeakKiB = std::max(peerPeakKiB, err.mid(at + 5).trimmed().toDouble());
        }
        ++runs;
        state.ResumeTiming();
    }
    if (runs > 0) {
        state.counters["page_ms"] = pageSeconds * 1000 / runs;
        state.counters["gpsbabel_ms"] = peerSeconds * 1000 / runs;
        if (peerSeconds > 0)
            state.counters["page_to_gpsbabel"] = pageSeconds / peerSeconds;
        state.counters["gpsbabel_peak_MiB"] = peerPeakKiB / 1024;
    }
    CTrackMan::Instance()->DelAllTrack();
}

BENCHMARK(TrackList)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(TrackData)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

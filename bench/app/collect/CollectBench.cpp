// One hour at 20 Hz (72 000 fixes) handed to the receiver manager as the reader does, with the
// line recorder collecting by time (1 s) and page 104 shown, against the same replay with the
// home page shown and 104 hidden, in the same run. Counters: the time and the growth of the
// resident set over the replay.
// StartOnLargeProject: the line page's Start on a project already holding 100 000 points.
// --scale=N: N hours of fixes and N x 100 000 points.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "bench/support/Scale.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <ctime>
#include <unistd.h>

namespace {

using sondrix::test::PageHarness;

// An hour at 20 Hz, times --scale=N.
int fixCount()
{
    return 72000 * sondrix::bench::scale();
}
// A walk at 1.4 m/s sampled at 20 Hz, in degrees of latitude.
const double kStep = 0.07 / 111120.0;

CPGpsInfo fixAt(int i)
{
    CPGpsInfo fix;
    fix.nQuality = 1;
    fix.nFixMode = 3;
    fix.dLat = 30.5 + kStep * i;
    fix.dLon = 114.3;
    fix.dAltitude = 40;
    fix.dHeight = 40;
    fix.dPdop = 1.6;
    fix.dSpeed = 1.4;
    fix.tmUtc.tm_year = 126;
    fix.tmUtc.tm_mon = 4;
    fix.tmUtc.tm_mday = 1;
    fix.tmUtc.tm_hour = 8;
    fix.tmUtc.tm_sec = i / 20;
    timegm(&fix.tmUtc);
    return fix;
}

// Resident set in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * sysconf(_SC_PAGESIZE) : 0;
}

void registerPages(PageHarness& harness)
{
    harness.registerPage(103, [] { return new CPPtRecorderFrm(); });
    harness.registerPage(104, [] { return new CPLnRecorderFrm(); });
}

// range(0): 1 the line page shown, 0 hidden (home page shown).
void LineReplay(benchmark::State& state)
{
    const bool shown = state.range(0) == 1;
    for (auto _ : state) {
        PageHarness harness;
        registerPages(harness);
        harness.start(101);
        CPDocument& doc = harness.document();
        doc.GetSettings().SetGisLineMode(GisModeTime);
        doc.GetSettings().SetGisTimePara(1);
        CGPSMan* gps = doc.GetGpsMain();
        gps->OnGpsRefresh(fixAt(0));
        harness.frame().SwitchToView(104, CPPageMgr::SlideRight, false);
        auto* page = qobject_cast<CPLnRecorderFrm*>(harness.frame().GetCurrentView());
        page->startButton()->click();
        if (!shown)
            harness.frame().SwitchToView(101, CPPageMgr::SlideRight, false);
        const double before = residentBytes();
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= fixCount(); ++i) {
            gps->OnGpsRefresh(fixAt(i));
            if (i % 2000 == 0)
                QCoreApplication::processEvents();
        }
        state.counters["replay_ms"] = timer.nsecsElapsed() / 1e6;
        state.counters["rss_growth_MB"] = (residentBytes() - before) / (1024.0 * 1024.0);
        state.counters["vertices"] = doc.GetRecordCtrl()->GetLineRecorder()->GetLine().m_count;
        doc.GetRecordCtrl()->GetLineRecorder()->Delete();
    }
}
BENCHMARK(LineReplay)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Writes points straight into the project's store in one transaction.
void fillProject(CPProject& project, int count)
{
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_fill"));
    db.setDatabaseName(project.GetDbFullPath());
    if (!db.open())
        return;
    QSqlQuery query(db);
    db.transaction();
    query.prepare(QStringLiteral("insert into Gis_Data (NAME, TYPE, STATE) values (?, 1, 0)"));
    for (int i = 0; i < count; ++i) {
        query.addBindValue(QStringLiteral("B%1").arg(i));
        query.exec();
    }
    db.commit();
    query.finish();
    db.close();
}

void StartOnLargeProject(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PageHarness harness;
        registerPages(harness);
        harness.start(101);
        CPDocument& doc = harness.document();
        fillProject(*doc.GetRecordCtrl()->GetCurrentProject(), 100000 * sondrix::bench::scale());
        QSqlDatabase::removeDatabase(QStringLiteral("bench_fill"));
        doc.GetGpsMain()->OnGpsRefresh(fixAt(0));
        harness.frame().SwitchToView(104, CPPageMgr::SlideRight, false);
        auto* page = qobject_cast<CPLnRecorderFrm*>(harness.frame().GetCurrentView());
        state.ResumeTiming();
        page->startButton()->click();
        state.PauseTiming();
        benchmark::DoNotOptimize(page->IsCollecting());
        doc.GetRecordCtrl()->GetLineRecorder()->Delete();
        state.ResumeTiming();
    }
}
BENCHMARK(StartOnLargeProject)
    ->Iterations(sondrix::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    sondrix::bench::takeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

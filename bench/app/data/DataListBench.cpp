// The data list (189) in mode 5 over a project of 100 000 objects (50 000 points, 25 000 lines,
// 25 000 areas, 300 style texts), or --scale=N times as many: opening the page and one search
// keystroke in the running program. As whole processes, in the same run: the list's question to
// the project store (name_list) beside the sqlite3 tool running the same query on the same file,
// each printing the same rows.
#include "app/collect/PageHandOver.h"
#include "app/projects/CPDataListFrm.h"
#include "bench/support/ProcessBench.h"
#include "bench/support/Scale.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "projectdb/CPProject.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <memory>

using sondrix::test::PageHarness;

namespace {

constexpr int kPoints = 50000;
constexpr int kLines = 25000;
constexpr int kAreas = 25000;
constexpr int kStyles = 300;

struct Setup
{
    std::unique_ptr<PageHarness> harness;
    CPProject* project = nullptr;
};

Setup& setup()
{
    static Setup s;
    return s;
}

// One style text per kind and style number: symbols for points, pens for lines, fills for
// areas.
QString styleText(int type, int style)
{
    switch (type) {
    case 1:
        return QString::number(1 + style % 150);
    case 2:
        return QStringLiteral("%1;%2;%3").arg(style * 977).arg(1 + style % 5).arg(1 + style % 4);
    default:
        return QStringLiteral("%1;0;%2;1;%3").arg(style * 7919).arg(style * 31).arg(1 + style % 3);
    }
}

// The rows straight into the project's table, in one transaction.
void fillProject(CPProject& project)
{
    QSqlDatabase& db = *project.GetDabaBase();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into Gis_Data (STATE, OBSERVER_TIME, TYPE, CREATE_TIME, "
                                  "NAME, Styles, PROJECT_ID, FEATURE_TYPE_ID) values (0, 0, ?, "
                                  "'2026-12-14 10:00:00', ?, ?, ?, 1)"));
    const struct
    {
        int type;
        int count;
        const char* prefix;
    } kinds[] = {{1, kPoints * sondrix::bench::scale(), "Point"},
                 {2, kLines * sondrix::bench::scale(), "Line"},
                 {3, kAreas * sondrix::bench::scale(), "Area"}};
    int n = 0;
    for (const auto& kind : kinds) {
        for (int i = 0; i < kind.count; ++i, ++n) {
            insert.addBindValue(kind.type);
            insert.addBindValue(QStringLiteral("%1 %2").arg(QLatin1String(kind.prefix)).arg(i));
            insert.addBindValue(styleText(kind.type, n % (kStyles / 3) + (kind.type - 1) * 100));
            insert.addBindValue(project.GetID());
            insert.exec();
        }
    }
    db.commit();
}

CPMainFrame& frame()
{
    return setup().harness->frame();
}

CPDataListFrm* openList()
{
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
    frame().SwitchToView(189, CPPageMgr::SlideRight, false);
    return qobject_cast<CPDataListFrm*>(frame().GetCurrentView());
}

void closeList()
{
    frame().GoBack(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same question the list asks, as the sqlite3 tool runs it.
QString listQuery(const QString& typed)
{
    QString query = QStringLiteral("select ID,TYPE,name,Styles from Gis_Data where state=0 and "
                                   "TYPE=%1 and PROJECT_ID=%2")
                        .arg(QStringLiteral("%1"))
                        .arg(setup().project->GetID());
    if (!typed.isEmpty())
        query += QStringLiteral(" and NAME like '%%1%'").arg(typed);
    query += QStringLiteral(" order by id asc;");
    return query.arg(1) + query.arg(2) + query.arg(3);
}

// The search text of a process row: /0 the opening (no text), /1 the third keystroke ("123").
QString typedOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? QString() : QStringLiteral("123");
}

void OpenModeFive(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CPDataListFrm* page = openList();
        page->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        rows = page->list()->count();
        closeList();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(OpenModeFive)
    ->Iterations(sondrix::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Typing "1", "12", "123": each keystroke reloads the rows for the longer text.
void SearchKeystroke(benchmark::State& state)
{
    CPDataListFrm* page = openList();
    const QString typed = QStringLiteral("123");
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page->searchEdit()->clear();
        state.ResumeTiming();
        for (int i = 1; i <= typed.size(); ++i) {
            page->searchEdit()->setText(typed.left(i));
            page->list()->repaint();
        }
        rows = page->list()->count();
    }
    state.counters["rows"] = rows;
    state.counters["keys"] = static_cast<double>(typed.size());
    closeList();
}
BENCHMARK(SearchKeystroke)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// The list's rows printed by our store as a program, and by the sqlite3 tool: same file, same rows.
void Process_NameList(benchmark::State& state)
{
    sondrix::bench::ProcessRun run;
    run.program = QStringLiteral(NAME_LIST_PATH);
    run.arguments = {setup().project->GetDbFullPath()};
    if (state.range(0) != 0)
        run.arguments.append(typedOf(state));
    sondrix::bench::timeProcess(state, run);
}
BENCHMARK(Process_NameList)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(sondrix::bench::iterations(5))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void Process_Sqlite3List(benchmark::State& state)
{
    sondrix::bench::ProcessRun run;
    run.program = sondrix::bench::findTool("sqlite3");
    run.arguments = {setup().project->GetDbFullPath(), listQuery(typedOf(state))};
    sondrix::bench::timeProcess(state, run);
}
BENCHMARK(Process_Sqlite3List)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(sondrix::bench::iterations(5))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    sondrix::bench::takeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        sondrix::test::HarnessOptions options;
        options.screen = QSize(480, 640);
        setup().harness = std::make_unique<PageHarness>(options);
        setup().harness->registerPage(189, [] { return new CPDataListFrm(); });
        for (int id : {190, 191, 192})
            setup().harness->registerTestPage(id);
        setup().harness->start(101);
        CPGisRecordCtrl* ctrl = setup().harness->document().GetRecordCtrl();
        setup().project = ctrl->CreateProject(QStringLiteral("Big"), QString(), {}, false);
        if (!setup().project)
            return 1;
        fillProject(*setup().project);
        benchmark::RunSpecifiedBenchmarks();
        setup().harness.reset();
    }
    benchmark::Shutdown();
    return 0;
}

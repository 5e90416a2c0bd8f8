// The feature list page (196) over 500 feature types and the attribute list page (198) over 300
// attribute templates, and the library export through the information page (195) beside the
// library manager's export alone, in the same run. As whole processes: the pages' questions to
// the library store (lib_rows) beside the sqlite3 tool reading the same rows of the same file.
// --scale=N: N times the feature types, the exported types and the attribute templates.

#include "app/libedit/LibEditWords.h"
#include "app/libedit/featurePropertyListFrm.h"
#include "app/libedit/libInfoFrm.h"
#include "app/libedit/modifyLibFrm.h"
#include "bench/support/ProcessBench.h"
#include "bench/support/Scale.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "platform/DevicePaths.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

#include <memory>

using sondrix::test::PageHarness;

namespace {

// These counts are for scale 1. main multiplies the numbers of types and list attributes by the
// scale but leaves kExportAttributes alone: at scale 1 the export library holds 200 x 20 = 4000
// attributes, at scale 2 it holds 400 x 20 = 8000.
constexpr int kListTypes = 500;
constexpr int kExportTypes = 200;
constexpr int kExportAttributes = 20;
constexpr int kListAttributes = 300;

// What main prepares once and the benchmarks then read. The ids are those the library store gave
// out, so they mean something only in the database of this harness.
struct Setup
{
    std::unique_ptr<PageHarness> harness;
    int listLib = 0;
    int exportLib = 0;
    int attributeFeature = 0;
    QString exportFolder;
};

Setup& setup()
{
    // Built at the first call and destroyed after main returns, which is later than the
    // QApplication; main therefore resets the harness itself.
    static Setup s;
    return s;
}

// Needs the harness in place: it may be called from the moment main has set it until main resets
// it.
cpFeatureLibMgr& libs()
{
    return setup().harness->document().GetFeatureLibMgr();
}

// Fills a new library with points, lines and areas in turn, each with the same number of text
// attributes, and returns its id. One transaction spans the inserts, so the database does not
// commit row by row.
int makeLibrary(const QString& name, int types, int attributes)
{
    cpFeatureLibMgr& mgr = libs();
    int libId = 0;
    mgr.createLib(name, libId);
    mgr.GetDataBase()->transaction();
    for (int i = 0; i < types; ++i) {
        int featureId = 0;
        // Padded to four digits, so that names sort as the numbers do: 7 gives "Type 0007". From
        // 10000 on the number is simply longer.
        const QString title = QStringLiteral("Type %1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 3 == 0) {
            FeaturePoint point;
            // Here i is a multiple of 3, so the icons run 1, 4, 7 up to 148 (i = 147) and start
            // again at 1 with i = 150: 50 different icons.
            point.m_icon = 1 + i % 150;
            mgr.insertPtFeature(point, title, libId, featureId);
        } else if (i % 3 == 1) {
            FeatureLine line;
            // Style, colour and width change at different paces, so neighbouring lines differ: i =
            // 1 gives style 2, colour 977, width 2; i = 4 gives style 5, colour 3908, width 1.
            line.m_style = 1 + i % 5;
            line.m_color = i * 977;
            line.m_width = 1 + i % 4;
            mgr.insertLineFeature(line, title, libId, featureId);
        } else {
            FeatureArea area;
            area.m_lineType = 1;
            area.m_lineWidth = 1;
            area.m_fillStyle = 0x20002;
            area.m_fillColor = i * 7919;
            mgr.insertPolygnFeature(area, title, libId, featureId);
        }
        // Hangs the attributes on the type just inserted, through the featureId its insert filled
        // in. The list library passes 0 and skips this.
        for (int a = 0; a < attributes; ++a) {
            AttributeText text;
            int attrId = 0;
            mgr.insertTextProperty(text, QStringLiteral("Field %1").arg(a), featureId, attrId, 0);
        }
    }
    // Must come before the process benchmarks: another program reading the same file sees
    // committed rows only.
    mgr.GetDataBase()->commit();
    return libId;
}

// The database file as a path for the child processes, which open it themselves rather than
// through the harness.
QString libDb()
{
    return platform::resolvePath(setup().harness->document().GetSettings().GetLibDbPath());
}

// Times the switch to the page and its paint by hand; counting the rows, going back and deleting
// the page stay outside the figure.
void FeatureListShow(benchmark::State& state)
{
    CPMainFrame& frame = setup().harness->frame();
    // SwitchToView carries no library id, so the choice is made here, before the page opens.
    modifyLibFrmWords::m_iCurLibId = setup().listLib;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        frame.SwitchToView(196, CPPageMgr::SlideRight, false);
        // repaint() paints before it returns, whereas update() would leave the paint to an event
        // loop that is not running here.
        frame.GetCurrentView()->repaint();
        // The library expects seconds: 12,500,000 ns become 0.0125 and are reported as 12.5 ms.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        rows = qobject_cast<modifyLibFrm*>(frame.GetCurrentView())->featureList()->count();
        frame.GoBack(true);
        // No event loop runs between iterations, so objects given to deleteLater() would pile up;
        // this deletes them now, off the clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(FeatureListShow)
    ->Iterations(sondrix::bench::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The types' rows printed by our store as a program, and by the sqlite3 tool.
void Process_LibRowsTypes(benchmark::State& state)
{
    sondrix::bench::ProcessRun run;
    run.program = QStringLiteral(LIB_ROWS_PATH);
    run.arguments = {libDb(), QStringLiteral("types"), QString::number(setup().listLib)};
    sondrix::bench::timeProcess(state, run);
}
// The work is done in a child process, which this process's own CPU time would miss; hence
// wall-clock time.
BENCHMARK(Process_LibRowsTypes)
    ->Iterations(sondrix::bench::iterations(10))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The yardstick for Process_LibRowsTypes: the same file and the same library, read without our
// store.
void Process_Sqlite3Types(benchmark::State& state)
{
    sondrix::bench::ProcessRun run;
    run.program = sondrix::bench::findTool("sqlite3");
    run.arguments = {libDb(), QStringLiteral("select ID, Name, Type, Styles from Feature_TYPE "
                                             "where LIB_ID = %1 order by ID")
                                  .arg(setup().listLib)};
    sondrix::bench::timeProcess(state, run);
}
BENCHMARK(Process_Sqlite3Types)
    ->Iterations(sondrix::bench::iterations(10))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A library of one point type with templates of the four kinds in turn; every group holds two
// members.
int makeAttributeType(int attributes)
{
    // The kind follows a % 4, so 300 attributes make 75 of each, and the 75 groups hold 150
    // members between them.
    cpFeatureLibMgr& mgr = libs();
    int libId = 0;
    mgr.createLib(QStringLiteral("Attributes"), libId);
    int featureId = 0;
    FeaturePoint point;
    point.m_icon = 1;
    mgr.GetDataBase()->transaction();
    mgr.insertPtFeature(point, QStringLiteral("Attributes"), libId, featureId);
    for (int a = 0; a < attributes; ++a) {
        const QString name = QStringLiteral("Field %1").arg(a, 3, 10, QLatin1Char('0'));
        int attrId = 0;
        switch (a % 4) {
        case 0: {
            AttributeNumber number;
            // Here a is a multiple of 4, yet all five precisions occur: a = 0, 4, 8, 12, 16 gives
            // 0, 4, 3, 2, 1.
            number.m_precision = a % 5;
            mgr.insertNumProperty(number, name, featureId, attrId, 0);
            break;
        }
        case 1: {
            AttributeText text;
            mgr.insertTextProperty(text, name, featureId, attrId, 0);
            break;
        }
        case 2: {
            AttributeMenu menu;
            menu.SetRoot(name.toStdString(), 0);
            int id = 0;
            for (const char* caption : {"Red", "Green", "Blue"})
                menu.InsertNode(caption, id, 0, true);
            mgr.insertMenuProperty(menu, name, featureId, attrId, 0);
            break;
        }
        // Takes the remaining case, a % 4 == 3. The members are plain number items told apart by
        // their titles.
        default: {
            AttributeGroup group;
            for (const char* member : {"Height", "Width"}) {
                auto* item = new AttributeItem(attrkind::Number);
                item->SetTitle(member);
                group.m_members.push_back(item);
            }
            mgr.insertGroupProperty(group, name, featureId, attrId);
            break;
        }
        }
    }
    mgr.GetDataBase()->commit();
    return featureId;
}

// What the feature edit page does on opening the list: the templates (and each group's
// members) read from the store, the level pushed, page 198 shown and painted.
void AttributeListShow(benchmark::State& state)
{
    CPMainFrame& frame = setup().harness->frame();
    const int featureId = setup().attributeFeature;
    int rows = 0;
    for (auto _ : state) {
        std::vector<AttributeItem*> templates;
        QElapsedTimer timer;
        timer.start();
        // Group id 0 asks for the top level; the loop below asks again with each group's own id.
        // At scale 1 that is one read for the list and 75 for the groups, all within the timing.
        libs().GetAttributeByFeatureID(featureId, 0, templates);
        for (AttributeItem* item : templates) {
            if (item->GetAttributeType() != attrkind::Group)
                continue;
            // The cast is sound because the type check above has let groups alone through.
            auto* group = static_cast<AttributeGroup*>(item->GetAttributeData());
            libs().GetAttributeByFeatureID(featureId, item->GetAid(), group->m_members);
        }
        // Comes before the switch, since the page gets its templates from the pushed level and not
        // from SwitchToView.
        featurePropertyListFrm::PushPropertyList(featureId, templates, false, 0);
        frame.SwitchToView(198, CPPageMgr::SlideRight, false);
        frame.GetCurrentView()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        rows =
            qobject_cast<featurePropertyListFrm*>(frame.GetCurrentView())->propertyList()->count();
        frame.GoBack(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // These statics outlive the page. Emptying them makes each iteration start from the same
        // state, and it comes before the release so that they do not keep hold of released
        // templates.
        featurePropertyListFrmWords::m_propertyListStack.clear();
        featurePropertyListFrmWords::m_curPropertyList = PropertyListContext();
        // Last of all, once the page that listed the templates has been left and its deferred
        // deletion carried out.
        libs().ReleaseAttributeList(templates);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(AttributeListShow)
    ->Iterations(sondrix::bench::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The templates' rows (members included) printed by our store as a program, and by sqlite3.
void Process_LibRowsAttributes(benchmark::State& state)
{
    sondrix::bench::ProcessRun run;
    run.program = QStringLiteral(LIB_ROWS_PATH);
    run.arguments = {libDb(), QStringLiteral("attributes"),
                     QString::number(setup().attributeFeature)};
    sondrix::bench::timeProcess(state, run);
}
BENCHMARK(Process_LibRowsAttributes)
    ->Iterations(sondrix::bench::iterations(10))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void Process_Sqlite3Attributes(benchmark::State& state)
{
    sondrix::bench::ProcessRun run;
    run.program = sondrix::bench::findTool("sqlite3");
    // There is no condition on Group_ID, so the members of groups come back along with the
    // templates themselves.
    run.arguments = {libDb(),
                     QStringLiteral("select ID, Name, Type, Styles, Group_ID from ATTR_TYPE "
                                    "where FEATURE_TYPE_ID = %1 order by ID")
                         .arg(setup().attributeFeature)};
    sondrix::bench::timeProcess(state, run);
}
BENCHMARK(Process_Sqlite3Attributes)
    ->Iterations(sondrix::bench::iterations(10))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The page is opened once, before the loop, so the figure covers the export and not the opening.
void ExportThroughPage(benchmark::State& state)
{
    CPMainFrame& frame = setup().harness->frame();
    libInfoFrmWords::m_iSelLibId = setup().exportLib;
    libInfoFrmWords::m_strSelLibName = QStringLiteral("Export");
    frame.SwitchToView(195, CPPageMgr::SlideRight, false);
    auto* page = qobject_cast<libInfoFrm*>(frame.GetCurrentView());
    // The file name repeats the library name set above; the two must change together, or the
    // removal and the size below miss the exported file.
    const QString file = setup().exportFolder + QStringLiteral("/Export.kzw2");
    for (auto _ : state) {
        // Each export must create its file afresh, and the removal of the previous one is not
        // counted. In the first iteration there may be nothing to remove, which does no harm.
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        page->ExportToFolder(setup().exportFolder);
    }
    // The last export's file is still there, as removal comes before each export. A missing file
    // would show as 0 bytes.
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
    frame.GoBack(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(ExportThroughPage)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

// Exports the same library as ExportThroughPage but straight from the manager, so the difference
// between the two is the page's share. Its own file name keeps the outputs apart.
void ManagerExportAlone(benchmark::State& state)
{
    const QString file = setup().exportFolder + QStringLiteral("/Alone.kzw2");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        libs().SaveLibToKzw2ByLibId(setup().exportLib, QFile::encodeName(file).toStdString());
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(ManagerExportAlone)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Comes before the libraries are built, as their sizes depend on it. The BENCHMARK
    // registrations have already run by now, during static initialisation.
    sondrix::bench::takeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        sondrix::test::HarnessOptions options;
        options.screen = QSize(480, 640);
        setup().harness = std::make_unique<PageHarness>(options);
        for (int id : {106, 107, 108, 189, 199})
            setup().harness->registerTestPage(id);
        // Pages are registered as factories ahead of start(), and the libraries are made after it,
        // outside every timing.
        setup().harness->registerPage(195, [] { return new libInfoFrm(); });
        setup().harness->registerPage(196, [] { return new modifyLibFrm(); });
        setup().harness->registerPage(198, [] { return new featurePropertyListFrm(); });
        setup().harness->start(101);
        const int scale = sondrix::bench::scale();
        setup().listLib = makeLibrary(QStringLiteral("List"), kListTypes * scale, 0);
        setup().exportLib =
            makeLibrary(QStringLiteral("Export"), kExportTypes * scale, kExportAttributes);
        setup().attributeFeature = makeAttributeType(kListAttributes * scale);
        setup().exportFolder = setup().harness->root().makeFolder(QStringLiteral("Storage Card/F"));
        benchmark::RunSpecifiedBenchmarks();
        // Widgets must be gone before the QApplication is, and the static Setup would hold the
        // harness until after main.
        setup().harness.reset();
    }
    benchmark::Shutdown();
    return 0;
}

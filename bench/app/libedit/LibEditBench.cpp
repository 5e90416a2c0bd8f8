// The feature list page (196) over 500 feature types beside sqlite3 reading the same rows, and
// the library export through the information page (195) beside the library manager's export
// alone, in the same run.

#include "app/libedit/LibEditWords.h"
#include "app/libedit/libInfoFrm.h"
#include "app/libedit/modifyLibFrm.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"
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
#include <QProcess>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

#include <memory>

using sondrix::test::PageHarness;

namespace {

constexpr int kListTypes = 500;
constexpr int kExportTypes = 200;
constexpr int kExportAttributes = 20;

struct Setup
{
    std::unique_ptr<PageHarness> harness;
    int listLib = 0;
    int exportLib = 0;
    QString exportFolder;
};

Setup& setup()
{
    static Setup s;
    return s;
}

cpFeatureLibMgr& libs()
{
    return setup().harness->document().GetFeatureLibMgr();
}

int makeLibrary(const QString& name, int types, int attributes)
{
    cpFeatureLibMgr& mgr = libs();
    int libId = 0;
    mgr.createLib(name, libId);
    mgr.GetDataBase()->transaction();
    for (int i = 0; i < types; ++i) {
        int featureId = 0;
        const QString title = QStringLiteral("Type %1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 3 == 0) {
            FeaturePoint point;
            point.m_icon = 1 + i % 150;
            mgr.insertPtFeature(point, title, libId, featureId);
        } else if (i % 3 == 1) {
            FeatureLine line;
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
        for (int a = 0; a < attributes; ++a) {
            AttributeText text;
            int attrId = 0;
            mgr.insertTextProperty(text, QStringLiteral("Field %1").arg(a), featureId, attrId, 0);
        }
    }
    mgr.GetDataBase()->commit();
    return libId;
}

QString libDb()
{
    return platform::resolvePath(setup().harness->document().GetSettings().GetLibDbPath());
}

void FeatureListShow(benchmark::State& state)
{
    CPMainFrame& frame = setup().harness->frame();
    modifyLibFrmWords::m_iCurLibId = setup().listLib;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        frame.SwitchToView(196, CPPageMgr::SlideRight, false);
        frame.GetCurrentView()->repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        rows = qobject_cast<modifyLibFrm*>(frame.GetCurrentView())->featureList()->count();
        frame.GoBack(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(FeatureListShow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void Sqlite3ReadsTheRows(benchmark::State& state)
{
    const QString query = QStringLiteral("select ID, Name, Type, Styles from Feature_TYPE where "
                                         "LIB_ID = %1 order by ID")
                              .arg(setup().listLib);
    qsizetype bytes = 0;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {libDb(), query});
        process.waitForFinished(60000);
        bytes = process.readAllStandardOutput().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Sqlite3ReadsTheRows)->Iterations(10)->Unit(benchmark::kMillisecond);

void ExportThroughPage(benchmark::State& state)
{
    CPMainFrame& frame = setup().harness->frame();
    libInfoFrmWords::m_iSelLibId = setup().exportLib;
    libInfoFrmWords::m_strSelLibName = QStringLiteral("Export");
    frame.SwitchToView(195, CPPageMgr::SlideRight, false);
    auto* page = qobject_cast<libInfoFrm*>(frame.GetCurrentView());
    const QString file = setup().exportFolder + QStringLiteral("/Export.kzw2");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        page->ExportToFolder(setup().exportFolder);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
    frame.GoBack(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(ExportThroughPage)->Iterations(5)->Unit(benchmark::kMillisecond);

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
BENCHMARK(ManagerExportAlone)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        sondrix::test::HarnessOptions options;
        options.screen = QSize(480, 640);
        setup().harness = std::make_unique<PageHarness>(options);
        for (int id : {106, 107, 108, 189, 198})
            setup().harness->registerTestPage(id);
        setup().harness->registerPage(195, [] { return new libInfoFrm(); });
        setup().harness->registerPage(196, [] { return new modifyLibFrm(); });
        setup().harness->start(101);
        setup().listLib = makeLibrary(QStringLiteral("List"), kListTypes, 0);
        setup().exportLib = makeLibrary(QStringLiteral("Export"), kExportTypes, kExportAttributes);
        setup().exportFolder = setup().harness->root().makeFolder(QStringLiteral("Storage Card/F"));
        benchmark::RunSpecifiedBenchmarks();
        setup().harness.reset();
    }
    benchmark::Shutdown();
    return 0;
}

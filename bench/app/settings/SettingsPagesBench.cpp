// What a user waits for when opening a settings page (construction, show, first paint) at
// 480 x 640, and the write of "app.ini" every settings page ends with. The peers: a plain Qt
// form with as many labels and combo boxes, built, shown and painted the same way, and a
// QSaveFile write of the same bytes.

#include "app/shell/CPFrmAbout.h"
#include "app/shell/CPSondrixTool.h"
#include "app/shell/CPfrmNaviSet.h"
#include "app/shell/CPfrmRecordSet.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetGpsCom.h"
#include "app/shell/CPfrmSetView.h"
#include "app/shell/CPfrmTrackSet.h"
#include "app/shell/FrmSetCalib.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "platform/FileCommit.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

std::unique_ptr<PageHarness>& harness()
{
    static std::unique_ptr<PageHarness> instance;
    if (!instance) {
        HarnessOptions options;
        options.screen = QSize(480, 640);
        instance = std::make_unique<PageHarness>(options);
        instance->registerPage(180, [] { return new CPfrmSet(); });
        instance->registerPage(182, [] { return new CPfrmSetGpsCom(); });
        instance->registerPage(183, [] { return new FrmSetCalib(); });
        instance->registerPage(184, [] { return new CPfrmNaviSet(); });
        instance->registerPage(212, [] { return new CPfrmRecordSet(); });
        instance->registerPage(213, [] { return new CPfrmSetView(); });
        instance->registerPage(214, [] { return new CPfrmTrackSet(); });
        instance->registerPage(240, [] { return new CPSondrixTool(); });
        instance->registerPage(261, [] { return new CPFrmAbout(); });
        instance->start(101);
    }
    return instance;
}

// Switch to the page (built anew, shown, its hooks run) and paint the frame once; then back,
// which deletes it.
void BM_OpenSettingsPage(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    CPMainFrame& frame = harness()->frame();
    for (auto _ : state) {
        frame.SwitchToView(id, CPPageMgr::NoEffect, false);
        benchmark::DoNotOptimize(frame.grab());
        state.PauseTiming();
        frame.GoBack(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsPage)
    ->ArgName("page")
    ->Arg(180)
    ->Arg(182)
    ->Arg(183)
    ->Arg(184)
    ->Arg(212)
    ->Arg(213)
    ->Arg(214)
    ->Arg(240)
    ->Arg(261)
    ->Unit(benchmark::kMillisecond);

// Peer: a plain form of seven labelled combo boxes, built, shown and painted.
void BM_PlainQtForm(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget form;
        form.resize(480, 600);
        auto* layout = new QFormLayout(&form);
        for (int row = 0; row < 7; ++row) {
            auto* combo = new QComboBox(&form);
            for (int item = 0; item < 8; ++item)
                combo->addItem(QString::number(item * 10));
            layout->addRow(new QLabel(QStringLiteral("Row %1").arg(row), &form), combo);
        }
        form.show();
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_PlainQtForm)->Unit(benchmark::kMillisecond);

void BM_SaveConfig(benchmark::State& state)
{
    CPDocument* doc = harness()->frame().GetDoc();
    for (auto _ : state)
        doc->SaveConfig();
    state.counters["bytes"] = static_cast<double>(
        QFile(harness()->root().filePath(QStringLiteral("Program Files/app/app.ini"))).size());
}
BENCHMARK(BM_SaveConfig)->Unit(benchmark::kMicrosecond);

// Peer: the same bytes through a QSaveFile (temporary file, flush, rename).
void BM_SaveFileOfSameBytes(benchmark::State& state)
{
    const QString path = harness()->root().filePath(QStringLiteral("Program Files/app/app.ini"));
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QString copy = path + QStringLiteral(".peer");
    for (auto _ : state) {
        QSaveFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        benchmark::DoNotOptimize(platform::commitSaveFile(out));
    }
}
BENCHMARK(BM_SaveFileOfSameBytes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    harness().reset();
    benchmark::Shutdown();
    return 0;
}

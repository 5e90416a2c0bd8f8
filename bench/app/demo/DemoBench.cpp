// The program on the demo device root (SONDRIX_BENCH_DEMO_ROOT, made by scripts/make-demo-root):
// start-up to the home page beside a minimal Qt window; the first opening of the map page; the
// map page's work per fix of the demo replay beside the home page's (the floor); and the point
// page averaging the receiver capture re-timed to 10 Hz.

#include "app/collect/CPPtRecorderFrm.h"
#include "app/shell/CPMapPage.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapView.h"
#include "gnss/CGPSMan.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/ScreenSize.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

constexpr int kMapPage = 100;
constexpr int kHomePage = 101;
constexpr int kPointPage = 103;
constexpr int kCaptureEpochs = 2000;

QString demoRoot()
{
    return qEnvironmentVariable("SONDRIX_BENCH_DEMO_ROOT");
}

// Every file of the demo root under another folder; the receiver off when the bench feeds it.
bool copyRoot(const QString& to, bool receiverOff)
{
    const QString from = demoRoot();
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (receiverOff) {
        QSettings ini(to + QStringLiteral("/Program Files/app/app.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("gps/opened"), false);
    }
    return true;
}

// The epochs of a receiver stream, each from one GGA to the next.
QList<QByteArray> epochsOf(const QByteArray& stream)
{
    QList<QByteArray> epochs;
    QByteArray epoch;
    for (const QByteArray& line : stream.split('\n')) {
        if (line.contains("GGA,") && !epoch.isEmpty()) {
            epochs.append(epoch);
            epoch.clear();
        }
        if (!line.trimmed().isEmpty())
            epoch += line.trimmed() + "\r\n";
    }
    if (!epoch.isEmpty())
        epochs.append(epoch);
    return epochs;
}

// The capture's epochs, repeated to count, 0.1 s apart from 00:10:00: the time field of each GGA,
// RMC and GLL sentence rewritten, the checksum made anew.
QList<QByteArray> retimedTo10Hz(const QList<QByteArray>& epochs, int count)
{
    QList<QByteArray> out;
    for (int i = 0; i < count && !epochs.isEmpty(); ++i) {
        const int tenths = 600 * 10 + i;
        const QByteArray time = QString::asprintf("00%02d%02d.%02d", tenths / 600 % 60,
                                                  tenths / 10 % 60, (tenths % 10) * 10)
                                    .toLatin1();
        QByteArray epoch;
        for (const QByteArray& line : epochs[i % epochs.size()].split('\n')) {
            const QByteArray sentence = line.trimmed();
            const qsizetype star = sentence.lastIndexOf('*');
            if (!sentence.startsWith('$') || star < 0)
                continue;
            QList<QByteArray> fields = sentence.mid(1, star - 1).split(',');
            const QByteArray kind = fields[0].right(3);
            if ((kind == "GGA" || kind == "RMC") && fields.size() > 1)
                fields[1] = time;
            else if (kind == "GLL" && fields.size() > 5)
                fields[5] = time;
            epoch += sondrix::test::nmeaSentence(fields.join(','));
        }
        out.append(epoch);
    }
    return out;
}

// One harness for the in-process benchmarks: the real map and point pages on a copy of the
// demo root, the receiver fed by the bench.
class Scene
{
public:
    Scene()
    {
        HarnessOptions options;
        options.screen = QSize(480, 640);
        m_harness = std::make_unique<PageHarness>(options);
        m_ok = copyRoot(m_harness->root().path(), true);
        m_harness->registerPage(kMapPage, [] { return new CPMapPage(); });
        m_harness->registerPage(kPointPage, [] { return new CPPtRecorderFrm(); });
        m_harness->start(kHomePage);
        gps().Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
        QFile replay(m_harness->root().path() +
                     QStringLiteral("/Program Files/app/demo-walk.nmea"));
        m_ok = m_ok && replay.open(QIODevice::ReadOnly);
        m_replay = epochsOf(replay.readAll());
        QFile capture(QStringLiteral(SONDRIX_CAPTURE));
        m_ok = m_ok && capture.open(QIODevice::ReadOnly);
        m_capture10Hz = retimedTo10Hz(epochsOf(capture.readAll()), kCaptureEpochs);
        m_ok = m_ok && !m_replay.isEmpty() && !m_capture10Hz.isEmpty();
    }

    bool ok() const { return m_ok; }
    CGPSMan& gps() { return *m_harness->document().GetGpsMain(); }
    template <class Page>
    Page* page(int id)
    {
        return qobject_cast<Page*>(m_harness->frame().getPageMgr().GetPageFromType(id));
    }
    void show(int id)
    {
        m_harness->frame().SwitchToView(id, CPPageMgr::NoEffect, false);
        QCoreApplication::processEvents();
    }
    // One epoch through the receiver and everything the GUI thread then does for it.
    void feed(const QList<QByteArray>& epochs, int& next)
    {
        const QByteArray& bytes = epochs.at(next);
        next = (next + 1) % epochs.size();
        gps().Reader().FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
        QCoreApplication::processEvents();
    }
    void nextReplayFix() { feed(m_replay, m_nextReplay); }
    void nextCaptureFix() { feed(m_capture10Hz, m_nextCapture); }

private:
    std::unique_ptr<PageHarness> m_harness;
    QList<QByteArray> m_replay;
    QList<QByteArray> m_capture10Hz;
    int m_nextReplay = 0;
    int m_nextCapture = 0;
    bool m_ok = false;
};

std::unique_ptr<Scene> g_scene;

bool haveRoot(benchmark::State& state)
{
    if (demoRoot().isEmpty() || !QFile::exists(demoRoot() + "/Program Files/app/app.ini")) {
        state.SkipWithError("set SONDRIX_BENCH_DEMO_ROOT to a root of scripts/make-demo-root");
        return false;
    }
    return true;
}

Scene* scene(benchmark::State& state)
{
    if (!haveRoot(state))
        return nullptr;
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    if (!g_scene->ok()) {
        state.SkipWithError("the demo root or the capture could not be read");
        return nullptr;
    }
    return g_scene.get();
}

bool logShowsHome(const QString& log)
{
    QFile file(log);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("SwitchToMainPg use");
}

// From the start of the process to the log line written once the home page is shown, on a
// fresh copy of the demo root each time (replay, map, library and project).
void BM_DemoStartToHome(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        QTemporaryDir runtime;
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        copyRoot(root.path(), false);
        const QString log = root.filePath(QStringLiteral("Program Files/app/log.txt"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SONDRIX_ROOT"), root.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        state.ResumeTiming();
        program.start(QStringLiteral(SONDRIX_PROGRAM), {});
        while (!logShowsHome(log) && program.state() != QProcess::NotRunning)
            QThread::usleep(500);
        state.PauseTiming();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(30000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DemoStartToHome)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The peer: a minimal Qt Widgets program to the first paint of one 480 x 640 window.
void BM_MinimalWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MINIMAL_WINDOW_PROGRAM),
                      {QStringLiteral("480"), QStringLiteral("640")});
        while (!program.readAllStandardOutput().contains("shown") &&
               program.state() != QProcess::NotRunning)
            program.waitForReadyRead(1);
        state.PauseTiming();
        program.waitForFinished(30000);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MinimalWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Distinct colours of a grab: with the buttons and the scale bar about 200, more once the map
// draws land and names.
double colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<double>(colours.size());
}

// The map page's first showing in a fresh program: the map (opened with the document, as in
// the program) drawn at the opening scale. A harness per iteration, outside the timing.
void BM_MapPageFirstOpening(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    g_scene.reset();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Scene>();
        state.ResumeTiming();
        fresh->show(kMapPage);
        CPMapView* view = fresh->page<CPMapPage>(kMapPage)->mapView();
        view->NeedRefreshMap(false, true);
        view->repaint();
        state.PauseTiming();
        state.counters["colours"] = colourCount(view->grab().toImage());
        state.counters["names"] = CMapDrawer::GetAnnoCount();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapPageFirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReplayFixWithHomePage(benchmark::State& state)
{
    Scene* s = scene(state);
    if (!s)
        return;
    s->show(kHomePage);
    for (auto _ : state)
        s->nextReplayFix();
}
BENCHMARK(BM_ReplayFixWithHomePage)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ReplayFixWithMapPage(benchmark::State& state)
{
    Scene* s = scene(state);
    if (!s)
        return;
    s->show(kMapPage);
    for (auto _ : state)
        s->nextReplayFix();
}
BENCHMARK(BM_ReplayFixWithMapPage)->Unit(benchmark::kMillisecond)->Iterations(300);

// The point page averaging: Start pressed once, then the 10 Hz capture's epochs.
void BM_PointPageAveraging10Hz(benchmark::State& state)
{
    Scene* s = scene(state);
    if (!s)
        return;
    s->show(kPointPage);
    auto* point = s->page<CPPtRecorderFrm>(kPointPage);
    s->nextCaptureFix();
    QTest::mouseClick(point->startButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!point->IsCollecting()) {
        state.SkipWithError("the point page did not start");
        return;
    }
    for (auto _ : state)
        s->nextCaptureFix();
    QTest::mouseClick(point->startButton(), Qt::LeftButton);
    state.counters["averaged"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointPageAveraging10Hz)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", SONDRIX_SOURCE_DIR "/framework/assets/fonts.conf");
    QApplication app(argc, argv);
    // As the program's start-up does: map buffers 1.5 times the 480 x 640 screen, and the
    // drawer that turns the map file into pictures and names.
    SetScreenWidth(720);
    SetScreenHeight(960);
    CMapDrawer::CreateDrawer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_scene.reset();
    CMapDrawer::DestroyDrawer();
    benchmark::Shutdown();
    return 0;
}

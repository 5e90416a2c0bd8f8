// The program on the demo device root (SONDRIX_BENCH_DEMO_ROOT, made by scripts/make-demo-root):
// start-up to the home page beside a minimal Qt window and SIGTERM to the end of the process;
// the first openings of the map, point and input pages; the taps that stop an area and close the
// receiver; the map page's work per fix of the demo replay beside the home page's (the floor);
// and the point page averaging the receiver capture re-timed to 10 Hz; the first openings of
// the map and point pages in a fresh program process, a tap and a quit at the home page's first
// paint and the event loop's longest wait after it.

#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/shell/CPMapPage.h"
#include "app/shell/CPfrmSetGpsCom.h"
#include "bench/support/Scale.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapView.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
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
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <ctime>
#include <memory>
#include <sys/stat.h>

namespace {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

constexpr int kMapPage = 100;
constexpr int kHomePage = 101;
constexpr int kPointPage = 103;
constexpr int kAreaPage = 105;
constexpr int kGnssPage = 182;
constexpr int kInputPage = 333;
constexpr int kAreaVertices = 20;
constexpr int kFixSearch = 500;
constexpr int kCaptureEpochs = 2000;

QString demoRoot()
{
    return qEnvironmentVariable("SONDRIX_BENCH_DEMO_ROOT");
}

// The platform the started programs use: the one this bench was started with (xcb under
// xvfb-run), offscreen without one. The bench itself always runs offscreen.
QString& childPlatform()
{
    static QString platform = QStringLiteral("offscreen");
    return platform;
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
    // receiverOn: the root's replay receiver runs with its own pacing, as in the program;
    // otherwise only the epochs the bench feeds reach the pages.
    explicit Scene(bool receiverOn = false)
    {
        HarnessOptions options;
        options.screen = QSize(480, 640);
        m_harness = std::make_unique<PageHarness>(options);
        m_ok = copyRoot(m_harness->root().path(), !receiverOn);
        m_harness->registerPage(kMapPage, [] { return new CPMapPage(); });
        m_harness->registerPage(kPointPage, [] { return new CPPtRecorderFrm(); });
        m_harness->registerPage(kAreaPage, [] { return new CPPgRecorderFrm(); });
        m_harness->registerPage(kGnssPage, [] { return new CPfrmSetGpsCom(); });
        m_harness->start(kHomePage);
        if (!receiverOn)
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
    CPMainFrame& frame() { return m_harness->frame(); }
    void show(int id)
    {
        m_harness->frame().SwitchToView(id, CPPageMgr::NoEffect, false);
        QCoreApplication::processEvents();
    }
    // A tap's answer: the click, the events it posts, and the frame painted with the result.
    void tap(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        m_harness->frame().repaint();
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

// `sondrix` on a fresh copy of the demo root (replay, map, library and project).
class DemoProgram
{
public:
    DemoProgram()
    {
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        copyRoot(m_root.path(), false);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), childPlatform());
        m_program.setProcessEnvironment(env);
    }
    ~DemoProgram()
    {
        if (m_program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_program.processId()), SIGTERM);
            m_program.waitForFinished(30000);
        }
    }
    DemoProgram(const DemoProgram&) = delete;
    DemoProgram& operator=(const DemoProgram&) = delete;

    void start() { m_program.start(QStringLiteral(SONDRIX_PROGRAM), {}); }
    void start(const QString& program, const QStringList& arguments)
    {
        m_program.start(program, arguments);
    }
    // The program's standard output once it has ended; empty when it did not end.
    QByteArray outputAtEnd()
    {
        if (!m_program.waitForFinished(30000))
            return QByteArray();
        return m_program.readAllStandardOutput();
    }
    // What the program wrote to its standard output so far.
    QByteArray output() { return m_program.readAllStandardOutput(); }
    // Until the log line written once the home page is shown; false when the program ended.
    bool waitForHome()
    {
        const QString log = m_root.filePath(QStringLiteral("Program Files/app/log.txt"));
        while (!logShowsHome(log)) {
            if (m_program.state() == QProcess::NotRunning)
                return false;
            QThread::usleep(500);
        }
        return true;
    }
    void terminate() { ::kill(static_cast<pid_t>(m_program.processId()), SIGTERM); }
    bool waitForEnd()
    {
        return m_program.waitForFinished(30000) && m_program.exitStatus() == QProcess::NormalExit;
    }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_runtime;
    QProcess m_program;
};

// From the start of the process to the log line written once the home page is shown.
void BM_DemoStartToHome(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<DemoProgram>();
        state.ResumeTiming();
        program->start();
        const bool home = program->waitForHome();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
        if (!home) {
            state.SkipWithError("the program ended before its home page");
            return;
        }
    }
}
BENCHMARK(BM_DemoStartToHome)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(5));

// SIGTERM, a second after the home page showed (the replay reader resting between its fixes),
// to the end of the process: what Exit does too once its box is answered.
void BM_DemoSigtermToEnd(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<DemoProgram>();
        program->start();
        if (!program->waitForHome()) {
            state.SkipWithError("the program ended before its home page");
            return;
        }
        QThread::msleep(1000);
        state.ResumeTiming();
        program->terminate();
        const bool ended = program->waitForEnd();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the program did not end on SIGTERM");
            return;
        }
    }
}
BENCHMARK(BM_DemoSigtermToEnd)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(5));

// The peer: a minimal Qt Widgets program to the first paint of one 480 x 640 window.
void BM_MinimalWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), childPlatform());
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
BENCHMARK(BM_MinimalWindowShown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(5));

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

// A page's first showing in a fresh program (a harness per iteration, outside the timing), from
// the home page: the switch and the paint. The map (opened with the document, as in the
// program) is drawn at the opening scale; the input page opens from a tap on the point page's
// name field, the point page shown beforehand.
void BM_PageFirstOpening(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    g_scene.reset();
    const int id = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Scene>();
        if (id == kInputPage)
            fresh->show(kPointPage);
        state.ResumeTiming();
        if (id == kInputPage) {
            fresh->tap(fresh->page<CPPtRecorderFrm>(kPointPage)->nameEdit());
        } else {
            fresh->show(id);
            fresh->frame().repaint();
        }
        state.PauseTiming();
        if (id == kMapPage) {
            CPMapView* view = fresh->page<CPMapPage>(kMapPage)->mapView();
            state.counters["colours"] = colourCount(view->grab().toImage());
            state.counters["names"] = CMapDrawer::GetAnnoCount();
        }
        const bool shown = id == kInputPage
                               ? fresh->frame().GetMyKeyBoard()->isVisible()
                               : fresh->frame().getPageMgr().GetCurrentPageType() == id;
        fresh.reset();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the page did not show");
            return;
        }
    }
}
BENCHMARK(BM_PageFirstOpening)
    ->Arg(kMapPage)
    ->Arg(kPointPage)
    ->Arg(kInputPage)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(5));

// The driver of the fresh-program rows; SONDRIX_BENCH_FIRST_OPENING names another build's (the
// same driver built on an earlier start-up, for figures side by side).
QString firstOpeningProgram()
{
    const QString other = qEnvironmentVariable("SONDRIX_BENCH_FIRST_OPENING");
    return other.isEmpty() ? QStringLiteral(FIRST_OPENING_PROGRAM) : other;
}

// The figure after `label ` in a program's output; negative when it is not there.
double figureIn(const QByteArray& output, const char* label)
{
    const QByteArray key = QByteArray(label) + ' ';
    const qsizetype at = output.indexOf(key);
    if (at < 0)
        return -1;
    const qsizetype end = output.indexOf('\n', at);
    bool ok = false;
    const double value =
        output.mid(at + key.size(), end < 0 ? -1 : end - at - key.size()).trimmed().toDouble(&ok);
    return ok ? value : -1;
}

long long monotonicNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A page's first opening in a fresh program process (bench_first_opening on a fresh copy of
// the root): the program's own start-up, then, the given milliseconds after the home page
// showed, the switch to the page and its paint, timed inside the program. 0 ms is a tap as
// soon as the program takes one; the map page and the point page side by side.
void BM_ProgramFirstOpening(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    const QStringList arguments = {QString::number(state.range(0)),
                                   QString::number(state.range(1))};
    for (auto _ : state) {
        DemoProgram program;
        program.start(firstOpeningProgram(), arguments);
        const double ms = figureIn(program.outputAtEnd(), "opening");
        if (ms < 0) {
            state.SkipWithError("the page did not show in the program");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ProgramFirstOpening)
    ->ArgNames({"page", "after_home_ms"})
    ->Args({kMapPage, 1000})
    ->Args({kPointPage, 1000})
    ->Args({kMapPage, 0})
    ->Args({kPointPage, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(sondrix::bench::iterations(5));

// A tap planned at the home page's first paint, in a fresh program process: from that paint to
// the page drawn, timed inside the program. The tap waits for whatever the program does on its
// GUI thread once the home page shows (the rest of the start, the pages made then).
void BM_ProgramTapAtFirstPaint(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    const QStringList arguments = {QString::number(state.range(0)), QStringLiteral("paint")};
    for (auto _ : state) {
        DemoProgram program;
        program.start(firstOpeningProgram(), arguments);
        const double ms = figureIn(program.outputAtEnd(), "opening");
        if (ms < 0) {
            state.SkipWithError("the page did not show in the program");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ProgramTapAtFirstPaint)
    ->ArgName("page")
    ->Arg(kMapPage)
    ->Arg(kPointPage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(sondrix::bench::iterations(5));

// SIGTERM at the home page's first paint, in a fresh program process: from the signal to the
// end of the process (the program's own quit and shut-down).
void BM_ProgramQuitAtFirstPaint(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    for (auto _ : state) {
        DemoProgram program;
        program.start(firstOpeningProgram(), {QStringLiteral("quit")});
        const bool ended = program.waitForEnd();
        const long long endNs = monotonicNs();
        const double signalNs = figureIn(program.output(), "quit");
        if (!ended || signalNs < 0) {
            state.SkipWithError("the program did not quit at its first paint");
            return;
        }
        state.SetIterationTime((static_cast<double>(endNs) - signalNs) / 1e9);
    }
}
BENCHMARK(BM_ProgramQuitAtFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(sondrix::bench::iterations(5));

// The longest the GUI thread kept a 1 ms timer waiting in the 3 s after the home page's first
// paint, in a fresh program process: what the worst-placed tap of those seconds waits.
void BM_ProgramLongestStall(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    for (auto _ : state) {
        DemoProgram program;
        program.start(firstOpeningProgram(), {QStringLiteral("stall")});
        const double ms = figureIn(program.outputAtEnd(), "stall");
        if (ms < 0) {
            state.SkipWithError("the program did not measure its stalls");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ProgramLongestStall)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(sondrix::bench::iterations(5));

// Stop on the area page after 20 fed fixes: the recorder stopped and its area saved, the page
// showing Start again.
void BM_AreaStopTap(benchmark::State& state)
{
    Scene* s = scene(state);
    if (!s)
        return;
    s->show(kAreaPage);
    auto* area = s->page<CPPgRecorderFrm>(kAreaPage);
    for (auto _ : state) {
        state.PauseTiming();
        // Start asks for a fix: the replay's first epochs have none yet.
        for (int i = 0; i < kFixSearch && !s->gps().IsGPSNormal(); ++i)
            s->nextReplayFix();
        s->tap(area->startButton());
        for (int i = 0; i < kAreaVertices; ++i)
            s->nextReplayFix();
        const bool started = area->IsCollecting();
        state.ResumeTiming();
        s->tap(area->startButton());
        if (!started || area->IsCollecting()) {
            state.SkipWithError("the area page did not start and stop");
            return;
        }
    }
}
BENCHMARK(BM_AreaStopTap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(5));

// "Close" on the GNSS page with the replay receiver running at its own pace: the reader stopped
// and the page showing the receiver closed. Open again between the taps, outside the timing.
void BM_GnssCloseTap(benchmark::State& state)
{
    if (!haveRoot(state))
        return;
    g_scene.reset();
    Scene s(true);
    s.show(kGnssPage);
    auto* button = s.page<CPfrmSetGpsCom>(kGnssPage)->findChild<QPushButton*>("gpsEnable");
    for (auto _ : state) {
        state.PauseTiming();
        const bool running = PageHarness::waitFor([&s] { return s.gps().isRunning(); });
        QThread::msleep(700);
        state.ResumeTiming();
        s.tap(button);
        state.PauseTiming();
        const bool closed = !s.gps().isRunning();
        s.tap(button);
        state.ResumeTiming();
        if (!running || !closed) {
            state.SkipWithError("the receiver did not run and close");
            return;
        }
    }
}
BENCHMARK(BM_GnssCloseTap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(sondrix::bench::iterations(5));

// Per fix, the CPU of every thread of the process (the reader's and the map's as well as the
// GUI thread's), beside the wall time.
void BM_ReplayFixWithHomePage(benchmark::State& state)
{
    Scene* s = scene(state);
    if (!s)
        return;
    s->show(kHomePage);
    for (auto _ : state)
        s->nextReplayFix();
}
BENCHMARK(BM_ReplayFixWithHomePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(sondrix::bench::iterations(300));

void BM_ReplayFixWithMapPage(benchmark::State& state)
{
    Scene* s = scene(state);
    if (!s)
        return;
    s->show(kMapPage);
    for (auto _ : state)
        s->nextReplayFix();
}
BENCHMARK(BM_ReplayFixWithMapPage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(sondrix::bench::iterations(300));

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
BENCHMARK(BM_PointPageAveraging10Hz)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(600));

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        childPlatform() = qEnvironmentVariable("QT_QPA_PLATFORM");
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

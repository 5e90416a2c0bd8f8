// Kinetic scrolling, the file dialog's listing and the map's icon look-ups, each beside a peer
// doing the same job in the same run; --scale=N takes N times the rows, files and points.

#include "bench/support/Scale.h"
#include "common/CPSystemFunc.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/FlickCharm.h"
#include "platform/DevicePaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// List rows, card files and user points: 10,000, times --scale=N.
int rowCount()
{
    return 10000 * sondrix::bench::scale();
}

std::unique_ptr<QListWidget> makeList()
{
    auto list = std::make_unique<QListWidget>();
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < rowCount(); ++i)
        list->addItem(QStringLiteral("Row %1").arg(i));
    list->resize(480, 640);
    list->show();
    QCoreApplication::processEvents();
    return list;
}

void send(QWidget* viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// One drag move on the list: the filter's sample and the scroll it makes, with repaints flushed.
void BM_FlickCharmMove(benchmark::State& state)
{
    auto list = makeList();
    FlickCharm charm;
    qint64 now = 0;
    charm.clock().setSource([&now] { return now; });
    charm.setManualTicks(true);
    charm.activateOn(list.get());
    QWidget* viewport = list->viewport();
    list->verticalScrollBar()->setValue(rowCount() * 5);
    send(viewport, QEvent::MouseButtonPress, {200, 300}, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        now += 10;
        const int y = 300 + ((step++ / 20) % 2 == 0 ? -(step % 20) * 6 : -(20 - step % 20) * 6);
        send(viewport, QEvent::MouseMove, {200, y}, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FlickCharmMove);

void BM_QScrollerMove(benchmark::State& state)
{
    auto list = makeList();
    QScroller* scroller = QScroller::scroller(list->viewport());
    list->verticalScrollBar()->setValue(rowCount() * 5);
    qint64 t = 0;
    scroller->handleInput(QScroller::InputPress, QPointF(200, 300), t);
    int step = 0;
    for (auto _ : state) {
        t += 10;
        const int y = 300 + ((step++ / 20) % 2 == 0 ? -(step % 20) * 6 : -(20 - step % 20) * 6);
        scroller->handleInput(QScroller::InputMove, QPointF(200, y), t);
        QCoreApplication::processEvents();
    }
    scroller->stop();
}
BENCHMARK(BM_QScrollerMove);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// One 15 ms glide tick with its repaint; a new flick starts whenever a glide has ended. The
// longest tick is reported beside the mean.
void BM_FlickCharmTick(benchmark::State& state)
{
    auto list = makeList();
    FlickCharm charm;
    qint64 now = 0;
    charm.clock().setSource([&now] { return now; });
    charm.setManualTicks(true);
    charm.activateOn(list.get());
    QWidget* viewport = list->viewport();
    auto flick = [&] {
        list->verticalScrollBar()->setValue(rowCount() * 5);
        send(viewport, QEvent::MouseButtonPress, {200, 500}, Qt::LeftButton);
        for (int i = 1; i <= 3; ++i) {
            now += 10;
            send(viewport, QEvent::MouseMove, {200, 500 - 10 * i}, Qt::LeftButton);
        }
        send(viewport, QEvent::MouseButtonRelease, {200, 470}, Qt::NoButton);
        QCoreApplication::processEvents();
    };
    // Wall time per tick, and the thread's own CPU time: on a shared machine the longest wall
    // tick is mostly the wait for a core.
    std::vector<double> wallMs;
    double longestCpuMs = 0;
    QElapsedTimer tick;
    for (auto _ : state) {
        if (!charm.isTicking()) {
            state.PauseTiming();
            flick();
            state.ResumeTiming();
        }
        const double cpuStart = threadCpuMs();
        tick.start();
        now += 15;
        charm.glideTick();
        QCoreApplication::processEvents();
        wallMs.push_back(tick.nsecsElapsed() / 1e6);
        longestCpuMs = std::max(longestCpuMs, threadCpuMs() - cpuStart);
    }
    std::sort(wallMs.begin(), wallMs.end());
    state.counters["longest_tick_ms"] = wallMs.empty() ? 0 : wallMs.back();
    state.counters["p99_tick_ms"] = wallMs.empty() ? 0 : wallMs[wallMs.size() * 99 / 100];
    state.counters["longest_tick_cpu_ms"] = longestCpuMs;
}
BENCHMARK(BM_FlickCharmTick);

// The peer's glide: a flick through QScroller's input, then its own animation until it rests;
// frames are counted by the scroll bar's changes. Time per glide; frames as a counter.
void BM_QScrollerGlide(benchmark::State& state)
{
    auto list = makeList();
    QScroller* scroller = QScroller::scroller(list->viewport());
    int frames = 0;
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, [&frames] { ++frames; });
    qint64 t = 0;
    int glides = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->verticalScrollBar()->setValue(rowCount() * 5);
        scroller->handleInput(QScroller::InputPress, QPointF(200, 500), t);
        for (int i = 1; i <= 3; ++i) {
            t += 10;
            scroller->handleInput(QScroller::InputMove, QPointF(200, 500 - 10 * i), t);
        }
        frames = 0;
        state.ResumeTiming();
        scroller->handleInput(QScroller::InputRelease, QPointF(200, 470), t);
        while (scroller->state() != QScroller::Inactive)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ++glides;
        state.counters["frames_per_glide"] = frames;
    }
}
BENCHMARK(BM_QScrollerGlide)
    ->Iterations(sondrix::bench::iterations(3))
    ->Unit(benchmark::kMillisecond);

// A card folder of 10,000 files for the file dialog and for `ls -l`.
class Card
{
public:
    Card()
    {
        platform::setDeviceRoot(m_root.path());
        m_folder = m_root.path() + QStringLiteral("/Storage Card/big");
        QDir().mkpath(m_folder);
        for (int i = 0; i < rowCount(); ++i) {
            QFile f(m_folder + QStringLiteral("/track%1.gpx").arg(i, 5, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
        g_SysFunc.CheckSdCard();
    }
    QString folder() const { return m_folder; }

private:
    QTemporaryDir m_root;
    QString m_folder;
};

Card& card()
{
    static Card c;
    return c;
}

// Entering the folder: the dialog lists and shows it (open mode, ".gpx" filter), then Cancel.
void BM_FileDialogListing(benchmark::State& state)
{
    card();
    for (auto _ : state) {
        CPFileDialog dialog;
        dialog.setAcceptMode(CPFileDialog::Import);
        dialog.setFilter(QStringLiteral(".gpx"));
        dialog.resize(480, 600);
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* list = dialog.findChild<QListWidget*>();
            dialog.dealWithDirEnter(
                list->findItems(QStringLiteral("big"), Qt::MatchExactly).first());
            benchmark::DoNotOptimize(list->count());
            dialog.dealWithBtnExit();
        });
        dialog.exec();
    }
}
BENCHMARK(BM_FileDialogListing)->Unit(benchmark::kMillisecond);

void BM_LsLong(benchmark::State& state)
{
    const QString folder = card().folder();
    for (auto _ : state) {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), folder});
        ls.waitForFinished();
    }
}
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond);

// Icon files of 10 classes x 50 icons (500), written from the format.
class IconFiles
{
public:
    IconFiles()
    {
        QByteArray index(16, 'I');
        QByteArray data(16, 'D');
        put16(index, 10);
        for (int c = 0; c < 10; ++c) {
            put32(index, 0);
            put16(index, static_cast<uint16_t>(c + 1));
            put32(index, 0);
            put16(index, 50);
            for (int i = 0; i < 50; ++i) {
                put16(index, static_cast<uint16_t>(c * 100 + i + 1));
                put32(index, 0);
                put32(index, static_cast<uint32_t>(data.size()));
                put32(data, 0);
                put16(data, 0);
                for (const uint16_t v : {16, 16, 16, 8})
                    put16(data, v);
                data += QByteArray(256, '\1');
                put32(data, 2);
                data.append('\1');
                put32(data, 0x00FF00FF);
                put32(data, 0x000000FF);
                put32(data, 0);
            }
        }
        save(QStringLiteral("Icon.idx"), index);
        save(QStringLiteral("Icon.dat"), data);
        man.SetIconFiles(m_dir.filePath(QStringLiteral("Icon.idx")),
                         m_dir.filePath(QStringLiteral("Icon.dat")));
        man.Init();
    }
    CImgMan man;

private:
    static void put16(QByteArray& out, uint16_t v)
    {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    static void put32(QByteArray& out, uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    void save(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir m_dir;
};

// The icon id of user point i: spread over the 500 icons.
uint16_t iconOf(int i)
{
    const int k = (i * 7919) % 500;
    return static_cast<uint16_t>((k / 50) * 100 + k % 50 + 1);
}

// One redraw's look-ups: 10,000 user points, each asking for its icon by id (cached bitmaps).
void BM_IconLookupsPerRedraw(benchmark::State& state)
{
    static IconFiles files;
    for (int i = 0; i < rowCount(); ++i)
        files.man.GetGUIBitmap(iconOf(i)); // warm the cache
    for (auto _ : state)
        for (int i = 0; i < rowCount(); ++i)
            benchmark::DoNotOptimize(files.man.GetGUIBitmap(iconOf(i)));
}
BENCHMARK(BM_IconLookupsPerRedraw)->Unit(benchmark::kMicrosecond);

// Peer: the same look-ups through a hash from icon id to bitmap.
void BM_HashLookupsPerRedraw(benchmark::State& state)
{
    static IconFiles files;
    std::unordered_map<uint16_t, const MAP_BITMAP*> byId;
    for (int i = 0; i < rowCount(); ++i)
        byId.emplace(iconOf(i), files.man.GetGUIBitmap(iconOf(i)));
    for (auto _ : state)
        for (int i = 0; i < rowCount(); ++i)
            benchmark::DoNotOptimize(byId.find(iconOf(i))->second);
}
BENCHMARK(BM_HashLookupsPerRedraw)->Unit(benchmark::kMicrosecond);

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

// A page's first opening in a fresh program: the program's own start-up (as `sondrix` runs it,
// without the single-instance lock), then the switch to the page and its paint, timed; or a
// quit, or the event loop's longest turn, from the moment the home page is first painted.
// Ends as the program does.
//
// Usage: bench_first_opening <page id> <ms after home>  "opening <ms>": a tap that many ms
//                                                        after the home page showed
//        bench_first_opening <page id> paint            "opening <ms>": a tap at the home
//                                                        page's first paint, from that paint
//        bench_first_opening quit                       "quit <ns>": SIGTERM at the home page's
//                                                        first paint, at that CLOCK_MONOTONIC
//                                                        time (the caller times the end)
//        bench_first_opening stall                      "stall <ms>": the longest wait for a
//                                                        turn of the event loop in the 3 s
//                                                        after the home page's first paint

#include "app/shell/CPApplication.h"
#include "app/shell/CPMainPage.h"
#include "app/shell/QuitSignals.h"
#include "app/shell/StartUp.h"
#include "common/CPDebug.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPPageMgr.h"
#include "platform/LazyModule.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

constexpr qint64 kStallWindowMs = 3000;

long long monotonicNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs an action once, at the first paint of the home page; the clock starts there.
class FirstPaintOfHome : public QObject
{
public:
    explicit FirstPaintOfHome(std::function<void()> action) : m_action(std::move(action)) {}
    const QElapsedTimer& clock() const { return m_clock; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_clock.isValid() &&
            qobject_cast<CPMainPage*>(watched)) {
            m_clock.start();
            m_action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    QElapsedTimer m_clock;
};

// "<label> <ms>" on standard output, in the C locale whatever the session's: printf's %f would
// write a decimal comma once Qt has set a German locale, which the benchmark cannot read.
void printFigure(const char* label, double ms)
{
    const QByteArray line = QByteArray(label) + ' ' + QByteArray::number(ms, 'f', 3) + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void openPage(int page, const QElapsedTimer& since)
{
    const bool switched = g_MainFrm->SwitchToView(page, CPPageMgr::NoEffect, false);
    QCoreApplication::processEvents();
    g_MainFrm->repaint();
    const double ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
    const bool shown = switched && g_MainFrm->getPageMgr().GetCurrentPageType() == page;
    if (shown) {
        printFigure("opening", ms);
    } else {
        std::puts("not shown");
        std::fflush(stdout);
    }
    qDebug() << "bench: page" << page << "first opening" << ms << "ms";
    ExitApplication(0);
}

// The longest time the event loop took to come round to a 1 ms timer, the first wait counted
// from the paint.
class StallMeter : public QObject
{
public:
    void start(const QElapsedTimer* since)
    {
        m_since = since;
        m_last = 0;
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &StallMeter::tick);
        m_timer.start();
    }

private:
    void tick()
    {
        const qint64 now = m_since->nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        if (now / 1000000 < kStallWindowMs)
            return;
        m_timer.stop();
        printFigure("stall", static_cast<double>(m_longest) / 1e6);
        ExitApplication(0);
    }

    const QElapsedTimer* m_since = nullptr;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

int usage()
{
    std::fprintf(stderr, "usage: bench_first_opening <page id> <ms after home> | <page id> "
                         "paint | quit | stall\n");
    return 2;
}

int run(int argc, char** argv)
{
    const bool quit = argc == 2 && std::strcmp(argv[1], "quit") == 0;
    const bool stall = argc == 2 && std::strcmp(argv[1], "stall") == 0;
    const bool atPaint = argc == 3 && std::strcmp(argv[2], "paint") == 0;
    if (!quit && !stall && argc != 3)
        return usage();
    const int page = quit || stall ? 0 : std::atoi(argv[1]);
    const int afterHomeMs = quit || stall || atPaint ? 0 : std::atoi(argv[2]);

    CPDebug::Install();
    InitSystem();
    int qtArgc = 1;
    CPApplication app(qtArgc, argv);
    // The program's own way out on SIGTERM, as in its main.
    QuitSignals quitSignals;
    static bool quitAsked = false;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [] {
        quitAsked = true;
        ExitApplication(0);
    });
    StallMeter meter;
    FirstPaintOfHome* firstPaint = nullptr;
    firstPaint = new FirstPaintOfHome([&] {
        if (quit) {
            std::printf("quit %lld\n", monotonicNs());
            std::fflush(stdout);
            ::kill(::getpid(), SIGTERM);
        } else if (stall) {
            meter.start(&firstPaint->clock());
        } else if (atPaint) {
            // Posted, as a tap is: it is answered once the program comes back to its loop.
            QMetaObject::invokeMethod(
                &app, [page, firstPaint] { openPage(page, firstPaint->clock()); },
                Qt::QueuedConnection);
        }
    });
    app.installEventFilter(firstPaint);

    StartUp(app);
    if (!atPaint && !quit && !stall) {
        QTimer::singleShot(afterHomeMs, [page] {
            QElapsedTimer clock;
            clock.start();
            openPage(page, clock);
        });
    }
    const int code = quitAsked ? 0 : app.exec();
    app.removeEventFilter(firstPaint);
    delete firstPaint;
    ShutdownApp(app);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    UseInstallFonts();
    const int code = run(argc, argv);
    platform::endProcessIfLoadLeftBehind(code);
    return code;
}

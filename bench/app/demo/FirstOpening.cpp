// A page's first opening in a fresh program: the program's own start-up (as `sondrix` runs it,
// without the single-instance lock), then, a given time after the home page shows, the switch
// to the page and its paint, timed. Prints "opening <ms>" and ends as the program does.
// Usage: bench_first_opening <page id> <milliseconds after the home page>

#include "app/shell/CPApplication.h"
#include "app/shell/StartUp.h"
#include "common/CPDebug.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPPageMgr.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtDebug>

#include <cstdio>
#include <cstdlib>

namespace {

void openPage(int page)
{
    QElapsedTimer clock;
    clock.start();
    const bool switched = g_MainFrm->SwitchToView(page, CPPageMgr::NoEffect, false);
    QCoreApplication::processEvents();
    g_MainFrm->repaint();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const bool shown = switched && g_MainFrm->getPageMgr().GetCurrentPageType() == page;
    std::printf(shown ? "opening %.3f\n" : "not shown\n", ms);
    std::fflush(stdout);
    qDebug() << "bench: page" << page << "first opening" << ms << "ms";
    ExitApplication(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_first_opening <page id> <ms after home>\n");
        return 2;
    }
    const int page = std::atoi(argv[1]);
    const int afterHomeMs = std::atoi(argv[2]);
    UseInstallFonts();

    CPDebug::GetDebugFile();
    qInstallMessageHandler(CPDebug::MessageOutput);
    InitSystem();
    int qtArgc = 1;
    CPApplication app(qtArgc, argv);
    StartUp(app);
    QTimer::singleShot(afterHomeMs, [page] { openPage(page); });
    const int code = app.exec();
    ShutdownApp(app);
    return code;
}

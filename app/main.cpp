// The program `sondrix`: start-up, event loop, shut-down.

#include "app/shell/CPApplication.h"
#include "app/shell/QuitSignals.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/StartUp.h"
#include "common/CPDebug.h"
#include "framework/core/CPMainFrame.h"
#include "platform/LazyModule.h"
#include "platform/ScreenSize.h"
#include "platform/ThreadsAtExit.h"

#include <QFileInfo>
#include <QStringList>
#include <QtDebug>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The program from its single-instance claim to its shut-down; the exit code.
int run(int argc, char** argv, const QFileInfo& program)
{
    // Before anything is loaded, so a second start ends at once.
    SingleInstance instance(program.absoluteFilePath());
    if (!instance.claim())
        return 0;

    CPDebug::Install();
    InitSystem();

    CPApplication app(argc, argv);
    instance.listen();
    QuitSignals quitSignals;
    // Start-up turns the event loop once for the splash; a quit that arrives then finds no loop
    // to end, so it is remembered and the loop is never entered.
    static bool quitAsked = false;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&instance] {
        qDebug("Exit app On Quit Msg");
        instance.stopListening();
        quitAsked = true;
        ExitApplication(0);
    });
    QObject::connect(&instance, &SingleInstance::raiseRequested, [] {
        if (g_MainFrm) {
            g_MainFrm->raise();
            g_MainFrm->activateWindow();
        }
    });

    StartUp(app);
    const int code = quitAsked ? 0 : app.exec();
    instance.stopListening();
    ShutdownApp(app);
    return code != 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const AppOptions options = ParseOptions(argumentsOf(argc, argv));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "sondrix: %s\n", qPrintable(options.error));
        return 2;
    }
    if (!options.screen.isEmpty())
        platform::setScreenOverride(options.screen);
    const QFileInfo program = UseInstallFonts();
    const int code = run(argc, argv, program);
    platform::endProcessIfLoadLeftBehind(code);
    platform::waitForOwnThreads(QDeadlineTimer(platform::kStoppedThreadsMs));
    return code;
}

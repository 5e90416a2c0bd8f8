// Main of the end-to-end test: the program's own start-up (application object, resources,
// frame, home page, barometer sampler, key hook) on the device root in SONDRIX_ROOT at
// 480 x 640, then the test drives the shown window, then the program's own shut-down.

#include "app/shell/CPApplication.h"
#include "app/shell/StartUp.h"
#include "common/CPDebug.h"
#include "platform/LazyModule.h"
#include "platform/ScreenSize.h"
#include "platform/ThreadsAtExit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    platform::setScreenOverride(QStringLiteral("480x640"));
    testing::InitGoogleTest(&argc, argv);

    UseInstallFonts();

    CPDebug::Install();
    InitSystem();
    int result = 0;
    {
        CPApplication app(argc, argv);
        StartUp(app);
        result = RUN_ALL_TESTS();
        ExitApplication(0);
        ShutdownApp(app);
    }
    platform::endProcessIfLoadLeftBehind(result);
    // No limit of its own: a thread that never ends is named, and CTest's limit ends the run.
    platform::waitForOwnThreads(QDeadlineTimer::Forever);
    return result;
}

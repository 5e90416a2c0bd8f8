// Main of the end-to-end test: the program's own start-up (application object, resources,
// frame, home page, barometer sampler, key hook) on the device root in SONDRIX_ROOT at
// 480 x 640, then the test drives the shown window, then the program's own shut-down.

#include "app/shell/CPApplication.h"
#include "app/shell/StartUp.h"
#include "common/CPDebug.h"
#include "platform/ScreenSize.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    platform::setScreenOverride(QStringLiteral("480x640"));
    testing::InitGoogleTest(&argc, argv);

    // The font names of the pages map onto the install folder's fonts, as for the program.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QString fontsConf = program.dir().filePath(QStringLiteral("fonts.conf"));
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && QFileInfo::exists(fontsConf))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(fontsConf));

    CPDebug::GetDebugFile();
    qInstallMessageHandler(CPDebug::MessageOutput);
    InitSystem();
    CPApplication app(argc, argv);
    StartUp(app);
    const int result = RUN_ALL_TESTS();
    ExitApplication(0);
    ShutdownApp(app);
    return result;
}

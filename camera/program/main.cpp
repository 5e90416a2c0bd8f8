#include "camera/program/camera.h"

#include "platform/CameraScript.h"
#include "platform/ScreenSize.h"
#include "platform/ThreadsAtExit.h"

#include <QApplication>
#include <QTimer>

namespace {

// The program from its window to the end of its event loop; the exit code.
int run(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Qt converts and scales large images on its pool's threads; the end of main waits for them.
    platform::startNotedPoolThreads();
    const QSize screen = platform::screenSize();
    const float scaleX = static_cast<float>(screen.width()) / 240.0f;
    const float scaleY = static_cast<float>(screen.height()) / 320.0f;
    camera dialog(scaleX, scaleY);
    dialog.SetArguments(application.arguments().mid(1));
    dialog.setWindowTitle(QStringLiteral("Camera"));
    dialog.setGeometry(QRect(QPoint(0, 0), screen));
    dialog.show();
    dialog.StartCapture();
    dialog.FollowScript(platform::scriptedCameraAnswer());
    // Said once the event loop runs: from then on Back, Take and the power state are answered.
    QTimer::singleShot(0, &dialog, [] { qInfo("camera: ready"); });
    return application.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const int code = run(argc, argv);
    platform::waitForOwnThreads(QDeadlineTimer(platform::kStoppedThreadsMs));
    return code;
}

// The camera program's saves, in a process of its own that a test kills inside one: "save
// <file> <device root>" with file camera.ini (another picture size) or attach.jpg.part (the still
// the simulated camera takes), each where the program starts the camera, in its folder. It logs
// into the program folder's log.txt as the program does. Exit status 0 when the save said it
// wrote the file. SONDRIX_CALL_FAULT, when set, fails or kills one call of the save
// (tests/support/CallFault.h).
#include "camera/program/CPAppSettings.h"
#include "common/CPDebug.h"
#include "platform/DevicePaths.h"
#include "platform/SimulatedCamera.h"
#include "tests/support/CallFault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace {

bool savePictureSize()
{
    CPAppSettings settings;
    settings.Load();
    settings.m_picWidth = 640;
    settings.m_picHeight = 480;
    return settings.Save();
}

bool takeStill()
{
    const std::unique_ptr<platform::SimulatedCamera> camera = platform::SimulatedCamera::open();
    return camera && camera->captureStill(QStringLiteral("camera/attach.jpg.part"), 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const std::map<QString, std::function<bool()>> saves{
        {QStringLiteral("camera.ini"), savePictureSize},
        {QStringLiteral("attach.jpg.part"), takeStill}};
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("save") ||
        saves.count(arguments.at(2)) == 0)
        return 2;
    // Read by the libraries' own path helpers.
    qputenv("SONDRIX_ROOT", QFile::encodeName(arguments.at(3)));
    CPDebug::Install();
    const std::unique_ptr<sondrix::test::CallFault> fault(
        sondrix::test::CallFault::fromText(qEnvironmentVariable("SONDRIX_CALL_FAULT")));
    if (!QDir::setCurrent(platform::programFolder()))
        return 2;
    return saves.at(arguments.at(2))() ? 0 : 1;
}

// The camera program on a display (a virtual X display through Qt's xcb platform), with a session
// bus of its own and with none: once its photo stands it ends without waiting for a thread it did
// not start, so the program that waits for its end takes the photo in at once. The time from
// its last line to its end is printed for the record, never judged.

#include "tests/camera/ProgramRun.h"
#include "tests/support/TempDeviceRoot.h"
#include "tests/support/XDisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace CameraDisplayTest_cpp {

namespace {

using sondrix::test::decodableJpeg;
using sondrix::test::kProgramMs;
using sondrix::test::SessionBus;
using sondrix::test::TempDeviceRoot;
using sondrix::test::waitForErrorOutput;
using sondrix::test::XDisplay;

class CameraDisplayTest : public testing::TestWithParam<bool>
{};

TEST_P(CameraDisplayTest, EndsOnceItsPhotoStands)
{
    for (const char* tool : {"Xvfb", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
    }
    const bool sessionBus = GetParam();
    TempDeviceRoot root;
    // In the device root's program folder, as on the device.
    const QString program =
        root.makeFolder(QStringLiteral("Program Files/app")) + QStringLiteral("/Camera");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CAMERA_PATH), program));
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    root.writeFile(QStringLiteral("devices/camera.ini"),
                   "[camera]\nstills=1600x1200\npreviews=640x480\ndialog=take\n");

    const XDisplay display(QSize(480, 640));
    ASSERT_FALSE(display.name().isEmpty()) << display.error().toStdString();
    std::unique_ptr<SessionBus> bus;
    if (sessionBus) {
        bus = std::make_unique<SessionBus>();
        ASSERT_FALSE(bus->address().isEmpty());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    display.addTo(environment);
    environment.insert(QStringLiteral("SONDRIX_ROOT"), root.path());
    if (bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
    else
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess camera;
    camera.setProcessEnvironment(environment);
    camera.setWorkingDirectory(QFileInfo(program).path());
    const QString photo = root.filePath(QStringLiteral("photo.jpg"));
    camera.start(program, {photo, QStringLiteral("1")});
    ASSERT_TRUE(camera.waitForStarted(kProgramMs));

    QByteArray said;
    ASSERT_TRUE(waitForErrorOutput(camera, "camera: ending with 1", said)) << said.toStdString();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(camera.waitForFinished(-1));
    const qint64 endMs = clock.elapsed();
    said += camera.readAllStandardError();
    std::cout << "[ end      ] camera " << (sessionBus ? "with a bus" : "without a bus") << ": "
              << endMs << " ms from its photo to its end" << std::endl;
    RecordProperty("endMs", static_cast<int>(endMs));

    EXPECT_EQ(camera.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(camera.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(decodableJpeg(photo, QSize(1600, 1200)));
    EXPECT_FALSE(said.contains("threads still running at exit")) << said.toStdString();
    EXPECT_FALSE(said.contains("waiting at exit for threads to end")) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(OnADisplay, CameraDisplayTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithABus" : "WithoutABus");
                         });

} // namespace

} // namespace CameraDisplayTest_cpp

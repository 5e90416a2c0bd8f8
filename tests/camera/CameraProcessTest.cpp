#include "tests/camera/ProgramRun.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

namespace CameraProcessTest_cpp {

namespace {

using sondrix::test::decodableJpeg;
using sondrix::test::kProgramMs;
using sondrix::test::runProgram;
using sondrix::test::TempDeviceRoot;
using sondrix::test::waitForErrorOutput;

// Camera lives in the device root's program folder, so that its own folder (where the default
// photo goes) is that folder, as on the device.
QString installCamera(const TempDeviceRoot& root)
{
    const QString folder = root.makeFolder(QStringLiteral("Program Files/app"));
    const QString program = folder + QStringLiteral("/Camera");
    QFile::copy(QStringLiteral(CAMERA_PATH), program);
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return program;
}

struct CameraCase
{
    const char* name;
    QByteArray camera;
    QStringList arguments; // "{root}" stands for the device root
    QString photo;         // below the root
    int exitCode;
    QSize size = QSize(1600, 1200); // of the photo when the exit code is 1
};

} // namespace

TEST(CameraProcessTest, ExitCodeOneExactlyWhenAPhotoStands)
{
    const QByteArray camera = "stills=1600x1200, 640x480\npreviews=640x480\n";
    const std::vector<CameraCase> cases = {
        {"no arguments: bigPic.jpg in the program folder",
         camera + "dialog=take\n",
         {},
         "Program Files/app/bigPic.jpg",
         1},
        {"take", camera + "dialog=take\n", {"{root}/photo.jpg", "1"}, "photo.jpg", 1},
        {"back", camera + "dialog=cancel\n", {"{root}/photo.jpg", "1"}, "photo.jpg", 0},
        {"every still size above 1600x1200",
         "stills=1920x1080\npreviews=640x480, 1280x720\ndialog=take\n",
         {"{root}/photo.jpg", "1"},
         "photo.jpg",
         1,
         QSize(1920, 1080)},
        {"every still size below 1600x1200",
         "stills=1280x720, 800x600\npreviews=640x480, 1280x720\ndialog=take\n",
         {"{root}/photo.jpg", "1"},
         "photo.jpg",
         1,
         QSize(800, 600)},
        {"no still size: the camera's own, its preview's",
         "stills=\npreviews=640x480\ndialog=take\n",
         {"{root}/photo.jpg", "1"},
         "photo.jpg",
         1,
         QSize(640, 480)},
        {"failed still",
         camera + "dialog=take\nfail=still\n",
         {"{root}/photo.jpg", "1"},
         "photo.jpg",
         2},
        {"still slower than the wait",
         camera + "dialog=take\nstillDelayMs=6000\n",
         {"{root}/photo.jpg"},
         "photo.jpg",
         2},
        {"no camera", camera + "dialog=take\nfail=init\n", {"{root}/photo.jpg"}, "photo.jpg", 0},
    };
    for (const CameraCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDeviceRoot root;
        const QString program = installCamera(root);
        root.writeFile(QStringLiteral("devices/camera.ini"), "[camera]\n" + testCase.camera);
        QStringList arguments;
        for (const QString& argument : testCase.arguments)
            arguments.append(QString(argument).replace(QStringLiteral("{root}"), root.path()));

        const auto result = runProgram(program, arguments, QFileInfo(program).path(), root.path());
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, testCase.exitCode);
        const QString photo = root.filePath(testCase.photo);
        EXPECT_EQ(decodableJpeg(photo, testCase.size), testCase.exitCode == 1);
        if (testCase.exitCode == 2) {
            EXPECT_TRUE(result.errorOutput.contains("camera: no still arrived from the camera"))
                << result.errorOutput.toStdString();
        }
        EXPECT_EQ(QFile::exists(photo), testCase.exitCode == 1);
        EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Program Files/app/camera.ini"))));
    }
}

// The program owes its end to the power state once it runs: the time is taken from its ready
// line, however long its start took, to the line it writes as it ends.
TEST(CameraProcessTest, UnattendedPowerStateEndsWithZeroWithinOneAndAHalfSeconds)
{
    TempDeviceRoot root;
    const QString program = installCamera(root);
    root.writeFile(QStringLiteral("devices/camera.ini"),
                   "[camera]\nstills=1600x1200\npreviews=640x480\n");
    root.writeFile(QStringLiteral("devices/power_state"), "on");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SONDRIX_ROOT"), root.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {root.filePath(QStringLiteral("photo.jpg"))});
    ASSERT_TRUE(process.waitForStarted(kProgramMs));
    QByteArray said;
    ASSERT_TRUE(waitForErrorOutput(process, "camera: ready", said)) << said.toStdString();
    // Running and idle: nothing ends it (a window; a busy machine can only pass it wrongly).
    EXPECT_FALSE(process.waitForFinished(1500));

    QElapsedTimer clock;
    clock.start();
    root.writeFile(QStringLiteral("devices/power_state"), "unattended");
    ASSERT_TRUE(waitForErrorOutput(process, "camera: ending with 0", said)) << said.toStdString();
    EXPECT_LT(clock.elapsed(), 1500); // a deadline owed to the device going to sleep
    ASSERT_TRUE(process.waitForFinished(kProgramMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("photo.jpg"))));
}

} // namespace CameraProcessTest_cpp

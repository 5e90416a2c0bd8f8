/*
 * Runs the capture dialog against a simulated camera, once by real mouse clicks and otherwise
 * through cameraCapture with an answer scripted in the settings. Each run writes
 * devices/camera.ini under a temporary root before the camera is opened, takes or cancels, then
 * judges the outcome by the result code and by whether a 640x480 JPEG can be decoded at the target
 * path. The last test checks how a settings line with an oversized stored value is handled.
 */
#include "platform/CameraCaptureDialog.h"
#include "platform/CameraDevice.h"
#include "platform/SimulatedCamera.h"
#include "tests/camera/ProgramRun.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace CaptureDialogTest_cpp {

using sondrix::test::TempDeviceRoot;

TEST(CaptureDialogTest, TakeWritesTheStillAndCancelWritesNothing)
{
    TempDeviceRoot root;
    root.writeFile(QStringLiteral("devices/camera.ini"),
                   "[camera]\nstills=1600x1200, 640x480\npreviews=640x480\n");
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "take" : "cancel");
        std::unique_ptr<platform::CameraDevice> camera = platform::openCamera();
        ASSERT_TRUE(camera);
        // Index 1 is the second entry of the stills list, 640x480, the size that the decode check
        // below expects.
        ASSERT_TRUE(camera->setStillSize(1));
        const QString path = root.filePath(QStringLiteral("a.jpg"));
        // The take pass leaves a.jpg behind; without the removal the cancel pass would find that
        // file and fail.
        QFile::remove(path);
        platform::CameraCaptureDialog dialog(*camera, path);
        dialog.resize(240, 320);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        // geometry() is relative to the parent widget, so this point matches the grabbed image
        // while the preview area is a direct child of the dialog and the device pixel ratio is 1.
        EXPECT_EQ(shot.pixelColor(dialog.previewArea()->geometry().center()),
                  platform::SimulatedCamera::frameColour());
        QTest::mouseClick(take ? dialog.takeButton() : dialog.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), take ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(sondrix::test::decodableJpeg(path, QSize(640, 480)), take);
    }
}

TEST(CaptureDialogTest, ScriptedAnswers)
{
    TempDeviceRoot root;
    const QString folder = root.makeFolder(QStringLiteral("photos"));
    const platform::CameraCaptureRequest request{folder, QStringLiteral("b.jpg"), QSize(640, 480)};
    struct Case
    {
        QByteArray camera;
        int result;
    };
    // The last two cases share one result code: a camera that fails on opening and one that fails
    // on the still look the same to the caller.
    for (const Case& testCase : std::vector<Case>{
             {"dialog=take\n", platform::kCaptureTaken},
             {"dialog=cancel\n", platform::kCaptureCancelled},
             {"dialog=take\nfail=still\n", platform::kCaptureFailed},
             {"dialog=take\nfail=init\n", platform::kCaptureFailed},
         }) {
        SCOPED_TRACE(testCase.camera.constData());
        QFile::remove(folder + QStringLiteral("/b.jpg"));
        root.writeFile(QStringLiteral("devices/camera.ini"),
                       "[camera]\nstills=1600x1200, 640x480\n" + testCase.camera);
        EXPECT_EQ(platform::cameraCapture(request), testCase.result);
        EXPECT_EQ(sondrix::test::decodableJpeg(folder + QStringLiteral("/b.jpg"), QSize(640, 480)),
                  testCase.result == platform::kCaptureTaken);
    }
}

// A stored variant naming a list of 4294967280 entries would make QSettings reserve gigabytes:
// the line is set aside before it is read, the camera works with the rest.
TEST(CaptureDialogTest, AValueNamingAHugeContainerIsSetAside)
{
    TempDeviceRoot root;
    const QString folder = root.makeFolder(QStringLiteral("photos"));
    // The backslashes are doubled because the file must hold the escape sequences as text, the way
    // QSettings stores them, not the raw bytes.
    const QByteArray ini = "[camera]\nstills=1600x1200, 640x480\ndialog=take\n"
                           "zoom=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    root.writeFile(QStringLiteral("devices/camera.ini"), ini);
    const platform::CameraCaptureRequest request{folder, QStringLiteral("c.jpg"), QSize(640, 480)};
    EXPECT_EQ(platform::cameraCapture(request), platform::kCaptureTaken);
    EXPECT_TRUE(sondrix::test::decodableJpeg(folder + QStringLiteral("/c.jpg"), QSize(640, 480)));
    const QStringList kept = QDir(root.filePath(QStringLiteral("devices")))
                                 .entryList({QStringLiteral("camera.ini.*.bad")});
    // ASSERT, not EXPECT, since front() on an empty list is undefined.
    ASSERT_EQ(kept.size(), 1);
    // The copy set aside is the entire file as it was, not just the offending line.
    EXPECT_EQ(sondrix::test::readFile(root.filePath(QStringLiteral("devices/") + kept.front())),
              ini);
    EXPECT_FALSE(sondrix::test::readFile(root.filePath(QStringLiteral("devices/camera.ini")))
                     .contains("zoom"));
}

} // namespace CaptureDialogTest_cpp

#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "tests/support/PageHarness.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace CPDocumentTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

TEST(CPDocumentTest, LoadCreatesAppIniAndServicesStartOnce)
{
    TempDeviceRoot root;
    {
        CPDocument document;
        document.Load();
        EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("Program Files/app/app.ini"))));
        EXPECT_NE(document.GetGpsMain(), nullptr);
        document.StartServices();
        ASSERT_TRUE(document.GetPowerManager()->isRunning());
        document.StartServices(); // a second show: the running monitor is kept
        EXPECT_TRUE(document.GetPowerManager()->isRunning());
        document.StopServices();
        EXPECT_FALSE(document.GetPowerManager()->isRunning());
        EXPECT_FALSE(document.GetGpsMain()->isRunning());
    }
    CPDocument neverLoaded; // destroyed with nothing started: nothing to stop, nothing to free
}

// Counts translators that are direct children of the application object; one with another parent
// is not seen.
qsizetype installedTranslators()
{
    return QCoreApplication::instance()
        ->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)
        .size();
}

// What is still there when the document lets go of one of its parts.
struct SeenAtRelease
{
    // Tells a snapshot that was taken from an untouched one, whose defaults would satisfy the
    // checks for false and 0.
    bool released = false;
    bool cameraRuns = false;
    bool recordCtrl = false;
    bool liveInfo = false;
    qsizetype translators = 0;
};

// The document closes the camera program before it lets go of the recordings, and lets go of
// the live info only once the translators are gone.
TEST(CPDocumentTest, ShutDownReleasesRecordingsAfterTheCameraAndLiveInfoAfterTheTranslators)
{
    qputenv("CAMERA_STANDIN", "wait");
    TempDeviceRoot root;
    QTemporaryDir programs;
    ASSERT_TRUE(QFile::copy(QStringLiteral(CAMERA_STANDIN_PATH), programs.filePath("Camera")));
    // Earlier tests may have left translators in the process, so counts are taken against this
    // start value.
    const qsizetype othersTranslators = installedTranslators();
    pid_t camera = 0;
    bool recordCtrlThere = true;
    bool liveInfoThere = true;
    SeenAtRelease atRecordCtrl;
    SeenAtRelease atLiveInfo;
    const auto seen = [&](SeenAtRelease& at) {
        at.released = true;
        // Signal 0 sends nothing and just asks whether the process exists. One that has ended but
        // has not been waited for still counts as there, so the document has to reap it as well.
        // The test camera > 0 keeps kill() from asking about the own process group.
        at.cameraRuns = camera > 0 && ::kill(camera, 0) == 0;
        at.recordCtrl = recordCtrlThere;
        at.liveInfo = liveInfoThere;
        at.translators = installedTranslators() - othersTranslators;
    };
    // Declared after the locals the handlers capture by reference, so that on an early return,
    // too, the document goes before them.
    auto document = std::make_unique<CPDocument>();
    document->Load();
    ASSERT_NE(document->GetRecordCtrl(), nullptr);
    ASSERT_EQ(installedTranslators() - othersTranslators, 3);
    document->SetCameraFolder(programs.path());
    const QString photo = programs.filePath("p.jpg");
    ASSERT_TRUE(document->RunCamera(photo));
    ASSERT_TRUE(sondrix::test::PageHarness::waitFor([&] {
        QFile pid(photo + ".pid");
        // A file that exists but is still empty gives 0, so the wait goes on until a number can be
        // read.
        camera = pid.open(QIODevice::ReadOnly) ? pid.readAll().toInt() : 0;
        return camera > 0;
    }));
    QObject::connect(document->GetRecordCtrl(), &QObject::destroyed, [&] {
        recordCtrlThere = false;
        seen(atRecordCtrl);
    });
    QObject::connect(CPRlTimeParamCalc::InitInstance(), &QObject::destroyed, [&] {
        liveInfoThere = false;
        seen(atLiveInfo);
    });
    document.reset();
    qunsetenv("CAMERA_STANDIN");

    ASSERT_TRUE(atRecordCtrl.released);
    EXPECT_FALSE(atRecordCtrl.cameraRuns) << "the camera program is closed first";
    EXPECT_TRUE(atRecordCtrl.liveInfo);
    EXPECT_EQ(atRecordCtrl.translators, 3);
    ASSERT_TRUE(atLiveInfo.released);
    EXPECT_FALSE(atLiveInfo.recordCtrl);
    EXPECT_EQ(atLiveInfo.translators, 0) << "the translators are gone before the live info";
    EXPECT_FALSE(::kill(camera, 0) == 0);
}

} // namespace

} // namespace CPDocumentTest_cpp

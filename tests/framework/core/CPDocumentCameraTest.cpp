#include "framework/core/CPDocument.h"
#include "platform/ProcessList.h"
#include "tests/support/PageHarness.h"
#include "tests/support/ProgramLog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <unistd.h>

namespace CPDocumentCameraTest_cpp {

namespace {

using sondrix::test::PageHarness;

// What a stand-in under the sanitizers on a busy machine may take to start or to end; the waits
// end as soon as it has.
constexpr int kProgramMs = sondrix::test::kPatienceMs;

// The lines of the program's log written while work runs.
QStringList logLinesDuring(const std::function<void()>& work)
{
    const sondrix::test::ProgramLog log;
    work();
    return log.lines();
}

// A folder holding the stand-in under the program's name.
class CameraFolder
{
public:
    explicit CameraFolder(const QString& programName)
    {
        // QFile::copy() takes the permissions along, so the copy can be executed. ASSERT macros do
        // not compile in a constructor, hence EXPECT.
        EXPECT_TRUE(QFile::copy(QStringLiteral(CAMERA_STANDIN_PATH), path(programName)));
    }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

struct CameraCase
{
    const char* name;
    const char* mode; // CAMERA_STANDIN
    bool kill;
    bool taken;
};

class RunCameraTest : public ::testing::TestWithParam<CameraCase>
{};

TEST_P(RunCameraTest, ReportsAPhotoOnlyForExitOneWithAJpeg)
{
    const CameraCase& c = GetParam();
    qputenv("CAMERA_STANDIN", c.mode);
    sondrix::test::TempDeviceRoot root; // the camera's working folder lies below it
    CameraFolder programs(QStringLiteral("Camera"));
    CPDocument doc;
    doc.SetCameraFolder(programs.folder());
    QSignalSpy finished(&doc, &CPDocument::CameraFinished);
    const QString photo = programs.path(QStringLiteral("p.jpg"));
    ASSERT_TRUE(doc.RunCamera(photo));
    if (c.kill) {
        ASSERT_TRUE(PageHarness::waitFor([&] { return QFile::exists(photo + ".pid"); }));
        EXPECT_TRUE(doc.IsCameraRuning());
        QFile pidFile(photo + ".pid");
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = pidFile.readAll().toInt();
        // Text that is no number gives 0 from toInt(), and kill(0, SIGKILL) would hit the test's
        // own process group, so the test has to stop here first.
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGKILL);
    }
    // wait() counts a signal that arrives after the call, so nothing may run the event loop
    // between the kill, or the start when nothing is killed, and this line.
    ASSERT_TRUE(finished.wait(kProgramMs));
    EXPECT_EQ(finished.at(0).at(0).toBool(), c.taken);
    QFile args(photo + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), (photo + "\n0").toUtf8()); // path and the language number
    qunsetenv("CAMERA_STANDIN");
}

INSTANTIATE_TEST_SUITE_P(Cases, RunCameraTest,
                         ::testing::Values(CameraCase{"photo", "photo", false, true},
                                           CameraCase{"nothingWritten", "nothing", false, false},
                                           CameraCase{"noStill", "nostill", false, false},
                                           CameraCase{"killed", "wait", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a process of this user named as the camera program runs now.
static bool cameraProgramRuns()
{
    const QVector<platform::ProcessEntry> all = platform::ProcessList().processes();
    return std::any_of(all.begin(), all.end(), [](const platform::ProcessEntry& entry) {
        return entry.owner == ::getuid() &&
               (entry.name == QLatin1String("Camera") || entry.name == QLatin1String("camera"));
    });
}

// The camera program's own tests may run beside this one: a camera seen just before or after the
// question makes the answer meaningless, so it is asked again once no camera program runs.
TEST(CPDocumentCameraTest, StillPhotoProgramIsNoCamera)
{
    qputenv("CAMERA_STANDIN", "wait");
    CameraFolder programs(QStringLiteral("Fotrand"));
    const QString photo = programs.path(QStringLiteral("s.jpg"));
    std::optional<bool> running;
    // An empty optional means that no usable answer has come yet. If a camera shows up in either
    // check around the question, running stays empty and the round starts over with a new process.
    while (!running) {
        ASSERT_TRUE(PageHarness::waitFor([] { return !cameraProgramRuns(); }));
        // A .pid file from an earlier round would end the wait below before the new process is up.
        QFile::remove(photo + ".pid");
        QProcess stillPhoto;
        stillPhoto.start(programs.path(QStringLiteral("Fotrand")), {photo, QStringLiteral("0")});
        ASSERT_TRUE(stillPhoto.waitForStarted(kProgramMs));
        EXPECT_TRUE(PageHarness::waitFor([&] { return QFile::exists(photo + ".pid"); }));
        const bool cameraBefore = cameraProgramRuns();
        const bool answer = CPDocument::IsCameraRuning();
        if (!cameraBefore && !cameraProgramRuns())
            running = answer;
        // The process is ended and waited for before its QProcess is destroyed and a next round
        // reuses the same file names.
        stillPhoto.kill();
        stillPhoto.waitForFinished(kProgramMs);
    }
    qunsetenv("CAMERA_STANDIN");
    EXPECT_FALSE(*running);
}

TEST(CPDocumentCameraTest, WhyNoStillCameGoesToTheLog)
{
    qputenv("CAMERA_STANDIN", "nostill");
    sondrix::test::TempDeviceRoot root;
    CameraFolder programs(QStringLiteral("Camera"));
    CPDocument doc;
    doc.SetCameraFolder(programs.folder());
    QSignalSpy finished(&doc, &CPDocument::CameraFinished);
    // ASSERT_TRUE inside the lambda leaves the lambda, not the test, so the outcome is carried out
    // in this variable and asserted afterwards.
    bool ended = false;
    const QStringList lines = logLinesDuring([&] {
        ASSERT_TRUE(doc.RunCamera(programs.path(QStringLiteral("p.jpg"))));
        ended = finished.wait(kProgramMs);
    });
    qunsetenv("CAMERA_STANDIN");
    ASSERT_TRUE(ended);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(lines.join('\n').contains(
        QStringLiteral("Warning: camera: no still arrived from the camera")))
        << lines.join('\n').toStdString();
}

// Calls the slot directly with a crash status and exit code 1, the code that stands for a photo
// after a normal exit. The signal has to come before the call returns.
TEST(CPDocumentCameraTest, CrashStatusWithCodeOneIsNoPhoto)
{
    CPDocument doc;
    QSignalSpy finished(&doc, &CPDocument::CameraFinished);
    doc.OnCameraProcFinish(1, QProcess::CrashExit);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}

TEST(CPDocumentCameraTest, MissingProgramGivesFalseAndALogLine)
{
    sondrix::test::TempDeviceRoot root;
    QTemporaryDir empty;
    CPDocument doc;
    doc.SetCameraFolder(empty.path());
    // Starts as true so that the false checked below has to come from RunCamera().
    bool started = true;
    const QStringList lines =
        logLinesDuring([&] { started = doc.RunCamera(empty.filePath(QStringLiteral("p.jpg"))); });
    EXPECT_FALSE(started);
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("Warning: start camera exe error")));
}

} // namespace

} // namespace CPDocumentCameraTest_cpp

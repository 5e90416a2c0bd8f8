// The program `sondrix` quit on a display: a virtual X display through Qt's xcb platform, with a
// session bus of its own and with none, at the home page and while a track records, ended by
// the power button's Exit (tapped on the display) and by SIGTERM. Offscreen Qt starts no thread
// of its own that outlives main; on a display it does, and a quit must not wait for it: the log
// says no wait at the end ran out or went on, and the files are whole. The time from the request
// to the end of the process is printed for the record, never judged.

#include "app/shell/CPMainPage.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMsgDialog.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"
#include "tests/support/XDisplay.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/stat.h>

namespace DisplayQuitTest_cpp {

using sondrix::test::PageHarness;
using sondrix::test::readFile;
using sondrix::test::SessionBus;
using sondrix::test::TempDeviceRoot;
using sondrix::test::XDisplay;

namespace {

const QSize kScreen(480, 640);
constexpr int kHomePage = 101;
constexpr int kRecordSize = 48;
constexpr int kHeaderSize = 4;

// Where the user taps and what the screen shows there, as the home page and its exit question
// lay out on this screen: the frame fills the screen from its corner.
struct HomeLayout
{
    QPoint exitButton;
    QColor exitButtonShown;
    QPoint okButton;
    QColor okButtonShown;
    QColor okButtonPointBefore;
};

HomeLayout homeLayout()
{
    sondrix::test::HarnessOptions options;
    options.screen = kScreen;
    PageHarness harness(options);
    harness.registerPage(kHomePage, [] { return new CPMainPage(); });
    harness.start(kHomePage);
    PageHarness::settle();
    auto* exit =
        harness.frame().GetCurrentView()->findChild<CPImageItem*>(QStringLiteral("exitBtn"));
    HomeLayout layout;
    if (!exit)
        return layout;
    const QImage home = harness.frame().grab().toImage();
    layout.exitButton = exit->mapTo(&harness.frame(), exit->rect().center());
    layout.exitButtonShown = home.pixelColor(layout.exitButton);
    harness.answerNextBox(QStringLiteral("Cancel"), [&](CPMsgDialog* box) {
        QPushButton* ok = box->GetButton(0);
        // Beside the button's text, inside its border.
        layout.okButton = ok->mapTo(&harness.frame(), QPoint(6, ok->height() / 2));
        layout.okButtonShown = harness.frame().grab().toImage().pixelColor(layout.okButton);
    });
    PageHarness::tap(exit);
    layout.okButtonPointBefore = home.pixelColor(layout.okButton);
    return layout;
}

// A walk replayed at one fix a second, recorded as a track by time.
void writeRecordingSettings(const TempDeviceRoot& root)
{
    QList<sondrix::test::WalkFix> walk = sondrix::test::straightWalk(30.5, 114.3, 600, 1e-5);
    root.writeFile(
        QStringLiteral("Program Files/app/walk.nmea"),
        sondrix::test::nmeaWalk(walk, QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC)));
    QSettings ini(root.filePath(QStringLiteral("Program Files/app/app.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("gps/opened"), true);
    ini.setValue(QStringLiteral("gps/is_diskfile"), true);
    ini.setValue(QStringLiteral("gps/diskfile"), QStringLiteral("\\Program Files\\app\\walk.nmea"));
    ini.setValue(QStringLiteral("TrackManager/IsRecord"), 1);
    ini.setValue(QStringLiteral("TrackManager/TrackMode"), 0);
    ini.setValue(QStringLiteral("TrackManager/TrackDis"), 1);
}

struct QuitCase
{
    const char* name;
    bool exitButton; // else SIGTERM
    bool recording;
    bool sessionBus;
};

class DisplayQuitTest : public testing::TestWithParam<QuitCase>
{
protected:
    DisplayQuitTest()
    {
        m_root.makeFolder(QStringLiteral("Storage Card"));
        m_root.makeFolder(QStringLiteral("devices/BMT1"));
        m_root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[gps]\nMachine=1\n");
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    QString log() const
    {
        return QString::fromUtf8(
            readFile(m_root.filePath(QStringLiteral("Program Files/app/log.txt"))));
    }

    // Waits, while the program runs, until the log holds the text.
    bool waitForLog(const QProcess& program, const QString& text) const
    {
        while (!log().contains(text)) {
            if (program.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Waits, while the program runs, until the display shows the colour at the point.
    static bool waitForPixel(const QProcess& program, const XDisplay& display, const QPoint& point,
                             const QColor& colour)
    {
        while (display.pixel(point) != colour) {
            if (program.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    TempDeviceRoot m_root;
    QTemporaryDir m_runtime;
};

TEST_P(DisplayQuitTest, EndsWithoutWaitingForQtsThreadsAndKeepsItsFiles)
{
    for (const char* tool : {"Xvfb", "dbus-daemon", "xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
    }
    const QuitCase& c = GetParam();
    const HomeLayout layout = homeLayout();
    ASSERT_TRUE(layout.exitButtonShown.isValid());
    ASSERT_NE(layout.okButtonShown, layout.okButtonPointBefore) << "the question shows no change";

    const XDisplay display(kScreen);
    ASSERT_FALSE(display.name().isEmpty()) << display.error().toStdString();
    std::unique_ptr<SessionBus> bus;
    if (c.sessionBus) {
        bus = std::make_unique<SessionBus>();
        ASSERT_FALSE(bus->address().isEmpty());
    }
    if (c.recording)
        writeRecordingSettings(m_root);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    display.addTo(env);
    env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.remove(QStringLiteral("SONDRIX_SCREEN"));
    if (bus)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
    else
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SONDRIX_PROGRAM),
                  {QStringLiteral("--screen"), QStringLiteral("480x640")});
    ASSERT_TRUE(program.waitForStarted(sondrix::test::kPatienceMs));
    ASSERT_TRUE(waitForLog(program, QStringLiteral("SwitchToMainPg use"))) << log().toStdString();
    ASSERT_TRUE(waitForPixel(program, display, layout.exitButton, layout.exitButtonShown))
        << log().toStdString();
    // The receiver replays the walk, and the track records its fixes from the start.
    if (c.recording) {
        ASSERT_TRUE(waitForLog(program, QStringLiteral("Gps Init succeed"))) << log().toStdString();
    }

    QElapsedTimer clock;
    if (c.exitButton) {
        ASSERT_TRUE(display.tap(layout.exitButton));
        ASSERT_TRUE(waitForPixel(program, display, layout.okButton, layout.okButtonShown))
            << log().toStdString();
        clock.start();
        ASSERT_TRUE(display.tap(layout.okButton));
    } else {
        clock.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    }
    ASSERT_TRUE(program.waitForFinished(-1));
    const qint64 quitMs = clock.elapsed();
    std::cout << "[ quit     ] "
              << testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() << " "
              << c.name << ": " << quitMs << " ms from the request to the end" << std::endl;
    RecordProperty("quitMs", static_cast<int>(quitMs));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("finished destroy main frame"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("threads still running at exit")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("waiting at exit for threads to end")))
        << text.toStdString();

    // The settings were saved whole on the way out.
    QSettings ini(m_root.filePath(QStringLiteral("Program Files/app/app.ini")),
                  QSettings::IniFormat);
    EXPECT_EQ(ini.status(), QSettings::NoError);
    EXPECT_TRUE(ini.contains(QStringLiteral("map/center_x")));
    if (c.recording) {
        // The points the track held went into its log whole: a count and as many records.
        const QByteArray points =
            readFile(m_root.filePath(QStringLiteral("Program Files/app/Log.dat")));
        ASSERT_GE(points.size(), kHeaderSize);
        const int count = qFromLittleEndian<uint16_t>(points.constData() + 2);
        EXPECT_EQ(points.size(), kHeaderSize + kRecordSize * count);
    }
}

// A suite per way and state, so that they run side by side.
const auto kName = [](const testing::TestParamInfo<QuitCase>& info) {
    return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(ExitAtHome, DisplayQuitTest,
                         testing::Values(QuitCase{"WithABus", true, false, true},
                                         QuitCase{"WithoutABus", true, false, false}),
                         kName);
INSTANTIATE_TEST_SUITE_P(ExitRecording, DisplayQuitTest,
                         testing::Values(QuitCase{"WithABus", true, true, true},
                                         QuitCase{"WithoutABus", true, true, false}),
                         kName);
INSTANTIATE_TEST_SUITE_P(SigtermAtHome, DisplayQuitTest,
                         testing::Values(QuitCase{"WithABus", false, false, true},
                                         QuitCase{"WithoutABus", false, false, false}),
                         kName);
INSTANTIATE_TEST_SUITE_P(SigtermRecording, DisplayQuitTest,
                         testing::Values(QuitCase{"WithABus", false, true, true},
                                         QuitCase{"WithoutABus", false, true, false}),
                         kName);

} // namespace

} // namespace DisplayQuitTest_cpp

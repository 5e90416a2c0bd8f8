// The compass calibration page with the simulated "CPS1:" driver: both phases, the values into
// the settings, a missing registry key, a silent driver, extreme counts, a stop mid-run and
// registry.ini or calibration.ini holding a value that names a huge container.

#include "app/tools/FrmCompassCalibrate.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "platform/CompassDriver.h"
#include "platform/Registry.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/PageHarness.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace CompassCalibrateTest_cpp {

using sondrix::test::BoxAnswers;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

constexpr int kCalibratePage = 247;

class CompassCalibrateTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        harness->registerPage(kCalibratePage, [] { return new FrmCompassCalibrate(); });
        harness->start(101);
        FrmCompassCalibrate::SetSignalTimeoutMs(5000);
    }

    void TearDown() override
    {
        FrmCompassCalibrate::SetSignalTimeoutMs(0);
        harness.reset();
    }

    void driver(const QByteArray& ini)
    {
        harness->root().writeFile(QStringLiteral("devices/CPS1/calibration.ini"), ini);
    }

    void counts(uint32_t horizontal, uint32_t vertical)
    {
        const QString key = platform::CompassDriver::registryKey();
        platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                     QStringLiteral("Calibration_Horizontal"), horizontal);
        platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                     QStringLiteral("Calibration_Vertical"), vertical);
    }

    FrmCompassCalibrate* open()
    {
        harness->frame().SwitchToView(kCalibratePage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<FrmCompassCalibrate*>(harness->frame().GetCurrentView());
    }

    QVariant stored(const char* key)
    {
        QSettings ini(harness->root().path() + QStringLiteral("/Program Files/app/app.ini"),
                      QSettings::IniFormat);
        return ini.value(QLatin1String(key));
    }

    bool waitEnded(FrmCompassCalibrate* page, int ms = 10000)
    {
        return PageHarness::waitFor([page] { return !page->isRunning(); }, ms);
    }

    std::unique_ptr<PageHarness> harness;
};

TEST_P(CompassCalibrateTest, BothPhasesRunAndTheDriversValuesReachTheSettings)
{
    driver("[Calibration]\nStep=50\nIntervalMs=1\nX=101\nY=202\nZ=303\n");
    counts(250, 150);
    FrmCompassCalibrate* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->horizontalState()->text(), QString());
    int progressAtVertical = -1;
    QObject::connect(page, &FrmCompassCalibrate::stateChange, page,
                     [&](unsigned long code, unsigned long) {
                         if (code == CompassCalibrationWorker::VerticalBegun) {
                             progressAtVertical = page->progress()->value();
                             EXPECT_EQ(page->verticalState()->text(), QStringLiteral("Begin"));
                         }
                     });
    BoxAnswers boxes(harness->frame(), {});
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    EXPECT_TRUE(page->isRunning());
    EXPECT_FALSE(page->startButton()->isEnabled());
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("cancle"));
    EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("Begin"));
    QTest::mouseClick(page->startButton(), Qt::LeftButton); // no second worker
    ASSERT_TRUE(waitEnded(page));
    EXPECT_EQ(progressAtVertical, 62);
    EXPECT_EQ(page->progress()->value(), 100);
    EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("End"));
    EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
    EXPECT_TRUE(page->startButton()->isEnabled());
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back"));
    EXPECT_TRUE(PageHarness::waitFor(
        [this] { return harness->document().GetSettings().GetCompassCalibZ() == 303; }, 2000));
    EXPECT_EQ(harness->document().GetSettings().GetCompassCalibX(), 101);
    EXPECT_EQ(stored("compass/compassCalibX").toInt(), 101);
    EXPECT_EQ(stored("compass/compassCalibY").toInt(), 202);
    EXPECT_EQ(stored("compass/compassCalibZ").toInt(), 303);
    EXPECT_TRUE(boxes.texts().isEmpty()) << "no box on success";
    harness->savePng(
        harness->grab(),
        QStringLiteral("compass-calibrate-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

TEST_P(CompassCalibrateTest, FailuresAreShownAndLeaveTheSettingsAlone)
{
    struct Case
    {
        const char* name;
        QByteArray ini;
        bool writeCounts;
        int timeoutMs;
    };
    const Case cases[] = {
        {"registry key missing", "[Calibration]\nStep=100\nIntervalMs=1\n", false, 5000},
        {"silent driver", "[Calibration]\nSilent=true\nX=1\nY=2\nZ=3\n", true, 150},
    };
    for (const Case& c : cases) {
        QFile::remove(platform::registryFile());
        driver(c.ini);
        if (c.writeCounts)
            counts(250, 150);
        FrmCompassCalibrate::SetSignalTimeoutMs(c.timeoutMs);
        FrmCompassCalibrate* page = open();
        ASSERT_NE(page, nullptr) << c.name;
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->startButton(), Qt::LeftButton);
        ASSERT_TRUE(waitEnded(page)) << c.name;
        ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }, 3000))
            << c.name;
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Calibrated Failed")) << c.name;
        EXPECT_TRUE(page->startButton()->isEnabled()) << c.name;
        EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back")) << c.name;
        EXPECT_EQ(harness->document().GetSettings().GetCompassCalibX(), 0) << c.name;
        EXPECT_FALSE(stored("compass/compassCalibX").isValid() &&
                     stored("compass/compassCalibX").toInt() != 0)
            << c.name;
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }, 3000);
    }
}

TEST_P(CompassCalibrateTest, CountsAreBoundedSoThatExtremeValuesRunWithoutAFault)
{
    driver("[Calibration]\nStep=50000\nIntervalMs=1\nX=7\nY=8\nZ=9\n");
    counts(4294967295u, 1);
    FrmCompassCalibrate* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->horizontalSamples(), platform::CompassDriver::kMaxSamples);
    EXPECT_EQ(page->verticalSamples(), 1u);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitEnded(page));
    EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
    EXPECT_EQ(page->progress()->value(), 100);

    counts(0, 0);
    FrmCompassCalibrate::SetSignalTimeoutMs(0);
    harness->frame().GoBack(true);
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->horizontalSamples(), 250u) << "0 counts like a missing value";
    EXPECT_EQ(page->verticalSamples(), 150u);
}

TEST_P(CompassCalibrateTest, BackMidRunStopsTheDriverAndKeepsThePage)
{
    driver("[Calibration]\nStep=1\nIntervalMs=20\nX=1\nY=2\nZ=3\n");
    counts(250, 150);
    FrmCompassCalibrate* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->driver(), nullptr);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    ASSERT_TRUE(PageHarness::waitFor([page] { return page->progress()->value() > 0; }, 5000));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(page->driver()->stopCodes(), 1);
    EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("Unbegin"));
    EXPECT_EQ(page->verticalState()->text(), QStringLiteral("Unbegin"));
    EXPECT_EQ(page->progress()->value(), 0);
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back"));
    QTest::qWait(60); // a late report of the stopped run changes nothing
    EXPECT_EQ(page->progress()->value(), 0);
    EXPECT_EQ(harness->frame().GetCurrentView(), page);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor(
        [this] {
            return harness->frame().GetCurrentView() &&
                   !qobject_cast<FrmCompassCalibrate*>(harness->frame().GetCurrentView());
        },
        3000));
}

// A value naming a list of 4294967280 entries, as a damaged or hostile card holds it: read
// unscreened, QSettings reserves room for all of them.
TEST_P(CompassCalibrateTest, HugeContainersAreKeptAsideAndSaid)
{
    const QByteArray huge = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
    struct Case
    {
        const char* what;
        QString file; // under the device root
        QByteArray bytes;
        QString said;
    };
    const Case cases[] = {
        {"registry.ini", QStringLiteral("registry.ini"),
         "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Horizontal=" + huge +
             "\nDrivers\\BuiltIn\\Compass\\Calibration_Vertical=40\n",
         QStringLiteral("registry.ini: Drivers\\BuiltIn\\Compass\\Calibration_Horizontal "
                        "could not be read")},
        {"calibration.ini", QStringLiteral("devices/CPS1/calibration.ini"),
         "[Calibration]\nStep=" + huge + "\nIntervalMs=1\nX=7\nY=8\nZ=9\n",
         QStringLiteral("calibration.ini: Step could not be read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(platform::registryFile());
        driver("[Calibration]\nStep=50\nIntervalMs=1\nX=7\nY=8\nZ=9\n");
        counts(100, 40);
        const QString path = harness->root().writeFile(c.file, c.bytes);
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        FrmCompassCalibrate* page = open();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }, 3000));
        EXPECT_TRUE(boxes.texts()[0].contains(c.said)) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("The file as it was is kept")));
        const QFileInfo info(path);
        const QStringList kept =
            info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(sondrix::test::readFile(info.dir().filePath(kept[0])), c.bytes);

        // What was sound is still used, and a calibration runs to its end.
        EXPECT_EQ(page->verticalSamples(), 40u);
        QTest::mouseClick(page->startButton(), Qt::LeftButton);
        ASSERT_TRUE(waitEnded(page));
        EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
        EXPECT_TRUE(PageHarness::waitFor(
            [this] { return harness->document().GetSettings().GetCompassCalibZ() == 9; }, 2000));
        EXPECT_EQ(boxes.texts().size(), 1) << "said once";
        harness->document().GetSettings().SetCompassCalibZ(0);
        harness->frame().GoBack(true);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }, 3000);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CompassCalibrateTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace CompassCalibrateTest_cpp

// The compass calibration page with the simulated "CPS1:" driver: both phases, the values into
// the settings, a driver that leaves no values, a silent or absent driver, extreme counts, a
// stop mid-run, registry.ini or calibration.ini holding a value that names a huge container (its
// notice, shown as the page opens, taken by a tap on OK), and a registry.ini that takes no write.

#include "app/tools/FrmCompassCalibrate.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "platform/CompassDriver.h"
#include "platform/DevicePaths.h"
#include "platform/Registry.h"
#include "tests/app/tools/RepeatAroundSwitch.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/BoxUser.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/KeptAside.h"
#include "tests/support/PageHarness.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace CompassCalibrateTest_cpp {

using sondrix::test::BoxAnswers;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// Used both to register the page and to switch to it, so the two stay in step.
constexpr int kCalibratePage = 247;

// The parameter is the screen size, so each TEST_P below runs once for every size listed at the
// end. The fixture builds a new harness with its own device root for each run.
class CompassCalibrateTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        // Registered before the harness starts, and as a factory: the page is made when it is
        // needed, so a test can first prepare the driver's files and the registry.
        harness->registerPage(kCalibratePage, [] { return new FrmCompassCalibrate(); });
        harness->start(101);
        // The driver's thread reports when the machine lets it: no test is about this deadline
        // but the one that lets it pass.
        FrmCompassCalibrate::SetSignalTimeoutMs(sondrix::test::kPatienceMs);
    }

    void TearDown() override
    {
        // The timeout is set on the class and not on a page, so it would carry over into the next
        // test if it were not put back.
        FrmCompassCalibrate::SetSignalTimeoutMs(0);
        harness.reset();
    }

    // Call it before open(): a page that is already open has made its choice of driver and counts.
    void driver(const QByteArray& ini)
    {
        harness->root().writeFile(QStringLiteral("devices/CPS1/calibration.ini"), ini);
    }

    // The page and the driver both take their sample counts from these two registry values.
    // Without them the defaults of 250 and 150 hold.
    void counts(uint32_t horizontal, uint32_t vertical)
    {
        const QString key = platform::CompassDriver::registryKey();
        platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                     QStringLiteral("Calibration_Horizontal"), horizontal);
        platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                     QStringLiteral("Calibration_Vertical"), vertical);
    }

    // Returns null if the switch did not end on the calibration page, which is why the tests check
    // the result before using it.
    FrmCompassCalibrate* open()
    {
        harness->frame().SwitchToView(kCalibratePage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<FrmCompassCalibrate*>(harness->frame().GetCurrentView());
    }

    QString appIni() const
    {
        return harness->root().path() + QStringLiteral("/Program Files/app/app.ini");
    }

    // Looks in app.ini and not in the document's settings, so a test can tell a value that was
    // saved from one that was only set. A missing key gives an invalid QVariant, whose toInt() is
    // 0.
    QVariant stored(const char* key)
    {
        QSettings ini(appIni(), QSettings::IniFormat);
        return ini.value(QLatin1String(key));
    }

    // Tells only that the run is over, not how: success and failure both end it. False means that
    // it was still going when the patience ran out.
    static bool waitEnded(FrmCompassCalibrate* page)
    {
        return PageHarness::waitFor([page] { return !page->isRunning(); });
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
    // Stays at -1 if the vertical phase is never announced, so the check for 62 further down also
    // proves that the signal came.
    int progressAtVertical = -1;
    QObject::connect(page, &FrmCompassCalibrate::stateChange, page,
                     [&](unsigned long code, unsigned long) {
                         if (code == CompassCalibrationWorker::VerticalBegun) {
                             // Read inside the signal, because later steps move the bar on to 100.
                             // The page must have updated its bar and labels before it emits.
                             progressAtVertical = page->progress()->value();
                             EXPECT_EQ(page->verticalState()->text(), QStringLiteral("Begin"));
                         }
                     });
    // No answers are given, as no box is expected. The object still records the texts of boxes
    // that appear, which the end of the test relies on.
    BoxAnswers boxes(harness->frame(), {});
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    // Checked without running the event loop in between: the page must be locked against a second
    // start by the time the click returns.
    EXPECT_TRUE(page->isRunning());
    EXPECT_FALSE(page->startButton()->isEnabled());
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("cancle"));
    EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("Begin"));
    QTest::mouseClick(page->startButton(), Qt::LeftButton); // no second worker
    ASSERT_TRUE(waitEnded(page));
    // 250 of 400 samples, rounded down from 62.5.
    EXPECT_EQ(progressAtVertical, 62);
    EXPECT_EQ(page->progress()->value(), 100);
    EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("End"));
    EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
    EXPECT_TRUE(page->startButton()->isEnabled());
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back"));
    // The values reach the page before its end: nothing more to wait for.
    EXPECT_EQ(harness->document().GetSettings().GetCompassCalibZ(), 303);
    EXPECT_EQ(harness->document().GetSettings().GetCompassCalibX(), 101);
    // The settings in memory were checked above; these look at app.ini, so the page must have
    // saved the values by itself.
    EXPECT_EQ(stored("compass/compassCalibX").toInt(), 101);
    EXPECT_EQ(stored("compass/compassCalibY").toInt(), 202);
    EXPECT_EQ(stored("compass/compassCalibZ").toInt(), 303);
    EXPECT_TRUE(boxes.texts().isEmpty()) << "no box on success";
    // The screen size is part of the name, so the pictures of the two sizes do not overwrite each
    // other.
    harness->savePng(
        harness->grab(),
        QStringLiteral("compass-calibrate-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

// The driver's last horizontal signal comes a second time after the page has switched to the
// vertical phase: the page still ends only once the driver has left its values, and when it shows
// the end they are in the settings and in app.ini.
TEST_P(CompassCalibrateTest, ASignalThatComesTwiceDoesNotEndTheCalibrationEarly)
{
    driver("[Calibration]\nStep=50\nIntervalMs=1\nX=101\nY=202\nZ=303\n");
    counts(250, 150);
    FrmCompassCalibrate* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->driver(), nullptr);
    sondrix::test::RepeatAroundSwitch order(250, 150,
                                            sondrix::test::RepeatAroundSwitch::After::Switched);
    // Set before Start is clicked, so that order sees the signals of this calibration from the
    // first one on.
    page->driver()->setSignalHook(order.hook());
    // The driver's thread calls into order: it is joined before order goes.
    const auto joinDriver =
        qScopeGuard([page] { page->driver()->control(platform::CompassDriver::kStopCalibration); });
    // Here order hears of the switch through the page's own signal, where the worker test tells it
    // from the worker's callback. The repeat thus comes after the page has moved on to the
    // vertical phase.
    QObject::connect(
        page, &FrmCompassCalibrate::stateChange, page,
        [&order](unsigned long code, unsigned long value) { order.seen(code, value); });
    BoxAnswers boxes(harness->frame(), {});
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitEnded(page));
    // Without a repeat the rest would be an ordinary run and would prove nothing about the doubled
    // signal.
    EXPECT_TRUE(order.askedForRepeat());
    EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
    EXPECT_EQ(page->progress()->value(), 100);
    const CPAppSettings& settings = harness->document().GetSettings();
    // A page that ended early would still hold the old settings here, since the driver leaves X, Y
    // and Z only at the end of the vertical phase.
    EXPECT_EQ(settings.GetCompassCalibX(), 101);
    EXPECT_EQ(settings.GetCompassCalibY(), 202);
    EXPECT_EQ(settings.GetCompassCalibZ(), 303);
    EXPECT_EQ(stored("compass/compassCalibX").toInt(), 101);
    EXPECT_EQ(stored("compass/compassCalibY").toInt(), 202);
    EXPECT_EQ(stored("compass/compassCalibZ").toInt(), 303);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A driver without "calibration.ini" (the demo root's layout), or with one that gives no values,
// leaves none in the registry: the calibration still ends done, and registry.ini, app.ini and
// the settings stay as they were. A value the driver leaves alone reaches the settings alone.
TEST_P(CompassCalibrateTest, ValuesTheDriverDoesNotLeaveAreNotWritten)
{
    struct Case
    {
        const char* what;
        QByteArray ini; // empty: no calibration.ini
        bool writeCounts;
        int x; // the settings' X afterwards; Y and Z stay
    };
    const Case cases[] = {
        {"no calibration.ini", QByteArray(), false, 11},
        {"calibration.ini without the values", "[Calibration]\nStep=100\nIntervalMs=1\n", true, 11},
        {"calibration.ini with X only", "[Calibration]\nStep=100\nIntervalMs=1\nX=5\n", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values left by the case before would look like values of this one, so each case starts
        // without a registry file.
        QFile::remove(platform::registryFile());
        QDir(platform::devicesFolder() + QStringLiteral("/CPS1")).removeRecursively();
        // The empty folder is made again on purpose: with the folder but no calibration.ini there
        // is a driver, and without the folder there is none, as the test of failures uses it.
        ASSERT_TRUE(QDir().mkpath(platform::devicesFolder() + QStringLiteral("/CPS1")));
        if (!c.ini.isEmpty())
            driver(c.ini);
        // The first case writes no counts, so that registry.ini does not exist at all and the test
        // can see whether the calibration creates it.
        if (c.writeCounts)
            counts(250, 150);
        CPAppSettings& settings = harness->document().GetSettings();
        // Three different numbers, so that a value kept, lost or put on the wrong axis can be told
        // apart.
        settings.SetCompassCalibX(11);
        settings.SetCompassCalibY(12);
        settings.SetCompassCalibZ(13);
        harness->document().SaveConfig();
        const QByteArray appBefore = sondrix::test::readFile(appIni());
        // An empty file here would make the later comparison of app.ini worthless.
        ASSERT_FALSE(appBefore.isEmpty());
        // Existence is noted apart from the content, so that a registry.ini created empty would be
        // noticed too.
        const bool registryBefore = QFile::exists(platform::registryFile());
        const QByteArray registryBytes = sondrix::test::readFile(platform::registryFile());

        FrmCompassCalibrate* page = open();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->driver(), nullptr);
        BoxAnswers boxes(harness->frame(), {});
        QTest::mouseClick(page->startButton(), Qt::LeftButton);
        ASSERT_TRUE(waitEnded(page));
        EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("End"));
        EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
        EXPECT_EQ(page->progress()->value(), 100);
        EXPECT_TRUE(page->startButton()->isEnabled());
        EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back"));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

        EXPECT_EQ(settings.GetCompassCalibX(), c.x);
        EXPECT_EQ(settings.GetCompassCalibY(), 12);
        EXPECT_EQ(settings.GetCompassCalibZ(), 13);
        EXPECT_EQ(stored("compass/compassCalibX").toInt(), c.x);
        EXPECT_EQ(stored("compass/compassCalibY").toInt(), 12);
        EXPECT_EQ(stored("compass/compassCalibZ").toInt(), 13);
        uint32_t value = 0;
        const QString key = platform::CompassDriver::registryKey();
        // Read for whether the value exists, not for its number: X may be in the registry only in
        // the case whose calibration.ini gives one.
        EXPECT_EQ(platform::readRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                              QStringLiteral("Calibration_X"), value),
                  c.x == 5);
        EXPECT_FALSE(platform::readRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                                 QStringLiteral("Calibration_Y"), value));
        EXPECT_FALSE(platform::readRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                                 QStringLiteral("Calibration_Z"), value));
        // Only the two cases without any value can be compared byte for byte. In the third, X=5
        // rightly changes both registry.ini and app.ini.
        if (c.x == 11) {
            EXPECT_EQ(sondrix::test::readFile(appIni()), appBefore) << "app.ini unchanged";
            EXPECT_EQ(QFile::exists(platform::registryFile()), registryBefore);
            EXPECT_EQ(sondrix::test::readFile(platform::registryFile()), registryBytes)
                << "registry.ini unchanged";
        }
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        // The next case opens the page again, so the switch away from this one has to be finished
        // first.
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    }
}

TEST_P(CompassCalibrateTest, FailuresAreShownAndLeaveTheSettingsAlone)
{
    struct Case
    {
        const char* name;
        QByteArray ini; // empty: no driver
    };
    const Case cases[] = {
        {"silent driver", "[Calibration]\nSilent=true\nX=1\nY=2\nZ=3\n"},
        {"no driver", QByteArray()},
    };
    // The deadline is what these cases are about; short, so that they end soon.
    FrmCompassCalibrate::SetSignalTimeoutMs(150);
    for (const Case& c : cases) {
        QFile::remove(platform::registryFile());
        // The folder is removed and, unlike in the test above, made again only by writing
        // calibration.ini. The case with an empty ini therefore has no driver.
        QDir(platform::devicesFolder() + QStringLiteral("/CPS1")).removeRecursively();
        if (!c.ini.isEmpty())
            driver(c.ini);
        counts(250, 150);
        FrmCompassCalibrate* page = open();
        ASSERT_NE(page, nullptr) << c.name;
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->startButton(), Qt::LeftButton);
        // Makes sure that each case is what its name says, since both end with the same message
        // and could otherwise be mixed up unnoticed.
        ASSERT_EQ(page->driver() != nullptr, !c.ini.isEmpty()) << c.name;
        ASSERT_TRUE(waitEnded(page)) << c.name;
        // The end of the run and the box are waited for separately, as the box may come up after
        // the page has stopped running.
        ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); })) << c.name;
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Calibrated Failed")) << c.name;
        EXPECT_TRUE(page->startButton()->isEnabled()) << c.name;
        EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back")) << c.name;
        EXPECT_EQ(harness->document().GetSettings().GetCompassCalibX(), 0) << c.name;
        // Both outcomes are fine: the key may be missing from app.ini or be there with 0. Only
        // another number would mean that the failed run was saved.
        EXPECT_FALSE(stored("compass/compassCalibX").isValid() &&
                     stored("compass/compassCalibX").toInt() != 0)
            << c.name;
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    }
}

TEST_P(CompassCalibrateTest, CountsAreBoundedSoThatExtremeValuesRunWithoutAFault)
{
    // The large step keeps the test short: 100000 horizontal samples take two steps. The single
    // vertical sample is far less than one step, so the count must also end properly when a step
    // overshoots it.
    driver("[Calibration]\nStep=50000\nIntervalMs=1\nX=7\nY=8\nZ=9\n");
    // The largest 32-bit number is cut to kMaxSamples, while 1 is within bounds and stays.
    // Together they give 100001 samples, the most uneven split of the two phases.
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
    // The new counts are checked on a page opened after they were written, so the old one is left
    // first.
    harness->frame().GoBack(true);
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->horizontalSamples(), 250u) << "0 counts like a missing value";
    EXPECT_EQ(page->verticalSamples(), 150u);
}

TEST_P(CompassCalibrateTest, BackMidRunStopsTheDriverAndKeepsThePage)
{
    // 400 samples at 20 ms each last about 8 s, which leaves plenty of time to press the button
    // mid-run.
    driver("[Calibration]\nStep=1\nIntervalMs=20\nX=1\nY=2\nZ=3\n");
    counts(250, 150);
    FrmCompassCalibrate* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->driver(), nullptr);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    // The bar leaves 0 only at the fourth sample, as 4 * 100 / 400 = 1, so a calibration is truly
    // under way when the click comes.
    ASSERT_TRUE(PageHarness::waitFor([page] { return page->progress()->value() > 0; }));
    // During a run this button cancels and stays on the page; only the second click further down
    // leaves it.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isRunning());
    // The page must also tell the driver to stop, and exactly once, as stopping the worker alone
    // would leave the driver counting.
    EXPECT_EQ(page->driver()->stopCodes(), 1);
    EXPECT_EQ(page->horizontalState()->text(), QStringLiteral("Unbegin"));
    EXPECT_EQ(page->verticalState()->text(), QStringLiteral("Unbegin"));
    EXPECT_EQ(page->progress()->value(), 0);
    EXPECT_EQ(page->backButton()->text(), QStringLiteral("Back"));
    QTest::qWait(60); // a late report of the stopped run changes nothing
    EXPECT_EQ(page->progress()->value(), 0);
    EXPECT_EQ(harness->frame().GetCurrentView(), page);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([this] {
        // The view is checked for null first, since a failed cast alone would also be true when
        // there is no view at all.
        return harness->frame().GetCurrentView() &&
               !qobject_cast<FrmCompassCalibrate*>(harness->frame().GetCurrentView());
    }));
}

// A value naming a list of 4294967280 entries, as a damaged or hostile card holds it: read
// unscreened, QSettings reserves room for all of them.
TEST_P(CompassCalibrateTest, HugeContainersAreKeptAsideAndSaid)
{
    // The doubled backslashes are for C++; the file gets single ones, which QSettings reads as its
    // own escapes.
    const QByteArray huge = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
    struct Case
    {
        const char* what;
        QString file; // under the device root
        QByteArray bytes;
        // The notice must name the file and then the key in full, so that the user can find the
        // damaged entry.
        QString said;
    };
    const Case cases[] = {
        {"registry.ini", QStringLiteral("registry.ini"),
         "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Horizontal=" + huge +
             "\nDrivers\\BuiltIn\\Compass\\Calibration_Vertical=40\n",
         QStringLiteral("registry.ini: HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Compass\\"
                        "Calibration_Horizontal could not be read")},
        {"calibration.ini", QStringLiteral("devices/CPS1/calibration.ini"),
         "[Calibration]\nStep=" + huge + "\nIntervalMs=1\nX=7\nY=8\nZ=9\n",
         QStringLiteral("calibration.ini: Calibration/Step could not be read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(platform::registryFile());
        // Both files are written sound first, and then one of them is replaced by the damaged
        // text. Each case thus has a single fault, and the other file works as usual.
        driver("[Calibration]\nStep=50\nIntervalMs=1\nX=7\nY=8\nZ=9\n");
        counts(100, 40);
        const QString path = harness->root().writeFile(c.file, c.bytes);
        // Set up before the page opens, because the notice comes up during opening and waits for
        // its OK.
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        FrmCompassCalibrate* page = open();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }));
        EXPECT_TRUE(boxes.texts()[0].contains(c.said)) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("The file as it was is kept")));
        const QFileInfo info(path);
        // The copy's name is the file's own name, a part that varies, and ".bad", in the same
        // folder. The pattern finds it without knowing the middle part.
        const QStringList kept =
            info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        // The copy must match the damaged file byte for byte, so that nothing in it is lost when
        // the working file is changed.
        EXPECT_EQ(sondrix::test::readFile(info.dir().filePath(kept[0])), c.bytes);
        EXPECT_TRUE(boxes.texts()[0].contains(kept[0])) << "where it was kept";

        // What was sound is still used, and a calibration runs to its end.
        EXPECT_EQ(page->verticalSamples(), 40u);
        QTest::mouseClick(page->startButton(), Qt::LeftButton);
        ASSERT_TRUE(waitEnded(page));
        EXPECT_EQ(page->verticalState()->text(), QStringLiteral("End"));
        EXPECT_EQ(harness->document().GetSettings().GetCompassCalibZ(), 9);
        // Opening gave the one box. Reading the same files again for the calibration must not
        // bring a second.
        EXPECT_EQ(boxes.texts().size(), 1) << "said once";
        // Put back to 0 so that the 9 expected in the next case can only come from that case's own
        // calibration.
        harness->document().GetSettings().SetCompassCalibZ(0);
        harness->frame().GoBack(true);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    }
}

// The same files when every name the damaged file could be kept under is taken: the page says
// that it could not be kept aside, and the file stays as it was.
TEST_P(CompassCalibrateTest, AFileThatCannotBeKeptAsideIsSaidSo)
{
    const QByteArray huge = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
    struct Case
    {
        const char* what;
        QString file; // under the device root
        QByteArray bytes;
    };
    const Case cases[] = {
        {"registry.ini", QStringLiteral("registry.ini"),
         "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Horizontal=" + huge + "\n"},
        {"calibration.ini", QStringLiteral("devices/CPS1/calibration.ini"),
         "[Calibration]\nStep=" + huge + "\nIntervalMs=1\n"},
    };
    // The names for kept files depend on the time, so the clock is fixed. The names taken below
    // are then the very ones the page will try.
    const QDateTime now(QDate(2026, 7, 3), QTime(10, 20, 30), Qt::UTC);
    harness->setClock(now.toMSecsSinceEpoch());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(platform::registryFile());
        driver("[Calibration]\nStep=50\nIntervalMs=1\n");
        const QString path = harness->root().writeFile(c.file, c.bytes);
        // Done after the damaged file is written and before the page opens, so that no free name
        // is left when the page tries to keep the file.
        sondrix::test::takeEveryKeptAsideName(path, now);
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        FrmCompassCalibrate* page = open();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }));
        const QString said = boxes.texts()[0];
        EXPECT_TRUE(said.contains(QFileInfo(path).fileName() + QStringLiteral(": ")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("could not be kept aside and stays as it was")))
            << said.toStdString();
        // The notice must not say both things: a promise that a copy exists would be wrong here.
        EXPECT_FALSE(said.contains(QStringLiteral("kept beside"))) << said.toStdString();
        EXPECT_EQ(sondrix::test::readFile(path), c.bytes) << "the file stays as it was";
        const QFileInfo info(path);
        // The hundred names taken beforehand are still the only ones, so the page has not made up
        // another name.
        EXPECT_EQ(
            info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files).size(),
            100);
        harness->frame().GoBack(true);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
        // Removes the files that took the names, so that they are not left behind in the device
        // root for the next case.
        for (const QString& taken :
             info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files))
            QFile::remove(info.dir().filePath(taken));
    }
}

// registry.ini takes no write (mounted read-only over itself): the driver cannot leave this
// calibration's values, so the page says so and keeps the earlier calibration in the settings,
// not the values the registry still holds.
TEST(CompassCalibrateSaveTest, ResultsTheRegistryRefusesAreSaidAndNotTaken)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    HarnessOptions options;
    options.screen = QSize(240, 320);
    PageHarness harness(options);
    harness.registerPage(kCalibratePage, [] { return new FrmCompassCalibrate(); });
    harness.start(101);
    FrmCompassCalibrate::SetSignalTimeoutMs(sondrix::test::kPatienceMs);
    // There is no fixture with a TearDown() here. The guard puts the timeout back even when an
    // ASSERT leaves the test early.
    const auto resetTimeout = qScopeGuard([] { FrmCompassCalibrate::SetSignalTimeoutMs(0); });
    CPAppSettings& settings = harness.document().GetSettings();
    // Three sets of numbers tell the outcomes apart: 1, 2, 3 is the earlier calibration, 7 is what
    // the registry holds, and 101, 202, 303 is what the driver would leave. Finding X at 7 would
    // mean that old registry values were taken for new ones.
    settings.SetCompassCalibX(1);
    settings.SetCompassCalibY(2);
    settings.SetCompassCalibZ(3);
    ASSERT_TRUE(harness.document().SaveConfig());
    const QString key = platform::CompassDriver::registryKey();
    for (const char* name : {"Calibration_X", "Calibration_Y", "Calibration_Z"})
        ASSERT_TRUE(platform::writeRegistryDword(platform::RegistryRoot::LocalMachine, key,
                                                 QLatin1String(name), 7));
    harness.root().writeFile(QStringLiteral("devices/CPS1/calibration.ini"),
                             "[Calibration]\nStep=50\nIntervalMs=1\nX=101\nY=202\nZ=303\n");
    const QString registry = platform::registryFile();
    const QByteArray before = sondrix::test::readFile(registry);
    // Comes after all the writes to registry.ini above, which would fail from here on. The content
    // is read before it, for the comparison at the end.
    ASSERT_TRUE(sondrix::test::mountReadOnly(registry));

    harness.frame().SwitchToView(kCalibratePage, CPPageMgr::SwitchEffect(2), false);
    auto* page = qobject_cast<FrmCompassCalibrate*>(harness.frame().GetCurrentView());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    ASSERT_TRUE(PageHarness::waitFor([page] { return !page->isRunning(); }));
    const QString said = QStringLiteral("The calibration results could not be saved!");
    ASSERT_TRUE(PageHarness::waitFor([&] {
        // The message is looked for on the page and not in a box. A label may hold several lines,
        // so one whole line must match, and a hidden label does not count.
        for (const QLabel* label : harness.frame().GetCurrentView()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().split(u'\n').contains(said))
                return true;
        }
        return false;
    })) << "the failure is said on the page";
    EXPECT_EQ(settings.GetCompassCalibX(), 1);
    EXPECT_EQ(settings.GetCompassCalibZ(), 3);
    // The program is ended first, so that anything it saves on its way out is covered too:
    // registry.ini and app.ini are compared only afterwards.
    harness.endProgram();
    EXPECT_TRUE(sondrix::test::unmount(registry));
    EXPECT_EQ(sondrix::test::readFile(registry), before);
    QSettings ini(harness.root().path() + QStringLiteral("/Program Files/app/app.ini"),
                  QSettings::IniFormat);
    // The earlier calibration must also survive in app.ini, or the next start would load other
    // values than the settings showed.
    EXPECT_EQ(ini.value(QStringLiteral("compass/compassCalibX")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("compass/compassCalibZ")).toInt(), 3);
}

// In a Chinese session too the notice names the key as registry.ini holds it.
TEST(CompassCalibrateChineseTest, TheNoticeNamesTheKeyAsTheFileHoldsIt)
{
    // When this is true the test has been run in the child and nothing is left to do here. The
    // string must repeat the suite and test name exactly, so renaming the test means changing it
    // as well.
    if (sondrix::test::ranInChineseChild(
            "CompassCalibrateChineseTest.TheNoticeNamesTheKeyAsTheFileHoldsIt"))
        return;
    PageHarness harness;
    const QString app = harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
    // The language is added to what app.ini already holds, and before the harness starts, so that
    // the program finds it when it reads its settings.
    sondrix::test::writeBytes(
        app, (QFileInfo::exists(app) ? sondrix::test::readFile(app) : QByteArray()) +
                 "\n[Language]\nlanguage=0\n");
    harness.registerPage(kCalibratePage, [] { return new FrmCompassCalibrate(); });
    harness.start(101);
    harness.root().writeFile(QStringLiteral("devices/CPS1/calibration.ini"),
                             "[Calibration]\nStep=50\nIntervalMs=1\n");
    harness.root().writeFile(QStringLiteral("registry.ini"),
                             "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_"
                             "Horizontal=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n");
    // The OK button has its Chinese label in this session, so the answer has to use that text to
    // find it.
    BoxAnswers boxes(harness.frame(), {QStringLiteral("确定")});
    harness.frame().SwitchToView(kCalibratePage, CPPageMgr::SwitchEffect(2), false);
    ASSERT_NE(qobject_cast<FrmCompassCalibrate*>(harness.frame().GetCurrentView()), nullptr);
    ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }));
    // The sentence around the key is translated, down to the full-width colon, but the path of the
    // key must stay as it is in the file, or nobody could search for it there.
    EXPECT_TRUE(boxes.texts()[0].contains(
        QStringLiteral("registry.ini：HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Compass\\"
                       "Calibration_Horizontal 无法读取")))
        << boxes.texts()[0].toStdString();
}

// registry.ini holds a value that does not read: the page says so as it opens. The notice stands
// over the page, a finger on OK closes it wherever on OK it lands, and then the page works as
// without a notice: Start calibrates, Back leaves.
void noticeThenStartAndBack(const QSize& screen, const QString& language)
{
    HarnessOptions options;
    options.screen = screen;
    PageHarness harness(options);
    const QString app = harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
    // Any language other than "zh" selects 1. The group is added at the end, so what app.ini
    // already held is kept.
    sondrix::test::writeBytes(app, sondrix::test::readFile(app) + "\n[Language]\nlanguage=" +
                                       (language == QLatin1String("zh") ? "0" : "1") + "\n");
    harness.registerPage(kCalibratePage, [] { return new FrmCompassCalibrate(); });
    harness.start(101);
    FrmCompassCalibrate::SetSignalTimeoutMs(sondrix::test::kPatienceMs);
    const auto resetTimeout = qScopeGuard([] { FrmCompassCalibrate::SetSignalTimeoutMs(0); });
    harness.root().writeFile(QStringLiteral("devices/CPS1/calibration.ini"),
                             "[Calibration]\nStep=50\nIntervalMs=1\nX=7\nY=8\nZ=9\n");
    harness.root().writeFile(QStringLiteral("registry.ini"),
                             "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_"
                             "Horizontal=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n");
    CPMainFrame& frame = harness.frame();
    // Created before the switch, since the notice comes up while the page opens. It taps the
    // screen instead of answering by button text, which shows whether the notice can really be
    // reached by a finger.
    sondrix::test::BoxUser user(sondrix::test::BoxUser::Answer::Tap);
    frame.SwitchToView(kCalibratePage, CPPageMgr::SwitchEffect(2), false);
    // Both conditions are needed: the notice may be seen while the switch is still going on, and
    // the checks below are about the page at rest.
    ASSERT_TRUE(PageHarness::waitFor([&] { return user.seen() && !frame.IsSwitching(); }));
    const QString name = QStringLiteral("compass-notice-%1x%2-%3")
                             .arg(screen.width())
                             .arg(screen.height())
                             .arg(language);
    harness.savePng(user.screen(), name);
    EXPECT_TRUE(user.text().contains(QStringLiteral("Calibration_Horizontal")))
        << user.text().toStdString();
    // The notice must belong to the calibration page, and that page must already be shown, not the
    // one the user came from.
    EXPECT_EQ(user.hostClass(), QStringLiteral("FrmCompassCalibrate"));
    EXPECT_TRUE(user.hostShown());
    // Joined into one text, so that a failure prints the points concerned and not just their
    // number.
    EXPECT_EQ(user.lostPoints().join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_TRUE(user.closed()) << "a tap on OK left the notice up";

    auto* page = qobject_cast<FrmCompassCalibrate*>(frame.GetCurrentView());
    ASSERT_NE(page, nullptr);
    // The tap must end at the notice. If it went through to the page below, it could press the
    // Start button there.
    EXPECT_FALSE(page->isRunning()) << "the tap on OK started a calibration";
    // Start and Back are tapped here rather than clicked, so the page has to take touch input
    // again once the notice is gone.
    PageHarness::tap(page->startButton());
    ASSERT_TRUE(page->isRunning()) << "Start after the notice";
    ASSERT_TRUE(PageHarness::waitFor([page] { return !page->isRunning(); }));
    EXPECT_EQ(page->progress()->value(), 100);
    // Z comes from calibration.ini, which is sound, so the calibration succeeds although
    // registry.ini had a damaged count.
    EXPECT_EQ(harness.document().GetSettings().GetCompassCalibZ(), 9);
    harness.savePng(harness.grab(), name + QStringLiteral("-calibrated"));
    PageHarness::tap(page->backButton());
    EXPECT_TRUE(PageHarness::waitFor([&frame] {
        return !frame.IsSwitching() && frame.GetCurrentView() &&
               !qobject_cast<FrmCompassCalibrate*>(frame.GetCurrentView());
    })) << "Back after the notice";
    // Nothing in the log may speak of a refusal, even when the page looks right. The lines found
    // are printed if the check fails.
    EXPECT_TRUE(harness.logLines().filter(QStringLiteral("refused")).isEmpty())
        << harness.logLines().filter(QStringLiteral("refused")).join(u'\n').toStdString();
}

TEST_P(CompassCalibrateTest, TheNoticeOnOpeningTakesATapOnOkAndThePageWorksAfterIt)
{
    // The fixture's harness has to go before the function makes the second one. TearDown() resets
    // the empty pointer again, which does nothing.
    harness.reset(); // a harness of its own
    noticeThenStartAndBack(GetParam(), QStringLiteral("en"));
}

TEST(CompassCalibrateChineseTest, TheNoticeOnOpeningTakesATapOnOkAndThePageWorksAfterIt)
{
    // As above, the string has to match the suite and test name.
    if (sondrix::test::ranInChineseChild(
            "CompassCalibrateChineseTest.TheNoticeOnOpeningTakesATapOnOkAndThePageWorksAfterIt"))
        return;
    // A plain TEST has no parameter, so the loop goes through the same two sizes as the list
    // below. Keep the two in step when a size is added.
    for (const QSize& screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        noticeThenStartAndBack(screen, QStringLiteral("zh"));
    }
}

// Runs each TEST_P of the fixture on both screen sizes.
INSTANTIATE_TEST_SUITE_P(Screens, CompassCalibrateTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Gives names such as w240 and w480. GoogleTest wants them unique and
                             // made of letters and digits, so two sizes of the same width would
                             // clash.
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace CompassCalibrateTest_cpp

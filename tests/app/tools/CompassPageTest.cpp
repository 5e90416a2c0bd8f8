// The compass page: dial and needle from the polled heading and the navigation bearing, panel
// rows kept in the settings, and the menu.

#include "app/tools/CPfrmCompass.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/NaviState.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "framework/widgets/CPCompass.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "gnss/CGPSMan.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/PageHarness.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QtEndian>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CompassPageTest_cpp {

using sondrix::test::chooseInfoRow;
using sondrix::test::ClockBracket;
using sondrix::test::HarnessOptions;
using sondrix::test::infoTextsWithin;
using sondrix::test::PageHarness;

namespace {

// These numbers must match the titles checked in the menu test: the harness's test pages for 248
// and 247 are recognised there by the texts "Page 248" and "Page 247".
constexpr int kCompassPage = 241;
constexpr int kCalibratePage = 247;
constexpr int kSpeedPage = 248;

// A fix the navigation takes; the receiver itself has none.
CPGpsInfo navigationFix(double lat, double lon)
{
    CPGpsInfo fix;
    fix.nQuality = 1;
    fix.nFixMode = 3;
    fix.bRmcValid = true;
    fix.dLat = lat;
    fix.dLon = lon;
    return fix;
}

// Runs the real compass page inside a harness, once per screen size. The tests feed it from two
// sides: the heading through the driver's answer file, and the bearing through NaviState. The
// pages behind the menu are only registered as test pages, enough to see where a menu row leads.
class CompassPageTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        // The factory builds a new page on each call, which is what lets the panel test see the
        // rows read from the settings again.
        harness->registerPage(kCompassPage, [] { return new CPfrmCompass(); });
        harness->registerTestPage(kCalibratePage);
        harness->registerTestPage(kSpeedPage);
        harness->start(101);
    }

    void TearDown() override
    {
        // NaviState is reached through a static Inst() and is not rebuilt by the fixture. The
        // heading test ends while still navigating, so without this stop the next test would start
        // with a bearing and a third menu row.
        if (NaviState::Inst()->IsNavi())
            NaviState::Inst()->StopNavi();
    }

    // Gives null when the view now showing is not the compass page, so callers assert on the
    // result before using it.
    CPfrmCompass* open()
    {
        harness->frame().SwitchToView(kCompassPage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<CPfrmCompass*>(harness->frame().GetCurrentView());
    }

    // The heading the driver answers with; a one-byte answer is no reading.
    void pollHeading(const QByteArray& answer)
    {
        // The answer has to be in place before the timer slot is invoked, since the poll happens
        // inside that call instead of at the next tick. The slot is found by its name at run time:
        // renaming it still compiles, and only the assertion tells. A failed ASSERT leaves this
        // helper, not the calling test.
        harness->root().writeFile(QStringLiteral("devices/CPS1/01014E24.bin"), answer);
        ASSERT_TRUE(QMetaObject::invokeMethod(CPRlTimeParamCalc::InitInstance(), "OnGetCpsTimer"));
    }
    void pollHeading(int16_t degrees)
    {
        // The heading travels as two bytes, low byte first whatever the host's order: 90 becomes
        // 5A 00 and 45 becomes 2D 00.
        QByteArray bytes(2, '\0');
        qToLittleEndian(degrees, bytes.data());
        pollHeading(bytes);
    }

    CPAppSettings& settings() { return harness->document().GetSettings(); }

    // Looks at the ini file instead of the live settings, so a test can tell a choice held in
    // memory from a saved one. A missing key also reads as 0 through toInt().
    QVariant stored(const QString& key)
    {
        QSettings ini(harness->root().path() + QStringLiteral("/Program Files/app/app.ini"),
                      QSettings::IniFormat);
        return ini.value(key);
    }

    QStringList menuTexts(CPfrmCompass* page)
    {
        QStringList texts;
        QListWidget* list = page->popupMenu()->menuList();
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    std::unique_ptr<PageHarness> harness;
};

TEST_P(CompassPageTest, HeadingTurnsTheDialAndTheNeedleFollowsTheBearing)
{
    // Polled before the page opens, so the first animation step already finds a reading.
    pollHeading(90);
    // The panels read the clock while the page shows and at each step; the check reads it later.
    ClockBracket read;
    CPfrmCompass* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(harness->document().GetGpsMain()->IsValidGpsData()) << "no fix";
    EXPECT_TRUE(page->animationTimer().isActive());
    EXPECT_TRUE(page->animationTimer().isSingleShot());
    EXPECT_EQ(page->animationTimer().interval(), CPfrmCompass::kAnimationMs);

    // The timer's first step turns the dial.
    CPCompass* dial = page->compass();
    // The dial turns against the heading: at 90 the target is -90, which brings east to the top.
    // The wait is needed because the timer, not open(), makes this step.
    ASSERT_TRUE(PageHarness::waitFor([&] { return dial->CompassAngle() == -90.0; }));
    EXPECT_DOUBLE_EQ(dial->CourseAngle(), -90.0) << "no navigation: the needle on the dial's north";
    EXPECT_DOUBLE_EQ(dial->TravelAngle(), 0.0) << "the travel mark straight up";
    EXPECT_TRUE(page->animationTimer().isActive()) << "each step starts the next";
    QStringList shown;
    // The values are copied before the bracket closes, so a text that holds the time lies between
    // its two ends; any text possible in that span is accepted below.
    for (int i = 0; i < CPfrmCompass::kPanelCount; ++i)
        shown << page->infoPanel(i)->GetValue();
    read.close();
    for (int i = 0; i < CPfrmCompass::kPanelCount; ++i) {
        CPMapInfoWidget* panel = page->infoPanel(i);
        EXPECT_EQ(panel->GetTitle(), panel->GetCurrentDataString()) << i;
        const auto type = static_cast<CPInfoType>(panel->GetCurrentType());
        EXPECT_THAT(infoTextsWithin(harness->document(), type, read), testing::Contains(shown[i]))
            << i;
    }
    // CompassAngle is the target and shownCompassAngle what is drawn. The picture waits until the
    // drawn angle has landed exactly on the target.
    ASSERT_TRUE(PageHarness::waitFor([&] { return dial->shownCompassAngle() == -90.0; }));
    harness->savePng(
        harness->grab(),
        QStringLiteral("compass-heading90-%1x%2").arg(GetParam().width()).arg(GetParam().height()));

    // Navigating north-east of here: each navigation step turns the needle to -90 + bearing.
    NaviState* navi = NaviState::Inst();
    // The longitude comes first here, but navigationFix takes the latitude first.
    navi->SetNavPt(114.4, 30.6, QStringLiteral("target"));
    navi->StartNavi();
    navi->OnNewPos(navigationFix(30.5, 114.3));
    const double bearing = navi->getInfo().bearing;
    // The target is 0.1 degrees north and 0.1 degrees east. At latitude 30.5 the eastward part
    // shrinks by the cosine, about 0.86, so the bearing is near 41 and the needle's target near
    // -49.
    EXPECT_GT(bearing, 30.0);
    EXPECT_LT(bearing, 60.0);
    EXPECT_DOUBLE_EQ(dial->CompassAngle(), -90.0);
    EXPECT_DOUBLE_EQ(dial->CourseAngle(), -90.0 + bearing);
    EXPECT_DOUBLE_EQ(dial->TravelAngle(), 0.0);
    ASSERT_TRUE(PageHarness::waitFor([&] { return dial->shownCourseAngle() == -90.0 + bearing; }));
    harness->savePng(harness->grab(), QStringLiteral("compass-navigating-%1x%2")
                                          .arg(GetParam().width())
                                          .arg(GetParam().height()));

    // No reading at all: the dial stays and the timer keeps trying.
    pollHeading(QByteArray(1, '\x10'));
    // Called directly so that a step has surely run; merely waiting could not tell a dial that
    // stayed from a timer that had not fired.
    page->CompassAnimation();
    EXPECT_DOUBLE_EQ(dial->CompassAngle(), -90.0);
    EXPECT_DOUBLE_EQ(dial->CourseAngle(), -90.0 + bearing);
    EXPECT_TRUE(page->animationTimer().isActive());
}

TEST_P(CompassPageTest, PanelRowsAreKeptPerPanelAndARowBeyondTheListIsTheFirst)
{
    settings().SetCompassIdx1(2);
    settings().SetCompassIdx2(999);
    settings().SetCompassIdx3(0);
    settings().SetCompassIdx4(5);
    // Saving now puts 0 for the third panel in the file, which the later check compares with the 4
    // held in memory.
    harness->document().SaveConfig();
    CPfrmCompass* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->infoPanel(0)->GetCurrentIndex(), 2);
    EXPECT_EQ(page->infoPanel(1)->GetCurrentIndex(), 0) << "beyond the list: row 0";
    EXPECT_EQ(page->infoPanel(3)->GetCurrentIndex(), 5);
    // With 13 rows the valid indexes are 0 to 12, so 999 lies beyond the list.
    EXPECT_EQ(page->infoPanel(1)->typeList()->count(), 13);

    chooseInfoRow(page->infoPanel(2), 4);
    EXPECT_EQ(page->infoPanel(2)->GetCurrentIndex(), 4);
    EXPECT_EQ(page->infoPanel(2)->GetTitle(), QStringLiteral("Height:"));
    EXPECT_EQ(page->infoPanel(2)->GetValue(), harness->document().GetInfo(InfoHeight));
    EXPECT_EQ(settings().GetCompassIdx1(), 2);
    // Falling back to row 0 does not write back: 999 stays in the settings, even after another
    // panel's choice and the save further down.
    EXPECT_EQ(settings().GetCompassIdx2(), 999);
    EXPECT_EQ(settings().GetCompassIdx3(), 4);
    EXPECT_EQ(settings().GetCompassIdx4(), 5);
    EXPECT_EQ(stored(QStringLiteral("compass/compassIdx3")).toInt(), 0)
        << "the file is not written by the choice";

    // Leaving deletes the page; the next one is built with the choice.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // Deferred deletes wait for the event loop, so they are delivered by hand. The old page
    // pointer must not be used after this line until open() replaces it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->infoPanel(2)->GetCurrentIndex(), 4);
    harness->document().SaveConfig();
    EXPECT_EQ(stored(QStringLiteral("compass/compassIdx1")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("compass/compassIdx2")).toInt(), 999);
    EXPECT_EQ(stored(QStringLiteral("compass/compassIdx3")).toInt(), 4);
    EXPECT_EQ(stored(QStringLiteral("compass/compassIdx4")).toInt(), 5);
}

TEST_P(CompassPageTest, MenuLeadsToTheThresholdsAndCalibrationAndStopsNavigation)
{
    CPfrmCompass* page = open();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    ASSERT_TRUE(page->popupMenu()->isVisible());
    EXPECT_EQ(menuTexts(page),
              (QStringList{QStringLiteral("Compass Set"), QStringLiteral("Compass Calib")}));
    EXPECT_EQ(page->popupMenu()->width(), harness->frame().GetScreenWidth());
    EXPECT_EQ(page->popupMenu()->height(), page->height());
    // Below the title bar at the page's left edge; the platform may add a thin window frame.
    EXPECT_LE((page->popupMenu()->pos() - page->mapToGlobal(QPoint(0, 0))).manhattanLength(), 4);
    // The menu is a window of its own, outside the frame's grab.
    harness->savePng(
        page->popupMenu()->grab().toImage(),
        QStringLiteral("compass-menu-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
    QTest::keyClick(page, Qt::Key_A);
    EXPECT_FALSE(page->popupMenu()->isVisible()) << "any key hides the menu";

    // The argument is the row in the menu's order: 0 leads to page 248, 1 to page 247, and 2
    // exists only while navigating.
    page->PopMenuClicked(0);
    EXPECT_EQ(harness->frame().GetCurrentView()->GetTitleName(), QStringLiteral("Page 248"));
    EXPECT_FALSE(page->animationTimer().isActive()) << "hidden: no animation";
    // Hidden, the page no longer follows the navigation.
    const double before = page->compass()->CompassAngle();
    // A new heading is supplied first, because an unchanged dial proves nothing if there was no
    // other angle to turn to; 45 would ask for -45.
    pollHeading(45);
    emit NaviState::Inst()->OnNaviUpdate();
    EXPECT_DOUBLE_EQ(page->compass()->CompassAngle(), before);
    ASSERT_TRUE(harness->frame().GoBack(true));
    EXPECT_EQ(harness->frame().GetCurrentView(), page) << "kept while the next page showed";
    EXPECT_TRUE(page->animationTimer().isActive());
    page->PopMenuClicked(1);
    EXPECT_EQ(harness->frame().GetCurrentView()->GetTitleName(), QStringLiteral("Page 247"));
    ASSERT_TRUE(harness->frame().GoBack(true));

    NaviState* navi = NaviState::Inst();
    navi->SetNavPt(114.4, 30.6, QStringLiteral("target"));
    navi->StartNavi();
    // The rows depend on the navigation state, so the menu is shown again after each change before
    // its texts are counted.
    page->ShowPopMenu();
    EXPECT_EQ(menuTexts(page).size(), 3);
    EXPECT_EQ(menuTexts(page).value(2), QStringLiteral("StopNavi"));
    page->PopMenuClicked(2);
    EXPECT_FALSE(navi->IsNavi());
    EXPECT_FALSE(page->popupMenu()->isVisible());
    page->ShowPopMenu();
    EXPECT_EQ(menuTexts(page).size(), 2);
}

// The suffix, w240 or w480, comes from the width alone. Test names must be unique, so two sizes of
// equal width would need the height in the name too.
INSTANTIATE_TEST_SUITE_P(Screens, CompassPageTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace CompassPageTest_cpp

// The sky view page (242): state and PDOP texts by fix, fixes only while shown, and an info box
// whose choice is kept nowhere.

#include "app/tools/CPfrmPlanetView.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPSNRControl.h"
#include "framework/widgets/CPSatControl.h"
#include "gnss/CGPSMan.h"
#include "tests/support/PageHarness.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace PlanetViewTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// Drives the sky view page inside a running main frame supplied by PageHarness, and reads back
// what its labels, sky plot and info box show. SetUp registers the page and starts the harness;
// open() then switches to the page and waits until the switch is over. From there the tests push
// made-up fixes into the document's CGPSMan and check the labels straight after the call, with no
// wait between. The fixture's tests run once per screen size, while the table of state texts needs
// no page and runs once.
constexpr int kPlanetPage = 242;
constexpr int kToolsPage = 240;

PLANET_INFO satellite(int number, double elevation, double azimuth, int snr, bool used)
{
    PLANET_INFO planet;
    planet.nSatNum = number;
    planet.dElevation = elevation;
    planet.dAzimuth = azimuth;
    planet.nSnr = snr;
    planet.bUsed = used;
    return planet;
}

// The position, height and two satellites are the same in every fix, so differences between the
// page's texts come from mode, quality and PDOP alone. One satellite is in use and one is not,
// which gives the sky plot both kinds to draw.
CPGpsInfo fixOf(int mode, int quality, double pdop)
{
    CPGpsInfo fix;
    fix.nFixMode = mode;
    fix.nQuality = quality;
    fix.dPdop = pdop;
    fix.dLat = 30.5;
    fix.dLon = 114.25;
    fix.dAltitude = 42.0;
    fix.dHeight = 42.0;
    fix.AddPlante(satellite(3, 60, 45, 44, true));
    fix.AddPlante(satellite(17, 20, 200, 31, false));
    return fix;
}

class PlanetViewTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        harness->registerPage(kPlanetPage, [] { return new CPfrmPlanetView(); });
        harness->registerTestPage(kToolsPage);
        harness->start(101);
    }

    // The cast gives null when the switch ended on some other page, so each test asserts the
    // result before using it.
    CPfrmPlanetView* open()
    {
        harness->frame().SwitchToView(kPlanetPage, CPPageMgr::SlideRight, false);
        settle();
        return qobject_cast<CPfrmPlanetView*>(harness->frame().GetCurrentView());
    }

    // A page switch may still be under way when SwitchToView, GoBack or a click returns; reading
    // the current view before it ends could give the wrong page.
    void settle()
    {
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    }

    CGPSMan& gps() { return *harness->document().GetGpsMain(); }

    std::unique_ptr<PageHarness> harness;
};

TEST(PlanetViewStateText, ByFixModeAndQuality)
{
    struct Case
    {
        int mode;
        int quality;
        const char* text;
    };
    const Case cases[] = {
        {1, 4, "????"},   {1, 0, "????"},   {2, 1, "2D"},   {2, 4, "2D"},    {3, 0, ""},
        {3, 1, "Single"}, {3, 2, "DGPS"},   {3, 3, "PPS"},  {3, 4, "Fixed"}, {3, 5, "Float"},
        {3, 6, "Esti"},   {3, 7, "Manual"}, {3, 8, "Simu"}, {3, 9, "SBAS"},  {3, 10, ""},
        {3, -1, ""},      {0, 4, ""},       {4, 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPfrmPlanetView::StateText(c.mode, c.quality), QString::fromLatin1(c.text))
            << "mode " << c.mode << " quality " << c.quality;
}

TEST_P(PlanetViewTest, FixesShowStateAndPdop)
{
    CPfrmPlanetView* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Ephemeris"));
    // Nothing received yet: the held fix is "no fix".
    EXPECT_EQ(page->stateLabel()->text(), QStringLiteral("????"));
    EXPECT_EQ(page->precisionLabel()->text(), QStringLiteral("__"));

    struct Case
    {
        int mode;
        int quality;
        double pdop;
        const char* state;
        const char* pdopText;
    };
    // PDOP is shown with one decimal, so 1.26 becomes "1.3" and 4.04 becomes "4.0". 0.95 becomes
    // "0.9" because the nearest double lies just below 0.95. Mode 1 hides the PDOP although the
    // fix carries 3.3, while mode 3 shows it even where the state text is empty.
    const Case cases[] = {
        {3, 4, 1.26, "Fixed", "1.3"}, {3, 0, 2.0, "", "2.0"},    {3, 10, 2.0, "", "2.0"},
        {1, 4, 3.3, "????", "__"},    {2, 1, 4.04, "2D", "4.0"}, {3, 5, 0.95, "Float", "0.9"},
    };
    for (const Case& c : cases) {
        gps().OnGpsRefresh(fixOf(c.mode, c.quality, c.pdop));
        EXPECT_EQ(page->stateLabel()->text(), QString::fromLatin1(c.state)) << c.mode << c.quality;
        EXPECT_EQ(page->precisionLabel()->text(), QString::fromLatin1(c.pdopText))
            << c.mode << " " << c.pdop;
    }
    // A fix of mode 3 has a height; the position labels are filled in the coordinate system.
    gps().OnGpsRefresh(fixOf(3, 4, 1.26));
    // The wording depends on the coordinate system in force, so the test asks only that the labels
    // are filled.
    EXPECT_FALSE(page->heightLabel()->text().isEmpty());
    EXPECT_FALSE(page->firstValueLabel()->text().isEmpty());
    EXPECT_FALSE(page->secondValueLabel()->text().isEmpty());

    // repaint() draws at once instead of queuing a paint event, so the image grabbed next holds
    // the last fix.
    page->skyPlot()->repaint();
    const QImage image = harness->grab();
    harness->savePng(
        image,
        QStringLiteral("planet-view-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
    // Both satellites are drawn on the black sky plot, the one in use in its own colour.
    const QRect plot(page->skyPlot()->mapTo(&harness->frame(), QPoint(0, 0)),
                     page->skyPlot()->size());
    // The count is limited to the plot's rectangle in frame coordinates, so the same colour
    // elsewhere on the page cannot satisfy it.
    EXPECT_GT(sondrix::test::countPixels(image, plot, QColor(233, 168, 32)), 0);
    EXPECT_GT(sondrix::test::countPixels(image, plot, QColor(188, 196, 201)), 0);
}

TEST_P(PlanetViewTest, TheSkyPlotKeepsItsShareOfThePageOnEitherScreen)
{
    CPfrmPlanetView* page = open();
    ASSERT_NE(page, nullptr);
    // The cast comes before the division, since dividing two ints would give 0 here. On a page 300
    // pixels high, for example, the plot must be at least 127 pixels high.
    const double share = double(page->skyPlot()->height()) / page->height();
    EXPECT_GT(share, 0.42) << page->skyPlot()->height() << " of " << page->height();
}

TEST_P(PlanetViewTest, HiddenPageReceivesNoFixAndShowRedrawsTheLastOne)
{
    CPfrmPlanetView* page = open();
    ASSERT_NE(page, nullptr);
    gps().OnGpsRefresh(fixOf(3, 4, 1.0));
    ASSERT_EQ(page->stateLabel()->text(), QStringLiteral("Fixed"));

    harness->frame().SwitchToView(kToolsPage, CPPageMgr::SlideRight, false);
    settle();
    ASSERT_NE(harness->frame().GetCurrentView(), page);
    // CGPSMan takes this fix as its held one while the page is hidden; the label must still read
    // "Fixed" from the fix before.
    gps().OnGpsRefresh(fixOf(2, 1, 1.0));
    EXPECT_EQ(page->stateLabel()->text(), QStringLiteral("Fixed"));

    harness->frame().GoBack(false);
    settle();
    ASSERT_EQ(harness->frame().GetCurrentView(), page);
    // No fix was sent since the page came back, so "2D" can only come from the held fix read on
    // showing.
    EXPECT_EQ(page->stateLabel()->text(), QStringLiteral("2D"));
    gps().OnGpsRefresh(fixOf(3, 2, 1.0));
    EXPECT_EQ(page->stateLabel()->text(), QStringLiteral("DGPS"));

    // The receiver stops: the texts come again from the held fix.
    gps().StopGPS();
    EXPECT_EQ(page->stateLabel()->text(), QStringLiteral("DGPS"));
}

TEST_P(PlanetViewTest, InfoChoiceIsKeptNowhere)
{
    CPAppSettings& settings = harness->document().GetSettings();
    // A value other than the box's starting index 0 shows up both errors: a page reading this
    // setting would open at 3, and a page writing its choice there would change the 3.
    settings.SetCompassIdx1(3);
    CPfrmPlanetView* page = open();
    ASSERT_NE(page, nullptr);
    CPMapInfoWidget* box = page->infoBox();
    EXPECT_EQ(box->GetCurrentIndex(), 0);
    QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(box->typeList()->isVisible());
    const int last = box->typeList()->count() - 1;
    ASSERT_GE(last, 0);
    box->typeList()->setCurrentRow(last);
    QTest::keyClick(box->typeList(), Qt::Key_Return);
    EXPECT_EQ(box->GetCurrentIndex(), last);
    EXPECT_EQ(box->GetTitle(), box->typeList()->item(last)->text());
    EXPECT_FALSE(box->GetValue().isEmpty());
    EXPECT_EQ(settings.GetCompassIdx1(), 3);

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    settle();
    CPfrmPlanetView* again = open();
    ASSERT_NE(again, nullptr);
    // Going back and opening again is a new visit, and the choice made before must not return with
    // it.
    EXPECT_EQ(again->infoBox()->GetCurrentIndex(), 0);
    EXPECT_EQ(settings.GetCompassIdx1(), 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlanetViewTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace PlanetViewTest_cpp

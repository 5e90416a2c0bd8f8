// The collection menu's back arrow on a display: the program `sondrix` on a virtual X display
// through Qt's xcb platform, tapped as a finger taps. The window finds what lies under the tap;
// an item laid over the arrow's right part would take those taps and the page would seem stuck.
// A tap on the arrow's right part goes home, at both screen sizes.

#include "app/collect/CPGisCollection.h"
#include "app/shell/CPMainPage.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "tests/app/DisplayedProgram.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

namespace DisplayBackArrowTest_cpp {

using sondrix::test::PageHarness;

namespace {

constexpr int kHomePage = 101;
constexpr int kCollectMenuPage = 102;

// Where the user taps and what the screen shows there, as the pages lay out on this screen: the
// frame fills the screen from its corner.
struct MenuLayout
{
    SeenPixel homeButton; // the home page's button that opens the collection menu
    SeenPixel arrow;      // the middle of the collection menu's back arrow
    SeenPixel arrowRight; // on the arrow, a tenth of its width from its right edge
    QColor homeBefore;    // what the collection menu shows where the home button is
    QColor arrowBefore;   // what the home page shows where the arrow's middle is
};

SeenPixel seenAt(CPMainFrame& frame, QWidget* widget, const QPoint& inside)
{
    const QPoint point = widget->mapTo(&frame, inside);
    return {point, frame.grab().toImage().pixelColor(point)};
}

MenuLayout menuLayout(const QSize& screen)
{
    sondrix::test::HarnessOptions options;
    options.screen = screen;
    PageHarness harness(options);
    harness.registerPage(kHomePage, [] { return new CPMainPage(); });
    harness.registerPage(kCollectMenuPage, [] { return new CPGisCollection(); });
    harness.start(kHomePage);
    PageHarness::settle();
    CPMainFrame& frame = harness.frame();
    MenuLayout layout;
    auto* home = qobject_cast<CPMainPage*>(frame.GetCurrentView());
    if (!home)
        return layout;
    layout.homeButton = seenAt(frame, home->gisButton(), home->gisButton()->rect().center());
    frame.SwitchToView(kCollectMenuPage, CPPageMgr::NoEffect, false);
    PageHarness::settle();
    auto* menu = qobject_cast<CPGisCollection*>(frame.GetCurrentView());
    if (!menu)
        return layout;
    CPImageItem* back = menu->backButton();
    layout.arrow = seenAt(frame, back, back->rect().center());
    layout.arrowRight = seenAt(frame, back, QPoint(back->width() * 9 / 10, back->height() / 2));
    const QImage shown = frame.grab().toImage();
    layout.homeBefore = shown.pixelColor(layout.homeButton.point);
    frame.SwitchToView(kHomePage, CPPageMgr::NoEffect, false);
    PageHarness::settle();
    layout.arrowBefore = frame.grab().toImage().pixelColor(layout.arrow.point);
    return layout;
}

class DisplayBackArrowTest : public testing::TestWithParam<QSize>
{};

TEST_P(DisplayBackArrowTest, ATapOnTheArrowsRightPartGoesHome)
{
    if (const QString tool = DisplayedProgram::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString()
                     << " is not installed (scripts/install-deps installs it)";
    const QSize screen = GetParam();
    const MenuLayout layout = menuLayout(screen);
    ASSERT_TRUE(layout.homeButton.colour.isValid());
    ASSERT_TRUE(layout.arrow.colour.isValid());
    ASSERT_NE(layout.homeButton.colour, layout.homeBefore) << "the menu shows the home button";
    ASSERT_NE(layout.arrow.colour, layout.arrowBefore) << "home shows the arrow";

    DisplayedProgram program(screen);
    const QString failed = program.start();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    const SeenPixel home = layout.homeButton;
    ASSERT_TRUE(program.waitFor(home)) << program.log().toStdString();
    ASSERT_TRUE(program.tap(home.point));
    // Both points of the arrow as the menu shows them: the slide that brings it in is over.
    ASSERT_TRUE(program.waitFor(layout.arrow)) << program.log().toStdString();
    ASSERT_TRUE(program.waitFor(layout.arrowRight)) << program.log().toStdString();
    const QPoint tap = layout.arrowRight.point;
    ASSERT_TRUE(program.tap(tap));
    EXPECT_TRUE(program.waitFor(home)) << "a tap at " << tap.x() << "," << tap.y()
                                       << " on the arrow left the collection menu shown";
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayBackArrowTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace DisplayBackArrowTest_cpp

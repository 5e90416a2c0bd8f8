// The tool launcher (240): groups, pictures of the up/down button, placement, the track-list
// guard and the language of the pictures.

#include "app/shell/CPSondrixTool.h"
#include "app/shell/StaticData.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tracks/TrackMan.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ToolLauncherTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

// Each test runs once per screen size, which it reads with GetParam() to build its own harness.
class ToolLauncherTest : public testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        // The group and the direction are static and outlive any page, so each test has to begin
        // from the first group, heading down.
        StaticData::g_toolGroupIndex = 0;
        StaticData::g_toolScrollDown = true;
    }
    // The same reset afterwards keeps the last group from leaking into other tests of the process.
    void TearDown() override { SetUp(); }
};

QImage image(const QPixmap& picture)
{
    // Images of different formats don't compare equal, so both sides are brought to one format and
    // only the pixels decide.
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

bool shows(const CPImageItem* button, const QString& normal)
{
    return image(button->normalPixmap()) == image(QPixmap(normal));
}

QList<int> visibleEntries(const CPSondrixTool* page)
{
    QList<int> entries;
    for (int i = 0; i < page->toolButtons().size(); ++i) {
        // isVisibleTo asks whether the button would show if the page did. This makes the check
        // work for a page that was never shown, such as the one built by hand in the recreation
        // test.
        if (page->toolButtons()[i]->isVisibleTo(page))
            entries.append(i);
    }
    return entries;
}

// The pages must be registered before the frame is asked for 240. The result is null when another
// class of page is shown; a function with a return value can't use ASSERT, so each caller checks
// the pointer itself.
CPSondrixTool* openLauncher(PageHarness& harness)
{
    registerSettingsPages(harness);
    harness.start(101);
    EXPECT_TRUE(harness.frame().SwitchToView(240, CPPageMgr::SlideRight, false));
    return currentPage<CPSondrixTool>(harness);
}

const QString& down()
{
    return StaticData::g_upDownPictures[2];
}
const QString& up()
{
    return StaticData::g_upDownPictures[0];
}

} // namespace

// The entries form groups {0, 1, 2}, {3, 4, 5} and {6}. The picture tells where the next press
// goes: it turns to up at the last group and back to down at the first, so the middle group shows
// down on the way there and up on the way back.
TEST_P(ToolLauncherTest, PressesWalkTheGroupsWithTheirPictures)
{
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    CPSondrixTool* page = openLauncher(harness);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(visibleEntries(page), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(shows(page->upDownButton(), down()));

    const struct
    {
        QList<int> entries;
        const QString& picture;
    } steps[] = {{{3, 4, 5}, down()}, {{6}, up()}, {{3, 4, 5}, up()}, {{0, 1, 2}, down()}};
    int press = 0;
    for (const auto& step : steps) {
        ++press;
        clickOn(page->upDownButton());
        EXPECT_EQ(visibleEntries(page), step.entries) << "press " << press;
        EXPECT_TRUE(shows(page->upDownButton(), step.picture)) << "press " << press;
        if (step.entries == QList<int>{6}) {
            EXPECT_EQ(page->toolButtons()[6]->y(), harness.sy(30));
            harness.savePng(harness.grab(), QStringLiteral("tools-group2-s%1x%2")
                                                .arg(GetParam().width())
                                                .arg(GetParam().height()));
        }
    }
}

TEST_P(ToolLauncherTest, ThreeToolsStandCentredWithEqualGaps)
{
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    CPSondrixTool* page = openLauncher(harness);
    ASSERT_NE(page, nullptr);
    // The layout is given for a 240 wide screen and scaled by a whole number: 240 gives 1 and 480
    // gives 2.
    const int factor = GetParam().width() / 240;
    for (int i = 0; i < 3; ++i) {
        const QRect geometry = page->toolButtons()[i]->geometry();
        EXPECT_EQ(geometry.size(), QSize(160, 80) * factor) << i;
        EXPECT_EQ(geometry.x(), 30 * factor) << i;
        // The step of 80 equals the button height, so the tops are 30, 110 and 190. At factor 2,
        // entry 1 stands at x 60, y 220 and measures 320 by 160.
        EXPECT_EQ(geometry.y(), (30 + 80 * i) * factor) << i;
    }
    harness.savePng(
        harness.grab(),
        QStringLiteral("tools-s%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

// A page made anew starts with the down pictures whatever the remembered direction; the next
// press still goes the remembered way.
TEST_P(ToolLauncherTest, RecreatedPageKeepsGroupAndDirectionWithTheDownPictures)
{
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    CPSondrixTool* page = openLauncher(harness);
    ASSERT_NE(page, nullptr);
    clickOn(page->upDownButton());
    clickOn(page->upDownButton()); // group 2, direction up
    ASSERT_FALSE(StaticData::g_toolScrollDown);
    harness.frame().getPageMgr().RemovePage(240);
    // Objects given to deleteLater go away only when such events are handled. Handling them here
    // finishes the removal before the new page is built; the old page pointer must not be used
    // from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This page is made outside the frame, so the group and direction it starts with can come only
    // from the static state.
    CPSondrixTool again;
    EXPECT_EQ(visibleEntries(&again), QList<int>{6});
    EXPECT_TRUE(shows(again.upDownButton(), down()));
    clickOn(again.upDownButton());
    EXPECT_EQ(visibleEntries(&again), (QList<int>{3, 4, 5}));
    EXPECT_TRUE(shows(again.upDownButton(), up()));
}

TEST_P(ToolLauncherTest, PicturesFollowTheLanguageAndLoadOnlyWhenItChanged)
{
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    registerSettingsPages(harness);
    harness.start(101);
    // The language is set before the page is first opened, so its first pictures must already be
    // the English ones. Language 0 further down selects the Chinese table.
    harness.document().GetSettings().SetLanguage(1);
    ASSERT_TRUE(harness.frame().SwitchToView(240, CPPageMgr::SlideRight, false));
    auto* page = currentPage<CPSondrixTool>(harness);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page->toolButtons()[0], StaticData::g_toolEnglishNormal[0]));

    // A picture set by hand survives a show with the same language.
    const QPixmap marker(QStringLiteral(":/images/common/up.png"));
    // Entry 1 gets a picture that belongs to neither language. If showing the page loaded the
    // pictures again, the marker would be overwritten.
    page->toolButtons()[1]->SetPixmaps(marker, marker);
    // Going to another page and back shows the same page object a second time, which is why the
    // page pointer stays in use.
    ASSERT_TRUE(harness.frame().SwitchToView(216, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(harness.frame().GoBack(false));
    EXPECT_TRUE(shows(page->toolButtons()[1], StaticData::g_upDownPictures[0]));

    harness.document().GetSettings().SetLanguage(0);
    ASSERT_TRUE(harness.frame().SwitchToView(216, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(harness.frame().GoBack(false));
    EXPECT_TRUE(shows(page->toolButtons()[0], StaticData::g_toolChineseNormal[0]));
    // The marker is gone now, which proves that the change of language loaded the whole set again
    // and not just entry 0.
    EXPECT_TRUE(shows(page->toolButtons()[1], StaticData::g_toolChineseNormal[1]));
}

TEST_P(ToolLauncherTest, TrackListWaitsForTheLoader)
{
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    CPSondrixTool* page = openLauncher(harness);
    ASSERT_NE(page, nullptr);
    clickOn(page->upDownButton()); // tracks are entry 3
    // The scan hands its result back through the event loop: until then the loader runs.
    if (!CTrackMan::Instance()->IsLoadingDataToMap())
        CTrackMan::LoadData();
    // Without a running load the click would open the page at once and the guard would go
    // untested.
    ASSERT_TRUE(CTrackMan::Instance()->IsLoadingDataToMap());
    // The answer is arranged first because the click on the next line is what raises the box.
    harness.answerNextBox(QStringLiteral("OK"));
    clickOn(page->toolButtons()[3]);
    EXPECT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().text, QStringLiteral("Track Is Loading..."));
    EXPECT_EQ(harness.frame().GetCurrentView(), page);
    // Waiting lets the loader finish; the same click that was refused before must then open page
    // 215.
    ASSERT_TRUE(PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }));
    clickOn(page->toolButtons()[3]);
    EXPECT_EQ(harness.frame().getPageMgr().GetTypeFromPage(harness.frame().GetCurrentView()), 215);
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolLauncherTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             // The suffix names the screen in the test's full name, for example
                             // s480x640. gtest allows only letters, digits and underscores here,
                             // so the sizes are joined by an x.
                             return "s" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace ToolLauncherTest_cpp

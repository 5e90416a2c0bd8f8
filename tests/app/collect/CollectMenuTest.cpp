// The collection menu (102): its column of picture buttons at both screen sizes, the pictures
// of the language, and the pages its buttons open.

#include "app/collect/CPGisCollection.h"
#include "framework/core/CPAppSettings.h"
#include "framework/widgets/CPImageItem.h"
#include "tests/app/collect/CollectPages.h"

#include <gtest/gtest.h>

namespace sondrix::test::CollectMenuTest_cpp {
namespace {

// Carries just the screen size; the tests build their own CollectPages, so no state passes between
// them.
class CollectMenuTest : public testing::TestWithParam<QSize>
{};

TEST_P(CollectMenuTest, ColumnStandsCentredLeftOfTheStripAndOpensTheRecordingPages)
{
    CollectPages pages(GetParam());
    PageHarness& harness = pages.harness();
    pages.open(102);
    auto* menu = pages.page<CPGisCollection>(102);
    ASSERT_NE(menu, nullptr);
    const int language = pages.doc().GetSettings().GetLanguage();
    EXPECT_EQ(menu->imageSet(),
              language == 0 ? CPGisCollection::ChineseImages : CPGisCollection::EnglishImages);

    const QSize screen = GetParam();
    const int strip = harness.sx(20);
    const QSize tile(harness.sx(160), harness.sy(70));
    const int titleBar = harness.frame().GetTitlebarHeight();
    const QRect point = menu->pointButton()->geometry();
    EXPECT_EQ(point.size(), tile);
    // The three buttons touch: each one is the point button moved down by whole tile heights.
    EXPECT_EQ(menu->lineButton()->geometry(), point.translated(0, tile.height()));
    EXPECT_EQ(menu->areaButton()->geometry(), point.translated(0, 2 * tile.height()));
    // Centred in the page area left of the strip (to a pixel of rounding).
    const int leftGap = point.left();
    // QRect::right() is the last column inside, hence the extra 1. With a 240 wide screen, a strip
    // of 20 and a tile of 160 starting at 30, right() is 189 and the gap is 240 - 20 - 189 - 1 =
    // 30, equal to the left one.
    const int rightGap = screen.width() - strip - point.right() - 1;
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
    const int top = point.top();
    // Page coordinates begin below the title bar, so its height comes off the screen's. The end of
    // the column is computed from top plus three heights, so no correction by 1 is needed.
    const int bottom = screen.height() - titleBar - (point.top() + 3 * tile.height());
    EXPECT_LE(std::abs(top - bottom), 1) << top << " " << bottom;
    const QRect back = menu->backButton()->geometry();
    EXPECT_EQ(back.bottomRight(), QPoint(screen.width() - 1, screen.height() - titleBar - 1));

    const QImage shot = harness.grab();
    harness.savePng(shot, QStringLiteral("collect-menu-%1").arg(screen.width()));
    // Button geometry is relative to the menu page, while the picture is searched in frame
    // coordinates.
    const QPoint origin = menu->mapTo(&harness.frame(), QPoint(0, 0));
    // The point tile is drawn in green inside its button, nothing of it in the strip.
    const QRect pointOnScreen = point.translated(origin);
    EXPECT_GT(countPixels(shot, pointOnScreen, QColor(0x2f, 0x7d, 0x32)), 100);
    const QRect stripOnScreen(origin.x() + screen.width() - strip, origin.y(), strip,
                              menu->height());
    EXPECT_EQ(countPixels(shot, stripOnScreen, QColor(0x2f, 0x7d, 0x32)), 0);

    // A second showing in the same language loads nothing again.
    const qint64 pictureKey = menu->pointButton()->normalPixmap().cacheKey();
    CollectPages::tap(menu->pointButton());
    EXPECT_EQ(pages.currentPage(), 103);
    pages.open(102);
    EXPECT_EQ(menu->pointButton()->normalPixmap().cacheKey(), pictureKey);
    CollectPages::tap(menu->lineButton());
    EXPECT_EQ(pages.currentPage(), 104);
    pages.open(102);
    CollectPages::tap(menu->areaButton());
    EXPECT_EQ(pages.currentPage(), 105);
    pages.open(102);
    CollectPages::tap(menu->backButton());
    EXPECT_EQ(pages.currentPage(), 105) << "back goes to the page shown before";
}

TEST(CollectMenuLanguageTest, PicturesFollowTheLanguageBetweenShowings)
{
    CollectPages pages;
    pages.open(102);
    auto* menu = pages.page<CPGisCollection>(102);
    ASSERT_NE(menu, nullptr);
    CPAppSettings& settings = pages.doc().GetSettings();
    const int first = settings.GetLanguage();
    settings.SetLanguage(first == 0 ? 1 : 0);
    // The detour over another page is needed: open(102) returns at once while 102 is still
    // current, and the menu would not be shown anew.
    pages.open(101);
    pages.open(102);
    EXPECT_EQ(menu->imageSet(),
              first == 0 ? CPGisCollection::EnglishImages : CPGisCollection::ChineseImages);
    // A failed EXPECT above does not end the test, so the language is put back in that case too.
    settings.SetLanguage(first);
}

// These names follow a slash in the full test name, so they may begin with a digit, as in 240x320.
INSTANTIATE_TEST_SUITE_P(Screens, CollectMenuTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
} // namespace sondrix::test::CollectMenuTest_cpp

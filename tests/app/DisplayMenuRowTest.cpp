// The point page's ≡ menu on a display: the program `sondrix` on a virtual X display through
// Qt's xcb platform, tapped as a finger taps. The menu's rows stand one grid step apart; each
// entry must take a tap over the height it is given, not only the band of its text. A tap 80 %
// down the "Property Set" row opens the property page, at both screen sizes.

#include "app/collect/CPGisCollection.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/collect/CPfrmProperty.h"
#include "app/shell/CPMainPage.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "tests/app/DisplayedProgram.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace DisplayMenuRowTest_cpp {

using sondrix::test::PageHarness;

namespace {

constexpr int kHomePage = 101;
constexpr int kCollectMenuPage = 102;
constexpr int kPointPage = 103;
constexpr int kPropertyPage = 255;
// The menu's rows stand this many design pixels apart.
constexpr int kMenuRowStep = 36;

// Where the user taps and what the screen shows, as the pages lay out on this screen: the frame
// fills the screen from its corner.
struct MenuLayout
{
    SeenPixel homeButton;  // the home page's button that opens the collection menu
    SeenPixel pointButton; // the collection menu's point button
    SeenPixel menuButton;  // a patch of the point page's ≡ button
    QPoint menuTap;        // the middle of the ≡ button
    SeenPixel menuShown;   // a point where the open menu differs from the point page
    QPoint rowTap;         // 80 % down the "Property Set" row
    SeenPixel property;    // a point where the property page differs from the open menu
};

SeenPixel seenAt(CPMainFrame& frame, QWidget* widget)
{
    const QPoint point = widget->mapTo(&frame, widget->rect().center());
    return {point, frame.grab().toImage().pixelColor(point)};
}

CPfrmPopupMenu* shownMenu()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<CPfrmPopupMenu*>(window);
        if (menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// The frame as the screen shows it with the menu over it.
QImage withMenu(CPMainFrame& frame, CPfrmPopupMenu* menu)
{
    QImage seen = frame.grab().toImage();
    QPainter painter(&seen);
    painter.drawPixmap(frame.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    return seen;
}

MenuLayout menuLayout(const QSize& screen)
{
    sondrix::test::HarnessOptions options;
    options.screen = screen;
    PageHarness harness(options);
    harness.registerPage(kHomePage, [] { return new CPMainPage(); });
    harness.registerPage(kCollectMenuPage, [] { return new CPGisCollection(); });
    harness.registerPage(kPointPage, [] { return new CPPtRecorderFrm(); });
    harness.registerPage(kPropertyPage, [] { return new CPfrmProperty(); });
    harness.start(kHomePage);
    PageHarness::settle();
    CPMainFrame& frame = harness.frame();
    MenuLayout layout;
    auto* home = qobject_cast<CPMainPage*>(frame.GetCurrentView());
    if (!home)
        return layout;
    layout.homeButton = seenAt(frame, home->gisButton());
    frame.SwitchToView(kCollectMenuPage, CPPageMgr::NoEffect, false);
    PageHarness::settle();
    auto* collect = qobject_cast<CPGisCollection*>(frame.GetCurrentView());
    if (!collect)
        return layout;
    layout.pointButton = seenAt(frame, collect->pointButton());
    const QImage collectPage = frame.grab().toImage();
    frame.SwitchToView(kPointPage, CPPageMgr::NoEffect, false);
    PageHarness::settle();
    auto* point = qobject_cast<CPPtRecorderFrm*>(frame.GetCurrentView());
    if (!point)
        return layout;
    // Not the middle: the lines of the button's picture fall a pixel apart on screens.
    QPushButton* menuButton = point->menuButton();
    const QImage pointPage = frame.grab().toImage();
    layout.menuButton = changedPoint(
        collectPage, pointPage, QRect(menuButton->mapTo(&frame, QPoint(0, 0)), menuButton->size()));
    layout.menuTap = menuButton->mapTo(&frame, menuButton->rect().center());

    PageHarness::tap(menuButton);
    PageHarness::settle();
    CPfrmPopupMenu* menu = shownMenu();
    if (!menu)
        return layout;
    QListWidget* list = menu->menuList();
    const QList<QListWidgetItem*> found = list->findItems(
        QCoreApplication::translate("CPPtRecorderFrm", "Property Set"), Qt::MatchExactly);
    if (found.isEmpty())
        return layout;
    const int step = harness.sy(kMenuRowStep);
    const QPoint rowTop = list->viewport()->mapTo(menu, QPoint(0, list->row(found.first()) * step));
    const QPoint menuAt = frame.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0)));
    layout.rowTap = menuAt + QPoint(list->viewport()->width() / 2, rowTop.y() + step * 8 / 10);
    const QRect listArea(menuAt + list->mapTo(menu, QPoint(0, 0)), list->size());
    const QImage opened = withMenu(frame, menu);
    layout.menuShown = changedPoint(pointPage, opened, listArea);

    // The property page as the menu's entry opens it, where the menu's list was.
    const QRect row = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    if (PageHarness::waitFor([&frame] {
            return qobject_cast<CPfrmProperty*>(frame.GetCurrentView()) && !frame.IsSwitching();
        }))
        layout.property = changedPoint(opened, frame.grab().toImage(), listArea);
    return layout;
}

class DisplayMenuRowTest : public testing::TestWithParam<QSize>
{};

TEST_P(DisplayMenuRowTest, ATapLowInThePropertySetRowOpensProperty)
{
    if (const QString tool = DisplayedProgram::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString()
                     << " is not installed (scripts/install-deps installs it)";
    const QSize screen = GetParam();
    const MenuLayout layout = menuLayout(screen);
    const std::pair<const char*, SeenPixel> marks[] = {{"home button", layout.homeButton},
                                                       {"point button", layout.pointButton},
                                                       {"menu button", layout.menuButton},
                                                       {"open menu", layout.menuShown},
                                                       {"property page", layout.property}};
    for (const auto& [name, seen] : marks)
        ASSERT_TRUE(seen.colour.isValid()) << "no point found for the " << name;

    DisplayedProgram program(screen);
    const QString failed = program.start();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    // Home, GIS Collect, Point, ≡: each tapped once the page that shows it is there.
    const std::pair<SeenPixel, QPoint> steps[] = {{layout.homeButton, layout.homeButton.point},
                                                  {layout.pointButton, layout.pointButton.point},
                                                  {layout.menuButton, layout.menuTap}};
    for (const auto& [shown, tap] : steps) {
        ASSERT_TRUE(program.waitFor(shown))
            << shown.point.x() << "," << shown.point.y() << " shows "
            << program.pixel(shown.point).name().toStdString() << ", not "
            << shown.colour.name().toStdString() << "\n"
            << program.log().toStdString();
        ASSERT_TRUE(program.tap(tap));
    }
    ASSERT_TRUE(program.waitFor(layout.menuShown)) << "the menu did not open";
    ASSERT_TRUE(program.tap(layout.rowTap));
    EXPECT_TRUE(program.waitFor(layout.property))
        << "a tap at " << layout.rowTap.x() << "," << layout.rowTap.y()
        << " in the \"Property Set\" row left the menu shown";
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayMenuRowTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace DisplayMenuRowTest_cpp

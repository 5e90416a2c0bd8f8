// The collection menu's back arrow on a display: the program `sondrix` on a virtual X display
// through Qt's xcb platform, tapped as a finger taps. The window finds what lies under the tap;
// an item laid over the arrow's right part would take those taps and the page would seem stuck.
// A tap on the arrow's right part goes home, at both screen sizes.

#include "app/collect/CPGisCollection.h"
#include "app/shell/CPMainPage.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"
#include "tests/support/XDisplay.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace DisplayBackArrowTest_cpp {

using sondrix::test::PageHarness;
using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;
using sondrix::test::XDisplay;

namespace {

constexpr int kHomePage = 101;
constexpr int kCollectMenuPage = 102;

// A point of the screen and the colour a page shows there.
struct Seen
{
    QPoint point;
    QColor colour;
};

// Where the user taps and what the screen shows there, as the pages lay out on this screen: the
// frame fills the screen from its corner.
struct MenuLayout
{
    Seen homeButton;    // the home page's button that opens the collection menu
    Seen arrow;         // the middle of the collection menu's back arrow
    Seen arrowRight;    // on the arrow, a tenth of its width from its right edge
    QColor homeBefore;  // what the collection menu shows where the home button is
    QColor arrowBefore; // what the home page shows where the arrow's middle is
};

Seen seenAt(CPMainFrame& frame, QWidget* widget, const QPoint& inside)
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
{
protected:
    DisplayBackArrowTest()
    {
        m_root.makeFolder(QStringLiteral("Storage Card"));
        m_root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[gps]\nMachine=1\n");
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    QString log() const
    {
        return QString::fromUtf8(
            readFile(m_root.filePath(QStringLiteral("Program Files/app/log.txt"))));
    }

    // Waits, while the program runs, until the display shows what was seen there.
    static bool waitFor(const QProcess& program, const XDisplay& display, const Seen& seen)
    {
        return PageHarness::waitFor([&] {
                   return program.state() == QProcess::NotRunning ||
                          display.pixel(seen.point) == seen.colour;
               }) &&
               program.state() == QProcess::Running;
    }

    TempDeviceRoot m_root;
    QTemporaryDir m_runtime;
};

TEST_P(DisplayBackArrowTest, ATapOnTheArrowsRightPartGoesHome)
{
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
    }
    const QSize screen = GetParam();
    const MenuLayout layout = menuLayout(screen);
    ASSERT_TRUE(layout.homeButton.colour.isValid());
    ASSERT_TRUE(layout.arrow.colour.isValid());
    ASSERT_NE(layout.homeButton.colour, layout.homeBefore) << "the menu shows the home button";
    ASSERT_NE(layout.arrow.colour, layout.arrowBefore) << "home shows the arrow";

    const XDisplay display(screen);
    ASSERT_FALSE(display.name().isEmpty()) << display.error().toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    display.addTo(env);
    env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("SONDRIX_SCREEN"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SONDRIX_PROGRAM),
                  {QStringLiteral("--screen"),
                   QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())});
    ASSERT_TRUE(program.waitForStarted(sondrix::test::kPatienceMs));

    const Seen home = layout.homeButton;
    ASSERT_TRUE(waitFor(program, display, home)) << log().toStdString();
    ASSERT_TRUE(display.tap(home.point));
    // Both points of the arrow as the menu shows them: the slide that brings it in is over.
    ASSERT_TRUE(waitFor(program, display, layout.arrow)) << log().toStdString();
    ASSERT_TRUE(waitFor(program, display, layout.arrowRight)) << log().toStdString();
    const QPoint tap = layout.arrowRight.point;
    ASSERT_TRUE(display.tap(tap));
    EXPECT_TRUE(waitFor(program, display, home)) << "a tap at " << tap.x() << "," << tap.y()
                                                 << " on the arrow left the collection menu shown";

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(-1));
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayBackArrowTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace DisplayBackArrowTest_cpp

// The compass calibration page's notice on a display: the program `sondrix` on a virtual X
// display through Qt's xcb platform, tapped as a finger taps. registry.ini holds a calibration
// count that does not read, and the page says so in a box as it opens. The box must stand over
// the page, close on a tap on its OK, and leave the page as it is without a notice: Start
// calibrates, Back leaves. At both screen sizes, and at 240 x 320 in a Chinese session.

#include "app/shell/CPMainPage.h"
#include "app/shell/CPSettingListModel.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/FrmSetCalib.h"
#include "app/shell/TouchStyle.h"
#include "app/tools/FrmCompassCalibrate.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMsgDialog.h"
#include "tests/app/DisplayedProgram.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

#include <gtest/gtest.h>

#include <iostream>

namespace DisplayOpeningNoticeTest_cpp {

using sondrix::test::PageHarness;

namespace {

constexpr int kHomePage = 101;
constexpr int kSettingsPage = 180;
constexpr int kCalibrationPage = 183;
constexpr int kCompassCalibratePage = 247;
constexpr int kCalibrationRow = 2;

const QByteArray kUnreadableCount =
    "[HKEY_LOCAL_MACHINE]\nDrivers\\BuiltIn\\Compass\\Calibration_Horizontal="
    "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
const QByteArray kDriver = "[Calibration]\nStep=50\nIntervalMs=1\nX=7\nY=8\nZ=9\n";

// Where the user taps and what the screen shows there, as the pages lay out on this screen.
struct NoticeLayout
{
    SeenPixel settingsButton; // the home page's settings button
    SeenPixel calibrationRow; // the settings list, where it differs from home
    QPoint rowTap;            // the middle of the calibration row
    SeenPixel compassItem;    // the calibration menu's compass entry
    SeenPixel okButton;       // the notice's OK, drawn over the page
    QPoint okTap;             // on OK, a fifth of its size in from its lower right corner
    SeenPixel pageUnderBox;   // a point of the box where the page shows once it is closed
    QPoint startTap;
    QPoint backTap;
    SeenPixel calibrated; // the progress bar full
};

SeenPixel seenAt(const QImage& shown, QWidget* frame, QWidget* widget, const QPoint& inside)
{
    const QPoint point = widget->mapTo(frame, inside);
    return {point, shown.pixelColor(point)};
}

// The frame grabbed with its pages in the program's own style.
QImage shownFrame(PageHarness& harness)
{
    PageHarness::settle();
    return harness.frame().grab().toImage();
}

// A point on the middle line of the progress bar, near its right end, that the full bar shows in
// another colour than the empty one; the bar's fill is shaded from top to bottom, so the point
// is only alike its neighbours along the line.
SeenPixel fullBar(const QImage& empty, const QImage& full, const QRect& bar)
{
    const int y = bar.center().y();
    for (int x = bar.right() - 4; x > bar.left() + 2; --x) {
        const QPoint point(x, y);
        bool alike = full.pixel(point) != empty.pixel(point);
        for (int dx = -2; dx <= 2 && alike; ++dx)
            alike = full.pixel(point + QPoint(dx, 0)) == full.pixel(point) &&
                    empty.pixel(point + QPoint(dx, 0)) == empty.pixel(point);
        if (alike)
            return {point, full.pixelColor(point)};
    }
    return {};
}

NoticeLayout noticeLayout(const QSize& screen, const QByteArray& language)
{
    sondrix::test::HarnessOptions options;
    options.screen = screen;
    PageHarness harness(options);
    const QString app = harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
    sondrix::test::writeBytes(app, sondrix::test::readFile(app) + language);
    harness.root().writeFile(QStringLiteral("devices/CPS1/calibration.ini"), kDriver);
    harness.registerPage(kHomePage, [] { return new CPMainPage(); });
    harness.registerPage(kSettingsPage, [] { return new CPfrmSet(); });
    harness.registerPage(kCalibrationPage, [] { return new FrmSetCalib(); });
    harness.registerPage(kCompassCalibratePage, [] { return new FrmCompassCalibrate(); });
    harness.start(kHomePage);
    CPMainFrame& frame = harness.frame();
    NoticeLayout layout;
    auto* setting = frame.GetCurrentView()->findChild<CPImageItem*>(QStringLiteral("settingBtn"));
    if (!setting)
        return layout;
    const QImage home = shownFrame(harness);
    layout.settingsButton = seenAt(home, &frame, setting, setting->rect().center());

    frame.SwitchToView(kSettingsPage, CPPageMgr::NoEffect, false);
    auto* settings = qobject_cast<CPfrmSet*>(frame.GetCurrentView());
    if (!settings)
        return layout;
    QListView* list = settings->listView();
    const QRect row = list->visualRect(settings->model()->index(kCalibrationRow, 0));
    layout.rowTap = list->viewport()->mapTo(&frame, row.center());
    // Within the row: the list's current row may be drawn otherwise on the screen.
    layout.calibrationRow =
        changedPoint(home, shownFrame(harness),
                     QRect(list->viewport()->mapTo(&frame, row.topLeft()), row.size()));

    frame.SwitchToView(kCalibrationPage, CPPageMgr::NoEffect, false);
    CPImageItem* compass = nullptr;
    for (CPImageItem* item : frame.GetCurrentView()->findChildren<CPImageItem*>()) {
        if (!compass && !item->normalPixmap().isNull())
            compass = item;
    }
    if (!compass)
        return layout;
    layout.compassItem = seenAt(shownFrame(harness), &frame, compass, compass->rect().center());

    // The notice as the box draws itself, laid over the page where it stands.
    harness.root().writeFile(QStringLiteral("registry.ini"), kUnreadableCount);
    QImage box;
    QRect boxArea;
    QRect ok;
    harness.answerNextBox(QCoreApplication::translate("FrmCompassCalibrate", "OK"),
                          [&](CPMsgDialog* shown) {
                              box = shown->grab().toImage();
                              boxArea = QRect(frame.PageArea().topLeft(), shown->size());
                              QPushButton* button = shown->GetButton(0);
                              ok = QRect(button->mapTo(shown, QPoint(0, 0)), button->size());
                          });
    frame.SwitchToView(kCompassCalibratePage, CPPageMgr::NoEffect, false);
    auto* page = qobject_cast<FrmCompassCalibrate*>(frame.GetCurrentView());
    if (!page || box.isNull() || !PageHarness::waitFor([&] { return !frame.IsSwitching(); }))
        return layout;
    const QImage pageShown = shownFrame(harness);
    QImage withBox = pageShown;
    QPainter(&withBox).drawImage(boxArea.topLeft(), box);
    const QPoint okInBox = ok.bottomRight() - QPoint(ok.width() / 5, ok.height() / 5);
    layout.okTap = boxArea.topLeft() + okInBox;
    layout.okButton = {layout.okTap, withBox.pixelColor(layout.okTap)};
    layout.pageUnderBox = changedPoint(withBox, pageShown, boxArea);
    layout.startTap = page->startButton()->mapTo(&frame, page->startButton()->rect().center());
    layout.backTap = page->backButton()->mapTo(&frame, page->backButton()->rect().center());

    PageHarness::tap(page->startButton());
    if (!PageHarness::waitFor([page] { return !page->isRunning(); }))
        return layout;
    layout.calibrated =
        fullBar(pageShown, shownFrame(harness),
                QRect(page->progress()->mapTo(&frame, QPoint(0, 0)), page->progress()->size()));
    return layout;
}

struct Session
{
    QSize screen;
    QByteArray language; // added to app.ini
};

void calibrateAfterTheNotice(const Session& session)
{
    const QSize screen = session.screen;
    // The pages are laid out in the program's own style.
    const QString style = QApplication::style()->name();
    const auto keptStyle = qScopeGuard([&style] { QApplication::setStyle(style); });
    QApplication::setStyle(new TouchStyle());
    const NoticeLayout layout = noticeLayout(screen, session.language);
    const std::pair<const char*, SeenPixel> marks[] = {
        {"settings button", layout.settingsButton},  {"calibration row", layout.calibrationRow},
        {"compass entry", layout.compassItem},       {"notice's OK", layout.okButton},
        {"page under the box", layout.pageUnderBox}, {"full progress bar", layout.calibrated}};
    for (const auto& [name, seen] : marks)
        ASSERT_TRUE(seen.colour.isValid()) << "no point found for the " << name;

    DisplayedProgram program(screen);
    program.writeFile(QStringLiteral("Program Files/app/app.ini"),
                      "[gps]\nMachine=1\n" + session.language);
    program.writeFile(QStringLiteral("registry.ini"), kUnreadableCount);
    program.writeFile(QStringLiteral("devices/CPS1/calibration.ini"), kDriver);
    const QString failed = program.start();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    const auto shows = [&program](const SeenPixel& seen, const char* what) {
        const bool shown = program.waitFor(seen);
        if (!shown)
            std::cout << "[ display  ] " << what << ": " << seen.point.x() << "," << seen.point.y()
                      << " shows " << program.pixel(seen.point).name().toStdString() << ", not "
                      << seen.colour.name().toStdString() << std::endl;
        return shown;
    };
    // Home, Settings, calibration, Compass: each tapped once the page that shows it is there.
    const std::pair<SeenPixel, QPoint> steps[] = {
        {layout.settingsButton, layout.settingsButton.point},
        {layout.calibrationRow, layout.rowTap},
        {layout.compassItem, layout.compassItem.point}};
    for (const auto& [seen, tap] : steps) {
        ASSERT_TRUE(shows(seen, "the way to the page")) << program.log().toStdString();
        ASSERT_TRUE(program.tap(tap));
    }
    ASSERT_TRUE(shows(layout.okButton, "the notice's OK over the page"))
        << "the notice's OK at " << layout.okTap.x() << "," << layout.okTap.y()
        << " is not on screen\n"
        << program.log().toStdString();
    ASSERT_TRUE(program.tap(layout.okTap));
    ASSERT_TRUE(shows(layout.pageUnderBox, "the page once the notice is closed"))
        << "a tap on OK at " << layout.okTap.x() << "," << layout.okTap.y()
        << " left the notice up\n"
        << program.log().toStdString();
    ASSERT_TRUE(program.tap(layout.startTap));
    EXPECT_TRUE(shows(layout.calibrated, "the calibration at its end"))
        << "Start did not calibrate\n"
        << program.log().toStdString();
    ASSERT_TRUE(program.tap(layout.backTap));
    EXPECT_TRUE(shows(layout.compassItem, "the calibration menu after Back"))
        << "Back did not leave the page\n"
        << program.log().toStdString();
    EXPECT_FALSE(program.log().contains(QStringLiteral("refused"))) << program.log().toStdString();
}

class DisplayOpeningNoticeTest : public testing::TestWithParam<QSize>
{};

TEST_P(DisplayOpeningNoticeTest, ATapOnOkClosesTheNoticeAndThePageWorksAfterIt)
{
    if (const QString tool = DisplayedProgram::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString()
                     << " is not installed (scripts/install-deps installs it)";
    calibrateAfterTheNotice({GetParam(), "\n[Language]\nlanguage=1\n"});
}

TEST(DisplayOpeningNoticeChineseTest, ATapOnOkClosesTheNoticeAndThePageWorksAfterIt)
{
    if (const QString tool = DisplayedProgram::missingTool(); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString()
                     << " is not installed (scripts/install-deps installs it)";
    if (sondrix::test::ranInChineseChild(
            "DisplayOpeningNoticeChineseTest.ATapOnOkClosesTheNoticeAndThePageWorksAfterIt"))
        return;
    calibrateAfterTheNotice({QSize(240, 320), "\n[Language]\nlanguage=0\n"});
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayOpeningNoticeTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace DisplayOpeningNoticeTest_cpp

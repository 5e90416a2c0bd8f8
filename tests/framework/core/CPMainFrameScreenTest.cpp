/*
 * Checks the layout and drawing of the main frame at two screen sizes: title bar, wait label,
 * notices, message box and progress box. Designed measures belong to the 240x320 screen and are
 * scaled by the harness's sx() and sy(). The tests mostly compare geometry first and then sample a
 * few pixels of a grabbed image, which shows that the widget was really painted there. Page and
 * label coordinates have to be shifted to the frame's before they are used on such an image.
 */
#include "framework/core/CPMainFrame.h"

#include "framework/core/CPDocument.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPTitleBar.h"
#include "framework/widgets/CPTitleItem.h"
#include "tests/support/PageHarness.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace CPMainFrameScreenTest_cpp {

namespace {

using sondrix::test::countPixels;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

// These are compared exactly with single pixels, so the sampled points must lie clear of
// anti-aliased text.
const QColor kBarBlack(0, 0, 0);
const QColor kLabelBorder(0x00, 0x00, 0x80);
const QColor kLabelFill(0xa0, 0xa0, 0xa4);

// Pixels near the title bar's text colour (anti-aliased glyph cores).
int amberPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    // Keeps pixelColor() inside the image. An area wholly outside gives an empty rectangle, the
    // loops do not run and the count is 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distances of the three channels from (244, 177, 28) are added up. For example
            // (230, 165, 40) gives 14 + 12 + 12 = 38 and counts, while black gives 449 and does
            // not.
            if (std::abs(c.red() - 244) + std::abs(c.green() - 177) + std::abs(c.blue() - 28) < 60)
                ++count;
        }
    }
    return count;
}

struct Screen
{
    // Goes into both the test's name and the names of the saved pictures, so it must differ
    // between screens.
    const char* name;
    QSize size;
};

const Screen kScreens[] = {{"240x320", QSize(240, 320)}, {"480x640", QSize(480, 640)}};

class CPMainFrameScreenTest : public testing::TestWithParam<Screen>
{
protected:
    HarnessOptions options() const
    {
        HarnessOptions o;
        o.screen = GetParam().size;
        return o;
    }
    QString grabName(const char* what) const
    {
        // Gives for example "frame-240x320-survey", so the runs for the two sizes do not overwrite
        // each other's pictures.
        return QStringLiteral("frame-%1-%2")
            .arg(QLatin1String(GetParam().name), QLatin1String(what));
    }
};

TEST_P(CPMainFrameScreenTest, TitleBarItemsAndPageArea)
{
    PageHarness harness(options());
    harness.registerTestPage(201, QStringLiteral("Survey"));
    harness.registerTestPage(202, QString(" ")); // a blank title draws nothing
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    const int W = GetParam().size.width();
    const int H = GetParam().size.height();
    const int barHeight = harness.sy(20);
    EXPECT_EQ(frame.size(), GetParam().size);
    EXPECT_EQ(QFontInfo(frame.GetTitlebar()->font()).family(),
              QStringLiteral("WenQuanYi Micro Hei"))
        << "the repository's fontconfig file is in use";
    EXPECT_EQ(frame.GetTitlebarHeight(), barHeight);
    EXPECT_EQ(barHeight, H == 640 ? 40 : 20);

    CPTitleBar* bar = frame.GetTitlebar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, W, barHeight));
    const CPTitleItems& items = bar->titleItems();
    ASSERT_EQ(items.ItemsCount(), 6);
    const char* names[] = {"left_space", "capture", "test", "signal_fix", "signal", "battery"};
    // Widths at 240 pixels. The fixed items take 5 + 20 + 50 + 30 + 30 = 135 there, which leaves
    // 105 for "capture"; its own 10 is never compared, as the loop passes over index 1.
    const int designed[] = {5, 10, 20, 50, 30, 30};
    int fixed = 0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items.GetItem(i)->Name(), QLatin1String(names[i]));
        if (i != 1) {
            EXPECT_EQ(items.GetItem(i)->Width(), harness.sx(designed[i])) << names[i];
            fixed += items.GetItem(i)->Width();
        }
    }
    // "capture" is the expanded item: it takes what the others leave.
    EXPECT_EQ(items.GetItem(1)->Width(), W - fixed);
    EXPECT_EQ(items.GetItem(1)->ShownString(), QStringLiteral("Survey"));

    const QRect pageArea(0, barHeight, W, H - barHeight);
    EXPECT_EQ(frame.GetCurrentView()->geometry(), pageArea);

    const QImage shot = harness.grab();
    harness.savePng(shot, grabName("survey"));
    ASSERT_EQ(shot.size(), GetParam().size);
    const QColor pageFill = harness.testPage(201)->fill();
    // The last row of the bar and the first row of the page are sampled at the same x, so a gap or
    // an overlap of one pixel would show.
    EXPECT_EQ(shot.pixel(W - 2, barHeight - 1), kBarBlack.rgb());
    EXPECT_EQ(shot.pixel(W - 2, barHeight), pageFill.rgb());
    EXPECT_EQ(shot.pixel(W - 1, H - 1), pageFill.rgb());
    const QRect captureCell(items.GetItem(1)->Left(), 0, items.GetItem(1)->Width(), barHeight);
    // The least number of pixels grows with the scale, because larger glyphs cover more of them.
    EXPECT_GT(amberPixels(shot, captureCell), 10 * harness.scaleY()) << "page title drawn";
    const QRect batteryCell(items.GetItem(5)->Left(), 0, items.GetItem(5)->Width(), barHeight);
    EXPECT_GT(countPixels(shot, batteryCell, QColor(Qt::white)), 20) << "battery picture drawn";

    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    const QImage blank = harness.grab();
    // The cell measured before still holds, since the item's width depends on the other items and
    // not on the title. Zero also shows that "Survey" was wiped away.
    EXPECT_EQ(amberPixels(blank, captureCell), 0);
    EXPECT_EQ(blank.pixel(W / 2, barHeight + 1), harness.testPage(202)->fill().rgb());
}

TEST_P(CPMainFrameScreenTest, WaitLabelIsPlacedByItsTextAndHidesOnRequest)
{
    PageHarness harness(options());
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    const int W = GetParam().size.width();
    const QString text = QStringLiteral("Loading Data,Waitting...");
    frame.ShowLaterLabel(text, -1);
    QLabel* label = frame.LaterLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(text);
    // The label is centred with 4 pixels added to the text. A text of 150 on a width of 240 gives
    // x = (240 - 154) / 2 = 43 and a width of 154; a text of 300 would give -32, so x becomes 0
    // and the label takes the full width.
    const int x = qMax(0, (W - (textWidth + 4)) / 2);
    EXPECT_EQ(label->geometry(), QRect(x, harness.sy(90), W - 2 * x, harness.sy(40)));

    const QImage shot = harness.grab();
    harness.savePng(shot, grabName("waitlabel"));
    // The label's position is relative to its parent, but the picture shows the whole frame.
    const QPoint topLeft = label->mapTo(&frame, QPoint(0, 0));
    const int middle = topLeft.x() + label->width() / 2;
    const int thick = harness.scaleX() > 1.5f ? 2 : 1;
    for (int i = 0; i < thick; ++i)
        EXPECT_EQ(shot.pixel(middle, topLeft.y() + i), kLabelBorder.rgb()) << "border row " << i;
    // The first row inside the border must already be fill, so a border that is too thick fails as
    // well.
    EXPECT_EQ(shot.pixel(middle, topLeft.y() + thick), kLabelFill.rgb());
    const int bottom = topLeft.y() + label->height() - 1;
    for (int i = 0; i < thick; ++i)
        EXPECT_EQ(shot.pixel(middle, bottom - i), kLabelBorder.rgb()) << "bottom row " << i;
    EXPECT_EQ(shot.pixel(middle, bottom - thick), kLabelFill.rgb());
    EXPECT_EQ(shot.pixel(topLeft.x() + thick - 1, topLeft.y() + label->height() / 2),
              kLabelBorder.rgb());

    EXPECT_TRUE(label->isVisible()) << "-1 starts no timer";
    frame.HideLaterLabel();
    // The hide request works through a timer, so the label goes only once events have been
    // processed.
    EXPECT_TRUE(PageHarness::waitFor([&] { return !label->isVisible(); }));
}

// The label's text without the line feeds a long word was broken by.
QString unbroken(const QLabel& label)
{
    // Removes every line feed, so it can only be compared with messages that contain none
    // themselves.
    return QString(label.text()).remove(u'\n');
}

// Notices each stay their whole time: a second waits for the first; a wait label puts the first
// aside only while it shows, and the wait label's hide request does not end a notice; a page
// switch takes the notice along. A path wider than the screen is broken after its separators.
TEST_P(CPMainFrameScreenTest, NoticesTakeTurnsAndOutlastWaitLabelsAndSwitches)
{
    PageHarness harness(options());
    harness.registerTestPage(102);
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    const QString path =
        QStringLiteral("\\My Documents\\Tervalink\\Track\\FromTheLongestWalkOfTheYear\\broken.gpx");
    const QString first = QStringLiteral("The track file %1 could not be read.").arg(path);
    const QString second = QStringLiteral("The map is damaged.");
    // The first notice lives long enough for the checks below on a machine many times slower.
    constexpr int kFirstNoticeMs = 10000;
    // Started before the notice is shown, so the time measured at the end cannot be shorter than
    // the time the notice was up.
    QElapsedTimer clock;
    clock.start();
    frame.ShowNotice(first, kFirstNoticeMs);
    // Asked for while the first is showing, so it has to wait its turn; its 1000 ms must not start
    // yet.
    frame.ShowNotice(second, 1000);
    const QLabel* label = frame.LaterLabel();
    ASSERT_NE(label, nullptr);
    const auto showing = [&](const QString& text) {
        return label->isVisible() && unbroken(*label) == text;
    };
    EXPECT_TRUE(showing(first)) << label->text().toStdString();
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(u'\n')) {
        // Only a stretch without spaces has to fit the label; a whole line may be wider. The long
        // path is what puts this to the test.
        for (const QString& word : line.split(u' '))
            EXPECT_LE(metrics.horizontalAdvance(word), label->contentsRect().width())
                << word.toStdString();
    }
    harness.savePng(harness.grab(), grabName("notice"));

    const QString wait = QStringLiteral("Loading Data,Waitting...");
    frame.ShowLaterLabel(wait, -1);
    EXPECT_EQ(label->text(), wait);
    frame.HideLaterLabel();
    EXPECT_TRUE(PageHarness::waitFor([&] { return showing(first); })) << "back after the wait";

    ASSERT_TRUE(frame.SwitchToView(102, CPPageMgr::SlideRight, false));
    EXPECT_TRUE(showing(first)) << "taken along";
    // The same label object moves to the new page, so the pointer taken before the switch stays
    // usable.
    EXPECT_EQ(label->parentWidget(), frame.GetCurrentView());
    frame.HideLaterLabel();
    // Lets the request take effect before looking; checked at once, the notice would still be
    // visible even if it were about to be hidden.
    PageHarness::settle(); // the hide request's timer has no delay here
    EXPECT_TRUE(showing(first)) << "a wait label's hide request leaves a notice";

    EXPECT_TRUE(PageHarness::waitFor([&] { return showing(second); }));
    EXPECT_GE(clock.elapsed(), kFirstNoticeMs) << "the first notice for its whole time";
    // With no notice left waiting, the label disappears after the second one.
    EXPECT_TRUE(PageHarness::waitFor([&] { return !label->isVisible(); }));
}

TEST_P(CPMainFrameScreenTest, MessageBoxIsCentredOnThePage)
{
    PageHarness harness(options());
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    QImage shot;
    // The picture has to be taken in the callback, as the box is gone when ShowMessageBox()
    // returns.
    harness.answerNextBox(QStringLiteral("No"), [&](CPMsgDialog*) { shot = harness.grab(); });
    CPMsgDialog box(QStringLiteral("Delete the point?"));
    box.AddButton(QStringLiteral("Yes"));
    box.AddButton(QStringLiteral("No"));
    // The return value is 0 although the second button was pressed; the answer is the button's
    // index in Result(), here 1 for "No".
    EXPECT_EQ(frame.ShowMessageBox(&box), 0);
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(box.Result(), 1);
    // The box is a local variable, so the frame must not keep it as a child once it is closed.
    EXPECT_EQ(box.parentWidget(), nullptr);
    const sondrix::test::SeenBox& seen = harness.seenBox();
    EXPECT_EQ(seen.hostSize, frame.PageArea().size());
    const QRect g = seen.geometry;
    // QRect::right() is left + width - 1, hence the further 1: a box from 0 to 239 on a width of
    // 240 leaves 240 - 239 - 1 = 0. One pixel of difference is allowed for an odd remainder.
    EXPECT_LE(std::abs(g.left() - (seen.hostSize.width() - g.right() - 1)), 1);
    EXPECT_LE(std::abs(g.top() - (seen.hostSize.height() - g.bottom() - 1)), 1);
    EXPECT_GT(g.width(), 0);
    harness.savePng(shot, grabName("messagebox"));
    // The box covers the page area (screen width by screen height less the title bar) and is
    // drawn: a white frame round a grey panel.
    EXPECT_EQ(g, QRect(QPoint(0, 0), seen.hostSize));
    // The box's geometry is relative to the page area, so the area's origin is added to reach the
    // picture's coordinates.
    const int row = frame.PageArea().top() + g.center().y();
    // One pixel in from the left lies on the white frame, six pixels in on the grey panel, and
    // both must hold at either screen size.
    EXPECT_EQ(QColor(shot.pixel(frame.PageArea().left() + g.left() + 1, row)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(frame.PageArea().left() + g.left() + 6, row)), QColor(78, 78, 78));

    harness.answerNextBox(QStringLiteral("Close"));
    CPMsgDialog plain(QStringLiteral("Saved."));
    frame.ShowMessageBox(&plain);
    EXPECT_EQ(plain.Result(), 0) << "a box without buttons gets Close";
    EXPECT_EQ(harness.seenBox().buttons, QStringList{QStringLiteral("Close")});
}

TEST_P(CPMainFrameScreenTest, ProgressBoxIsCentredOnTheScreenAndStaysUp)
{
    PageHarness harness(options());
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    CPProgressDialog box(QStringLiteral("Exporting"));
    // Unlike a message box, this returns with the box still up, so no answer is prepared and the
    // caller has to hide it.
    EXPECT_EQ(frame.ShowProgressBox(&box), 0);
    EXPECT_FALSE(frame.IsModal()) << "modal only while the box is placed";
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.parentWidget(), frame.GetCurrentView());
    const QSize screen = GetParam().size;
    // Reckoned from the whole screen, not the page area. The added 1 rounds odd remainders up: a
    // box 201 wide on 240 stands at (39 + 1) / 2 = 20.
    EXPECT_EQ(box.pos(), QPoint((screen.width() - box.width() + 1) / 2,
                                (screen.height() - box.height() + 1) / 2));
    harness.savePng(harness.grab(), grabName("progress"));
    EXPECT_EQ(frame.hideProgressBox(&box), 0);
    // Hiding also takes the box off the page, which matters because it is a local variable here.
    EXPECT_EQ(box.parentWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, CPMainFrameScreenTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // Gives test names ending in "s240x320" or "s480x640"; the suffixes
                             // must be unique and may hold only letters, digits and underscores.
                             return std::string("s") + info.param.name;
                         });

} // namespace

} // namespace CPMainFrameScreenTest_cpp

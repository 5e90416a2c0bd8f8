/*
 * Checks what the main frame does when a keyboard, message box, file dialog or wait label comes
 * over the page, when the title bar is clicked and when the storage card disappears. A test starts
 * the harness on a page number, or on 0 for no page at all. ShowMessageBox() returns only once the
 * box is closed, so answerNextBox() has to be set up before the call that brings the box;
 * seenBox() then tells what was on screen meanwhile.
 */
#include "framework/core/CPMainFrame.h"

#include "barometer/Barometer.h"
#include "framework/core/CPDocument.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "framework/widgets/CPTitleItem.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace CPMainFrameOverlayTest_cpp {

namespace {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

QPoint itemCentre(CPTitleBar* bar, int index)
{
    // Left() and Width() are in the bar's own coordinates, which is what mouseClick() expects. The
    // index must be a valid one, as the item is used unchecked.
    const CPTitleItem* item = bar->titleItems().GetItem(index);
    return QPoint(item->Left() + item->Width() / 2, bar->height() / 2);
}

TEST(CPMainFrameOverlayTest, MessageBoxOverTheKeyboardHidesAndRestoresIt)
{
    PageHarness harness;
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    frame.ShowMyKeyboard();
    ASSERT_TRUE(frame.GetMyKeyBoard()->isVisible());
    EXPECT_EQ(frame.GetMyKeyBoard()->geometry(), frame.PageArea());
    EXPECT_FALSE(frame.GetCurrentView()->isVisible());

    bool pageShownUnderBox = false;
    // The callback samples the page while the box is up. After ShowMessageBox() returns it would
    // be too late, because the keyboard is back and the page hidden again.
    harness.answerNextBox(QStringLiteral("OK"), [&](CPMsgDialog*) {
        pageShownUnderBox = frame.GetCurrentView()->isVisible();
    });
    CPMsgDialog box(QStringLiteral("Name exists"));
    box.AddButton(QStringLiteral("OK"));
    frame.ShowMessageBox(&box);
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_FALSE(harness.seenBox().keyboardVisible);
    EXPECT_TRUE(pageShownUnderBox);
    EXPECT_TRUE(frame.GetMyKeyBoard()->isVisible());
    EXPECT_FALSE(frame.GetCurrentView()->isVisible()) << "hidden again as before the box";
    // Showing the keyboard makes the frame modal, and closing the box does not bring that state
    // back even though the keyboard is visible again.
    EXPECT_FALSE(frame.IsModal()) << "the box clears the modal flag, keyboard or not";
    frame.HideMyKeyboard();
    EXPECT_FALSE(frame.IsModal());
    EXPECT_TRUE(frame.GetCurrentView()->isVisible());
}

// Title-bar click on the raw-recorder item (index 2), per machine type.
TEST(CPMainFrameOverlayTest, TitleClickOpensRawRecordingOnlyOnMachinesWithIt)
{
    PageHarness harness;
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    CPTitleBar* bar = frame.GetTitlebar();
    CPFormBase* home = frame.GetCurrentView();

    // The type is set on a frame that is already running, and the next click has to follow it.
    frame.GetDoc()->GetSettings().SetMachineType(MachineCommon);
    QTest::mouseClick(bar, Qt::LeftButton, {}, itemCentre(bar, 2));
    EXPECT_EQ(frame.GetCurrentView(), home) << "machine type 1: nothing";

    frame.GetDoc()->GetSettings().SetMachineType(MachinePX215LK);
    QTest::mouseClick(bar, Qt::LeftButton, {}, itemCentre(bar, 3));
    EXPECT_EQ(frame.GetCurrentView(), home) << "other items: nothing";
    QTest::mouseClick(bar, Qt::LeftButton, {}, itemCentre(bar, 2));
    EXPECT_EQ(frame.GetTypeFromPage(frame.GetCurrentView()), 500);
    EXPECT_EQ(frame.getPageMgr().History(), (QList<int>{101, 500}));
    // The history goes from {101, 500} back to {101}: the second click leaves the page rather than
    // adding 101 once more.
    QTest::mouseClick(bar, Qt::LeftButton, {}, itemCentre(bar, 2));
    EXPECT_EQ(frame.GetCurrentView(), home) << "a second click goes back";
    EXPECT_EQ(frame.getPageMgr().History(), (QList<int>{101}));

    frame.ShowMyKeyboard();
    QTest::mouseClick(bar, Qt::LeftButton, {}, itemCentre(bar, 2));
    EXPECT_EQ(frame.GetCurrentView(), home) << "ignored while modal";
    frame.HideMyKeyboard();
}

// Runs the event loop while the card is taken out; the loop's exit code (99: never missed).
int runUntilTheCardIsPulled(PageHarness& harness)
{
    // The timer fires only inside exec() below. A failed ASSERT_TRUE leaves just this lambda, so
    // the loop would then run on until the guard ends it with 99.
    QTimer::singleShot(100, [&] {
        ASSERT_TRUE(
            QDir(harness.root().filePath(QStringLiteral("Storage Card"))).removeRecursively());
    });
    QTimer guard; // ends the loop if the card is never missed; must not outlive the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    return QApplication::exec();
}

TEST(CPMainFrameOverlayTest, PullingTheCardShowsTheMessageAndEndsTheLoopWithZero)
{
    PageHarness harness;
    harness.start(101);
    // Started here so that there is a running sampler for the card's removal to stop; its number
    // is compared with a new one at the end.
    const int sampler = Barometer_Start();
    ASSERT_GT(sampler, 0);
    harness.answerNextBox(QStringLiteral("OK"));
    EXPECT_EQ(runUntilTheCardIsPulled(harness), 0);
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().text,
              QStringLiteral("Sd Card has been pulled out,application will exit!"));
    // The sampler was stopped: starting again makes a new thread.
    EXPECT_NE(Barometer_Start(), sampler);
    // Ends the sampler that the check above has just started.
    Barometer_Stop();
}

TEST(CPMainFrameOverlayTest, FileDialogWithoutCardSaysSoAndDoesNotOpen)
{
    HarnessOptions noCard;
    noCard.storageCard = false;
    PageHarness harness(noCard);
    harness.start(101);
    // The message box runs inside ShowFileDialog(), so its answer has to be ready before that
    // call.
    harness.answerNextBox(QStringLiteral("OK"));
    CPFileDialog dialog;
    EXPECT_EQ(harness.frame().ShowFileDialog(&dialog), 0);
    EXPECT_EQ(harness.seenBox().text, QStringLiteral("Storage Card does not exist!"));
    EXPECT_FALSE(dialog.isVisible());
}

// In a Chinese session the card's messages and their button read Chinese.
TEST(CPMainFrameOverlayChineseTest, CardMessagesAreChinese)
{
    // The string repeats this test's suite and name, so a rename has to change both places. When
    // the call returns true, the body is not run here.
    if (sondrix::test::ranInChineseChild("CPMainFrameOverlayChineseTest.CardMessagesAreChinese"))
        return;
    {
        // The inner block destroys the harness without a card before the second one is built, so
        // the two frames do not exist side by side.
        HarnessOptions noCard;
        noCard.storageCard = false;
        PageHarness harness(noCard);
        harness.start(101);
        harness.answerNextBox(QStringLiteral("确定"));
        CPFileDialog dialog;
        EXPECT_EQ(harness.frame().ShowFileDialog(&dialog), 0);
        ASSERT_TRUE(harness.boxAnswered());
        EXPECT_EQ(harness.seenBox().text, QStringLiteral("存储卡不存在！"));
    }
    PageHarness harness;
    harness.start(101);
    harness.answerNextBox(QStringLiteral("确定"));
    EXPECT_EQ(runUntilTheCardIsPulled(harness), 0);
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().text, QStringLiteral("存储卡已拔出，程序将退出！"));
}

TEST(CPMainFrameOverlayTest, OverlaysBeforeTheFirstSwitchSitOnTheFrame)
{
    PageHarness harness;
    harness.start(0);
    CPMainFrame& frame = harness.frame();
    ASSERT_EQ(frame.GetCurrentView(), nullptr);
    // With no page open the item shows this text; once a page is open, its title stands there.
    EXPECT_EQ(frame.GetTitlebar()->GetTitleItem(QStringLiteral("capture"))->ShownString(),
              QStringLiteral("R317"));
    harness.answerNextBox(QStringLiteral("OK"));
    CPMsgDialog box(QStringLiteral("Starting"));
    box.AddButton(QStringLiteral("OK"));
    frame.ShowMessageBox(&box);
    EXPECT_TRUE(harness.boxAnswered());
    // Without a page the box is laid over the whole frame, title bar included, not just over the
    // page area.
    EXPECT_EQ(harness.seenBox().hostSize, frame.size());
    // A positive time makes the label hide by itself, so no HideLaterLabel() follows. Its parent
    // is the frame only because there is no page to carry it.
    frame.ShowLaterLabel(QStringLiteral("Loading"), 10);
    EXPECT_EQ(frame.LaterLabel()->parentWidget(), &frame);
    EXPECT_TRUE(PageHarness::waitFor([&] { return !frame.LaterLabel()->isVisible(); }));
}

} // namespace

} // namespace CPMainFrameOverlayTest_cpp

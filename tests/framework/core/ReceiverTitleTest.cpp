/*
 * Checks that what the receiver sends reaches the two signal cells of the title bar. Each test
 * starts a harness, feeds it a recorded capture, a designed walk or sentences written straight to
 * the pseudo terminal, and then waits for a cell to change. The waiting is needed because the data
 * arrives while the test goes on, so a cell read at once could still show its old state.
 */
#include "framework/core/CPMainFrame.h"

#include "framework/core/CPDocument.h"
#include "framework/widgets/CPSignalFixTitleItem.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "platform/PseudoTerminal.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

namespace ReceiverTitleTest_cpp {

namespace {

using sondrix::test::PageHarness;

const CGpsAnaThread::Pacing kFast{0, 2, 0};

CPSignalTitleItem* signalItem(CPMainFrame& frame)
{
    // Null when the title bar has no such item or it is of another class; the tests use the result
    // unchecked.
    return qobject_cast<CPSignalTitleItem*>(
        frame.GetTitlebar()->GetTitleItem(QStringLiteral("signal")));
}

CPSignalFixTitleItem* fixItem(CPMainFrame& frame)
{
    return qobject_cast<CPSignalFixTitleItem*>(
        frame.GetTitlebar()->GetTitleItem(QStringLiteral("signal_fix")));
}

TEST(ReceiverTitleTest, ReplayedCaptureShowsAThreeDimensionalFix)
{
    PageHarness harness;
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    // The cell has to start out closed, or the waits for a change would prove nothing.
    ASSERT_EQ(signalItem(frame)->signal(), CPSignalTitleItem::Closed);
    ASSERT_TRUE(harness.replayCapture(QStringLiteral("nmea/bu353s4.log"), kFast));
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return signalItem(frame)->signal() == CPSignalTitleItem::Fix3D; }));
    EXPECT_EQ(fixItem(frame)->signal(), CPSignalFixTitleItem::Gps);
    const QImage shot = harness.grab();
    harness.savePng(shot, QStringLiteral("frame-480x640-replay"));
    const CPTitleItem* cell = signalItem(frame);
    // Counts only within the cell's own columns and the height of the title bar, so green
    // elsewhere on the page cannot satisfy the check.
    EXPECT_GT(sondrix::test::countPixels(
                  shot, QRect(cell->Left(), 0, cell->Width(), frame.GetTitlebarHeight()),
                  QColor(0x30, 0xc0, 0x40)),
              20)
        << "the green bars of a 3D fix";
    harness.stopReceiver();
    EXPECT_TRUE(PageHarness::waitFor(
        [&] { return signalItem(frame)->signal() == CPSignalTitleItem::Closed; }));
}

TEST(ReceiverTitleTest, DesignedWalkShowsTheFixKindText)
{
    PageHarness harness;
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    QList<sondrix::test::WalkFix> walk = sondrix::test::straightWalk(30.5, 114.3, 5, 1e-5);
    // Quality 2 marks a differential fix in NMEA. It changes the kind shown by one cell, while the
    // other still reports three dimensions.
    for (sondrix::test::WalkFix& fix : walk)
        fix.quality = 2;
    ASSERT_TRUE(
        harness.replayWalk(walk, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC), kFast));
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return fixItem(frame)->signal() == CPSignalFixTitleItem::Dgps; }));
    EXPECT_EQ(fixItem(frame)->ShownString(), QStringLiteral("DGPS"));
    EXPECT_EQ(signalItem(frame)->signal(), CPSignalTitleItem::Fix3D);
}

TEST(ReceiverTitleTest, PseudoTerminalReceiverPlayedByTheTest)
{
    PageHarness harness;
    harness.start(101);
    CPMainFrame& frame = harness.frame();
    platform::PseudoTerminal& receiver = harness.receiverTerminal();
    QList<sondrix::test::WalkFix> walk = sondrix::test::straightWalk(30.5, 114.3, 3, 1e-5);
    walk[0].fixMode = 2;
    walk[1].fixMode = 2;
    walk[2].fixMode = 2;
    // Writes to the terminal directly instead of using the replay helpers. The test asks only that
    // the cell leaves the closed state, not which fix it shows.
    ASSERT_TRUE(
        receiver.write(sondrix::test::nmeaWalk(walk, sondrix::test::liveWalkStart(QTime(8, 0)))));
    EXPECT_TRUE(PageHarness::waitFor(
        [&] { return signalItem(frame)->signal() != CPSignalTitleItem::Closed; }));
    harness.stopReceiver();
}

} // namespace

} // namespace ReceiverTitleTest_cpp

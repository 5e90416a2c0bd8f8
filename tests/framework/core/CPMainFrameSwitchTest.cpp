/*
 * Drives page switches through a real CPMainFrame and checks what a switch, a step back and the
 * removal of a page leave behind. The tests build a PageHarness, register numbered pages, start on
 * one of them and then call SwitchToView, GoBack or GoBackTo. Results are read from the current
 * view, the history, page visibility and a log shared by page hooks and frame signals. Pages are
 * registered before start, and a removed page is checked as deleted after deferred deletions have
 * had a chance to run.
 */
#include "framework/core/CPMainFrame.h"

#include "framework/core/CPSwitchViewMsg.h"
#include "tests/support/PageHarness.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace CPMainFrameSwitchTest_cpp {

namespace {

using sondrix::test::PageHarness;
using sondrix::test::TestPage;

TEST(CPMainFrameSwitchTest, HooksRunInOrderAndATimerLandsInPendingEvents)
{
    PageHarness harness;
    harness.registerTestPage(201, QStringLiteral("A"));
    harness.registerTestPage(202, QStringLiteral("B"));
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    TestPage* b = harness.testPage(202);
    // This is a reference to the harness's own log, so the timer and signal lambdas below append
    // to the list that the page hooks write to. One list gives one total order to compare.
    QStringList& log = harness.hookLog();
    // B arms a timer before it is shown; it can only run in the switch's pending events.
    b->onHook = [&](const QString& hook) {
        if (hook == QLatin1String("slotBeforeShow"))
            QTimer::singleShot(0, [&log] { log.append(QStringLiteral("pending events")); });
    };
    QObject::connect(&frame, &CPMainFrame::SwitchFinished,
                     [&log] { log.append(QStringLiteral("SwitchFinished")); });
    QObject::connect(&frame, &CPMainFrame::hasEndTransition,
                     [&log] { log.append(QStringLiteral("hasEndTransition")); });
    // A fresh message is already Empty, so a type is set here to make the reset checked after the
    // switch observable.
    frame.GetSwitchViewMsg().SetType(CPSwitchViewMsg::MapRect);
    // Drops the entries written while starting on page 201, so that the expected list holds just
    // this switch.
    log.clear();

    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    // The new page is named and prepared before the old one is told to hide. Pending events run
    // between the two before-hooks and the two finish-hooks, and the frame's signals come last,
    // once both pages are done.
    const QStringList expected = {
        "B GetTitleName",   "B UpdateTitleBarPageName", "B slotBeforeShow",
        "A slotBeforeHide", "pending events",           "B slotFinishShow",
        "A slotFinishHide", "SwitchFinished",           "hasEndTransition"};
    EXPECT_EQ(log, expected) << log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(frame.GetSwitchViewMsg().GetType(), CPSwitchViewMsg::Empty);
    EXPECT_EQ(frame.GetCurrentView(), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(harness.testPage(201)->isVisible());

    log.clear();
    // Page 202 is already current, so the second request returns false and runs no hook of either
    // page.
    EXPECT_FALSE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    EXPECT_TRUE(log.isEmpty()) << log.join(QStringLiteral(" | ")).toStdString();
}

TEST(CPMainFrameSwitchTest, ASwitchAskedForDuringASwitchIsRefused)
{
    PageHarness harness;
    harness.registerTestPage(201, QStringLiteral("A"));
    harness.registerTestPage(202, QStringLiteral("B"));
    harness.registerTestPage(203, QStringLiteral("C"));
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    // Starts as true so that false afterwards proves both that the nested call ran and that it was
    // refused.
    bool nestedResult = true;
    harness.testPage(202)->onHook = [&](const QString& hook) {
        if (hook == QLatin1String("slotBeforeShow")) {
            // The zero timer delays the nested request until the outer switch processes its
            // pending events. The request therefore arrives while the outer SwitchToView is still
            // on the call stack.
            QTimer::singleShot(
                0, [&] { nestedResult = frame.SwitchToView(203, CPPageMgr::SlideRight, false); });
        }
    };
    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(frame.GetCurrentView(), harness.testPage(202));
    // Counting the visible pages catches a half-done switch that leaves two pages showing, or
    // none.
    int shown = 0;
    for (const int id : {201, 202, 203})
        shown += harness.testPage(id)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // The refused page 203 must leave no entry, or a later step back would lead to a page that was
    // not shown.
    EXPECT_EQ(frame.getPageMgr().History(), (QList<int>{201, 202}));
    EXPECT_EQ(harness.logLines().filter(QStringLiteral("refused")).size(), 1);
}

TEST(CPMainFrameSwitchTest, GoBackFromTheLeavingPagesOwnHandlerDeletesItAfterwards)
{
    PageHarness harness;
    harness.registerTestPage(201, QStringLiteral("A"));
    harness.registerTestPage(202, QStringLiteral("B"));
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    // The guarded pointer turns null when the page is destroyed, which lets the test watch the
    // deletion without touching freed memory.
    QPointer<TestPage> b = harness.testPage(202);
    bool aliveAtHandlerEnd = false;
    // This runs inside the click delivery of B's own button, so B and the button must outlive
    // GoBack(true), which removes B.
    b->onButton = [&] {
        EXPECT_TRUE(frame.GoBack(true));
        QCoreApplication::processEvents(); // a handler that lets events run is still safe
        // The null test comes first, so the button is reached through the page only if the page
        // still exists.
        aliveAtHandlerEnd = !b.isNull() && b->button()->isEnabled();
    };
    QTest::mouseClick(b->button(), Qt::LeftButton);
    EXPECT_TRUE(aliveAtHandlerEnd);
    EXPECT_EQ(frame.GetCurrentView(), harness.testPage(201));
    // The deletion is due once the handler has returned and events run again, hence the wait
    // instead of a direct check.
    EXPECT_TRUE(PageHarness::waitFor([&] { return b.isNull(); }));
    // The guard is null by now, and a null page maps to type 0.
    EXPECT_EQ(frame.GetTypeFromPage(b), 0);
}

// A switch that removes the page it leaves processes the events posted by then once more, after
// the removal; a switch that keeps the page leaves them to the event loop.
TEST(CPMainFrameSwitchTest, RemovingTheLeftPageProcessesPendingEvents)
{
    for (const bool removeOld : {true, false}) {
        PageHarness harness;
        for (const int id : {201, 202})
            harness.registerTestPage(id);
        harness.start(201);
        CPMainFrame& frame = harness.frame();
        bool ran = false;
        const QMetaObject::Connection posting =
            QObject::connect(&frame, &CPMainFrame::SwitchFinished, [&] {
                // Posted at SwitchFinished, which comes after the switch's own pending events
                // step. The call can run before SwitchToView returns only if events are processed
                // a second time.
                QMetaObject::invokeMethod(
                    &frame, [&] { ran = true; }, Qt::QueuedConnection);
            });
        ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, removeOld));
        EXPECT_EQ(ran, removeOld) << "remove old page " << removeOld;
        QObject::disconnect(posting);
        // Runs a call that is still queued while ran, which it captures by reference, is in scope.
        QCoreApplication::sendPostedEvents();
    }
}

// The history through the frame: switches with effects and the remove-old flag.
TEST(CPMainFrameSwitchTest, HistoryAndRemovalThroughTheFrame)
{
    PageHarness harness;
    for (const int id : {201, 202, 203})
        harness.registerTestPage(id);
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    CPPageMgr& pages = frame.getPageMgr();

    QPointer<CPFormBase> left = frame.GetCurrentView();
    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, true));
    EXPECT_EQ(pages.History(), (QList<int>{201, 202}));
    // The history stores the effect for the way back, so a switch made with SlideRight records
    // SlideLeft.
    EXPECT_EQ(pages.Effects().last(), CPPageMgr::SlideLeft) << "the reverse of effect 2";
    EXPECT_EQ(pages.GetBackPageType(), 201);
    // Carries out the deferred deletions at once, without entering an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(left.isNull()) << "left with removeOld true is deleted";

    QPointer<CPFormBase> kept = frame.GetCurrentView();
    ASSERT_TRUE(frame.SwitchToView(203, CPPageMgr::SlideRight, false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->isVisible());

    // Page 202 was kept by the switch to 203, so going back shows the same object, not a rebuilt
    // one.
    ASSERT_TRUE(frame.GoBack(false));
    EXPECT_EQ(frame.GetCurrentView(), kept.data());
    EXPECT_EQ(pages.History(), (QList<int>{201, 202}));
    ASSERT_TRUE(frame.GoBack(false)); // 201 was deleted: its factory builds it again
    EXPECT_EQ(frame.GetTypeFromPage(frame.GetCurrentView()), 201);
    EXPECT_EQ(pages.History(), (QList<int>{201}));
    EXPECT_FALSE(frame.GoBack(false)); // a single entry: emptied, page 0 names nothing
    EXPECT_TRUE(pages.History().isEmpty());
    // The failed step back empties the history but leaves page 201 on screen.
    EXPECT_EQ(frame.GetTypeFromPage(frame.GetCurrentView()), 201);
}

TEST(CPMainFrameSwitchTest, GoBackToCutsTheHistoryAndDeletesThePageLeft)
{
    PageHarness harness;
    for (const int id : {201, 202, 203})
        harness.registerTestPage(id);
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(frame.SwitchToView(203, CPPageMgr::SlideRight, false));
    QPointer<CPFormBase> left = frame.GetCurrentView();
    // Cuts {201, 202, 203} down to {201} in one step, passing over 202. The page left, 203, is the
    // one deleted.
    EXPECT_TRUE(frame.GoBackTo(201));
    EXPECT_EQ(frame.getPageMgr().History(), (QList<int>{201}));
    EXPECT_EQ(frame.GetTypeFromPage(frame.GetCurrentView()), 201);
    EXPECT_TRUE(PageHarness::waitFor([&] { return left.isNull(); }));
    EXPECT_TRUE(frame.GoBackTo(999)); // not in the history: the page on top is current
    EXPECT_EQ(frame.getPageMgr().History(), (QList<int>{201}));
}

} // namespace

} // namespace CPMainFrameSwitchTest_cpp

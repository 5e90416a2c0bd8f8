// A box a page shows as it opens: from its slotFinishShow, from the switch's pending events
// (what a queued signal brings) or from its slotBeforeShow. It stands over the page on screen,
// every point of its buttons takes a tap, Return and Escape end it, and once it is closed the page
// is current and Back leaves it, at both screen sizes.

#include "framework/core/CPMainFrame.h"

#include "framework/widgets/CPMsgDialog.h"
#include "tests/support/BoxUser.h"
#include "tests/support/PageHarness.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace CPMainFrameOpeningBoxTest_cpp {

namespace {

using sondrix::test::BoxUser;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;
using sondrix::test::TestPage;

void showBox()
{
    CPMsgDialog box(QStringLiteral("The settings could not be read."));
    box.AddButton(QStringLiteral("OK"));
    g_MainFrm->ShowMessageBox(&box);
}

struct Case
{
    const char* name;
    const char* hook; // the hook of the page opened that shows the box
    bool queued;      // the hook posts the box to the switch's pending events
    BoxUser::Answer answer;
    int result;        // the box's result after the answer
    const char* under; // the page the box stands over
};

const Case kCases[] = {
    {"finish show, a tap on OK", "slotFinishShow", false, BoxUser::Answer::Tap, 0, "B"},
    {"finish show, Return", "slotFinishShow", false, BoxUser::Answer::Return, 0, "B"},
    {"finish show, Escape", "slotFinishShow", false, BoxUser::Answer::Escape, -1, "B"},
    {"pending events, a tap on OK", "slotBeforeShow", true, BoxUser::Answer::Tap, 0, "B"},
    {"before show, a tap on OK", "slotBeforeShow", false, BoxUser::Answer::Tap, 0, "A"},
};

class CPMainFrameOpeningBoxTest : public testing::TestWithParam<QSize>
{};

TEST_P(CPMainFrameOpeningBoxTest, TheBoxStandsOverThePageOnScreenAndBackLeavesAfterIt)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HarnessOptions options;
        options.screen = GetParam();
        PageHarness harness(options);
        harness.registerTestPage(201, QStringLiteral("A"));
        harness.registerTestPage(202, QStringLiteral("B"));
        harness.start(201);
        CPMainFrame& frame = harness.frame();
        TestPage* a = harness.testPage(201);
        TestPage* b = harness.testPage(202);
        bool shown = false;
        b->onHook = [&](const QString& hook) {
            if (shown || hook != QLatin1String(c.hook))
                return;
            shown = true;
            if (c.queued)
                QTimer::singleShot(0, [] { showBox(); });
            else
                showBox();
        };
        BoxUser user(c.answer);
        ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
        ASSERT_TRUE(PageHarness::waitFor([&] { return user.seen() && !frame.IsSwitching(); }));
        const TestPage* under = QLatin1String(c.under) == QLatin1String("A") ? a : b;
        EXPECT_EQ(user.hostClass(), QString::fromLatin1(under->metaObject()->className()));
        EXPECT_TRUE(user.hostShown()) << "the box lay on a page off the screen";
        EXPECT_EQ(user.lostPoints().join(QStringLiteral("; ")).toStdString(), "");
        EXPECT_TRUE(user.closed()) << "the answer left the box running";
        EXPECT_EQ(user.result(), c.result);
        // The box is on screen over the page: the page's own colour is not where the box is.
        const QRect ok = user.firstButton();
        ASSERT_FALSE(ok.isEmpty());
        EXPECT_NE(user.screen().pixelColor(ok.center() - QPoint(0, ok.height())), under->fill())
            << "the page is drawn where the box is";

        EXPECT_EQ(frame.GetCurrentView(), b);
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(a->isVisible());
        PageHarness::tap(b->button()); // the page takes taps again
        EXPECT_TRUE(frame.GoBack(false)) << "Back after the box";
        EXPECT_EQ(frame.GetCurrentView(), a);
        EXPECT_TRUE(harness.logLines().filter(QStringLiteral("refused")).isEmpty())
            << harness.logLines().filter(QStringLiteral("refused")).join(u'\n').toStdString();
    }
}

// The hooks still run in their order around a box from slotFinishShow, the old page's hide hook
// before the box's loop, so that the box holds no switch open.
TEST(CPMainFrameOpeningBoxOrderTest, TheSwitchEndsBeforeTheBoxRuns)
{
    PageHarness harness;
    harness.registerTestPage(201, QStringLiteral("A"));
    harness.registerTestPage(202, QStringLiteral("B"));
    harness.start(201);
    CPMainFrame& frame = harness.frame();
    QStringList& log = harness.hookLog();
    harness.testPage(202)->onHook = [&](const QString& hook) {
        if (hook == QLatin1String("slotFinishShow"))
            showBox();
    };
    QObject::connect(&frame, &CPMainFrame::SwitchFinished,
                     [&log] { log.append(QStringLiteral("SwitchFinished")); });
    harness.answerNextBox(QStringLiteral("OK"), [&](CPMsgDialog*) {
        log.append(frame.IsSwitching() ? QStringLiteral("box, switching") : QStringLiteral("box"));
    });
    log.clear();
    ASSERT_TRUE(frame.SwitchToView(202, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(harness.boxAnswered());
    const QStringList expected = {
        "B GetTitleName",   "B UpdateTitleBarPageName", "B slotBeforeShow", "A slotBeforeHide",
        "B slotFinishShow", "A slotFinishHide",         "SwitchFinished",   "box"};
    EXPECT_EQ(log, expected) << log.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(frame.GetCurrentView(), harness.testPage(202));
}

INSTANTIATE_TEST_SUITE_P(Screens, CPMainFrameOpeningBoxTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace

} // namespace CPMainFrameOpeningBoxTest_cpp

/*
 * Checks CPPageMgr's history, its page factories and the pruning of spare pages. The history and
 * factory rules are tested mostly on a bare manager, while pruning and a failing factory go
 * through a frame from PageHarness. Two tables drive the larger tests, with the row name printed
 * on failure. GetPageFromType creates a page on first request, and a removed page leaves the
 * manager at once but is destroyed later, so the tests hold pages in QPointer and send the
 * deferred deletions before checking for null.
 */
#include "framework/core/CPPageMgr.h"

#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "tests/support/PageHarness.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace CPPageMgrTest_cpp {

namespace {

using sondrix::test::PageHarness;
using Effect = CPPageMgr::SwitchEffect;

// History operations on a fresh manager; each row replays pushes, then one question.
struct HistoryCase
{
    const char* name;
    // Pushed in this order, so the last pair is the top of the history, except that repeating the
    // id on top adds nothing.
    std::vector<std::pair<int, Effect>> pushes;
    enum Op
    {
        Back,
        BackTo
    } op;
    // Read by the BackTo rows; the Back rows set it to 0.
    int backToType;
    // The id the call returns, which is the new top, or 0 when the history is empty.
    int expectedTop;
    Effect expectedEffect;
    std::vector<int> expectedHistory;
};

// The two operations hand out different effects. Back from 101, 102, 103 pops 103 and gives 103's
// effect, Fade, with 102 on top. BackTo gives the effect stored with the entry it stops at: for
// 101, 102, 101, 103 it drops 103, stops at the later 101 and gives that entry's Fade, not 103's
// SlideRight.
const HistoryCase kHistoryCases[] = {
    {"same id twice keeps one entry and the first effect",
     {{7, CPPageMgr::SlideRight}, {7, CPPageMgr::SlideLeft}},
     HistoryCase::BackTo,
     7,
     7,
     CPPageMgr::SlideRight,
     {7}},
    {"back from three hands out the effect of the popped entry",
     {{101, CPPageMgr::NoEffect}, {102, CPPageMgr::SlideLeft}, {103, CPPageMgr::Fade}},
     HistoryCase::Back,
     0,
     102,
     CPPageMgr::Fade,
     {101, 102}},
    {"back from one empties the history",
     {{101, CPPageMgr::SlideLeft}},
     HistoryCase::Back,
     0,
     0,
     CPPageMgr::SlideLeft,
     {}},
    {"back on an empty history", {}, HistoryCase::Back, 0, 0, CPPageMgr::NoEffect, {}},
    {"back to the latest of a repeated id",
     {{101, CPPageMgr::NoEffect},
      {102, CPPageMgr::SlideLeft},
      {101, CPPageMgr::Fade},
      {103, CPPageMgr::SlideRight}},
     HistoryCase::BackTo,
     101,
     101,
     CPPageMgr::Fade,
     {101, 102, 101}},
    {"back to an id not in the history changes nothing",
     {{101, CPPageMgr::NoEffect}, {102, CPPageMgr::SlideLeft}, {103, CPPageMgr::SlideRight}},
     HistoryCase::BackTo,
     999,
     103,
     CPPageMgr::NoEffect,
     {101, 102, 103}},
    {"back to on an empty history", {}, HistoryCase::BackTo, 101, 0, CPPageMgr::NoEffect, {}},
};

TEST(CPPageMgrTest, HistoryTable)
{
    for (const HistoryCase& row : kHistoryCases) {
        // A new manager per row keeps one row's history out of the next.
        CPPageMgr pages;
        for (const auto& [type, effect] : row.pushes)
            pages.SetCurrentPage(type, effect);
        Effect effect = CPPageMgr::NoEffect;
        const int top = row.op == HistoryCase::Back ? pages.GoBack(effect)
                                                    : pages.GoBackTo(row.backToType, effect);
        EXPECT_EQ(top, row.expectedTop) << row.name;
        EXPECT_EQ(effect, row.expectedEffect) << row.name;
        const QList<int> history = pages.History();
        // Converted to a vector so that it can be compared with the table's type.
        EXPECT_EQ(std::vector<int>(history.begin(), history.end()), row.expectedHistory)
            << row.name;
    }
}

TEST(CPPageMgrTest, ReverseEffects)
{
    EXPECT_EQ(CPPageMgr::ReverseEffect(CPPageMgr::SlideLeft), CPPageMgr::SlideRight);
    EXPECT_EQ(CPPageMgr::ReverseEffect(CPPageMgr::SlideRight), CPPageMgr::SlideLeft);
    EXPECT_EQ(CPPageMgr::ReverseEffect(CPPageMgr::Fade), CPPageMgr::Fade);
    EXPECT_EQ(CPPageMgr::ReverseEffect(CPPageMgr::NoEffect), CPPageMgr::NoEffect);
    // A value outside the enumeration falls back to NoEffect.
    EXPECT_EQ(CPPageMgr::ReverseEffect(static_cast<Effect>(9)), CPPageMgr::NoEffect);
}

// Pruning through the frame: the pages created, the top of the history, the page to keep.
struct PruneCase
{
    const char* name;
    // Ids in the order in which the pages are created, which need not be ascending.
    std::vector<int> created;
    // The id pushed as the only history entry; 0 leaves the history empty.
    int top;
    // Passed to RemoveAllButNeededPages as the page to spare; 0 names no page.
    int keep;
    std::vector<int> removed;
};

// In the last row eight pages exist and 108 is on top, so 106 and 107 go and six stay. In the
// second row 180 is spared as the top, and 182 alone goes. Pages 100, 103, 104, 105 and 500
// survive wherever they appear, without being the top or the page to keep. With four pages nothing
// goes, even with no top and no page to keep.
const PruneCase kPruneCases[] = {
    {"every page protected", {100, 101, 103, 104, 105, 240, 500}, 101, 240, {}},
    {"stops once fewer than five remain", {100, 103, 104, 105, 180, 182, 500}, 180, 240, {182}},
    {"four pages are never pruned", {101, 102, 106, 107}, 0, 0, {}},
    {"spare pages go in ascending id, the top stays",
     {100, 103, 104, 105, 500, 106, 107, 108},
     108,
     0,
     {106, 107}},
};

TEST(CPPageMgrTest, PruningTableThroughTheFrame)
{
    for (const PruneCase& row : kPruneCases) {
        PageHarness harness;
        for (const int id : row.created)
            harness.registerTestPage(id);
        CPPageMgr& pages = harness.frame().getPageMgr();
        std::vector<QPointer<CPFormBase>> held;
        // Asking for a page makes the manager build it, and the guarded pointers later tell which
        // ones were destroyed.
        for (const int id : row.created)
            held.emplace_back(pages.GetPageFromType(id));
        if (row.top != 0)
            pages.SetCurrentPage(row.top, CPPageMgr::SlideLeft);
        harness.frame().RemoveAllButNeededPages(row.keep);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (size_t i = 0; i < row.created.size(); ++i) {
            const int id = row.created[i];
            const bool expectRemoved =
                std::find(row.removed.begin(), row.removed.end(), id) != row.removed.end();
            EXPECT_EQ(held[i].isNull(), expectRemoved) << row.name << ": page " << id;
        }
        // The count drops by the number removed, for example from 8 to 6 in the last row.
        EXPECT_EQ(pages.PageCount(), static_cast<int>(row.created.size() - row.removed.size()))
            << row.name;
        // Pruning removes pages, not history entries.
        EXPECT_EQ(pages.History().size(), row.top != 0 ? 1 : 0) << row.name;
    }
}

// Pruning that removed a page processes the pending events once; pruning that removed nothing
// leaves them for the event loop. A page that asks for pruning from its own handler survives it.
TEST(CPPageMgrTest, PruningThatRemovedAPageProcessesPendingEvents)
{
    // Row 1 removes one page and row 2 removes none, which are the two cases to tell apart.
    for (const PruneCase& row : {kPruneCases[1], kPruneCases[2]}) {
        PageHarness harness;
        for (const int id : row.created)
            harness.registerTestPage(id);
        CPPageMgr& pages = harness.frame().getPageMgr();
        QPointer<CPFormBase> asking;
        // Ends up as the last page created, 500 or 107. Both survive their row, which matters
        // because Qt drops a queued call whose receiver is destroyed.
        for (const int id : row.created)
            asking = pages.GetPageFromType(id);
        if (row.top != 0)
            pages.SetCurrentPage(row.top, CPPageMgr::SlideLeft);
        bool ran = false;
        QMetaObject::invokeMethod(
            asking, [&] { ran = true; }, Qt::QueuedConnection);
        harness.frame().RemoveAllButNeededPages(row.keep);
        EXPECT_EQ(ran, !row.removed.empty()) << row.name;
        // Delivers the call left over in the row without removals, while ran still exists.
        QCoreApplication::sendPostedEvents();
    }

    // The asking page removes itself among the others, from inside its own event.
    PageHarness harness;
    // Nothing is on top and no page is named to keep, so 106 and 107 are both spare and five of
    // the seven remain.
    const std::vector<int> created{100, 103, 104, 105, 106, 107, 500};
    for (const int id : created)
        harness.registerTestPage(id);
    CPPageMgr& pages = harness.frame().getPageMgr();
    for (const int id : created)
        pages.GetPageFromType(id);
    QPointer<CPFormBase> asking = pages.GetPageFromType(106);
    bool survived = false;
    // Queued on page 106 itself, so the pruning that removes this page runs inside an event the
    // page is handling.
    QMetaObject::invokeMethod(
        asking,
        [&] {
            harness.frame().RemoveAllButNeededPages(0);
            survived = !asking.isNull();
        },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(survived);
    // The manager has already let go of both pages, although the asking page is destroyed only by
    // the next step.
    EXPECT_EQ(pages.PageCount(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(asking.isNull());
}

TEST(CPPageMgrTest, NullFactoryIsLoggedLeavesHistoryAndIsAskedAgain)
{
    PageHarness harness;
    harness.start(101);
    int calls = 0;
    bool giveNull = true;
    harness.registerPage(7, [&]() -> CPFormBase* {
        // Counts the requests, to show that a failure is not remembered as the final answer for
        // this id.
        ++calls;
        return giveNull ? nullptr
                        : new sondrix::test::TestPage(QStringLiteral("Seven"), Qt::red, nullptr);
    });
    const QList<int> before = harness.frame().getPageMgr().History();
    EXPECT_FALSE(harness.frame().SwitchToView(7, CPPageMgr::SlideRight, false));
    EXPECT_EQ(harness.frame().getPageMgr().History(), before);
    EXPECT_EQ(harness.frame().GetTypeFromPage(harness.frame().GetCurrentView()), 101);
    const QStringList log = harness.logLines();
    // Compares a whole log line, so the prefix and the two spaces after the id count.
    EXPECT_TRUE(log.contains(QStringLiteral("Critical: Can not create page:7  Memory Out!")))
        << log.join('\n').toStdString();

    giveNull = false;
    EXPECT_TRUE(harness.frame().SwitchToView(7, CPPageMgr::SlideRight, false));
    // One call for the failed switch and one for the successful switch.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(harness.frame().getPageMgr().History(), (QList<int>{101, 7}));
}

TEST(CPPageMgrTest, RemovedPageIsBuiltAnewAndUnregisteredIdGivesNull)
{
    CPPageMgr pages;
    int built = 0;
    pages.RegisterPage(3, [&built] {
        ++built;
        return new sondrix::test::TestPage(QStringLiteral("Three"), Qt::blue, nullptr);
    });
    QPointer<CPFormBase> first = pages.GetPageFromType(3);
    // The second request returns the page already built, so the factory has run once so far.
    EXPECT_EQ(pages.GetPageFromType(3), first.data());
    EXPECT_EQ(pages.GetTypeFromPage(first), 3);
    pages.RemovePage(3);
    // The object still exists here, but the manager no longer knows it and answers 0.
    EXPECT_EQ(pages.GetTypeFromPage(first), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(pages.GetPageFromType(3), nullptr);
    // The second build comes from asking again after the removal; the factory outlives the page it
    // made.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pages.GetPageFromType(4), nullptr);
    pages.UnregisterPage(3);
    EXPECT_NE(pages.GetPageFromType(3), nullptr); // a created page stays
}

} // namespace

} // namespace CPPageMgrTest_cpp

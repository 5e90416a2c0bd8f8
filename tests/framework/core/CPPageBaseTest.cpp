/*
 * Checks the page base classes: show and hide effects, change signals, embedded widgets and edge
 * cases of CPFormBase. EffectPage makes the effect methods callable from the tests, and the
 * kEffects table pairs each call with the position, opacity and z value it must produce. Adding an
 * effect puts an animation into the page's group, StartTransition runs the group, and end values
 * are read after the group has stopped. Two tests share the table, one of them by row index.
 */
#include "framework/core/CPPageBase.h"

#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPTitleBar.h"
#include "framework/widgets/CPTitleItem.h"
#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"

#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace CPPageBaseTest_cpp {

namespace {

// Exposes the effects; a 240 x 300 page with one 50 x 40 widget at (30, 60).
class EffectPage : public CPPageBase
{
public:
    // These sizes give the table its numbers. Off-screen left is x = -50 (minus the widget's
    // width), right is x = 240 (the page's width), top is y = -40 (minus the widget's height) and
    // bottom is y = 300 (the page's height).
    EffectPage()
    {
        resize(240, 300);
        widget = new QGraphicsWidget(this);
        widget->setGeometry(30, 60, 50, 40);
    }
    using CPPageBase::AddHideFadeOutEffect;
    using CPPageBase::AddHideSlideToBottomEffect;
    using CPPageBase::AddHideSlideToLeftEffect;
    using CPPageBase::AddHideSlideToRightEffect;
    using CPPageBase::AddHideSlideToTopEffect;
    using CPPageBase::AddShowFadeInEffect;
    using CPPageBase::AddShowSlideFromBottomEffect;
    using CPPageBase::AddShowSlideFromLeftEffect;
    using CPPageBase::AddShowSlideFromRightEffect;
    using CPPageBase::AddShowSlideFromTopEffect;
    using CPPageBase::StartTransition;

    QGraphicsWidget* widget;
};

// One effect and its expected outcome. The start values are compared right after StartTransition,
// the end values once the transition has stopped.
struct EffectCase
{
    const char* name;
    // Takes the page as an argument so that a row can be applied to a fresh page in more than one
    // test.
    std::function<void(EffectPage&)> add;
    QPointF startPos;
    QPointF endPos;
    qreal startOpacity;
    qreal endOpacity;
    qreal z; // show effects lift the widget to 1.0
};

// The order of the rows matters, because the cache test picks them by index. Show rows end at the
// widget's own place (30, 60) and hide rows start there. The slides keep one opacity throughout,
// while the two fades keep the position and change the opacity.
const EffectCase kEffects[] = {
    {"show from left",
     [](EffectPage& p) { p.AddShowSlideFromLeftEffect(p.widget, 0.5f); },
     {-50, 60},
     {30, 60},
     0.5,
     0.5,
     1.0},
    {"show from right",
     [](EffectPage& p) { p.AddShowSlideFromRightEffect(p.widget, 0.8f); },
     {240, 60},
     {30, 60},
     0.8,
     0.8,
     1.0},
    {"show from top",
     [](EffectPage& p) { p.AddShowSlideFromTopEffect(p.widget, 1.0f); },
     {30, -40},
     {30, 60},
     1.0,
     1.0,
     1.0},
    {"show from bottom",
     [](EffectPage& p) { p.AddShowSlideFromBottomEffect(p.widget, 1.0f); },
     {30, 300},
     {30, 60},
     1.0,
     1.0,
     1.0},
    {"fade in",
     [](EffectPage& p) { p.AddShowFadeInEffect(p.widget); },
     {30, 60},
     {30, 60},
     0.0,
     1.0,
     1.0},
    {"hide to left",
     [](EffectPage& p) { p.AddHideSlideToLeftEffect(p.widget); },
     {30, 60},
     {-50, 60},
     1.0,
     1.0,
     0.0},
    {"hide to right",
     [](EffectPage& p) { p.AddHideSlideToRightEffect(p.widget); },
     {30, 60},
     {240, 60},
     1.0,
     1.0,
     0.0},
    {"hide to top",
     [](EffectPage& p) { p.AddHideSlideToTopEffect(p.widget); },
     {30, 60},
     {30, -40},
     1.0,
     1.0,
     0.0},
    {"hide to bottom",
     [](EffectPage& p) { p.AddHideSlideToBottomEffect(p.widget); },
     {30, 60},
     {30, 300},
     1.0,
     1.0,
     0.0},
    {"fade out",
     [](EffectPage& p) { p.AddHideFadeOutEffect(p.widget); },
     {30, 60},
     {30, 60},
     1.0,
     0.0,
     0.0},
};

TEST(CPPageBaseTest, EffectsStartAndEndAtTheTablesPositionsAndOpacities)
{
    // One page per row, all running at once: the rows share the 250 ms of the animations.
    std::vector<std::unique_ptr<EffectPage>> pages;
    for (const EffectCase& row : kEffects) {
        // The pages live in the vector until the test ends, so their animations can run side by
        // side. They are held by pointer because a QObject can be neither copied nor moved.
        pages.push_back(std::make_unique<EffectPage>());
        EffectPage& page = *pages.back();
        row.add(page);
        page.StartTransition();
        EXPECT_TRUE(page.isTransitionRunning()) << row.name;
        // No events have been processed since the start, so the animation has not advanced and the
        // widget still stands at its start value.
        EXPECT_NEAR(page.widget->pos().x(), row.startPos.x(), 1e-9) << row.name;
        EXPECT_NEAR(page.widget->pos().y(), row.startPos.y(), 1e-9) << row.name;
        // The effect takes a float, and 0.8f differs from the double 0.8 by about 1e-8, so an
        // exact comparison would fail.
        EXPECT_NEAR(page.widget->opacity(), row.startOpacity, 1e-6) << row.name;
        EXPECT_EQ(page.widget->zValue(), row.z) << row.name;
    }
    // Stops the test on a timeout, since end positions mean nothing while an animation still runs.
    ASSERT_TRUE(sondrix::test::PageHarness::waitFor([&] {
        return std::none_of(pages.begin(), pages.end(),
                            [](const auto& page) { return page->isTransitionRunning(); });
    }));
    for (size_t i = 0; i < pages.size(); ++i) {
        // Pages were added in table order, so page i belongs to row i.
        const EffectCase& row = kEffects[i];
        EXPECT_EQ(pages[i]->widget->pos(), row.endPos) << row.name;
        EXPECT_NEAR(pages[i]->widget->opacity(), row.endOpacity, 1e-6) << row.name;
    }
}

// The slide from the right prepares the widget without touching its cache mode; the other
// show effects switch the cache off, and hide effects leave the widget as it is.
TEST(CPPageBaseTest, ShowEffectsSwitchTheCacheOffExceptTheSlideFromTheRight)
{
    const struct
    {
        size_t effect; // row of kEffects
        QGraphicsItem::CacheMode after;
    } rows[] = {
        {0, QGraphicsItem::NoCache},
        {1, QGraphicsItem::DeviceCoordinateCache},
        {2, QGraphicsItem::NoCache},
        {3, QGraphicsItem::NoCache},
        {4, QGraphicsItem::NoCache},
        {5, QGraphicsItem::DeviceCoordinateCache},
        {9, QGraphicsItem::DeviceCoordinateCache},
    };
    for (const auto& row : rows) {
        EffectPage page;
        // NoCache is the default of a graphics item, so a cache is set first to make switching it
        // off visible.
        page.widget->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        // The transition is not started: the cache mode already changes when the effect is added.
        kEffects[row.effect].add(page);
        EXPECT_EQ(page.widget->cacheMode(), row.after) << kEffects[row.effect].name;
    }
}

TEST(CPPageBaseTest, EffectsStayInTheGroupAndRunAgain)
{
    EffectPage page;
    page.AddHideSlideToLeftEffect(page.widget);
    page.StartTransition();
    // Connecting after the start loses nothing, because the animation needs events to finish and
    // the first ones run inside wait.
    QSignalSpy finished(&page, &CPPageBase::transitionFinished);
    ASSERT_TRUE(finished.wait(sondrix::test::kPatienceMs));
    // Puts the widget back, otherwise it would already be at the end position and the second run
    // would prove nothing.
    page.widget->setPos(30, 60);
    // No effect is added again, so this run depends on the group having kept the first one.
    page.StartTransition();
    ASSERT_TRUE(finished.wait(sondrix::test::kPatienceMs));
    EXPECT_EQ(page.widget->pos(), QPointF(-50, 60));
}

TEST(CPPageBaseTest, FlagsSignalOnlyOnChange)
{
    EffectPage page;
    QSignalSpy fill(&page, &CPPageBase::FillAllSpaceChanged);
    QSignalSpy bar(&page, &CPPageBase::ShowTitlebarChanged);
    page.SetFillAllSpace(true);
    page.SetFillAllSpace(true);
    EXPECT_EQ(fill.count(), 1);
    EXPECT_TRUE(page.IsFillAllSpace());
    // The title bar flag starts as true, so this call is silent and the one signal counted comes
    // from the change to false.
    page.SetShowTitlebar(true); // already true
    page.SetShowTitlebar(false);
    EXPECT_EQ(bar.count(), 1);
    EXPECT_FALSE(page.MainWindowIsActived()) << "no frame";
    EXPECT_EQ(page.GetDoc(), nullptr);
}

TEST(CPPageBaseTest, AddWidgetReusesTheProxyAndRemoveSchedulesIt)
{
    EffectPage page;
    auto* widget = new QWidget;
    QGraphicsProxyWidget* proxy = page.AddWidget(widget);
    ASSERT_NE(proxy, nullptr);
    // Adding the same widget twice must not embed it a second time, so the first proxy is handed
    // back.
    EXPECT_EQ(page.AddWidget(widget), proxy);
    EXPECT_EQ(page.GetProxyWidget(widget), proxy);
    EXPECT_EQ(page.GetProxyWidget(nullptr), nullptr);
    QPointer<QGraphicsProxyWidget> guard(proxy);
    page.RemoveWidget(widget);
    // The proxy leaves the page at once but is destroyed later, so it can still be read here. The
    // deferred deletion below then clears the guard.
    EXPECT_EQ(proxy->parentItem(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(CPFormBaseTest, EdgeCases)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    // A height of 0 is ignored and the items keep having no size hint.
    CPFormBase::ReSetComboxItemHeight(0, &combo);
    EXPECT_FALSE(combo.model()->data(combo.model()->index(0, 0), Qt::SizeHintRole).isValid());
    // A null combo box is accepted and nothing happens.
    CPFormBase::ReSetComboxItemHeight(24, nullptr);
    CPFormBase::ReSetComboxItemHeight(24, &combo);
    for (int row = 0; row < 2; ++row) {
        // The height is the one passed in; the width of 100 is supplied by the method.
        EXPECT_EQ(combo.model()->data(combo.model()->index(row, 0), Qt::SizeHintRole).toSize(),
                  QSize(100, 24));
    }

    CPFormBase page;
    page.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    // A sheet that cannot be found clears the style set before instead of keeping it.
    page.setFormStyleSheet(QStringLiteral(":/no/such/sheet.qss"));
    EXPECT_TRUE(page.styleSheet().isEmpty());
    EXPECT_TRUE(page.GetTitleName().isEmpty());
    EXPECT_EQ(page.GetDoc(), nullptr);
    EXPECT_FALSE(page.saveToImage(QStringLiteral("x.png")));
    EXPECT_EQ(page.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
}

TEST(CPFormBaseTest, UntitledPageShowsAnEmptyCaptureItem)
{
    sondrix::test::PageHarness harness;
    harness.registerPage(300, [] { return new CPFormBase; });
    harness.start(101);
    ASSERT_TRUE(harness.frame().SwitchToView(300, CPPageMgr::SlideRight, false));
    // The base page has an empty title, and the capture item must show that rather than text left
    // from the page before.
    EXPECT_TRUE(harness.frame()
                    .GetTitlebar()
                    ->GetTitleItem(QStringLiteral("capture"))
                    ->ShownString()
                    .isEmpty());
}

} // namespace

} // namespace CPPageBaseTest_cpp

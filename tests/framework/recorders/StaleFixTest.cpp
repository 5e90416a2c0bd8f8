#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/NaviState.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "platform/PseudoTerminal.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/PageHarness.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace StaleFixTest_cpp {

namespace {

using sondrix::test::ClockBracket;
using sondrix::test::PageHarness;
using sondrix::test::WalkFix;

const QString kNoFixText = QStringLiteral("     -  -");
const QDateTime kWalkStart = sondrix::test::liveWalkStart(QTime(8, 0));

// A receiver on a pseudo-terminal whose sentences the test writes, one burst at a time; the
// port stays open when the test stops writing.
class StaleFixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.start(101);
        receiver = &harness.receiverTerminal();
    }
    void TearDown() override { harness.stopReceiver(); }

    CPDocument& doc() { return harness.document(); }
    CGPSMan& gps() { return *doc().GetGpsMain(); }
    CPSignalTitleItem* signalItem()
    {
        return qobject_cast<CPSignalTitleItem*>(
            harness.frame().GetTitlebar()->GetTitleItem(QStringLiteral("signal")));
    }

    // Epochs first .. first + count - 1 of a walk north at 1 m/s, one second apart.
    bool send(int first, int count)
    {
        QList<WalkFix> walk = sondrix::test::straightWalk(30.5 + first * 1e-5, 114.3, count, 1e-5);
        for (WalkFix& fix : walk)
            fix.speedKnots = 1.94;
        return receiver->write(sondrix::test::nmeaWalk(walk, kWalkStart.addSecs(first)));
    }
    bool waitForFix()
    {
        return PageHarness::waitFor([&] { return gps().IsGPSNormal(); });
    }
    // Waits for the manager to give the fix up; returns the milliseconds it took.
    qint64 waitForNoFix()
    {
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(PageHarness::waitFor([&] { return !gps().IsGPSNormal(); }));
        return waited.elapsed();
    }

    PageHarness harness;
    platform::PseudoTerminal* receiver = nullptr;
};

TEST_F(StaleFixTest, StoppedFeedTurnsEveryIndicatorToNoFix)
{
    NaviState* navi = NaviState::Inst();
    navi->SetNavPt(114.3, 30.51, QStringLiteral("Target"));
    navi->StartNavi();
    ASSERT_TRUE(send(0, 4));
    ASSERT_TRUE(waitForFix());
    ASSERT_TRUE(
        PageHarness::waitFor([&] { return signalItem()->signal() == CPSignalTitleItem::Fix3D; }));
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return CPRlTimeParamCalc::GetInfo(InfoDistance) != kNoFixText; }));
    EXPECT_NE(CPRlTimeParamCalc::GetInfo(InfoSpeed), kNoFixText);

    // The sentences stop; the port stays open.
    const qint64 took = waitForNoFix();
    EXPECT_LT(took, CGPSMan::kStaleFixMs + 3000) << "no fix within a few epochs";
    EXPECT_TRUE(gps().isRunning()) << "the port is still open";
    CPGpsInfo held;
    EXPECT_FALSE(gps().GetGPSInfo(held));
    EXPECT_EQ(held.dSpeed, 0.0);
    EXPECT_FALSE(gps().IsValidGpsData());
    EXPECT_TRUE(gps().isNoGpsData());
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return signalItem()->signal() == CPSignalTitleItem::NoFix;
    })) << "title bar signal "
        << signalItem()->signal();
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoSpeed), kNoFixText);
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoLatitude), kNoFixText);
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoDistance), kNoFixText);
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoBearing), kNoFixText);
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoTarget), QStringLiteral("Target"));

    // Sentences again: the fix and the navigation values come back.
    ASSERT_TRUE(send(10, 3));
    ASSERT_TRUE(waitForFix());
    EXPECT_TRUE(PageHarness::waitFor(
        [&] { return CPRlTimeParamCalc::GetInfo(InfoDistance) != kNoFixText; }));
    navi->StopNavi();
}

TEST_F(StaleFixTest, StaleFixAveragingCountsOnlyFreshFixes)
{
    ASSERT_TRUE(send(0, 3));
    ASSERT_TRUE(waitForFix());
    CPPointRecorder* point = doc().GetRecordCtrl()->GetPointRecorder();
    ClockBracket started;
    ASSERT_EQ(point->Start(), ERR_THREAD_OK);
    waitForNoFix();
    const int averaged = point->GetAveragedCount();
    const int observed = point->GetPoint().m_observeTime;
    started.close();
    // The recorder's seconds, as many as its clock can have shown since the start.
    EXPECT_LE(observed, started.secondsBetween());
    // Seconds without a fix neither add fixes nor averaging time. The recorder looks on its own
    // 1 s timer and a look that adds nothing leaves no sign: the check spans two looks. A busy
    // machine can only make it pass wrongly, never fail.
    PageHarness::pause(2500);
    EXPECT_EQ(point->GetAveragedCount(), averaged);
    EXPECT_EQ(point->GetPoint().m_observeTime, observed);
    EXPECT_EQ(point->Stop(), true);
}

TEST_F(StaleFixTest, StaleFixRecordingByTimeAddsNoVertex)
{
    doc().GetSettings().SetGisLineMode(GisModeTime);
    doc().GetSettings().SetGisTimePara(1);
    ASSERT_TRUE(send(0, 3));
    ASSERT_TRUE(waitForFix());
    CPLineRecorder* line = doc().GetRecordCtrl()->GetLineRecorder();
    ASSERT_EQ(line->Start(), ERR_THREAD_OK);
    ASSERT_TRUE(send(3, 3));
    ASSERT_TRUE(PageHarness::waitFor([&] { return line->GetLine().m_count >= 2; }));
    waitForNoFix();
    const auto vertices = line->GetLine().m_count;
    const int observed = line->GetLine().m_observeTime;
    PageHarness::pause(2500); // two of the recorder's looks, as above
    EXPECT_EQ(line->GetLine().m_count, vertices);
    EXPECT_EQ(line->GetLine().m_observeTime, observed);
    // The feed comes back: vertices follow the new fixes again.
    ASSERT_TRUE(send(20, 4));
    EXPECT_TRUE(PageHarness::waitFor([&] { return line->GetLine().m_count > vertices; }));
    EXPECT_TRUE(line->Stop());
}

} // namespace

} // namespace StaleFixTest_cpp

// The shell joined to the document's record controller: its recording question and the
// recorders' photos reaching the photo page.

#include "app/shell/PageRegistry.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "tests/app/CountingPage.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

namespace RecordControllerJoinTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// Reaches the recorders' picture hand-over as a recorder saving an object with photos does.
class PhotoSendingRecorder : public CPGisRecorder
{
public:
    using CPGisRecorder::SendPicToShow;
    // The tests call SendPicToShow as a static member, so no recorder object is created and the
    // answers of these stubs play no part.
    void OnCurPrjChaged() override {}
    ERR_THREAD Start() override { return ERR_THREAD_OK; }
    bool Stop() override { return true; }
    bool isStart() override { return false; }
    bool Save(bool) override { return true; }
    bool Delete() override { return true; }
};

class RecordControllerJoinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = QSize(240, 320);
        m_harness = std::make_unique<PageHarness>(options);
        // Registering comes before the start, so the frame gets counting pages for these ids: 103
        // to 105 note stop requests and 140 keeps the photos it is sent.
        for (int id : {101, 103, 104, 105, 140})
            m_harness->registerPage(id, [id] { return new CountingPage(id); });
        m_harness->start(101);
        PageRegistry::ConnectRecordController();
    }
    void TearDown() override
    {
        // The recording query and the photo callback are static and would outlive this test, so
        // both are cleared before the frame goes.
        PageRegistry::SetRecordingQuery(nullptr);
        CPGisRecorder::SetSendPicToShowCallFun(nullptr);
        m_harness.reset();
    }
    CountingPage* page(int id)
    {
        // The result is null when the id has no page or when its page is not a CountingPage.
        return qobject_cast<CountingPage*>(m_harness->frame().getPageMgr().GetPageFromType(id));
    }

    std::unique_ptr<PageHarness> m_harness;
};

TEST_F(RecordControllerJoinTest, IdleRecordersStopNothingWhenSpaceRunsOut)
{
    ASSERT_NE(m_harness->document().GetRecordCtrl(), nullptr);
    const PageRegistry::RecordingState state = PageRegistry::CurrentRecording();
    EXPECT_FALSE(state.point);
    EXPECT_FALSE(state.line);
    EXPECT_FALSE(state.area);
    // With all three flags false there is no recording to stop, so onOrOff has to stay 0 on each
    // of the three pages.
    PageRegistry::OnNoEnoughSpace();
    for (int id : {103, 104, 105})
        EXPECT_EQ(page(id)->onOrOff, 0) << id;
}

TEST_F(RecordControllerJoinTest, RecordedPhotosReachThePhotoPage)
{
    PhotoSendingRecorder::SendPicToShow(42, QStringLiteral("Well 7"), 30.5, 114.25);
    CountingPage* photoPage = page(140);
    ASSERT_NE(photoPage, nullptr);
    // The size is asserted first because first() needs a non-empty list.
    ASSERT_EQ(photoPage->photoSources.size(), 1);
    const CountingPage::PhotoSource& shown = photoPage->photoSources.first();
    EXPECT_EQ(shown.dataId, 42);
    EXPECT_EQ(shown.name, QStringLiteral("Well 7"));
    EXPECT_DOUBLE_EQ(shown.x, 30.5);
    EXPECT_DOUBLE_EQ(shown.y, 114.25);
}

TEST_F(RecordControllerJoinTest, WithoutAFrameNothingRecordsAndNoPhotoIsSent)
{
    // The callback stays installed while the frame is destroyed, so the last call passes simply by
    // returning without a crash. TearDown may reset the empty pointer again.
    m_harness.reset();
    EXPECT_FALSE(PageRegistry::CurrentRecording().point);
    PhotoSendingRecorder::SendPicToShow(1, QStringLiteral("P"), 0, 0);
}

} // namespace

} // namespace RecordControllerJoinTest_cpp

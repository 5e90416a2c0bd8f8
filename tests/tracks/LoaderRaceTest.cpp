/*
 * Runs the track manager's loader over 40 GPX files while the test's thread goes on saving fixes
 * to the log. The files are written first, then the shared manager is stopped, its log closed and
 * everything initialised again on the new root before loading starts.
 */
#include "tests/support/Patience.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/GPXTransmit.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>

namespace LoaderRaceTest_cpp {

using namespace sondrix::test;

// Fixes keep arriving on the owning thread while the loader scans a folder of tracks; run under
// ThreadSanitizer (see README.md) this shows the two share nothing unguarded.
TEST(LoaderRace, FixesArriveWhileTheLoaderScans)
{
    HarnexRoot root;
    root.root().makeFolder("Data/Track");
    CTrackMangSet* settings = CTrackMangSet::Instance();
    settings->Init();
    settings->SetNdUserDataPath("\\Data");
    settings->SetNdExtTrackPath("\\Data\\Track");
    settings->SetTrackRecordMode(RecTrackByTime, 3, 1);
    for (int f = 0; f < 40; ++f) {
        TckPtList points;
        for (int i = 0; i < 200; ++i)
            points.push_back(makePoint(30 + i * 1e-4, 120, 1000 + i));
        TckInfo info;
        std::snprintf(info.szName, sizeof info.szName, "t%d", f);
        // The track info only points to the list, which must outlive the write below.
        info.pPtList = &points;
        CGPXTransmit transmit;
        transmit.SetTrkInfo(&info);
        ASSERT_TRUE(transmit.WriteTrkFile(
            (root.path() + QString("/Data/Track/t%1.gpx").arg(f)).toStdU16String()));
    }
    CTrackMan* manager = CTrackMan::Instance();
    manager->StopLoadDataToMapThread();
    manager->GetLogTrack()->CloseEx();
    manager->Init();
    CTrackMan::LoadData();
    ASSERT_TRUE(manager->Start());
    int32_t time = 5000;
    QElapsedTimer timer;
    timer.start();
    // The time limit keeps a stuck loader from hanging the test; the assertion after the loop
    // tells that case from a finished scan.
    while (manager->IsLoadingDataToMap() && timer.elapsed() < sondrix::test::kPatienceMs) {
        manager->SaveToTempTrack(makePoint(30, 120, ++time));
        manager->GetCnt();
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(manager->IsLoadingDataToMap());
    EXPECT_EQ(manager->GetCnt(), 40u);
    // Fixes sent after the scan leave points in the log even if the loader ended before the loop
    // sent many.
    for (int i = 0; i < 100; ++i)
        manager->SaveToTempTrack(makePoint(30, 120, ++time));
    EXPECT_TRUE(manager->Stop());
    EXPECT_GT(manager->GetLogTrack()->GetPtCount(), 0u);
    manager->GetLogTrack()->CloseEx();
}

} // namespace LoaderRaceTest_cpp

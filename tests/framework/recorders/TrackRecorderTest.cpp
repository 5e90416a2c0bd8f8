/*
 * Checks how position fixes become still and moving seconds, a journey length and temporary track
 * slices. The fixture starts the application through its harness and borrows the recorder and the
 * default track layer from the harness's document. One test runs a table of rows against that
 * single application: made fixes go in through OnGps, or bare points through AddTmpTckPt, and the
 * results are read from the recorder, the layer, the track settings and the ini file. The other
 * replays a receiver capture and works out the same figures independently from the fixes it saw.
 * Rows share the document, the track store and static state, so the reset before each row matters.
 */
#include "framework/mapview/record/CPTrackRecorder.h"

#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/ConstTables.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "gnss/CGPSMan.h"
#include "mapengine/ActivityLine.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"
#include "tests/framework/recorders/RecorderTestSupport.h"
#include "tests/support/PageHarness.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"
#include "tracks/TrackProxy.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace TrackRecorderTest_cpp {

namespace {

using sondrix::test::makeFix;
using sondrix::test::PageHarness;
using sondrix::test::runTool;

const CGpsAnaThread::Pacing kFast{0, 2, 0};

class TrackRecorderTest : public ::testing::Test
{
protected:
    // The waits and checks must come in this order: the layer is cleared only after the scan has
    // ended, so nothing the scan puts on the map can land in a layer the rows expect to be empty.
    void SetUp() override
    {
        harness.start(101);
        recorder = harness.document().GetRecordCtrl()->GetTrackRecorder();
        ASSERT_NE(recorder, nullptr);
        // The store's scan of stored tracks ends on the GUI thread and restores the map.
        ASSERT_TRUE(
            PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }));
        layer = harness.document().GetRecordCtrl()->GetMapUserDatMgr()->GetDefaultTrackLayer();
        ASSERT_NE(layer, nullptr);
        layer->ClearTempTrack();
    }

    // Longitude is fixed, so a row controls the two things the slice rules are tested with: the
    // time in seconds and a latitude that tells points apart.
    TckPt pointAt(int32_t time, double lat)
    {
        TckPt point;
        point.dLat = lat;
        point.dLon = 114.3;
        point.lTime = time;
        return point;
    }

    int sliceCount() const { return layer->GetTempTrackSliceCount(); }
    // The layer looks slices up by ID, not by position, so the index is first turned into an ID.
    // Fetch a slice again after adding points, since the cap can remove one and shift the indexes.
    CActivityTrack* slice(int index) const
    {
        return layer->GetTempTrackSlice(
            static_cast<unsigned>(layer->GetTempTrackSliceIDByindex(index)));
    }
    // Slice names are held as GB2312 bytes and must be decoded before they are compared with a
    // QString.
    QString sliceName(int index) const { return platform::fromGb(slice(index)->GetName()); }
    int totalPoints() const
    {
        int total = 0;
        for (int i = 0; i < sliceCount(); ++i)
            total += slice(i)->GetAbsPtCount();
        return total;
    }

    // Owns the document; the two pointers below are borrowed from it and are not deleted here.
    PageHarness harness;
    CPTrackRecorder* recorder = nullptr;
    CPMapUserLayer* layer = nullptr;
};

// The still-and-moving rule, the threshold, the jump after Delete, slices, the cap, colours,
// the time mode and the saved zeros: each row starts from a fresh recorder state.
TEST_F(TrackRecorderTest, StatisticsSlicesAndSettings)
{
    struct Row
    {
        const char* name;
        std::function<void()> run;
    };
    // Each call restarts at second 0 and latitude 30.5, then steps one second and 1e-5 degree
    // north, about 1.1 m, per fix. Only the speed given for each fix decides between still and
    // moving.
    auto feed = [this](std::initializer_list<double> speeds) {
        int second = 0;
        for (double v : speeds) {
            recorder->OnGps(makeFix(30.5 + 1e-5 * second, 114.3, v, second));
            ++second;
        }
    };
    const Row rows[] = {
        {"one disagreeing fix between agreeing ones",
         [&] {
             // The state changes on the third disagreeing fix in a row. Here 1.0 disagrees once,
             // 0.1 agrees and resets the run, then 1.0 and 1.0 disagree and the last 1.0 switches
             // to moving. That last fix already counts as moving, which gives 4 still and 1
             // moving.
             feed({1.0, 0.1, 1.0, 1.0, 1.0});
             EXPECT_EQ(recorder->GetStillTime(), 4);
             EXPECT_EQ(recorder->GetMoveTime(), 1);
         }},
        {"0.27 is still",
         [&] {
             // The threshold is the float 0.27, which is about 0.27000001 as a double. A double of
             // 0.27 therefore lies just below it and is still.
             feed({0.27, 0.27, 0.27});
             EXPECT_EQ(recorder->GetStillTime(), 3);
             EXPECT_EQ(recorder->GetMoveTime(), 0);
         }},
        {"0.2700002 moves",
         [&] {
             // Just above the float threshold: the first two fixes still count as still and the
             // third switches the state, hence 2 and 1.
             feed({0.2700002, 0.2700002, 0.2700002});
             EXPECT_EQ(recorder->GetStillTime(), 2);
             EXPECT_EQ(recorder->GetMoveTime(), 1);
         }},
        {"invalid fixes change nothing",
         [&] {
             // Fix mode 1 makes makeFix set quality 0 as well. The speed of 9.0 would show up as
             // the maximum if the fix were used.
             recorder->OnGps(makeFix(30.5, 114.3, 9.0, 0, 1));
             EXPECT_EQ(recorder->GetStillTime() + recorder->GetMoveTime(), 0);
             EXPECT_EQ(recorder->GetMaxSpeed(), 0.0);
         }},
        {"the first moving fix after Delete is a jump",
         [&] {
             // Delete clears the totals and the last position but keeps the moving state, so the
             // next single fix counts as moving at once. Its leg runs from (0, 0), over 12,000 km
             // in one second, far above the maximum speed of 2.0, and is left out of the journey
             // while its second is counted.
             feed({2.0, 2.0, 2.0, 2.0});
             const double walked = recorder->GetDbJourney();
             EXPECT_GT(walked, 0.0);
             recorder->Delete();
             recorder->OnGps(makeFix(30.6, 114.3, 2.0, 10));
             EXPECT_EQ(recorder->GetDbJourney(), 0.0) << "measured from (0, 0)";
             EXPECT_EQ(recorder->GetMoveTime(), 1);
         }},
        {"1799 s apart: one slice; 1800 s: a new slice",
         [&] {
             // The gap is taken from the point before, not from the start of the slice: 2799 -
             // 1000 = 1799 stays in the slice, 4599 - 2799 = 1800 opens the next.
             CPTrackRecorder::AddTmpTckPt(pointAt(1000, 30.5));
             CPTrackRecorder::AddTmpTckPt(pointAt(2799, 30.501));
             EXPECT_EQ(sliceCount(), 1);
             EXPECT_EQ(slice(0)->GetAbsPtCount(), 2);
             CPTrackRecorder::AddTmpTckPt(pointAt(4599, 30.502));
             ASSERT_EQ(sliceCount(), 2);
             EXPECT_EQ(sliceName(1), QStringLiteral("Temp Track Slice 2"));
             EXPECT_EQ(CPTrackRecorder::m_nLastTime, 4599);
         }},
        {"the cap drops the oldest point, an emptied slice goes and the rest are renamed",
         [&] {
             // The 5000 s gap puts the first point alone in slice 1. The loop adds 9998 points to
             // the second slice, so 1 + 1 + 9998 reaches exactly 10000. One more point pushes out
             // the oldest, which empties the first slice, and the remaining slice takes over the
             // number 1.
             CPTrackRecorder::AddTmpTckPt(pointAt(0, 30.0));
             CPTrackRecorder::AddTmpTckPt(pointAt(5000, 31.0));
             for (int i = 1; i < 9999; ++i)
                 CPTrackRecorder::AddTmpTckPt(pointAt(5000 + i, 31.0 + 1e-4 * i));
             ASSERT_EQ(sliceCount(), 2);
             ASSERT_EQ(totalPoints(), 10000);
             CPTrackRecorder::AddTmpTckPt(pointAt(15000, 32.5));
             EXPECT_EQ(totalPoints(), 10000);
             ASSERT_EQ(sliceCount(), 1);
             EXPECT_EQ(sliceName(0), QStringLiteral("Temp Track Slice 1"));
         }},
        {"colours",
         [&] {
             // The 4000 s gap makes two slices, so the row shows that a change reaches both. Red
             // sits in the low byte of the value passed in but in the top five bits of the 16-bit
             // colour kept by the slice: 0x0000FF becomes 0xF800, and 0xFF0000 becomes 0x001F.
             // DataUpdated comes once per call, not once per slice.
             CPTrackRecorder::AddTmpTckPt(pointAt(0, 30.0));
             CPTrackRecorder::AddTmpTckPt(pointAt(4000, 30.0));
             QSignalSpy updated(recorder, &CPGisRecorder::DataUpdated);
             recorder->UpdateTempTrackColor(0x0000FF);
             EXPECT_EQ(slice(0)->m_color, 0xF800);
             EXPECT_EQ(slice(1)->m_color, 0xF800);
             recorder->UpdateTempTrackColor(0xFF0000);
             EXPECT_EQ(slice(1)->m_color, 0x001F);
             EXPECT_EQ(updated.count(), 2);
         }},
        {"time mode with distance 0 records every second",
         [&] {
             // The settings are changed before the second recorder is built because its
             // constructor carries them into the track settings. They stay changed for the rows
             // after this one.
             harness.document().GetSettings().SetTrackMode(0);
             harness.document().GetSettings().SetTrackDis(0);
             CPTrackRecorder second(harness.document().GetGpsMain());
             // Start values that differ from the expected ones, so outputs left untouched would
             // fail the checks.
             EnumRecTrack mode = RecTrackAuto;
             int distance = -1;
             int time = -1;
             CTrackMangSet::Instance()->GetTrackRecordMode(mode, distance, time);
             EXPECT_EQ(mode, RecTrackByTime);
             EXPECT_EQ(distance, 1);
             EXPECT_EQ(time, 1);
             ASSERT_TRUE(
                 PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }));
         }},
        {"a colour index outside the table takes the first colour",
         [&] {
             harness.document().GetSettings().SetTrackColorIndex(99);
             CPTrackRecorder second(harness.document().GetGpsMain());
             EXPECT_EQ(CTrackMangSet::Instance()->GetTrackDefaultColor(),
                       Globe::QColorToRGB(m_trackColor[0].color));
             ASSERT_TRUE(
                 PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }));
         }},
        {"folders reach the store as GB2312 device paths, made under the root",
         [&] {
             // The setting holds a device path with backslashes. The store gets it as GB2312
             // bytes, while nativePath turns it into the host folder whose existence is checked.
             const QString internal = harness.document().GetSettings().GetNdUserDataPath();
             EXPECT_EQ(QByteArray(CTrackMangSet::Instance()->GetNdExtTrackPath()),
                       platform::toGb(internal + QStringLiteral("\\Track")));
             EXPECT_TRUE(internal.startsWith(QLatin1Char('\\')));
             EXPECT_TRUE(
                 QFileInfo(platform::nativePath(internal + QStringLiteral("\\Track"))).isDir());
         }},
        {"Delete writes zeros",
         [&] {
             // Nonzero figures first, two still and two moving seconds among them, so the zeros
             // found later can only come from Delete.
             feed({3.0, 3.0, 3.0, 3.0});
             recorder->Save(false);
             recorder->Delete();
             const QString ini =
                 harness.root().filePath(QStringLiteral("Program Files/app/travel.ini"));
             const QStringList keys = {"MoveAverageSpeed", "TotalAverageSpeed", "MaxSpeed",
                                       "StillTime",        "MoveTime",          "DbJourney"};
             for (const QString& key : keys) {
                 // An outside program reads the file, so the test does not depend on the
                 // application's own ini code. A null result means the program could not run,
                 // which is different from an empty value.
                 const QString value =
                     runTool(QStringLiteral("crudini"),
                             {QStringLiteral("--get"), ini, QStringLiteral("TrackRecorder"), key});
                 ASSERT_FALSE(value.isNull()) << "crudini is installed by scripts/install-deps";
                 EXPECT_EQ(value.trimmed(), QStringLiteral("0")) << key.toStdString();
             }
         }},
        {"a stored track shown, hidden and shown again gets a new map id",
         [&] {
             CTrackMan* manager = CTrackMan::Instance();
             CTrack stored;
             stored.SetName("Walk");
             stored.AppendPt(pointAt(100, 30.5), true);
             stored.AppendPt(pointAt(160, 30.501), true);
             ASSERT_TRUE(manager->AddTrack(stored));
             CTrackProxy* proxy = manager->GetTrack(std::string("Walk"));
             ASSERT_NE(proxy, nullptr);
             proxy->SetVisible(true);
             CPTrackRecorder::AddTrackToMap(proxy);
             // Read only after the track is on the map, as showing it is what gives the proxy its
             // current ID.
             const uint32_t first = proxy->GetID();
             EXPECT_TRUE(layer->DataExist(first));

             proxy->SetVisible(false);
             // Hiding the proxy alone is not relied on to clear the map; this call brings the
             // drawn tracks in line with their visibility.
             recorder->ReSetMapTrackLine();
             EXPECT_FALSE(layer->DataExist(first));

             proxy->SetVisible(true);
             CPTrackRecorder::AddTrackToMap(proxy);
             EXPECT_NE(proxy->GetID(), first);
             EXPECT_TRUE(layer->DataExist(proxy->GetID()));
             // The store is a single instance shared with the other rows, so the track is taken
             // out again.
             manager->DelTrack(std::string("Walk"));
         }},
    };
    // A failed ASSERT inside a row returns from that row's lambda only, and the rows after it
    // still run.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Delete alone is not enough between rows, since it keeps the moving state that an earlier
        // feed may have left. The three still fixes below are the fewest that switch it back.
        recorder->Delete();
        layer->ClearTempTrack();
        // A static that outlives the row: the first point of the next row would otherwise be
        // measured against the last time of this one.
        CPTrackRecorder::m_nLastTime = 0;
        // Back to standing still: three still fixes, then clear what they counted.
        for (int i = 0; i < 3; ++i)
            recorder->OnGps(makeFix(30.5, 114.3, 0.0, i));
        recorder->Delete();
        row.run();
    }
}

// A carried capture replayed by the receiver: the journey is the sum of the moving steps,
// measured here with GeodSolve on the same sphere.
TEST_F(TrackRecorderTest, ReplayedCaptureJourney)
{
    recorder->Delete();
    std::vector<CPGpsInfo> fixes;
    QElapsedTimer quiet;
    // Started before the replay, so the wait below also asks for at least one fix; a slow start
    // would otherwise pass for the end of the capture.
    quiet.start();
    // The lambda refers to local variables, so the receiver has to be stopped before the test
    // returns.
    QObject::connect(harness.document().GetGpsMain(), &CGPSMan::GPSUpdated,
                     [&](const CPGpsInfo& fix) {
                         fixes.push_back(fix);
                         quiet.restart();
                     });
    ASSERT_TRUE(harness.replayCapture(QStringLiteral("nmea/bu353s4.log"), kFast));
    // The reader stays at the end of the file: the replay is over when no fix comes for 1 s.
    ASSERT_TRUE(PageHarness::waitFor([&] { return !fixes.empty() && quiet.elapsed() > 1000; }));
    // Stopped first, then pending events are run, so no further fix can change the recorder while
    // its totals are compared.
    harness.stopReceiver();
    QCoreApplication::processEvents();

    // Still or moving by the rule of three disagreeing fixes, then the moving legs.
    const double still = static_cast<double>(0.27f);
    bool moving = false;
    int change = 0;
    int moveTime = 0;
    int stillTime = 0;
    double maxSpeed = 0;
    double lastLat = 0;
    double lastLon = 0;
    QVector<sondrix::test::Leg> legs;
    struct Step
    {
        int moveTime;
        double maxSpeed;
    };
    std::vector<Step> steps;
    for (const CPGpsInfo& fix : fixes) {
        if (!CGPSMan::IsValidGpsData(fix))
            continue;
        // Still fixes raise the maximum too, and it is updated before the fix's own leg is judged.
        maxSpeed = std::max(maxSpeed, fix.dSpeed);
        const bool movingFix = !(fix.dSpeed < still);
        // Two earlier disagreeing fixes are already counted when this branch is taken, so the
        // third switches the state. The second is booked after the switch and goes to the new
        // state.
        if (movingFix != moving && change == 2) {
            moving = movingFix;
            change = 0;
        } else if (movingFix != moving) {
            ++change;
        } else {
            change = 0;
        }
        (moving ? moveTime : stillTime) += 1;
        // The fix that switches to moving already adds a leg, starting at the fix before it. Time
        // and maximum are stored per leg because the speed check below needs them as they stood
        // then, not at the end.
        if (moving) {
            legs.append({lastLat, lastLon, fix.dLat, fix.dLon});
            steps.push_back({moveTime, maxSpeed});
        }
        // Kept up to date while still as well, so the first moving leg does not start from a long
        // outdated position. The switch takes three fixes, so (0, 0) never starts a leg here.
        lastLat = fix.dLat;
        lastLon = fix.dLon;
    }
    ASSERT_GE(legs.size(), 5) << "the capture walks a few steps";
    const QVector<double> distances = sondrix::test::geodSolveDistances(legs);
    ASSERT_EQ(distances.size(), legs.size()) << "GeodSolve is installed by scripts/install-deps";
    double journey = 0;
    for (int i = 0; i < distances.size(); ++i) {
        journey += distances[i];
        // A leg is taken back when it lifts the average above the highest speed so far. With 10 m
        // after 4 moving seconds and a maximum of 2, 2.5 exceeds 2 and the leg goes, though its
        // second stays counted. The moving time is at least 1, so the division is defined.
        if (journey / steps[static_cast<size_t>(i)].moveTime >
            steps[static_cast<size_t>(i)].maxSpeed)
            journey -= distances[i];
    }
    EXPECT_EQ(recorder->GetMoveTime(), moveTime);
    EXPECT_EQ(recorder->GetStillTime(), stillTime);
    EXPECT_NEAR(recorder->GetDbJourney(), journey, 1e-3);
    // Keeps two journeys of nearly zero from passing as agreement.
    EXPECT_GT(journey, 1.0);
}

} // namespace

} // namespace TrackRecorderTest_cpp

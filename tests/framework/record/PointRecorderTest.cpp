/*
 * Exercises the point recorder from incoming fixes to the stored row. Fixes built by walk go in
 * through feed, and once Start has succeeded they are averaged into the current point's position,
 * while published keeps them for working out the expected mean. The geometry is written when a
 * counted fix falls due, at a later turn of the event loop, or by Save, and the tests read it back
 * through storedGeometry and sqlite. The holder of the collecting state and the write counter are
 * static, so they outlast a single point and some tests must reset or read them first.
 */
#include "framework/mapview/record/CPPointRecorder.h"

#include "RecordFixture.h"
#include "common/Globe.h"
#include "featurelib/FeatureStyles.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "platform/Clock.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QSignalSpy>

namespace sondrix::test::PointRecorderTest_cpp {
namespace {

constexpr int kWrite = CPPointRecorder::kWriteEveryFixes;

// Starts collecting after one fix has made the receiver usable; that fix is not averaged.
void startWithFix(RecordTest& test)
{
    // The fix has to come before Start, which refuses with a message box while the receiver has no
    // position.
    ASSERT_EQ(test.feed(RecordTest::walk(1, 30.4)), 1);
    ASSERT_TRUE(test.gps().IsGPSNormal());
    ASSERT_EQ(test.pointRecorder().Start(), ERR_THREAD_OK);
    // Dropping the first fix leaves published with just the fixes that the recorder averages, so
    // the tests can compute means straight from it.
    test.published.clear();
}

using PointRecorderTest = RecordTest;

TEST_F(PointRecorderTest, TenThreeDimensionalFixesGiveTheirMeans)
{
    startWithFix(*this);
    ASSERT_EQ(feed(walk(10)), 10);
    double lat = 0, lon = 0, height = 0;
    // The expected means come from the fixes as published, not as generated, so changes made to a
    // value on its way in do not count as averaging errors. Adding tenths can round differently
    // from the recorder's sum, hence the small tolerances below.
    for (const CPGpsInfo& fix : published) {
        ASSERT_EQ(fix.nFixMode, 3);
        lat += fix.dLat / 10;
        lon += fix.dLon / 10;
        height += fix.dHeight / 10;
    }
    const PositionInfo& pos = pointRecorder().GetPoint().m_pos;
    EXPECT_EQ(pointRecorder().GetAveragedCount(), 10);
    EXPECT_NEAR(pos.dLat, lat, 1e-12);
    EXPECT_NEAR(pos.dLon, lon, 1e-12);
    EXPECT_NEAR(pos.dHeight, height, 1e-9);
    EXPECT_NEAR(pos.dHeight, 24.5, 1e-9) << "heights 20..29";
    // Time and precision values are those of the newest fix.
    EXPECT_EQ(pos.uUtcTime, Globe::UTCTmToQDateTime(published.last().tmUtc).toSecsSinceEpoch());
    EXPECT_EQ(pos.dHdop, published.last().dHdop);
}

TEST_F(PointRecorderTest, TwoDimensionalFixesLeaveTheHeightToTheThreeDimensionalOnes)
{
    startWithFix(*this);
    QList<WalkFix> fixes = walk(6);
    // The first three of six fixes lose their height, leaving 23, 24 and 25 to average to 24. If
    // the zeros were counted, the result would be 72 / 6 = 12.
    for (int i = 0; i < 3; ++i) {
        fixes[i].fixMode = 2;
        fixes[i].altitude = 0; // a 2D fix's height is no height
    }
    ASSERT_EQ(feed(fixes), 6);
    double lat = 0;
    for (const CPGpsInfo& fix : published)
        lat += fix.dLat / 6;
    const PositionInfo& pos = pointRecorder().GetPoint().m_pos;
    EXPECT_NEAR(pos.dLat, lat, 1e-12) << "2D fixes move the horizontal mean";
    const double height3d =
        (published[3].dHeight + published[4].dHeight + published[5].dHeight) / 3;
    EXPECT_NEAR(pos.dHeight, height3d, 1e-9) << "the mean of the 3D fixes, not pulled toward 0";
    EXPECT_NEAR(pos.dHeight, 24.0, 1e-9);
}

TEST_F(PointRecorderTest, GeometryRowChangesAtTheThirtiethAveragedFixAndTheCounterCarries)
{
    if (!hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    startWithFix(*this);
    CPPointRecorder& recorder = pointRecorder();
    const int id = recorder.GetPoint().m_id;
    ASSERT_GT(id, 0);
    // Up to the fix before the write, the stored geometry stays as Start left it.
    const StoredGeometry atStart = storedGeometry(id);
    // The counter may already be above zero, so the distance to the next write is worked out from
    // it. A counter at 12 with a write every 30 fixes leaves 18.
    const int untilWrite = kWrite - CPPointRecorder::WriteCounter();
    // Stop one fix short, so that the very next one makes the write due.
    ASSERT_EQ(feed(walk(untilWrite - 1)), untilWrite - 1);
    const StoredGeometry before = storedGeometry(id);
    EXPECT_EQ(before.rowIds, atStart.rowIds);
    EXPECT_EQ(before.positions.size(), atStart.positions.size());
    // The write waits until the fix is handled (its commit waits for the disk), then runs at
    // the event loop's next turn.
    ASSERT_EQ(feed(walk(1, 30.6), Events::Hold), 1);
    EXPECT_EQ(storedGeometry(id).rowIds, before.rowIds) << "no disk wait on the fix path";
    QCoreApplication::processEvents();
    const StoredGeometry after = storedGeometry(id);
    ASSERT_EQ(after.positions.size(), 1);
    EXPECT_NE(after.rowIds, before.rowIds) << "the write replaces the row";
    const PositionInfo& mean = recorder.GetPoint().m_pos;
    EXPECT_EQ(after.positions[0].lat, mean.dLat) << "the mean, byte for byte";
    EXPECT_EQ(after.positions[0].lon, mean.dLon);
    EXPECT_EQ(after.positions[0].height, mean.dHeight);
    EXPECT_EQ(CPPointRecorder::WriteCounter(), 0);

    // Saving after 12 more fixes; the next point's first write comes 18 fixes later.
    ASSERT_EQ(feed(walk(12)), 12);
    ASSERT_TRUE(recorder.Save(true));
    // Save writes the point but leaves the counter alone, so the 12 fixes count toward the next
    // point's first write.
    EXPECT_EQ(CPPointRecorder::WriteCounter(), 12);
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    const int next = recorder.GetPoint().m_id;
    // Save has already begun a new point, and Start collects into that one.
    ASSERT_NE(next, id);
    // With 30 fixes per write this feeds 17, bringing the counter to 29. The single fix after it
    // is the thirtieth.
    ASSERT_EQ(feed(walk(kWrite - 12 - 1, 31.0)), kWrite - 13);
    const QList<qint64> rowsBefore = storedGeometry(next).rowIds;
    ASSERT_EQ(feed(walk(1, 31.2)), 1);
    EXPECT_NE(storedGeometry(next).rowIds, rowsBefore);
    // value(0) returns a default position when nothing is stored, so a missing geometry shows up
    // as a failed comparison and not as an index out of range.
    EXPECT_EQ(storedGeometry(next).positions.value(0).lat, recorder.GetPoint().m_pos.dLat);
}

// A write still waiting when the point is saved, deleted or its project is left.
TEST_F(PointRecorderTest, WaitingWriteMeetsSaveDeleteAndProjectSwitch)
{
    if (!hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    enum class Then
    {
        Save,
        Delete,
        SwitchProject
    };
    // The three cases share one harness, so the write counter and the projects carry over from one
    // pass to the next.
    for (const Then then : {Then::Save, Then::Delete, Then::SwitchProject}) {
        SCOPED_TRACE(static_cast<int>(then));
        if (then == Then::SwitchProject) {
            ASSERT_NE(ctrl().CreateProject(QStringLiteral("Other"), QString(), {}, false), nullptr);
            // The point has to start in the default project, so that switching to the other one
            // later really leaves it.
            ASSERT_TRUE(ctrl().SetCurrentProject(QStringLiteral("Default Project")));
        }
        startWithFix(*this);
        CPPointRecorder& recorder = pointRecorder();
        const int id = recorder.GetPoint().m_id;
        const QString projectName = project().GetName();
        // Earlier passes have moved the counter, so the number of fixes is worked out afresh each
        // time.
        const int untilWrite = kWrite - CPPointRecorder::WriteCounter();
        // The last of these fixes makes the write due, and holding the events keeps it waiting
        // while the point is saved, deleted or left.
        ASSERT_EQ(feed(walk(untilWrite, 30.8), Events::Hold), untilWrite);
        // The mean at the due fix, which is what the project switch is expected to store.
        const PositionInfo due = recorder.GetPoint().m_pos;
        const QList<qint64> rowsBefore = storedGeometry(id).rowIds;
        switch (then) {
        case Then::Save: {
            // Three more fixes move the mean on, so the stored latitude tells whether the older
            // mean or the saved one was written last.
            ASSERT_EQ(feed(walk(3, 30.9), Events::Hold), 3);
            const PositionInfo saved = recorder.GetPoint().m_pos;
            ASSERT_TRUE(recorder.Save(true));
            // Gives the waiting write its chance to run after Save. If it still wrote the older
            // mean, it would replace the saved one.
            QCoreApplication::processEvents();
            const StoredGeometry stored = storedGeometry(id);
            ASSERT_EQ(stored.positions.size(), 1);
            EXPECT_EQ(stored.positions[0].lat, saved.dLat) << "the saved mean, not the older one";
            break;
        }
        case Then::Delete:
            ASSERT_TRUE(recorder.Delete());
            // The write fell due before the deletion, so it must be dropped by the time the event
            // loop turns.
            QCoreApplication::processEvents();
            EXPECT_EQ(storedGeometry(id).rowIds, rowsBefore)
                << "nothing written for a deleted point";
            break;
        case Then::SwitchProject: {
            ASSERT_TRUE(ctrl().SetCurrentProject(QStringLiteral("Other")));
            QCoreApplication::processEvents();
            // The point belongs to the first project, so make that one current again before
            // looking up the geometry.
            ASSERT_TRUE(ctrl().SetCurrentProject(projectName));
            const StoredGeometry stored = storedGeometry(id);
            ASSERT_EQ(stored.positions.size(), 1);
            EXPECT_EQ(stored.positions[0].lat, due.dLat) << "written before the project closed";
            break;
        }
        }
        // The holder is static. Clearing it keeps one pass from affecting the next pass's Start.
        CPGisRecorder::threadBelong = ThreadBelongNone;
    }
}

TEST_F(PointRecorderTest, SingleShotPointStoresTypedCoordinatesExactly)
{
    if (!hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    QList<WalkFix> fix = walk(1);
    // A value set by hand lets the stored precision be traced back to this fix, although the
    // coordinates are typed in.
    fix[0].hdop = 1.7;
    ASSERT_EQ(feed(fix), 1);
    PositionInfo current;
    ASSERT_TRUE(gps().GetGPSInfo(current));
    // The first fix set the program's clock; fix "now" elsewhere to tell the two apart.
    platform::Clock::resetOffset();
    const QDateTime created(QDate(2026, 5, 2), QTime(9, 30, 15), Qt::UTC);
    // The clock is set before the recorder is fetched, because the point's creation time is
    // expected to equal it exactly.
    harness->setClock(created.toMSecsSinceEpoch());
    CPPointRecorder& recorder = pointRecorder();
    const int id = recorder.GetPoint().m_id;
    const QString name = recorder.GetPoint().m_name;
    // The arguments are longitude, latitude and height. Start is never called in this test, so
    // Save works on the typed position without any averaging.
    recorder.OnInputPoint(116.123456789012, 39.987654321098, 52.25);
    ASSERT_TRUE(recorder.Save(true));

    const StoredGeometry stored = storedGeometry(id);
    ASSERT_EQ(stored.positions.size(), 1);
    const DecodedPosition& pos = stored.positions[0];
    // Exact comparison is intended: typed coordinates must reach the database and come back
    // without losing a digit.
    EXPECT_EQ(pos.lon, 116.123456789012);
    EXPECT_EQ(pos.lat, 39.987654321098);
    EXPECT_EQ(pos.height, 52.25);
    EXPECT_EQ(pos.hdop, 1.7);
    EXPECT_EQ(pos.hdop, current.dHdop);
    EXPECT_EQ(pos.pdop, current.dPdop);
    EXPECT_EQ(pos.satellites, current.usSatNum);
    EXPECT_EQ(pos.speed, current.dSpeed);
    // Makes sure the two times differ, since otherwise the next check could not tell which of them
    // was stored.
    EXPECT_NE(current.uUtcTime, created.toSecsSinceEpoch());
    EXPECT_EQ(pos.utc, created.toSecsSinceEpoch()) << "the creation time, not the fix's";
    CPGpsPoint storedPoint;
    ASSERT_TRUE(project().GetPoint(storedPoint, id, false));
    EXPECT_EQ(storedPoint.m_createTime, created);
    // A saved point has STATE 0, while the row of a point still being collected has STATE 1.
    EXPECT_EQ(sqlite(QStringLiteral("select STATE, NAME from Gis_Data where ID = %1;").arg(id)),
              QStringList{QStringLiteral("0|") + name});
    // Save clears the typed-input flag, so the next point does not inherit it.
    EXPECT_FALSE(recorder.GetIfInputPoint());
    EXPECT_NE(recorder.GetPoint().m_id, id) << "the next point has begun";
}

TEST_F(PointRecorderTest, DuplicateNameIsRefusedAndTheFeedKeepsRunning)
{
    startWithFix(*this);
    CPPointRecorder& recorder = pointRecorder();
    ASSERT_EQ(feed(walk(3)), 3);
    const QString first = recorder.GetPoint().m_name;
    ASSERT_TRUE(recorder.Save(true));
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    ASSERT_EQ(feed(walk(2)), 2);
    // Giving the second point the first one's name sets up the clash that Save must refuse.
    recorder.GetPoint().m_name = first;
    // The answer is queued beforehand because the box opens inside Save.
    harness->answerNextBox(QStringLiteral("Close"));
    EXPECT_FALSE(recorder.Save(true));
    EXPECT_TRUE(harness->boxAnswered());
    EXPECT_EQ(harness->seenBox().text, QStringLiteral("The same named data has already exists!"));
    EXPECT_TRUE(recorder.isStart());
    ASSERT_EQ(feed(walk(2)), 2);
    // Two fixes before the refusal and two after it make four, so the refused Save neither stopped
    // the averaging nor restarted it.
    EXPECT_EQ(recorder.GetAveragedCount(), 4) << "fixes after the refusal still count";
}

// The order of the steps matters: the receiver is first without a fix, then usable while another
// kind holds the state, and at last free for the point to start.
TEST_F(PointRecorderTest, StartAndStopTable)
{
    CPPointRecorder& recorder = pointRecorder();
    // No fix: the box; Cancel stays, Set GPS opens page 182.
    struct NoFix
    {
        const char* button;
        int page;
    };
    for (const NoFix& c : {NoFix{"Cancel", 101}, NoFix{"Set GPS", 182}}) {
        SCOPED_TRACE(c.button);
        harness->answerNextBox(QString::fromLatin1(c.button));
        EXPECT_EQ(recorder.Start(), ERR_THREAD_REFUSED);
        EXPECT_EQ(harness->seenBox().text, QStringLiteral("GPS Unplaced"));
        EXPECT_EQ(harness->seenBox().buttons,
                  (QStringList{QStringLiteral("Set GPS"), QStringLiteral("Cancel")}));
        // A refused Start must not leave the point holding the collecting state.
        EXPECT_EQ(CPGisRecorder::GetRecorderStatus(), ThreadBelongNone);
        CPMainFrame& frame = harness->frame();
        EXPECT_EQ(frame.GetTypeFromPage(frame.GetCurrentView()), c.page);
    }

    // One fix makes the receiver usable, so the refusals that follow come from the holder alone.
    ASSERT_EQ(feed(walk(1)), 1);
    // Another kind collecting: its message, nothing changes.
    struct Refusal
    {
        ThreadBelong holder;
        const char* text;
    };
    for (const Refusal& r :
         {Refusal{ThreadBelongLine, "Line Is Collecting Now,\nClose First!"},
          Refusal{ThreadBelongPolygon, "Area Is Collecting Now,\nClose First!"}}) {
        // Setting the static holder directly stands in for a running line or area recorder.
        CPGisRecorder::threadBelong = r.holder;
        harness->answerNextBox(QStringLiteral("Close"));
        EXPECT_EQ(recorder.Start(), ERR_THREAD_REFUSED);
        EXPECT_EQ(harness->seenBox().text, QString::fromLatin1(r.text));
        EXPECT_EQ(CPGisRecorder::GetRecorderStatus(), r.holder);
        EXPECT_FALSE(recorder.Stop()) << "the point does not hold the state";
        EXPECT_EQ(CPGisRecorder::GetRecorderStatus(), r.holder);
    }
    // The state must be free again, or the Starts below would be refused as well.
    CPGisRecorder::threadBelong = ThreadBelongNone;

    // Start twice: one OnGps per fix.
    QSignalSpy updates(&recorder, &CPGisRecorder::DataUpdated);
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    // The second Start also reports success but must not subscribe again. With two subscriptions
    // the four fixes would give eight updates.
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    ASSERT_EQ(feed(walk(4)), 4);
    EXPECT_EQ(updates.count(), 4);
    EXPECT_EQ(recorder.GetAveragedCount(), 4);

    // Stop then Start resumes the same point: id, name, observation time.
    harness->setClock(QDateTime::currentMSecsSinceEpoch() + 7000);
    recorder.TimeUpdata();
    const int id = recorder.GetPoint().m_id;
    const QString name = recorder.GetPoint().m_name;
    const int observed = recorder.GetPoint().m_observeTime;
    EXPECT_GE(observed, 7);
    ASSERT_TRUE(recorder.Stop());
    // The first Stop gave up the state, so a second one has nothing to release and returns false.
    EXPECT_FALSE(recorder.Stop());
    ASSERT_EQ(feed(walk(2)), 2);
    EXPECT_EQ(recorder.GetAveragedCount(), 4) << "no fixes while paused";
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    EXPECT_EQ(recorder.GetPoint().m_id, id);
    EXPECT_EQ(recorder.GetPoint().m_name, name);
    EXPECT_EQ(recorder.GetPoint().m_observeTime, observed);
    ASSERT_EQ(feed(walk(1)), 1);
    // The mean goes on from the four fixes before the pause, and the two fed while paused are left
    // out.
    EXPECT_EQ(recorder.GetAveragedCount(), 5);
}

// Adds a point feature type to library 1 of the current project and reloads it.
int addPointFeatureType(CPProject& project, const QString& title)
{
    FeaturePoint style;
    int id = 0;
    // EXPECT is used here because gtest's ASSERT macros work only in functions returning void.
    EXPECT_TRUE(project.GetLibMgr().insertPtFeature(style, title, 1, id));
    project.SetCurLibID(1, true);
    return id;
}

TEST_F(PointRecorderTest, NamingRuleOnARealProject)
{
    CPPointRecorder& recorder = pointRecorder();
    struct Case
    {
        const char* last;
        const char* next;
    };
    // Trailing digits are counted up and keep their leading zeros, so Tree009 becomes Tree010,
    // while Tree99 grows to Tree100. A name without digits gets a 1. The ten-digit ending is not
    // counted up but gets _1 appended.
    for (const Case& c :
         {Case{"Tree007", "Tree008"}, Case{"Tree009", "Tree010"}, Case{"Tree99", "Tree100"},
          Case{"Well", "Well1"}, Case{"P9", "P10"}, Case{"P09", "P10"}, Case{"P009", "P010"},
          Case{"Pt1234567890", "Pt1234567890_1"}}) {
        SCOPED_TRACE(c.last);
        recorder.GetPoint().m_name = QString::fromLatin1(c.last);
        recorder.OnLstIndexChanged(1);
        EXPECT_EQ(recorder.GetPoint().m_name, QString::fromLatin1(c.next));
    }

    // No last name: the feature type's title and the running index; a taken name moves on.
    addPointFeatureType(project(), QStringLiteral("Pole"));
    recorder.UpdataFeatureTypeList();
    recorder.SetFeatureType(QStringLiteral("Pole"));
    EXPECT_EQ(recorder.GetPoint().m_name, QStringLiteral("Pole1"));
    ASSERT_EQ(feed(walk(1)), 1);
    ASSERT_TRUE(recorder.Save(true));
    // Save itself names the next point, counting up from the name just stored.
    EXPECT_EQ(recorder.GetPoint().m_name, QStringLiteral("Pole2")) << "continues after Pole1";
    // An empty name removes the last name to count from, so the search starts again at the title
    // with index 1, finds Pole1 stored and moves on to Pole2.
    recorder.GetPoint().m_name.clear();
    recorder.OnLstIndexChanged(1);
    EXPECT_EQ(recorder.GetPoint().m_name, QStringLiteral("Pole2")) << "Pole1 is taken";
}

TEST_F(PointRecorderTest, ClosedDatabaseEndsTheNameSearch)
{
    CPPointRecorder& recorder = pointRecorder();
    recorder.GetPoint().m_name.clear();
    // With the database closed, no stored name can be looked up. The search must still end, and it
    // keeps the index it was given, 5.
    project().Release();
    recorder.OnLstIndexChanged(5);
    EXPECT_EQ(recorder.GetPoint().m_name.right(1), QStringLiteral("5"));
    EXPECT_TRUE(harness->logLines().join('\n').contains(
        QStringLiteral("name search stopped, project database closed")));
}

TEST_F(PointRecorderTest, DeleteRemovesTheCollectingRowAndBeginsAnother)
{
    if (!hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    startWithFix(*this);
    CPPointRecorder& recorder = pointRecorder();
    ASSERT_EQ(feed(walk(2)), 2);
    const QString name = recorder.GetPoint().m_name;
    // Writes the row with its name first, so that the queries can show it before the deletion and
    // miss it afterwards.
    ASSERT_TRUE(recorder.SaveBaseInfo());
    ASSERT_EQ(sqlite(QStringLiteral("select NAME from Gis_Data where STATE = 1;")),
              QStringList{name});
    QSignalSpy deleted(&recorder, &CPGisRecorder::DataDeleted);
    EXPECT_TRUE(recorder.Delete());
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(CPGisRecorder::GetRecorderStatus(), ThreadBelongNone);
    // The collecting row is gone and a new one, under a new name, has begun.
    const int next = recorder.GetPoint().m_id;
    EXPECT_GT(next, 0);
    // The new point must not reuse the deleted one's name, because the query by name below expects
    // no row at all.
    EXPECT_NE(recorder.GetPoint().m_name, name);
    EXPECT_EQ(sqlite(QStringLiteral("select ID from Gis_Data where STATE = 1;")),
              QStringList{QString::number(next)});
    EXPECT_TRUE(
        sqlite(QStringLiteral("select ID from Gis_Data where NAME = '%1';").arg(name)).isEmpty());
    // The new point has averaged no fix yet, so it has neither a stored position nor a mark on the
    // activity layer.
    EXPECT_TRUE(storedGeometry(next).positions.isEmpty());
    EXPECT_FALSE(ctrl().GetActivityLayer()->DataExist(CPGisRecordCtrl::kActivityPointId));
}

} // namespace
} // namespace sondrix::test::PointRecorderTest_cpp

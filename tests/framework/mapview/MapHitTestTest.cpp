/*
 * Checks how map layers find the objects under a point and how they hold them in the engine. The
 * fixture puts points, lines and areas on or across the centre of its view, so a search at
 * centre() meets them together and the results show caps, order and type codes. Searches go either
 * through the manager, which walks its layers, or straight to one layer. The remaining tests cover
 * names crossing into the engine's encoding and the list of temporary track slices.
 */
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "mapengine/ActivityLine.h"
#include "mapengine/UserLine.h"
#include "mapengine/UserPt.h"
#include "platform/Text.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPGpsTrack.h"
#include "projectdb/CPWayPoint.h"
#include "tests/framework/mapview/MapLayerFixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace MapHitTestTest_cpp {

using sondrix::test::MapLayerFixture;

namespace {

// Constructs the record in place in storage from AllocPosInfo, because the list holds pointers and
// not values. Fields other than the two coordinates keep what the constructor gives them.
void appendPos(CPGpsBaseLine& line, double lon, double lat)
{
    PositionInfo* pos = PositionInfo::AllocPosInfo();
    new (pos) PositionInfo();
    pos->dLon = lon;
    pos->dLat = lat;
    line.m_posList.push_back(pos);
}

class HitTest : public MapLayerFixture
{
protected:
    CPGpsPoint point(const QString& name) const
    {
        CPGpsPoint p;
        p.m_pos.dLon = kLon;
        p.m_pos.dLat = kLat;
        p.m_name = name;
        return p;
    }
    // A line through the centre, west to east.
    template <class Line>
    void across(Line& line) const
    {
        // The ends lie 0.002 degrees either side of kLon at the same latitude, so the segment
        // passes through the centre without a vertex there.
        appendPos(line, kLon - 0.002, kLat);
        appendPos(line, kLon + 0.002, kLat);
    }
    void addPoints(CPMapUserLayer* layer, int count, unsigned firstId)
    {
        for (int i = 0; i < count; ++i) {
            CPGpsPoint p = point(QString("P%1").arg(i));
            layer->AddPoint(&p, firstId + i);
        }
    }

    CPMapUserDataMgr mgr{nullptr};
};

} // namespace

TEST_F(HitTest, ListFormsCapHitsPerLayer)
{
    // Seven points against a cap of 5, plus two below it, give 7 hits, with the second layer's
    // first one at index 5. The activity layer's 12 points are cut at 10, a separate cap.
    addPoints(mgr.AddLayer(7), 7, 100);
    addPoints(mgr.AddLayer(8), 2, 200);
    addPoints(mgr.GetActivityLayer(10), 12, 300);

    QList<CPMapUserDataMgr::FindResult> hits;
    ASSERT_TRUE(mgr.FindFromLayers(*m_view, centre(), hits));
    ASSERT_EQ(hits.size(), 5 + 2);
    EXPECT_EQ(hits[0].id, 100);
    EXPECT_EQ(hits[5].id, 200);
    hits.clear();
    ASSERT_TRUE(mgr.FindFromActivityLayers(*m_view, centre(), hits));
    EXPECT_EQ(hits.size(), 10);

    CPMapUserDataMgr::FindResult one;
    ASSERT_TRUE(mgr.FindFromLayers(*m_view, centre(), one));
    EXPECT_EQ(one.id, 100);
    EXPECT_EQ(one.name, "P0");
    EXPECT_EQ(one.type, 1);
}

TEST_F(HitTest, SingleFormTakesTheFirstLayerInListOrder)
{
    // Layer 9 is created before layer 3 but filled after it, so neither the layer id nor the order
    // of filling can explain a result of 90.
    CPMapUserLayer* later = mgr.AddLayer(9);
    addPoints(mgr.AddLayer(3), 1, 30);
    addPoints(later, 1, 90);
    CPMapUserDataMgr::FindResult one;
    ASSERT_TRUE(mgr.FindFromLayers(*m_view, centre(), one));
    EXPECT_EQ(one.id, 90); // list order, not id order
    CPMapUserDataMgr empty(nullptr);
    EXPECT_FALSE(empty.FindFromLayers(*m_view, centre(), one));
}

TEST_F(HitTest, HiddenSelectableLayersAreHitDefaultOnesNever)
{
    CPMapUserLayer* hidden = mgr.AddLayer(7);
    addPoints(hidden, 1, 70);
    hidden->SetVisible(false);
    // The default layers get a track point, a waypoint and a navi line at the same spot, so the
    // single hit with id 70 shows that the search passes over them.
    addPoints(mgr.GetDefaultTrackLayer(), 1, 1);
    CPWayPoint way;
    way.m_pos.dLon = kLon;
    way.m_pos.dLat = kLat;
    mgr.GetDefaultWayPointLayer()->AddWayPoint(&way, 2);
    CPGpsLine navi;
    across(navi);
    mgr.GetDefaultNaviLayer()->AddNaviLine(&navi, 10008);

    QList<CPMapUserDataMgr::FindResult> hits;
    ASSERT_TRUE(mgr.FindFromLayers(*m_view, centre(), hits));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].id, 70);
    CPMapUserDataMgr::FindResult one;
    EXPECT_FALSE(mgr.GetDefaultNaviLayer()->Find(*m_view, centre(), one));
}

TEST_F(HitTest, KindsAreToldApartSubclassFirst)
{
    CPMapUserLayer* layer = mgr.AddLayer(7);
    CPGpsPolygon area;
    area.m_id = 0; // no project: the engine object stays empty, so give it the ring directly
    layer->AddPolygon(&area, 1);
    // The area was added without a ring, so the engine object is fetched by its id and cast to the
    // type that can take one.
    auto* ring = static_cast<CUserArea*>(layer->GetUserLayer()->GetUserData(1));
    const double d = 0.002;
    const MAP_POINT corners[] = {CPMapUserLayer::ToMapPoint(kLon - d, kLat - d),
                                 CPMapUserLayer::ToMapPoint(kLon + d, kLat - d),
                                 CPMapUserLayer::ToMapPoint(kLon + d, kLat + d),
                                 CPMapUserLayer::ToMapPoint(kLon - d, kLat + d),
                                 CPMapUserLayer::ToMapPoint(kLon - d, kLat - d)};
    // The count is set before the corners are written by index. Five points make four corners, as
    // the last repeats the first to close the ring around the centre.
    ring->SetPtCount(5);
    for (int i = 0; i < 5; ++i)
        ring->SetPiont(i, &corners[i]);
    CPWayPoint way;
    way.m_pos.dLon = kLon;
    way.m_pos.dLat = kLat;
    layer->AddWayPoint(&way, 2);
    CPGpsPoint p = point("p");
    layer->AddPoint(&p, 3);
    CPGpsTrack track;
    across(track);
    layer->AddTrack(&track, 4);
    CPGpsTrack slice;
    across(slice);
    layer->AddTempTrackSlice(&slice, 5);
    CPGpsLine line;
    across(line);
    layer->AddLine(&line, 6, true);

    QList<CPMapUserDataMgr::FindResult> hits;
    ASSERT_EQ(layer->Find(*m_view, centre(), hits, 10), 6);
    const int expected[] = {3, 5, 1, 4, 4, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hits[i].id, i + 1);
        EXPECT_EQ(hits[i].type, expected[i]) << "object " << i + 1;
        EXPECT_FALSE(hits[i].isActivity);
    }
}

TEST_F(HitTest, ChineseNamesReachTheEngineAsGb2312AndComeBack)
{
    // An outside converter supplies the expected bytes, so the layer's own conversion is not
    // checked against itself. Without the tool the test is skipped.
    const QString iconv = QStandardPaths::findExecutable("iconv");
    if (iconv.isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    const QString name = QString::fromUtf8("测量点一");
    QProcess process;
    process.start(iconv, {"-f", "UTF-8", "-t", "GB2312"});
    process.write(name.toUtf8());
    // iconv reads until its input ends, so the channel has to be closed before waiting for it to
    // finish.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(-1));
    const QByteArray gb = process.readAllStandardOutput();
    ASSERT_EQ(gb.size(), 8);

    CPMapUserLayer* layer = mgr.AddLayer(7);
    CPGpsPoint p = point(name);
    layer->AddPoint(&p, 1);
    EXPECT_EQ(QByteArray(layer->GetUserLayer()->GetUserData(1)->GetName()), gb);
    CPMapUserDataMgr::FindResult one;
    ASSERT_TRUE(layer->Find(*m_view, centre(), one));
    EXPECT_EQ(one.name, name);

    CPGpsLine line;
    across(line);
    line.m_name = name;
    layer->AddLine(&line, 2, true);
    line.m_name = QString::fromUtf8("新名");
    layer->UpdateLineStyles(&line, 2);
    EXPECT_EQ(platform::fromGb(layer->GetUserLayer()->GetUserData(2)->GetName()), line.m_name);
}

TEST_F(HitTest, TempTrackSlicesKeepTheirOrder)
{
    CPMapUserLayer* tracks = mgr.GetDefaultTrackLayer();
    EXPECT_EQ(tracks->GetTempTrackSliceIDByFront(), 10203);
    EXPECT_EQ(tracks->GetTempTrackSliceIDByEnd(), 10203);
    EXPECT_EQ(tracks->GetTempTrackSliceCount(), 0);
    tracks->DeleteTempTrackSliceByFront(); // nothing to do
    for (unsigned id : {10204u, 10205u, 10206u}) {
        CPGpsTrack slice;
        across(slice);
        slice.m_lineWidth = 0x0302;
        tracks->AddTempTrackSlice(&slice, id);
    }
    EXPECT_EQ(tracks->GetTempTrackSliceIDByFront(), 10204);
    EXPECT_EQ(tracks->GetTempTrackSliceIDByEnd(), 10206);
    EXPECT_EQ(tracks->GetTempTrackSliceIDByindex(1), 10205);
    EXPECT_EQ(tracks->GetTempTrackSliceIDByindex(3), 0);
    CActivityTrack* slice = tracks->GetTempTrackSlice(10205);
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(slice->m_width, 2); // low byte
    EXPECT_EQ(slice->m_keepAll, 1);

    tracks->RemoveObject(10205); // stays listed, then skipped
    // Walks a list that still names 10205, whose object is gone, and has to reach 10206 behind it.
    tracks->SetShowTempTrack(false);
    EXPECT_EQ(tracks->GetTempTrackSlice(10206)->m_visible, 0);
    tracks->DeleteTempTrackSliceByFront();
    EXPECT_FALSE(tracks->DataExist(10204));
    // Three listed, less the front one: 10205 still counts although its object was removed.
    EXPECT_EQ(tracks->GetTempTrackSliceCount(), 2);
    tracks->ClearTempTrack();
    EXPECT_EQ(tracks->GetTempTrackSliceCount(), 0);
    EXPECT_FALSE(tracks->DataExist(10206));
}

} // namespace MapHitTestTest_cpp

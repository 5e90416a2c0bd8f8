/*
 * Exercises the record controller against a real document and project database: switching,
 * renaming and deleting projects, the map layers that show objects, the default feature types and
 * the navigation line. The tests drive it through project calls, synthetic fixes and the point
 * recorder, and read the outcome from layers, settings and signals. Blocks within the project
 * table build on each other, so the current project left by one is the starting point of the next.
 * The last test owns its harness, because it checks what remains once the harness is gone.
 */
#include "framework/mapview/record/CPGisRecordCtrl.h"

#include "RecordFixture.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/NaviState.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "mapengine/UserLayer.h"
#include "mapengine/UserLine.h"
#include "projectdb/CPProjectMgr.h"

#include <QSignalSpy>

namespace sondrix::test::RecordCtrlTest_cpp {
namespace {

using RecordCtrlTest = RecordTest;

// Inserts the type into library 1 and then selects that library, so the new type belongs to the
// library in use. The check is EXPECT because ASSERT cannot be used in a function that returns a
// value; id stays 0 unless the insertion sets it.
int addPointFeatureType(CPProject& project, const QString& title)
{
    FeaturePoint style;
    int id = 0;
    EXPECT_TRUE(project.GetLibMgr().insertPtFeature(style, title, 1, id));
    project.SetCurLibID(1, true);
    return id;
}

// Counts the layers that have an engine layer with an id below 0x2000000. Layers numbered from
// there up are left out, so the result can be compared with the number of feature types.
int featureLayerCount(CPGisRecordCtrl& ctrl)
{
    int count = 0;
    for (int i = 0; i < ctrl.GetMapUserDatMgr()->GetLayerCount(); ++i) {
        const CPMapUserLayer* layer = ctrl.GetMapUserDatMgr()->GetLayerFromIndex(i);
        if (layer->GetUserLayer() && layer->GetUserLayer()->GetID() < 0x2000000)
            ++count;
    }
    return count;
}

TEST_F(RecordCtrlTest, ProjectCasesTable)
{
    CPGisRecordCtrl& c = ctrl();
    ASSERT_NE(c.CreateProject(QStringLiteral("Alpha"), QString(), {}, false), nullptr);
    ASSERT_EQ(project().GetName(), QStringLiteral("Alpha"));
    ASSERT_NE(c.CreateProject(QStringLiteral("Beta"), QString(), {}, false), nullptr);
    ASSERT_EQ(project().GetName(), QStringLiteral("Beta"));
    EXPECT_EQ(doc().GetSettings().GetCurProName(), QStringLiteral("Beta"));
    // The address is kept to show that selecting the current name again leaves the same project
    // object in place, not merely one of the same name.
    CPProject* beta = &project();

    {
        SCOPED_TRACE("SetCurrentProject with the current name changes nothing");
        QSignalSpy updates(&c, &CPGisRecordCtrl::MapNeedUpdate);
        EXPECT_TRUE(c.SetCurrentProject(QStringLiteral("Beta")));
        EXPECT_EQ(&project(), beta);
        EXPECT_EQ(updates.count(), 0);
    }
    {
        SCOPED_TRACE("UpdateCurProName with the current name or another project's name");
        EXPECT_FALSE(c.UpdateCurProName(QStringLiteral("Beta")));
        EXPECT_FALSE(c.UpdateCurProName(QStringLiteral("Alpha")));
        EXPECT_EQ(project().GetName(), QStringLiteral("Beta"));
        EXPECT_NE(c.GetProjectManager()->GetSinglePro(QStringLiteral("Alpha")), nullptr);
        EXPECT_TRUE(c.UpdateCurProName(QStringLiteral("Gamma")));
        EXPECT_EQ(project().GetName(), QStringLiteral("Gamma"));
    }
    {
        SCOPED_TRACE("deleting the current project makes the named one current");
        // A held fix and a started point recorder give the deletion a running recording to reset;
        // without them the status checks below would pass trivially.
        ASSERT_EQ(feed(walk(1)), 1);
        ASSERT_EQ(pointRecorder().Start(), ERR_THREAD_OK);
        // DelProject takes the successor from this setting, so it must be set before the call. The
        // next block puts an unknown name here to reach the fallback, the project at index 0.
        doc().GetSettings().SetCurProName(QStringLiteral("Alpha"));
        CPProjectMgr* mgr = c.GetProjectManager();
        const int index = mgr->GetProIndex(&project());
        ASSERT_GE(index, 0);
        EXPECT_TRUE(c.DelProject(index));
        EXPECT_EQ(mgr->GetSinglePro(QStringLiteral("Gamma")), nullptr);
        EXPECT_EQ(project().GetName(), QStringLiteral("Alpha"));
        EXPECT_EQ(CPGisRecorder::GetRecorderStatus(), ThreadBelongNone) << "point recorder reset";
        EXPECT_FALSE(pointRecorder().IsRecording());
        EXPECT_EQ(
            featureLayerCount(c),
            project().GetLibMgr().getFeaturesIdFromLibId(project().GetCurLibID(), nullptr).size())
            << "one layer per feature type of the new current library";
    }
    {
        SCOPED_TRACE("deleting it without a named project takes the first");
        doc().GetSettings().SetCurProName(QStringLiteral("nothing of that name"));
        CPProjectMgr* mgr = c.GetProjectManager();
        const int index = mgr->GetProIndex(&project());
        EXPECT_TRUE(c.DelProject(index));
        ASSERT_NE(c.GetCurrentProject(), nullptr);
        EXPECT_EQ(&project(), mgr->GetSinglePro(0));
    }
}

TEST_F(RecordCtrlTest, SavedPointGetsALayerNamedAfterItsFeatureType)
{
    // The type goes straight into the library, so no map layer exists for it yet; the layer has to
    // come from saving the first point of that type.
    const int hydrant = addPointFeatureType(project(), QStringLiteral("Hydrant"));
    ASSERT_EQ(ctrl().GetMapUserDatMgr()->GetLayerFromID(hydrant), nullptr);
    CPPointRecorder& recorder = pointRecorder();
    // The title list is refreshed before the title is chosen, because Hydrant was added without
    // going through the recorder.
    recorder.UpdataFeatureTypeList();
    recorder.SetFeatureType(QStringLiteral("Hydrant"));
    ASSERT_EQ(recorder.GetCurFeatureTypeID(), hydrant);

    ASSERT_EQ(feed(walk(1)), 1);
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    EXPECT_TRUE(ctrl().GetActivityLayer()->DataExist(CPGisRecordCtrl::kActivityPointId));
    ASSERT_EQ(feed(walk(2)), 2);
    // The id is read before Save, so that the later checks look for the saved point and not for
    // whatever the recorder holds afterwards.
    const int id = recorder.GetPoint().m_id;
    QSignalSpy updates(&ctrl(), &CPGisRecordCtrl::MapNeedUpdate);
    ASSERT_TRUE(recorder.Save(true));
    EXPECT_GE(updates.count(), 1);
    EXPECT_FALSE(ctrl().GetActivityLayer()->DataExist(CPGisRecordCtrl::kActivityPointId));
    const CPMapUserLayer* layer = ctrl().GetMapUserDatMgr()->GetLayerFromID(hydrant);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), QStringLiteral("Hydrant"));
    EXPECT_TRUE(layer->DataExist(id));

    EXPECT_TRUE(ctrl().DeleteGisdataInMap(id, hydrant));
    EXPECT_FALSE(layer->DataExist(id));
    EXPECT_FALSE(ctrl().DeleteGisdataInMap(id, hydrant)) << "no longer held";
    EXPECT_FALSE(ctrl().DeleteGisdataInMap(id, 987654)) << "no such layer";
}

TEST_F(RecordCtrlTest, ShowingAPointSetsTheSwitchRectangleToIt)
{
    // The point is built by hand and never stored, so the layer entry and the rectangle can come
    // only from ShowPointInMap.
    CPGpsPoint point;
    point.m_id = 77;
    point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
    point.m_pos.dLat = 39.9;
    point.m_pos.dLon = 116.4;
    ctrl().ShowPointInMap(point);
    double left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(harness->frame().GetSwitchViewMsg().GetMapRect(left, top, right, bottom));
    // Latitude travels in left and right, longitude in top and bottom. A single point gives a
    // rectangle without extent: 39.9 to 39.9 and 116.4 to 116.4.
    EXPECT_EQ(left, 39.9);
    EXPECT_EQ(right, 39.9);
    EXPECT_EQ(top, 116.4);
    EXPECT_EQ(bottom, 116.4);
    EXPECT_TRUE(ctrl().GetMapUserDatMgr()->GetLayerFromID(point.m_featureTypeId)->DataExist(77));

    point.m_featureTypeId = 987654; // a feature type the library does not know
    point.m_id = 78;
    ctrl().ShowPointInMap(point);
    EXPECT_EQ(ctrl().GetMapUserDatMgr()->GetLayerFromID(987654), nullptr);
}

TEST_F(RecordCtrlTest, DefaultFeatureIdsFollowTheProjectAndItsLibrary)
{
    CPGisRecordCtrl& c = ctrl();
    ASSERT_NE(c.CreateProject(QStringLiteral("Alpha"), QString(), {}, false), nullptr);
    const QVector<int> alphaPoints = project().GetLibMgr().GetFeaturesIdFromLibId(1, 1);
    ASSERT_FALSE(alphaPoints.isEmpty());
    EXPECT_EQ(c.GetDefaultPointFeatureID(), alphaPoints.first());
    const int alphaLine = c.GetDefaultLineFeatureID();
    // The second argument selects the kind, 1 for points and 2 for lines. If the library had no
    // line type, value(0, 2) would expect the id 2.
    EXPECT_EQ(alphaLine, project().GetLibMgr().GetFeaturesIdFromLibId(1, 2).value(0, 2));

    // Beta's library 1 has another first point feature type.
    ASSERT_NE(c.CreateProject(QStringLiteral("Beta"), QString(), {}, false), nullptr);
    const int marker = addPointFeatureType(project(), QStringLiteral("Marker"));
    // Removing the other point types leaves Marker as the first one in Beta, so the two projects
    // have different defaults to tell apart.
    for (int id : project().GetLibMgr().GetFeaturesIdFromLibId(1, 1)) {
        if (id != marker) {
            ASSERT_TRUE(project().GetLibMgr().deleteFeature(id));
        }
    }
    ASSERT_NE(marker, alphaPoints.first());
    c.SetCurrentProject(QStringLiteral("Alpha"));
    EXPECT_EQ(c.GetDefaultPointFeatureID(), alphaPoints.first());
    c.SetCurrentProject(QStringLiteral("Beta"));
    EXPECT_EQ(c.GetDefaultPointFeatureID(), marker) << "follows the project";
    // Going back to Alpha once more shows that a default looked up for Beta is not kept after the
    // switch.
    c.SetCurrentProject(QStringLiteral("Alpha"));
    EXPECT_EQ(c.GetDefaultPointFeatureID(), alphaPoints.first());
    EXPECT_EQ(c.GetDefaultLineFeatureID(), alphaLine);
}

TEST_F(RecordCtrlTest, NavigationLineOnlyWhileNavigatingWithAValidFix)
{
    CPMapUserLayer* navi = ctrl().GetMapUserDatMgr()->GetDefaultNaviLayer();
    ASSERT_EQ(feed(walk(1, 30.5, 114.3)), 1);
    EXPECT_TRUE(ctrl().GetNaviLine().m_posList.empty()) << "not navigating";
    EXPECT_FALSE(navi->DataExist(CPGisRecordCtrl::kNaviLineId));

    NaviState* state = NaviState::Inst();
    // SetNavPt takes the longitude first, then the latitude: 114.4 and 30.6 come back below as
    // dLon and dLat of the line's first position. The second position is the current fix.
    state->SetNavPt(114.4, 30.6, QStringLiteral("target"));
    state->StartNavi();
    ASSERT_EQ(feed(walk(1, 30.5001, 114.3002)), 1);
    const PosList& line = ctrl().GetNaviLine().m_posList;
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0]->dLat, 30.6);
    EXPECT_EQ(line[0]->dLon, 114.4);
    EXPECT_EQ(line[1]->dLat, published.last().dLat);
    EXPECT_EQ(line[1]->dLon, published.last().dLon);
    EXPECT_TRUE(navi->DataExist(CPGisRecordCtrl::kNaviLineId));

    QList<WalkFix> noFix = walk(1, 31, 115);
    // Both fields mark the epoch as having no fix. The feed's own closing epoch still pushes it
    // through, so the invalid position at latitude 31 does reach the controller's input.
    noFix[0].quality = 0;
    noFix[0].fixMode = 1;
    const double heldLat = line[1]->dLat;
    feed(noFix);
    EXPECT_EQ(line[1]->dLat, heldLat) << "an invalid fix changes nothing";

    state->StopNavi();
    // Stopping the state and telling the document are separate steps; the line is expected to be
    // off the layer after both. The fix at 32, 116 then shows that a later position does not bring
    // it back.
    doc().OnStopNavi();
    EXPECT_FALSE(navi->DataExist(CPGisRecordCtrl::kNaviLineId));
    ASSERT_EQ(feed(walk(1, 32, 116)), 1);
    EXPECT_FALSE(navi->DataExist(CPGisRecordCtrl::kNaviLineId));
    EXPECT_EQ(line[1]->dLat, heldLat) << "kept until the next navigation";
}

TEST(RecordCtrlLifetimeTest, TheControllerReleasesTheProjectManager)
{
    {
        // The inner scope destroys the harness, and the document with it, before the project count
        // is read again.
        PageHarness harness;
        harness.start(101);
        ASSERT_NE(harness.document().GetRecordCtrl(), nullptr);
        EXPECT_GT(CPProjectMgr::Instance()->GetProjectCount(), 0);
    }
    // A new, empty manager: the old one was closed, deleted and cleared.
    EXPECT_EQ(CPProjectMgr::Instance()->GetProjectCount(), 0);
    // Asking for Instance above made a new manager, which is released here so that it does not
    // outlive the test.
    CPProjectMgr::Release();
}

} // namespace
} // namespace sondrix::test::RecordCtrlTest_cpp

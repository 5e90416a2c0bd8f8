/*
 * Checks how lines and areas stored in a project reach the map layers' engine objects. The fixture
 * writes a project into a temporary folder and hands it to the layers through a callback, so a
 * layer given just a line's id can read the vertices from the store. storedLine writes those
 * vertices, and pagedThinnedCount repeats the paged reading to get the expected number. The tests
 * then compare vertex counts, widths, colours and look-ups by id in the engine.
 */
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "mapengine/ActivityLine.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "projectdb/KZX2_Global.h"
#include "tests/framework/mapview/MapLayerFixture.h"
#include "tests/support/TempDeviceRoot.h"

#include <cmath>

namespace MapLayerProjectTest_cpp {

using sondrix::test::MapLayerFixture;

namespace {

// Held at file scope because the callback is a plain function without arguments and cannot reach
// the fixture's project otherwise. Null outside a running LayerProject test.
CPProject* g_project = nullptr;

CPProject* currentProject()
{
    return g_project;
}

PositionInfo at(double lon, double lat)
{
    PositionInfo pos;
    pos.dLon = lon;
    pos.dLat = lat;
    return pos;
}

// A project written through the project store, registered as the current one.
class LayerProject : public MapLayerFixture
{
protected:
    void SetUp() override
    {
        MapLayerFixture::SetUp();
        const QString folder = root.makeFolder("Projects/Map");
        project.SetDirPath(folder);
        project.SetFileName("Map.kzx2");
        project.SetName("Map");
        ASSERT_TRUE(project.Load());
        ASSERT_TRUE(project.UpdateProjectInfo());
        g_project = &project;
        CPMapUserLayer::SetCurrentProjectCallFun(currentProject);
    }
    void TearDown() override
    {
        // Withdrawn while the project still exists: the fixture's members are destroyed after
        // TearDown, and the static callback would outlive them.
        CPMapUserLayer::SetCurrentProjectCallFun(nullptr);
        g_project = nullptr;
        MapLayerFixture::TearDown();
    }
    // A stored line of n vertices on a sine wave, written in rows of three positions.
    int storedLine(int n)
    {
        CPGpsLine line;
        line.m_name = QString("L%1").arg(n);
        EXPECT_TRUE(project.InsertLine(line));
        PosList row;
        for (int i = 0; i < n; ++i) {
            PositionInfo* pos = PositionInfo::AllocPosInfo();
            new (pos) PositionInfo(at(kLon + i * 0.0001, kLat + 0.0005 * std::sin(i * 0.3)));
            row.push_back(pos);
            // A row is written when it holds three positions or the line ends: 79 vertices make 26
            // full rows and one of a single position, 80 the same 26 and one of two. Emptying the
            // row restarts the count.
            if (row.size() == 3 || i == n - 1) {
                EXPECT_TRUE(project.AppendGeometryPts(row, line.m_id));
                KZX2_Global::ClearPosLst(row);
            }
        }
        return line.m_id;
    }
    // What reading the rows 20 at a time and thinning each page on its own leaves.
    size_t pagedThinnedCount(int id)
    {
        size_t total = 0;
        int offset = 0;
        // Thinning page by page can leave another number than thinning the whole line at once, so
        // the expected count follows the pages: the 27 rows of an 80-vertex line come as 20 and 7.
        for (int page = 0; page < project.GetRcdPageCountInReadByPage(id); ++page) {
            PosList rows;
            EXPECT_TRUE(project.GetGeometryData(rows, id, offset, 20));
            KZX2_Global::TckPtList thinned;
            KZX2_Global::SimplifyPt(rows, thinned);
            total += thinned.size();
            KZX2_Global::ClearPosLst(rows);
        }
        return total;
    }

    // Members are destroyed in reverse order: the manager first, then the project, and the folder
    // holding its file last.
    sondrix::test::TempDeviceRoot root;
    CPProject project;
    CPMapUserDataMgr mgr{nullptr};
};

} // namespace

TEST_F(LayerProject, LinesFromEightyPositionsOnAreReadInThinnedPages)
{
    CPMapUserLayer* layer = mgr.AddLayer(7);
    const int small = storedLine(79);
    const int large = storedLine(80);
    ASSERT_GT(project.GetRcdPageCountInReadByPage(large), 1);

    CPGpsLine line;
    line.m_id = small;
    // With false the vertices are read from the project by m_id, as the line passed in has no
    // positions of its own. At 79 they arrive unthinned.
    layer->AddLine(&line, 1, false);
    EXPECT_EQ(static_cast<CUserLine*>(layer->GetUserLayer()->GetUserData(1))->GetPtCount(), 79);

    line.m_id = large;
    layer->AddLine(&line, 2, false);
    const size_t expected = pagedThinnedCount(large);
    EXPECT_LT(expected, 80u);
    EXPECT_EQ(static_cast<CUserLine*>(layer->GetUserLayer()->GetUserData(2))->GetPtCount(),
              static_cast<int>(expected));
}

TEST_F(LayerProject, PagingRejectsWhatItCannotFill)
{
    CPMapUserLayer* layer = mgr.AddLayer(7);
    const unsigned id = static_cast<unsigned>(storedLine(5));
    CUserData* point = layer->GetUserLayer()->AddUser(DataPoint);
    CUserData* line = layer->GetUserLayer()->AddUser(DataLine);
    EXPECT_EQ(layer->AddDataToMapStepByPaging(nullptr, line, DataLine, id), 0);
    EXPECT_EQ(layer->AddDataToMapStepByPaging(&project, nullptr, DataLine, id), 0);
    EXPECT_EQ(layer->AddDataToMapStepByPaging(&project, point, DataLine, id), 0);
    EXPECT_EQ(layer->AddDataToMapStepByPaging(&project, line, DataActivityLine, id), 0);
    EXPECT_EQ(layer->AddDataToMapStepByPaging(&project, line, DataTrack, id), 0);
    CUserData* empty = layer->GetUserLayer()->AddUser(DataLine);
    // An id without stored rows is no failure: the call answers 1 and leaves the line empty.
    EXPECT_EQ(layer->AddDataToMapStepByPaging(&project, empty, DataLine, 9999), 1);
    EXPECT_EQ(static_cast<CUserLine*>(empty)->GetPtCount(), 0);
    // The object refused above still takes exactly the five stored vertices, so the refusals left
    // nothing behind in it.
    EXPECT_EQ(layer->AddDataToMapStepByPaging(&project, line, DataLine, id), 1);
    EXPECT_EQ(static_cast<CUserLine*>(line)->GetPtCount(), 5);
}

TEST_F(LayerProject, ActivityLineDropsCloseStoredVerticesButKeepsAppendedOnes)
{
    // Two stored vertices one map unit apart (exact in map units), then one far away.
    const double x = 975568076.0 / kUnitsPerDegree;
    const double y = 334705459.0 / kUnitsPerDegree;
    CPGpsLine collecting;
    collecting.m_name = "C";
    collecting.m_lineWidth = 5;
    for (const PositionInfo& pos : {at(x, y), at(x + 1 / kUnitsPerDegree, y), at(x + 0.01, y)}) {
        PositionInfo* copy = PositionInfo::AllocPosInfo();
        new (copy) PositionInfo(pos);
        collecting.m_posList.push_back(copy);
    }
    ASSERT_TRUE(project.BeginCollectLine(collecting));
    ASSERT_EQ(project.GetCollectingLineID(), collecting.m_id);

    CPMapActivityLayer* activity = mgr.GetActivityLayer(10);
    activity->AddActivityLine(&collecting, 10102);
    CActivityLine* line = activity->GetActivityLine(10102);
    ASSERT_NE(line, nullptr);
    // A collecting width of 5 becomes 3 on an activity line, while an activity area keeps its 5.
    EXPECT_EQ(line->m_width, 3);
    ASSERT_EQ(line->GetPtCount(), 2);
    EXPECT_EQ(line->GetPoints()[1].x, 975568076 + static_cast<int32_t>(0.01 * kUnitsPerDegree));
    // A copy, so both appended points are measured from the same vertex. They lie one unit apart
    // and still count: 2 + 2 = 4.
    const MAP_POINT last = line->GetPoints()[1];
    line->AddPt(MAP_POINT{last.x + 1, last.y});
    line->AddPt(MAP_POINT{last.x + 2, last.y});
    EXPECT_EQ(line->GetPtCount(), 4);
}

TEST_F(LayerProject, ActivityAreaKeepsItsWidthAndKindsAreChecked)
{
    CPGpsPolygon area;
    area.m_lineWidth = 5;
    area.m_fillColor = 0x000000FF;
    CPMapActivityLayer* activity = mgr.GetActivityLayer(10);
    activity->AddActivityPolygon(&area, 10103);
    CPGpsLine line;
    line.m_name = "first";
    activity->AddActivityLine(&line, 10102);
    line.m_name = "second";
    activity->AddActivityLine(&line, 10102);

    CActivityArea* polygon = activity->GetActivityPolygon(10103);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_width, 5);
    // The low byte of the colour is red: 0xFF loses its lowest 3 bits to become 0x1F and moves to
    // the top five bits of the 16-bit value, giving 0xF800.
    EXPECT_EQ(polygon->m_fillColor, 0xF800);
    EXPECT_EQ(polygon->m_keepAll, 0);
    EXPECT_EQ(activity->GetActivityLine(10103), polygon); // an area is an activity line
    EXPECT_EQ(activity->GetActivityPolygon(10102), nullptr);
    // The area and both lines under id 10102: a repeated id adds a second object, and a look-up
    // stops at the first.
    EXPECT_EQ(activity->GetUserLayer()->count(), 3);
    EXPECT_STREQ(activity->GetActivityLine(10102)->GetName(), "first"); // the first one added
    EXPECT_LT(activity->GetUserLayer()->GetID(), 0);
}

} // namespace MapLayerProjectTest_cpp

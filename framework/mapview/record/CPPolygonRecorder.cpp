/*
 * Supplies the area-specific steps of collecting a polygon to the general vertex recorder. The
 * project hooks read, open, write, finish or cancel the row being collected, with m_polygon as the
 * working copy. The measuring hooks keep the running perimeter and area in step with that copy,
 * both while vertices are added and after a stored area is read back.
 */
#include "framework/mapview/record/CPPolygonRecorder.h"

#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "projectdb/CPProject.h"

CPPolygonRecorder::CPPolygonRecorder(CGPSMan* gpsMan) : CPVertexRecorder(gpsMan)
{
    // Called here because virtual calls made during the base constructor would not yet reach the
    // overrides of this class.
    Init();
}

CPPolygonRecorder::~CPPolygonRecorder()
{
    // Has to happen in this body: once the base destructor runs, m_polygon is gone and virtual
    // calls no longer reach the overrides above.
    FlushPendingOfKeptRow();
}

QString CPPolygonRecorder::GetCurCirArea() const
{
    return frameGlobal::GetStrForArea(m_curArea);
}

int CPPolygonRecorder::CollectingId(CPProject& project)
{
    return project.GetCollectingPolygonID();
}

bool CPPolygonRecorder::ReadObject(CPProject& project, int id)
{
    return project.GetPolygon(m_polygon, id, true);
}

bool CPPolygonRecorder::BeginCollect(CPProject& project)
{
    return project.BeginCollectPolygon(m_polygon);
}

bool CPPolygonRecorder::WriteRow(CPProject& project)
{
    return project.ModifyPolygon(m_polygon);
}

bool CPPolygonRecorder::FinishCollect(CPProject& project)
{
    return project.FinishedCollectPolygon();
}

bool CPPolygonRecorder::CancelCollect(CPProject& project)
{
    return project.CancelCollectPolygon();
}

bool CPPolygonRecorder::InsertByMode(const PositionInfo& candidate)
{
    return frameGlobal::GisSavePolyData(&m_polygon, candidate);
}

int CPPolygonRecorder::RunningIndexSetting() const
{
    CPDocument* doc = Document();
    return doc ? static_cast<int>(doc->GetSettings().GetpolyIndexPara()) : 0;
}

int CPPolygonRecorder::DefaultFeatureId() const
{
    CPDocument* doc = Document();
    CPGisRecordCtrl* control = doc ? doc->GetRecordCtrl() : nullptr;
    return control ? control->GetDefaultRegionFeatureID() : GIS_POLYGON;
}

// The feature type's fill style is not applied: the area keeps its own.
void CPPolygonRecorder::ApplyStyle(const StyleWords* style)
{
    // Without a style the area gets line style 1, width 1 and colour 0 for both line and fill.
    // Index 3 is the fill style that is left out below.
    const StyleWords fallback = {1, 0, 1, 0, 0};
    const StyleWords& words = style ? *style : fallback;
    m_polygon.m_lineStyle = static_cast<uint16_t>(words[0]);
    m_polygon.m_color = static_cast<uint32_t>(words[1]);
    m_polygon.m_lineWidth = static_cast<uint16_t>(words[2]);
    m_polygon.m_fillColor = static_cast<uint32_t>(words[4]);
}

void CPPolygonRecorder::MeasureVertex()
{
    m_curPerimeter = m_polygon.ReCalLengthAtInsertPt();
    m_curArea = m_polygon.ReCalAreaAtInsertPt();
}

// An area restored without vertices starts its observation afresh. The stored summary closes the
// ring from three vertices on, while the running perimeter of two already goes there and back:
// the next vertex replaces that closing side.
void CPPolygonRecorder::MeasureRestored()
{
    // Two vertices 100 m apart are stored with a length of 100; adding the way back gives 200,
    // which is what the running perimeter would hold. From three vertices on the stored length
    // already has its closing side, so nothing is added.
    if (m_polygon.m_count == 2) {
        double closing = 0;
        double bearing = 0;
        Globe::CalDistance(m_polygon.m_last.dLat, m_polygon.m_last.dLon, m_polygon.m_first.dLat,
                           m_polygon.m_first.dLon, 0, closing, bearing);
        m_polygon.m_length += closing;
    }
    m_curPerimeter = m_polygon.m_length;
    m_curArea = m_polygon.m_area;
    if (m_polygon.m_count >= 1)
        return;
    if (CPDocument* doc = Document())
        m_polygon.m_createTime = doc->GetCurrentTime();
    m_polygon.m_observeTime = 0;
    m_baseObserveTime = 0;
}

void CPPolygonRecorder::ClearMeasures()
{
    m_curPerimeter = 0;
    m_curArea = 0;
}

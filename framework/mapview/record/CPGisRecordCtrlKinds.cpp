// The record controller's parts that belong to the line, area and track recorders. Until those
// recorders exist every function here is a no-op: no recorder is made and nothing is collected.
#include "framework/mapview/record/CPGisRecordCtrl.h"

#include "framework/mapview/record/CPPointRecorder.h"

CPGisRecorder* CPGisRecordCtrl::NewLineRecorder()
{
    return nullptr;
}

CPGisRecorder* CPGisRecordCtrl::NewPolygonRecorder()
{
    return nullptr;
}

CPTrackRecorder* CPGisRecordCtrl::NewTrackRecorder()
{
    return nullptr;
}

void CPGisRecordCtrl::StartTrackRecorder() {}

CPLineRecorder* CPGisRecordCtrl::GetLineRecorder()
{
    if (!m_lineRecorder) {
        m_lineRecorder = NewLineRecorder();
        if (m_lineRecorder) {
            m_lineRecorder->InitRecorder();
            ConnectRecorder(m_lineRecorder);
        }
    }
    return nullptr;
}

CPPolygonRecorder* CPGisRecordCtrl::GetPolygonRecorder()
{
    if (!m_polygonRecorder) {
        m_polygonRecorder = NewPolygonRecorder();
        if (m_polygonRecorder) {
            m_polygonRecorder->InitRecorder();
            ConnectRecorder(m_polygonRecorder);
        }
    }
    return nullptr;
}

void CPGisRecordCtrl::DeleteKindRecorders()
{
    delete m_lineRecorder;
    m_lineRecorder = nullptr;
    delete m_polygonRecorder;
    m_polygonRecorder = nullptr;
    m_trackRecorder = nullptr;
}

void CPGisRecordCtrl::KindRecordersProjectChanged()
{
    if (m_lineRecorder)
        m_lineRecorder->OnCurPrjChaged();
    if (m_polygonRecorder)
        m_polygonRecorder->OnCurPrjChaged();
}

void CPGisRecordCtrl::KindRecordersFeatureTypesChanged() {}

void CPGisRecordCtrl::ResetKindRecorders() {}

CPGpsLine* CPGisRecordCtrl::CollectingLine() const
{
    return nullptr;
}

CPGpsPolygon* CPGisRecordCtrl::CollectingPolygon() const
{
    return nullptr;
}

bool CPGisRecordCtrl::RecordersStarted()
{
    if (GetPointRecorder()->isStart())
        return true;
    GetPolygonRecorder();
    if (m_polygonRecorder && m_polygonRecorder->isStart())
        return true;
    GetLineRecorder();
    return m_lineRecorder && m_lineRecorder->isStart();
}

// The record controller's parts that belong to the line, area and track recorders.
#include "framework/mapview/record/CPGisRecordCtrl.h"

#include "framework/core/CPDocument.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/mapview/record/CPTrackRecorder.h"

#include <QtDebug>

namespace {

// The cast is unchecked. It holds because GetLineRecorder fills m_lineRecorder from
// NewLineRecorder, which makes nothing but a CPLineRecorder.
CPLineRecorder* asLine(CPGisRecorder* recorder)
{
    return static_cast<CPLineRecorder*>(recorder);
}

CPPolygonRecorder* asPolygon(CPGisRecorder* recorder)
{
    return static_cast<CPPolygonRecorder*>(recorder);
}

} // namespace

CPGisRecorder* CPGisRecordCtrl::NewLineRecorder()
{
    // Without a document the recorder gets a null receiver; TakeCollectionState then refuses to
    // collect, since it asks for a receiver first.
    return new CPLineRecorder(m_doc ? m_doc->GetGpsMain() : nullptr);
}

CPGisRecorder* CPGisRecordCtrl::NewPolygonRecorder()
{
    return new CPPolygonRecorder(m_doc ? m_doc->GetGpsMain() : nullptr);
}

CPTrackRecorder* CPGisRecordCtrl::NewTrackRecorder()
{
    return new CPTrackRecorder(m_doc ? m_doc->GetGpsMain() : nullptr);
}

void CPGisRecordCtrl::StartTrackRecorder()
{
    if (m_trackRecorder)
        m_trackRecorder->Start();
}

CPLineRecorder* CPGisRecordCtrl::GetLineRecorder()
{
    if (!m_lineRecorder) {
        // The member is set before InitRecorder runs, so a request for the line recorder made
        // during initialisation finds this one instead of making a second. ConnectRecorder comes
        // last: what it connects misses signals emitted while the recorder initialises.
        m_lineRecorder = NewLineRecorder();
        m_lineRecorder->InitRecorder();
        ConnectRecorder(m_lineRecorder);
    }
    return asLine(m_lineRecorder);
}

CPPolygonRecorder* CPGisRecordCtrl::GetPolygonRecorder()
{
    if (!m_polygonRecorder) {
        m_polygonRecorder = NewPolygonRecorder();
        m_polygonRecorder->InitRecorder();
        ConnectRecorder(m_polygonRecorder);
    }
    return asPolygon(m_polygonRecorder);
}

// Before the projects go: the line and area recorders write their pending vertices.
void CPGisRecordCtrl::DeleteKindRecorders()
{
    // The recorders are constructed without a QObject parent, so these deletes are what frees
    // them. Each pointer is nulled so that a later getter makes a new recorder rather than using a
    // dead one.
    delete m_lineRecorder;
    m_lineRecorder = nullptr;
    delete m_polygonRecorder;
    m_polygonRecorder = nullptr;
    delete m_trackRecorder;
    m_trackRecorder = nullptr;
}

void CPGisRecordCtrl::WriteKindRecordersPending()
{
    // The track recorder is left out: the list holds just the two that are cast to
    // CPVertexRecorder. A recorder not yet made stays null through the cast and is skipped, and a
    // failed write is logged without stopping the other one.
    for (CPGisRecorder* recorder : {m_lineRecorder, m_polygonRecorder}) {
        auto* vertices = static_cast<CPVertexRecorder*>(recorder);
        if (vertices && !vertices->FlushPendingOfKeptRow())
            qWarning() << "project switch: pending vertices could not be written";
    }
}

void CPGisRecordCtrl::KindRecordersProjectChanged()
{
    if (m_lineRecorder)
        m_lineRecorder->OnCurPrjChaged();
    if (m_polygonRecorder)
        m_polygonRecorder->OnCurPrjChaged();
}

void CPGisRecordCtrl::KindRecordersFeatureTypesChanged()
{
    if (m_lineRecorder)
        asLine(m_lineRecorder)->UpdataFeatureTypeList();
    if (m_polygonRecorder)
        asPolygon(m_polygonRecorder)->UpdataFeatureTypeList();
}

void CPGisRecordCtrl::KindRecordersRetitleFeatureTypes()
{
    if (m_lineRecorder)
        asLine(m_lineRecorder)->RetitleFeatureTypes();
    if (m_polygonRecorder)
        asPolygon(m_polygonRecorder)->RetitleFeatureTypes();
}

// The current project was deleted: nothing of it may be written any more.
void CPGisRecordCtrl::ResetKindRecorders()
{
    for (CPGisRecorder* recorder : {m_lineRecorder, m_polygonRecorder}) {
        if (auto* vertices = static_cast<CPVertexRecorder*>(recorder)) {
            // m_currentProject must already be the new project here. The recorder is pointed at it
            // first, so that whatever the reset touches is not the deleted project.
            vertices->ForgetProject(m_currentProject);
            vertices->ResetStatus();
        }
    }
}

void CPGisRecordCtrl::EndCollections()
{
    // The getters make recorders that do not exist yet, so after this call all three exist. The
    // track recorder is not touched. The activity layer is used unchecked and must be set.
    GetPointRecorder()->ResetStatus(true);
    GetLineRecorder()->ResetStatus();
    GetPolygonRecorder()->ResetStatus();
    m_activityLayer->Clear();
    emit MapNeedUpdate();
}

CPGpsLine* CPGisRecordCtrl::CollectingLine() const
{
    return m_lineRecorder ? &asLine(m_lineRecorder)->GetLine() : nullptr;
}

CPGpsPolygon* CPGisRecordCtrl::CollectingPolygon() const
{
    return m_polygonRecorder ? &asPolygon(m_polygonRecorder)->GetPolygon() : nullptr;
}

bool CPGisRecordCtrl::RecordersStarted()
{
    // The first recorder found collecting ends the search, so the ones after it are not created by
    // this call.
    if (GetPointRecorder()->isStart())
        return true;
    if (GetPolygonRecorder()->isStart())
        return true;
    return GetLineRecorder()->isStart();
}

bool CPGisRecordCtrl::RecordersHoldFeature()
{
    // A pause frees the shared collection state, so isStart is false for a paused point; the
    // IsRecording calls are there for features that are held without being collected.
    return RecordersStarted() || GetPointRecorder()->IsRecording() ||
           GetLineRecorder()->IsRecording() || GetPolygonRecorder()->IsRecording();
}

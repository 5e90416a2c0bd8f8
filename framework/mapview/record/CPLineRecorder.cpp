/*
 * Supplies the line-specific half of the vertex recorder: each hook passes m_line to the project's
 * line calls or reads the line settings, with fixed fallbacks when there is no document or
 * controller.
 */
#include "framework/mapview/record/CPLineRecorder.h"

#include "framework/core/CPDocument.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "projectdb/CPProject.h"

CPLineRecorder::CPLineRecorder(CGPSMan* gpsMan) : CPVertexRecorder(gpsMan)
{
    // Called here and not in the base constructor, where m_line does not exist yet and the
    // overrides of this class are not reachable.
    Init();
}

CPLineRecorder::~CPLineRecorder()
{
    // Must happen in this destructor: by the time the base destructor runs, m_line and the
    // overrides are gone.
    FlushPendingOfKeptRow();
}

int CPLineRecorder::CollectingId(CPProject& project)
{
    return project.GetCollectingLineID();
}

bool CPLineRecorder::ReadObject(CPProject& project, int id)
{
    return project.GetLine(m_line, id, true);
}

bool CPLineRecorder::BeginCollect(CPProject& project)
{
    return project.BeginCollectLine(m_line);
}

bool CPLineRecorder::WriteRow(CPProject& project)
{
    return project.ModifyLine(m_line);
}

bool CPLineRecorder::FinishCollect(CPProject& project)
{
    return project.FinishedCollectLine();
}

bool CPLineRecorder::CancelCollect(CPProject& project)
{
    return project.CancelCollectLine();
}

bool CPLineRecorder::InsertByMode(const PositionInfo& candidate)
{
    return frameGlobal::GisSaveLineData(&m_line, candidate);
}

int CPLineRecorder::RunningIndexSetting() const
{
    CPDocument* doc = Document();
    return doc ? static_cast<int>(doc->GetSettings().GetlineIndexPara()) : 0;
}

int CPLineRecorder::DefaultFeatureId() const
{
    CPDocument* doc = Document();
    CPGisRecordCtrl* control = doc ? doc->GetRecordCtrl() : nullptr;
    return control ? control->GetDefaultLineFeatureID() : GIS_LINE;
}

void CPLineRecorder::ApplyStyle(const StyleWords* style)
{
    // Without a style the line gets style 1, colour 0 and width 1. The last two words are not used
    // for lines.
    const StyleWords fallback = {1, 0, 1, 0, 0};
    const StyleWords& words = style ? *style : fallback;
    m_line.m_lineStyle = static_cast<uint16_t>(words[0]);
    m_line.m_color = static_cast<uint32_t>(words[1]);
    m_line.m_lineWidth = static_cast<uint16_t>(words[2]);
}

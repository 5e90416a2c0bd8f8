/*
 * Turns project records into objects of one engine layer and engine hits back into results. An add
 * method asks the engine for an object of the wanted kind, then fills in vertices, style, id and
 * name; an update method finds the object by id and checks its class before writing. Vertices come
 * from the record's own positions or, for stored lines and areas, from the database through the
 * registered project callback. Temporary track slices are layer objects whose ids are also queued
 * in m_slices, oldest first. Methods that change engine objects check that they run on the GUI
 * thread.
 */
#include "framework/mapview/CPMapUserLayer.h"

#include "framework/mapview/GuiThread.h"

#include "mapengine/ActivityLine.h"
#include "mapengine/DispEnv.h"
#include "mapengine/Gcj02.h"
#include "mapengine/MapMgr.h"
#include "mapengine/UserLine.h"
#include "mapengine/UserMap.h"
#include "mapengine/UserPt.h"
#include "platform/Text.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPGpsTrack.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPWayPoint.h"
#include "projectdb/KZX2_Global.h"

namespace {

// A record with 79 positions is read whole and unthinned; from 80 on it takes the paged path.
constexpr int kPagedFrom = 80;
constexpr int kPageRows = 20;
// What the front and end getters return when no slice is held; GetTempTrackSliceIDByindex answers
// 0 instead.
constexpr int kNoSlice = 10203;

// The result type of a hit: subclasses are tested before their bases (a waypoint is a point;
// areas, tracks and the activity kinds are lines). 0 for a class no layer holds.
int32_t hitType(const CUserData* object)
{
    if (dynamic_cast<const CActivityArea*>(object) || dynamic_cast<const CUserArea*>(object))
        return 3;
    if (dynamic_cast<const CUserWayPt*>(object))
        return 5;
    if (dynamic_cast<const CUserPt*>(object))
        return 1;
    if (dynamic_cast<const CUserTrack*>(object) || dynamic_cast<const CActivityTrack*>(object))
        return 4;
    if (dynamic_cast<const CUserLine*>(object))
        return 2;
    return 0;
}

void setVertices(CUserLine* line, const KZX2_Global::TckPtList& points)
{
    // The engine keeps room for one vertex even when asked for none; a fresh object stays empty.
    if (points.empty())
        return;
    line->SetPtCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        const MAP_POINT pt = CPMapUserLayer::ToMapPoint(points[i].dLon, points[i].dLat);
        line->SetPiont(static_cast<int>(i), &pt);
    }
}

// Positions of a recorded object in the database, thinned page by page when there are many.
void readVertices(CPProject& project, int dataId, KZX2_Global::TckPtList& out)
{
    const int total = project.GetGeometryDataCount(dataId);
    if (total < kPagedFrom) {
        PosList all;
        project.GetGeometryData(all, dataId);
        for (const PositionInfo* pos : all) {
            TckPt pt;
            pt.dLat = pos->dLat;
            pt.dLon = pos->dLon;
            out.push_back(pt);
        }
        // The list holds pointers, so the coordinates are copied into out before it is cleared.
        KZX2_Global::ClearPosLst(all);
        return;
    }
    const int pages = project.GetRcdPageCountInReadByPage(dataId);
    int rowOffset = 0;
    for (int page = 0; page < pages; ++page) {
        PosList rows;
        project.GetGeometryData(rows, dataId, rowOffset, kPageRows);
        KZX2_Global::TckPtList thinned;
        KZX2_Global::SimplifyPt(rows, thinned);
        out.insert(out.end(), thinned.begin(), thinned.end());
        KZX2_Global::ClearPosLst(rows);
    }
}

} // namespace

CPMapUserLayer::CurrentProjectFun CPMapUserLayer::m_pCurrentProjectFun = nullptr;

void CPMapUserLayer::SetCurrentProjectCallFun(CurrentProjectFun fun)
{
    m_pCurrentProjectFun = fun;
}

// Null until a callback is registered; the database fill then does nothing, and AddLine or
// AddPolygon leaves an object without stored vertices.
CPProject* CPMapUserLayer::CurrentProject()
{
    return m_pCurrentProjectFun ? m_pCurrentProjectFun() : nullptr;
}

CPMapUserLayer::CPMapUserLayer(CUserLayer* layer, QObject* parent)
    : QObject(parent), m_layer(layer), m_mapMgr(CMapMgr::GetMapMgr()),
      m_userMap(m_mapMgr->GetUserMap())
{}

CPMapUserLayer::~CPMapUserLayer()
{
    assertGuiThread();
    // Deleting the wrapper also deletes the engine layer behind it, which needs the user map, so
    // the manager is released last.
    if (m_layer)
        m_userMap->DeleteUserLayer(m_layer->GetID());
    CMapMgr::RelRef();
}

// Red sits in the lowest byte of the input, and each channel loses its low bits: 0xFF8040 has red
// 64, green 128 and blue 255, which become 8, 32 and 31 and pack to 0x441F.
uint16_t CPMapUserLayer::ToRgb565(uint32_t bgr)
{
    const uint32_t red = bgr & 0xFF;
    const uint32_t green = (bgr >> 8) & 0xFF;
    const uint32_t blue = (bgr >> 16) & 0xFF;
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

MAP_POINT CPMapUserLayer::ToMapPoint(double lon, double lat)
{
    // With the offset on, the position is shifted from WGS-84 to GCJ-02 before scaling. lon and
    // lat are by-value copies, so overwriting them does not reach the caller.
    if (CDispEnv::UsedOffset == 1)
        ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    return MAP_POINT{static_cast<int32_t>(lon * kUnitsPerDegree),
                     static_cast<int32_t>(lat * kUnitsPerDegree)};
}

// Record types and engine styles are numbered differently: 3 becomes 1, 2 and 4 stay, and anything
// else, 1 included, becomes 0.
int CPMapUserLayer::lineTypeToMapLineStyle(int type)
{
    switch (type) {
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 4;
    default:
        return 0;
    }
}

void CPMapUserLayer::SetObjectName(CUserData* object, const QString& name)
{
    object->SetName(platform::toGb(name).constData());
}

void CPMapUserLayer::SetLineStyle(CUserLine* object, uint16_t width, uint16_t type, uint32_t colour)
{
    // Only the low byte is kept, so widths have to stay within 0 to 255.
    object->m_width = static_cast<uint8_t>(width & 0xFF);
    object->m_style = static_cast<uint8_t>(lineTypeToMapLineStyle(type));
    object->m_color = ToRgb565(colour);
}

void CPMapUserLayer::SetVisible(bool visible)
{
    assertGuiThread();
    if (m_layer)
        m_layer->SetVisible(visible);
}

bool CPMapUserLayer::IsVisible() const
{
    return m_layer && m_layer->IsVisible();
}

void CPMapUserLayer::Clear()
{
    assertGuiThread();
    if (m_layer)
        m_layer->DeleteAllObject();
}

void CPMapUserLayer::RemoveObject(unsigned id)
{
    assertGuiThread();
    if (m_layer)
        m_layer->DeleteUserObject(id);
}

bool CPMapUserLayer::DataExist(unsigned id) const
{
    return m_layer && m_layer->GetUserData(id) != nullptr;
}

// Returns 0 whether or not a point was added; DataExist tells if an object with the id is present.
int CPMapUserLayer::AddPoint(CPGpsPoint* point, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !point)
        return 0;
    // Filled directly: a lookup by id would find an older object that holds the same id.
    SetPoint(static_cast<CUserPt*>(m_layer->AddUser(DataPoint)), *point, id);
    return 0;
}

int CPMapUserLayer::UpdatePoint(CPGpsPoint* point, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !point)
        return 0;
    // The cast rejects an id that belongs to a line or area, so the point's fields are not written
    // into another class.
    auto* object = dynamic_cast<CUserPt*>(m_layer->GetUserData(id));
    if (!object)
        return 0;
    SetPoint(object, *point, id);
    return 0;
}

void CPMapUserLayer::SetPoint(CUserPt* object, const CPGpsPoint& point, unsigned id)
{
    object->m_pt = ToMapPoint(point.m_pos.dLon, point.m_pos.dLat);
    object->m_icon = point.m_style;
    object->m_id = id;
    SetObjectName(object, point.m_name);
}

int CPMapUserLayer::AddWayPoint(CPWayPoint* point, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !point)
        return 0;
    auto* object = static_cast<CUserWayPt*>(m_layer->AddUser(DataWayPoint));
    object->m_pt = ToMapPoint(point->m_pos.dLon, point->m_pos.dLat);
    // A waypoint's icon comes from m_value, where a plain point uses m_style.
    object->m_icon = point->m_value;
    object->m_id = id;
    SetObjectName(object, point->m_name);
    return 0;
}

// With ownPoints the vertices are copied unthinned from line->m_posList; otherwise they are read
// from the database under line->m_id. That record id is separate from id, under which the map
// object is later found.
int CPMapUserLayer::AddLine(CPGpsLine* line, unsigned id, bool ownPoints)
{
    assertGuiThread();
    if (!m_layer || !line)
        return 0;
    auto* object = static_cast<CUserLine*>(m_layer->AddUser(DataLine));
    if (ownPoints) {
        object->SetPtCount(static_cast<int>(line->m_posList.size()));
        for (size_t i = 0; i < line->m_posList.size(); ++i) {
            const PositionInfo* pos = line->m_posList[i];
            const MAP_POINT pt = ToMapPoint(pos->dLon, pos->dLat);
            object->SetPiont(static_cast<int>(i), &pt);
        }
    } else {
        AddDataToMapStepByPaging(CurrentProject(), object, DataLine, line->m_id);
    }
    SetLineStyle(object, line->m_lineWidth, line->m_lineStyle, line->m_color);
    object->m_id = id;
    SetObjectName(object, line->m_name);
    return 0;
}

int CPMapUserLayer::UpdateNaviLine(CPGpsLine* line, unsigned id)
{
    // The style update leaves vertices alone, so a changed route is replaced as a whole. With a
    // null line the old object is still removed and nothing takes its place.
    RemoveObject(id);
    return AddLine(line, id, true);
}

int CPMapUserLayer::UpdateLineStyles(CPGpsLine* line, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !line)
        return 0;
    auto* object = dynamic_cast<CUserLine*>(m_layer->GetUserData(id));
    if (!object)
        return 0;
    SetLineStyle(object, line->m_lineWidth, line->m_lineStyle, line->m_color);
    SetObjectName(object, line->m_name);
    return 0;
}

int CPMapUserLayer::AddPolygon(CPGpsPolygon* area, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !area)
        return 0;
    auto* object = static_cast<CUserArea*>(m_layer->AddUser(DataArea));
    // Unlike AddLine there is no choice of source: the stored record under area->m_id supplies the
    // outline.
    AddDataToMapStepByPaging(CurrentProject(), object, DataArea, area->m_id);
    SetLineStyle(object, area->m_lineWidth, area->m_lineStyle, area->m_color);
    object->m_fillColor = ToRgb565(area->m_fillColor);
    object->m_id = id;
    SetObjectName(object, area->m_name);
    return 0;
}

int CPMapUserLayer::UpdatePolygonStyles(CPGpsPolygon* area, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !area)
        return 0;
    CUserData* found = m_layer->GetUserData(id);
    // Both area classes are lines, so line is not null once a branch below has matched; a plain
    // line is turned away before its style changes.
    auto* line = dynamic_cast<CUserLine*>(found);
    if (auto* object = dynamic_cast<CUserArea*>(found))
        object->m_fillColor = ToRgb565(area->m_fillColor);
    else if (auto* activity = dynamic_cast<CActivityArea*>(found))
        activity->m_fillColor = ToRgb565(area->m_fillColor);
    else
        return 0;
    SetLineStyle(line, area->m_lineWidth, area->m_lineStyle, area->m_color);
    SetObjectName(line, area->m_name);
    return 0;
}

// Callers have already checked m_layer, track and the thread. Thinning works on the positions held
// in the record, not on the database.
int CPMapUserLayer::AddThinnedTrack(CPGpsTrack* track, unsigned id, DataType kind)
{
    auto* object = static_cast<CUserLine*>(m_layer->AddUser(kind));
    KZX2_Global::TckPtList thinned;
    KZX2_Global::SimplifyPt(track->m_posList, thinned);
    setVertices(object, thinned);
    SetLineStyle(object, track->m_lineWidth, track->m_lineStyle, track->m_color);
    object->m_id = id;
    SetObjectName(object, track->m_name);
    if (kind == DataActivityTrack)
        object->m_keepAll = 1;
    return 0;
}

int CPMapUserLayer::AddTrack(CPGpsTrack* track, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !track)
        return 0;
    return AddThinnedTrack(track, id, DataTrack);
}

int CPMapUserLayer::UpdateTrackStyles(CPGpsTrack* track, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !track)
        return 0;
    auto* object = dynamic_cast<CUserTrack*>(m_layer->GetUserData(id));
    if (!object)
        return 0;
    SetLineStyle(object, track->m_lineWidth, track->m_lineStyle, track->m_color);
    SetObjectName(object, track->m_name);
    return 0;
}

int CPMapUserLayer::AddTempTrackSlice(CPGpsTrack* track, unsigned id)
{
    assertGuiThread();
    if (!m_layer || !track)
        return 0;
    AddThinnedTrack(track, id, DataActivityTrack);
    // Appending keeps m_slices in order of adding, which the front and end getters rely on.
    m_slices.push_back(id);
    return 0;
}

CActivityTrack* CPMapUserLayer::GetTempTrackSlice(unsigned id) const
{
    return m_layer ? dynamic_cast<CActivityTrack*>(m_layer->GetUserData(id)) : nullptr;
}

int CPMapUserLayer::GetTempTrackSliceIDByindex(unsigned index) const
{
    return index < m_slices.size() ? static_cast<int>(m_slices[index]) : 0;
}

int CPMapUserLayer::GetTempTrackSliceIDByFront() const
{
    return m_slices.empty() ? kNoSlice : static_cast<int>(m_slices.front());
}

int CPMapUserLayer::GetTempTrackSliceIDByEnd() const
{
    return m_slices.empty() ? kNoSlice : static_cast<int>(m_slices.back());
}

void CPMapUserLayer::DeleteTempTrackSliceByFront()
{
    assertGuiThread();
    if (m_slices.empty())
        return;
    if (m_layer)
        m_layer->DeleteUserObject(m_slices.front());
    // The id is dropped even without an engine layer; ClearTempTrack loops until the list is empty
    // and would never end otherwise.
    m_slices.erase(m_slices.begin());
}

void CPMapUserLayer::ClearTempTrack()
{
    while (!m_slices.empty())
        DeleteTempTrackSliceByFront();
}

// Reaches the slices held now; one added later is not affected by an earlier call.
void CPMapUserLayer::SetShowTempTrack(bool show)
{
    assertGuiThread();
    for (uint32_t id : m_slices) {
        if (CActivityTrack* slice = GetTempTrackSlice(id))
            slice->m_visible = show ? 1 : 0;
    }
}

// result is written only on a hit, and its isActivity field is left as the caller set it.
bool CPMapUserLayer::Find(CDispEnv& view, const MAP_POINT& pt, FindResult& result)
{
    if (!m_selectable || !m_layer)
        return false;
    CUserData* object = m_layer->Find(view, pt);
    if (!object)
        return false;
    result.type = hitType(object);
    result.name = platform::fromGb(object->GetName());
    result.id = static_cast<int32_t>(object->m_id);
    return true;
}

int CPMapUserLayer::Find(CDispEnv& view, const MAP_POINT& pt, QList<FindResult>& results, int max)
{
    if (!m_selectable || !m_layer)
        return 0;
    std::vector<CUserData*> found;
    m_layer->Find(view, pt, found, max);
    int appended = 0;
    for (const CUserData* object : found) {
        const int32_t type = hitType(object);
        // Skipped objects are not counted, so the return value matches what was appended even when
        // the engine found more.
        if (type == 0)
            continue;
        results.append(FindResult{type, platform::fromGb(object->GetName()),
                                  static_cast<int32_t>(object->m_id), false});
        ++appended;
    }
    return appended;
}

// Whole kinds take their vertices by index, activity kinds one by one through AddPt. Returns 1
// once the fill has run, even if the record had no positions, and 0 when nothing was attempted.
int CPMapUserLayer::AddDataToMapStepByPaging(CPProject* project, CUserData* object, DataType kind,
                                             unsigned id)
{
    assertGuiThread();
    if (!project || !object)
        return 0;
    const bool whole = kind == DataLine || kind == DataArea;
    const bool appended = kind == DataActivityLine || kind == DataActivityArea;
    auto* line = dynamic_cast<CUserLine*>(object);
    auto* activity = dynamic_cast<CActivityLine*>(object);
    // The kind must be one of the four and the object's class must fit it; checking here avoids a
    // database read and a null pointer below.
    if ((!whole && !appended) || (whole && !line) || (appended && !activity))
        return 0;
    KZX2_Global::TckPtList vertices;
    readVertices(*project, static_cast<int>(id), vertices);
    if (whole) {
        setVertices(line, vertices);
        return 1;
    }
    // Resetting the count makes a repeated fill replace the earlier vertices instead of adding to
    // them.
    activity->SetPtCount(0);
    for (const TckPt& vertex : vertices)
        activity->AddPt(ToMapPoint(vertex.dLon, vertex.dLat));
    return 1;
}

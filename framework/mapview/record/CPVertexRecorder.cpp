/*
 * Collects one line or area at a time from GPS fixes and keeps its database row up to date. OnGps
 * turns a fix into a position, InsertFix offers it to the insertion mode, and AppendGeometryPt
 * gathers accepted vertices in m_pending and writes them block by block. InitRecorder resumes a
 * collecting row or begins a new one and acts just once until m_initialised is cleared. SaveData
 * flushes the rest and finishes the row, while ResetStatus and Delete bring the object back to its
 * temporary id. The shared threadBelong decides whether fixes and timer ticks count for this
 * recorder.
 */
#include "framework/mapview/record/CPVertexRecorder.h"

#include "common/Globe.h"
#include "common/PositionInfo.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPDocument.h"
#include "gnss/CGPSMan.h"
#include "platform/Text.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/KZX2_Global.h"

#include <QtDebug>

namespace {

// Period of the tick that refreshes the observed time; the fixes arrive on their own path through
// OnGps.
constexpr int kTimerMs = 1000;

} // namespace

CPVertexRecorder::CPVertexRecorder(CGPSMan* gpsMan) : CPGisRecorder(gpsMan)
{
    // Connected once for the recorder's whole life: Start and Stop just start and stop the timer.
    connect(&m_timer, &QTimer::timeout, this, &CPVertexRecorder::TimeUpdata);
}

CPVertexRecorder::~CPVertexRecorder()
{
    // Frees the copies without writing them. The derived part is already destroyed here, so the
    // hooks a flush needs are out of reach: FlushPendingOfKeptRow has to be called earlier if the
    // vertices are to be kept.
    KZX2_Global::ClearPosLst(m_pending);
}

// Fills m_project only while it is null. A project already held stays, even when another one has
// become current; Init replaces it.
void CPVertexRecorder::TakeCurrentProject()
{
    if (!m_project)
        m_project = CurrentProject();
}

// Seconds since m_startTime alone. What was observed before that moment is in m_baseObserveTime
// and has to be added by the caller.
int CPVertexRecorder::ObservedSeconds() const
{
    return static_cast<int>(m_startTime.secsTo(Globe::GetCurrentUTCTime()));
}

// Empties the object for the current project. Pending vertices are dropped unwritten, so a caller
// that wants them kept flushes first. m_project is set before the feature types are read, because
// they come from its library.
void CPVertexRecorder::Init()
{
    CPGpsLine& object = Object();
    object.m_id = TempId();
    KZX2_Global::ClearPosLst(object.m_posList);
    DropPending();
    object.m_observeTime = 0;
    object.m_name.clear();
    m_project = CurrentProject();
    m_fresh = true;
    m_initialised = false;
    m_nameIndex = RunningIndexSetting();
    if (m_project)
        object.m_libId = m_project->GetCurLibID();
    UpdataFeatureTypeList();
}

// False means the recorder was already initialised and nothing was done. True covers the rest,
// including a missing project or a failed read, so m_initialised and not the result tells whether
// it worked.
bool CPVertexRecorder::InitRecorder()
{
    if (m_initialised)
        return false;
    m_project = CurrentProject();
    if (!m_project)
        return true;
    CPGpsLine& object = Object();
    const int collecting = CollectingId(*m_project);
    // A positive id is a row still in the collecting state: it is resumed instead of beginning a
    // second one.
    if (collecting > 0) {
        // The read adds the stored geometry's figures to the object's: start them from nothing,
        // not from the feature another project left in it.
        object.ReSet();
        if (!ReadObject(*m_project, collecting)) {
            qDebug() << "从库中恢复采集中的线失败！";
            return true;
        }
        // Index of the newest vertex: 120 stored vertices give 119, and none give -1, the same
        // value as after a reset.
        m_lastVertexIndex = object.m_count - 1;
        m_baseObserveTime = object.m_observeTime;
        m_curSpeed = 0;
        if (object.m_count >= 1)
            m_fresh = false;
        MeasureRestored();
        // Holds until Start, which sets the start to the current time and carries the restored
        // seconds on through the base.
        m_startTime = object.m_createTime.toUTC();
        m_initialised = true;
        return true;
    }
    // Asked before BeginCollect, because afterwards m_id is taken as the new owner of the photos
    // filed under the temporary id.
    const bool hadTempId = object.m_id == TempId();
    BeginCollect(*m_project);
    if (hadTempId)
        m_project->ConvertAttachmentsDataId(TempId(), object.m_id);
    if (CPDocument* doc = Document())
        object.m_createTime = doc->GetCurrentTime();
    object.m_observeTime = 0;
    object.m_count = 0;
    object.ReSet();
    m_lastVertexIndex = -1;
    ClearMeasures();
    m_curSpeed = 0;
    m_initialised = true;
    return true;
}

void CPVertexRecorder::OnCurPrjChaged()
{
    // Init has to come first: it clears m_initialised, without which InitRecorder would return at
    // once and keep the old project's row.
    Init();
    InitRecorder();
}

ERR_THREAD CPVertexRecorder::Start()
{
    if (!m_initialised)
        InitRecorder();
    TakeCurrentProject();
    // A refusal returns before the timer, the start time and the GPS feed are touched.
    if (!TakeCollectionState(Own(), NoFixText()))
        return ERR_THREAD_REFUSED;
    // An object without vertices is created now, not when its row was prepared.
    if (m_fresh) {
        if (CPDocument* doc = Document())
            Object().m_createTime = doc->GetCurrentTime();
    }
    if (m_project)
        BeginCollect(*m_project);
    m_timer.start(kTimerMs);
    // Base and start belong together: with 40 seconds already observed, a fix 10 seconds from now
    // gives 50. Changing one without the other would count seconds twice or lose them.
    m_baseObserveTime = Object().m_observeTime;
    m_startTime = Globe::GetCurrentUTCTime();
    ConnectGpsFeed();
    emit HasStart(Kind());
    return ERR_THREAD_OK;
}

// Pending vertices are not written here; they wait for a full block, a save or a reset. The GPS
// feed is not disconnected either, as OnGps checks threadBelong for itself.
bool CPVertexRecorder::Stop()
{
    if (!ReleaseCollectionState(Own()))
        return false;
    // A later Start then keeps the creation time, even if no vertex has been taken yet.
    m_fresh = false;
    m_timer.stop();
    emit HasStop(Kind());
    return true;
}

bool CPVertexRecorder::isStart()
{
    return threadBelong == Own();
}

// Speed and observed time follow each usable fix while this recorder owns the collection, even
// when the insertion mode then refuses the position as a vertex.
void CPVertexRecorder::OnGps(CPGpsInfo gpsInfo)
{
    if (threadBelong != Own())
        return;
    PositionInfo position;
    if (!CGPSMan::GpsInfoToPosInfo(gpsInfo, position))
        return;
    m_curSpeed = position.dSpeed;
    const QDateTime now = Globe::GetCurrentUTCTime();
    Object().m_observeTime = m_baseObserveTime + static_cast<int>(m_startTime.secsTo(now));
    const QString format = QStringLiteral("hh:mm:ss.zzz");
    qDebug().noquote() << "base time count " << m_baseObserveTime << "start time "
                       << m_startTime.toString(format) << "cur time" << now.toString(format)
                       << " gps cur time :" << position.uUtcTime << " hh::mm::ss"
                       << QStringLiteral("%1:%2:%3")
                              .arg(gpsInfo.tmUtc.tm_hour)
                              .arg(gpsInfo.tmUtc.tm_min)
                              .arg(gpsInfo.tmUtc.tm_sec);
    // Only a line is initialised on the way if that has not happened yet; an area goes on as it
    // is.
    InsertFix(position, Own() == ThreadBelongLine);
    m_fresh = false;
}

// Runs after the vertex is counted, so a count of 1 means the first one. Its border is a rectangle
// without extent, which keeps the previous object's border from being stretched to the new place.
void CPVertexRecorder::UpdateBorder(const PositionInfo& position)
{
    CPGpsLine& object = Object();
    if (object.m_count == 1) {
        object.m_border = MyRect(position.dLat, position.dLat, position.dLon, position.dLon);
        return;
    }
    object.CalBorderRectAtInsertPt(position);
}

// The flag must be taken before the write that can replace the id; afterwards the object no longer
// shows that its photos were filed under the temporary one.
void CPVertexRecorder::MoveTempAttachments(bool hadTempId)
{
    if (hadTempId && m_project)
        m_project->ConvertAttachmentsDataId(TempId(), Object().m_id);
}

// The insertion mode itself updates the object's count and last vertex, so measures, index and
// border are worked out after it. False means a refused position or a failed block write; in the
// second case the vertex stays in the object and in m_pending, and DataUpdated is not sent.
bool CPVertexRecorder::InsertFix(const PositionInfo& position, bool initialiseFirst)
{
    if (initialiseFirst && !m_initialised)
        InitRecorder();
    TakeCurrentProject();
    if (!InsertByMode(position)) {
        if (LogsRefusedFix())
            qDebug() << "frameGlobal::GisSaveLineData() failed!";
        return false;
    }
    CPGpsLine& object = Object();
    MeasureVertex();
    m_lastVertexIndex = object.m_count - 1;
    UpdateBorder(position);
    const bool hadNegativeId = object.m_id < 0;
    if (!AppendGeometryPt(position, object.m_id, false))
        return false;
    MoveTempAttachments(hadNegativeId);
    emit DataUpdated(Kind());
    return true;
}

// Takes the position whatever the insertion mode says, so the previous, last and first vertices
// are shifted here. Unlike InsertFix it writes the row for each vertex and not just with a full
// block.
bool CPVertexRecorder::InsertVertex(const PositionInfo& position)
{
    InitRecorder();
    TakeCurrentProject();
    if (!m_project)
        return false;
    CPGpsLine& object = Object();
    if (object.m_count > 0) {
        object.m_previous = object.m_last;
        object.m_last = position;
    } else {
        object.m_first = position;
        object.m_last = position;
        object.m_previous = position;
    }
    ++object.m_count;
    MeasureVertex();
    m_lastVertexIndex = object.m_count - 1;
    UpdateBorder(position);
    const bool hadNegativeId = object.m_id < 0;
    // The row goes first: m_id is read again after it, so the geometry is filed under the id the
    // object has by then.
    if (!WriteRow(*m_project) || !AppendGeometryPt(position, object.m_id, false))
        return false;
    MoveTempAttachments(hadNegativeId);
    emit DataUpdated(Kind());
    return true;
}

// A stored point that cannot be read adds nothing: its empty position would be a vertex at 0,0.
bool CPVertexRecorder::InsertStoredPoint(int dataId)
{
    CPProject* project = CurrentProject();
    CPGpsPoint point;
    if (!project || !project->GetPoint(point, dataId, true)) {
        qWarning() << "stored point" << dataId << "could not be read; no vertex added";
        return false;
    }
    return InsertVertex(point.m_pos);
}

// Without flush the position is queued, and the queue is written once it holds kBlockSize
// vertices. With flush the position is ignored and whatever is queued is written. For 120
// vertices, blocks go out at 50 and 100, and the last 20 wait for the flush.
bool CPVertexRecorder::AppendGeometryPt(const PositionInfo& position, int dataId, bool flush)
{
    if (!flush) {
        // The list holds pointers, so each vertex needs a copy that outlives the caller's
        // position.
        PositionInfo* copy = PositionInfo::AllocPosInfo();
        if (!copy)
            return false;
        *copy = position;
        m_pending.push_back(copy);
    }
    if (static_cast<int>(m_pending.size()) < kBlockSize && !flush)
        return true;
    // A failed block stays pending: the next vertex tries again with the longer list.
    if (!m_project || !m_project->AppendGeometryPts(m_pending, dataId))
        return false;
    // The geometry is stored by now, so the queue is emptied even if the row fails: keeping it
    // would append the same vertices twice. The result still reports the row.
    const bool rowWritten = WriteRow(*m_project);
    KZX2_Global::ClearPosLst(m_pending);
    return rowWritten;
}

bool CPVertexRecorder::FlushPendingOfKeptRow()
{
    const int id = Object().m_id;
    // An id below 1 is a temporary one. Without a row or a project there is nowhere to write, and
    // the vertices stay queued.
    if (m_pending.empty() || id < 1 || !m_project)
        return true;
    return AppendGeometryPt(PositionInfo(), id, true);
}

void CPVertexRecorder::DropPending()
{
    KZX2_Global::ClearPosLst(m_pending);
}

// The object is reset only after a final save that succeeded, so a refused one keeps its vertices
// and can be saved again. InitRecorder then prepares the next row; after a refusal it finds the
// recorder still initialised and does nothing.
bool CPVertexRecorder::Save(bool final)
{
    const bool saved = SaveData(final);
    if (final && saved)
        ResetStatus();
    if (final)
        InitRecorder();
    return saved;
}

// Writes the row alone; queued vertices stay queued.
bool CPVertexRecorder::SaveBaseInfo()
{
    TakeCurrentProject();
    return m_project && WriteRow(*m_project);
}

// A save that fails leaves the fix feed as it was, so no fix is lost unseen.
bool CPVertexRecorder::SaveData(bool final)
{
    TakeCurrentProject();
    if (!m_project) {
        ShowMessage(NoProjectText());
        return false;
    }
    CPGpsLine& object = Object();
    const bool hadTempId = object.m_id == TempId();
    object.m_projectId = m_project->GetID();
    object.m_remark.clear();
    // An id of 0 or more counts as found. The save is refused here before the queue is flushed, so
    // the user can choose another name and try again.
    if (m_project->GetGisObjectIdFromName(object.m_name, CGisObjectType(Kind())) >= 0) {
        ShowMessage(SameNameText());
        return false;
    }
    // Has to precede HasLeastVertices, which counts the stored geometry and would miss vertices
    // still in the queue.
    if (!AppendGeometryPt(PositionInfo(), object.m_id, true))
        return false;
    // An intermediate save ends here: geometry and row are written, and the object keeps its id
    // and goes on collecting.
    if (!final) {
        DisconnectGpsFeed();
        return true;
    }
    // A line of one point or an area without a surface is no geometry: it stays collecting.
    if (!HasLeastVertices()) {
        ShowMessage(TooFewVerticesText());
        return false;
    }
    m_project->UpdateProjectInfo();
    MoveTempAttachments(hadTempId);
    if (!FinishCollect(*m_project))
        return false;
    DisconnectGpsFeed();
    emit HasSave(Kind());
    // ResetStatus follows a final save and flushes by id; with the temporary id it leaves the
    // finished row alone.
    object.m_id = TempId();
    return true;
}

// Counts different positions in the stored geometry, not fixes. If three are needed, the sequence
// A, B, A, B has two and is refused, while A, B, A, C passes. Latitude and longitude are compared
// exactly, so the smallest shift makes a new position.
bool CPVertexRecorder::HasLeastVertices()
{
    PosList stored;
    if (!m_project || Object().m_id < 1 || !m_project->GetGeometryData(stored, Object().m_id))
        return false;
    QVector<QPair<double, double>> distinct;
    for (const PositionInfo* vertex : stored) {
        const QPair<double, double> at(vertex->dLat, vertex->dLon);
        if (!distinct.contains(at))
            distinct.append(at);
        // Stopping at the needed number also keeps the linear search above short on long lines.
        if (distinct.size() >= LeastVertices())
            break;
    }
    KZX2_Global::ClearPosLst(stored);
    return distinct.size() >= LeastVertices();
}

void CPVertexRecorder::ForgetProject(CPProject* replacement)
{
    DropPending();
    // The old id must not survive, or a later flush would write to a row of that number in the
    // replacement.
    Object().m_id = TempId();
    m_project = replacement;
}

// The flush comes first because it needs the row id, which is replaced further down. What it could
// not write is discarded by DropPending, so the next object starts with an empty queue.
void CPVertexRecorder::ResetStatus()
{
    // Outside a save the collecting row stays: its pending vertices go with it.
    if (!FlushPendingOfKeptRow())
        qWarning() << "reset: pending vertices could not be written";
    m_timer.stop();
    ReleaseCollectionState(Own());
    CPGpsLine& object = Object();
    m_fresh = true;
    object.m_count = 0;
    KZX2_Global::ClearPosLst(object.m_posList);
    SetDefaultAttriValue();
    object.m_name = CreateNewName();
    m_lastVertexIndex = -1;
    object.m_id = TempId();
    object.m_observeTime = 0;
    ClearMeasures();
    m_curSpeed = 0;
    DropPending();
    ClearAttach();
    // Makes the next InitRecorder look for a collecting row again.
    m_initialised = false;
    emit TimeUpdated(0);
}

// Unlike ResetStatus, this drops the queue unwritten and cancels the collecting row. A new row is
// begun before the collection state is released, and HasStop is sent only if there was a state to
// release.
bool CPVertexRecorder::Delete()
{
    m_timer.stop();
    CPGpsLine& object = Object();
    KZX2_Global::ClearPosLst(object.m_posList);
    SetDefaultAttriValue();
    object.m_observeTime = 0;
    object.ReSet();
    m_fresh = true;
    ClearMeasures();
    m_curSpeed = 0;
    m_lastVertexIndex = -1;
    object.m_id = TempId();
    object.m_count = 0;
    ClearAttach();
    DropPending(); // the row they belong to is deleted next
    if (m_project)
        CancelCollect(*m_project);
    // Must be cleared before the call below, which otherwise returns without beginning a row.
    m_initialised = false;
    InitRecorder();
    object.m_name = CreateNewName();
    if (ReleaseCollectionState(Own()))
        emit HasStop(Kind());
    emit TimeUpdated(object.m_observeTime);
    emit DataDeleted(Kind());
    return true;
}

// Counts only seconds with a live fix. From a base of 40, ten seconds with a fix show 50; five
// seconds without one stay at 50 and move base and start along; the next second with a fix shows
// 51.
void CPVertexRecorder::TimeUpdata()
{
    if (threadBelong != Own())
        return;
    if (HasLiveFix()) {
        Object().m_observeTime = m_baseObserveTime + ObservedSeconds();
    } else {
        // Seconds without a fix observe nothing: the count resumes from here.
        m_baseObserveTime = Object().m_observeTime;
        m_startTime = Globe::GetCurrentUTCTime();
    }
    emit TimeUpdated(Object().m_observeTime);
}

void CPVertexRecorder::RecorderDataAdded()
{
    // Only the first data of a fresh object sets the creation time and clears time and measures;
    // later calls leave them alone.
    if (m_fresh) {
        if (CPDocument* doc = Document())
            Object().m_createTime = doc->GetCurrentTime();
        m_lastVertexIndex = -1;
        Object().m_observeTime = 0;
        ClearMeasures();
        m_curSpeed = 0;
    }
    m_fresh = false;
}

void CPVertexRecorder::OnLstIndexChanged(int index)
{
    m_nameIndex = index;
    Object().m_name = CreateNewName();
}

// The object's present name is an input, so callers that want to continue another name put that
// one into m_name first.
QString CPVertexRecorder::CreateNewName()
{
    CPGpsLine& object = Object();
    return CPGisRecorder::CreateNewName(DefaultWord(), Kind(), object.m_featureTypeId, m_nameIndex,
                                        object.m_name, CurrentProject());
}

void CPVertexRecorder::SetIconStyle()
{
    const auto entry = m_styles.constFind(Object().m_featureTypeId);
    // The hook gets null for a type without an entry. The pointer leads into m_styles and holds
    // only until that map changes.
    ApplyStyle(entry == m_styles.constEnd() ? nullptr : &entry.value());
    emit StyleHasUpdate(Kind());
}

// Both maps are emptied before the project is checked, so without a project no types of an earlier
// library remain. Titles are the keys of the list: of two types with the same title the later one
// stays, while m_styles keeps both by id.
void CPVertexRecorder::ReadFeatureTypes()
{
    TakeCurrentProject();
    CPGpsLine& object = Object();
    if (m_project)
        object.m_libId = m_project->GetCurLibID();
    m_featureTypeList.clear();
    m_styles.clear();
    if (!m_project)
        return;
    for (const FeatureItem* item : m_project->GetCurFeatureList()) {
        if (!item || static_cast<int>(item->GetFeatureType()) != Kind())
            continue;
        m_featureTypeList.insert(platform::fromGb(item->GetTitle()), item->GetId());
        // Used as they stand for a type that brings no feature data.
        StyleWords words = {1, 0, 1, 0, 0};
        if (const void* data = item->GetFeatureData()) {
            // The data comes as an untyped pointer. The cast relies on the filter above, which
            // lets through only items of this recorder's kind.
            if (Own() == ThreadBelongLine) {
                const auto* line = static_cast<const FeatureLine*>(data);
                words = {line->m_style, line->m_color, line->m_width, 0, 0};
            } else {
                const auto* area = static_cast<const FeatureArea*>(data);
                words = {area->m_lineType, area->m_lineColor, area->m_lineWidth, area->m_fillStyle,
                         area->m_fillColor};
            }
        }
        m_styles.insert(item->GetId(), words);
    }
}

void CPVertexRecorder::TakeFeatureTypes()
{
    CPGpsLine& object = Object();
    bool changed = false;
    if (!m_featureTypeList.values().contains(object.m_featureTypeId)) {
        // QMap sorts by key, so this is the first type by title and not by its place in the
        // library.
        object.m_featureTypeId =
            m_featureTypeList.isEmpty() ? DefaultFeatureId() : m_featureTypeList.first();
        m_nameIndex = RunningIndexSetting();
        changed = true;
    }
    SetDefaultAttriValue();
    SetIconStyle();
    // Only a changed type continues from the last name recorded for it; otherwise the object's own
    // name is the starting point.
    if (changed && m_project)
        object.m_name = m_project->GetLastRecordedDataNameByFeatureId(object.m_featureTypeId);
    object.m_name = CreateNewName();
}

// With an empty list the default id counts as listed. That is the id TakeFeatureTypes falls back
// to, so a retitling without types does not rename the object.
bool CPVertexRecorder::ListsOwnFeatureType()
{
    const int id = Object().m_featureTypeId;
    return m_featureTypeList.isEmpty() ? id == DefaultFeatureId()
                                       : m_featureTypeList.values().contains(id);
}

void CPVertexRecorder::UpdataFeatureTypeList()
{
    ReadFeatureTypes();
    TakeFeatureTypes();
}

void CPVertexRecorder::RetitleFeatureTypes()
{
    ReadFeatureTypes();
    // Only the titles changed: the object keeps its type, name, values and style.
    if (!ListsOwnFeatureType())
        TakeFeatureTypes();
}

void CPVertexRecorder::SetFeatureType(const QString& title)
{
    // An unknown title leads to the default type. Choosing the type already set returns below and
    // leaves values and name untouched.
    const int id = m_featureTypeList.value(title, DefaultFeatureId());
    CPGpsLine& object = Object();
    if (id == object.m_featureTypeId)
        return;
    object.m_featureTypeId = id;
    SetDefaultAttriValue();
    SetIconStyle();
    m_nameIndex = RunningIndexSetting();
    TakeCurrentProject();
    if (m_project)
        object.m_name = m_project->GetLastRecordedDataNameByFeatureId(id);
    object.m_name = CreateNewName();
}

void CPVertexRecorder::KeepDataName(const QString& name)
{
    CPGpsLine& object = Object();
    if (object.m_name == name)
        return;
    object.m_name = name;
    // The collecting row carries the name: a restart shows what the user typed.
    TakeCurrentProject();
    // Only the row being collected is written. An object with a temporary id, or one whose row is
    // no longer collecting, takes the name in memory alone.
    if (!m_project || object.m_id < 1 || CollectingId(*m_project) != object.m_id)
        return;
    if (!WriteRow(*m_project))
        qWarning() << "the name could not be written to the collecting row" << object.m_id;
}

void CPVertexRecorder::SetDefaultAttriValue()
{
    CPGpsLine& object = Object();
    SetAttriValueAsDefault(object.m_featureTypeId, object.m_attrValues, object.m_attrIds);
}

void CPVertexRecorder::ClearAttrValue()
{
    Object().m_attrValues.clear();
    Object().m_attrIds.clear();
}

// Removes the photos filed under the temporary id; those already moved to a row id are not
// addressed.
void CPVertexRecorder::ClearAttach()
{
    if (CPProject* project = CurrentProject())
        project->DelAllAttachments(TempId());
    emit PictureStatus(false);
}

bool CPVertexRecorder::HasPicAttach()
{
    // Falls back to the current project for this question only, without storing it in m_project.
    CPProject* project = m_project ? m_project : CurrentProject();
    return project && project->GetAttachmentCount(Object().m_id, false) > 0;
}

// A photo is placed at the newest vertex, or at the current fix while there is none.
void CPVertexRecorder::SendPicAttachToShow()
{
    CPGpsLine& object = Object();
    PositionInfo where = object.m_last;
    if (object.m_count < 1 && m_pGpsMan)
        m_pGpsMan->GetGPSInfo(where);
    SendPicToShow(object.m_id, object.m_name, where.dLat, where.dLon);
}

void CPVertexRecorder::OnCameraFinished(bool /*taken*/)
{
    // Disconnects itself, so a connection serves a single camera signal.
    if (CPDocument* doc = Document())
        disconnect(doc, &CPDocument::CameraFinished, this, &CPVertexRecorder::OnCameraFinished);
}

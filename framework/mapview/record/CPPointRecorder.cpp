/*
 * Collects one point at a time, either as the running mean of the receiver's fixes or from a
 * single fix or typed coordinates. InitRecorder begins or resumes the project's collecting row,
 * Start takes the shared collection state and the feed, OnGps averages, and Save writes the row
 * and finishes it. Every so many fixes the mean is queued and written from the event loop, so that
 * an interrupted run can resume. A queued mean belongs to m_project and one row: it must be
 * written or dropped before either changes. m_fresh tells a new point from a paused one,
 * m_averaging selects the way Save works.
 */
#include "framework/mapview/record/CPPointRecorder.h"

#include "common/Globe.h"
#include "featurelib/FeatureItem.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "gnss/CGPSMan.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"

#include <QtDebug>

#include <cstring>

namespace {

// Stands for a point that has no row yet. Attachments are filed under it and moved to the row's id
// once that is known.
constexpr int kTemporaryId = -1;
constexpr uint32_t kPointFeature = 1;

CPGisRecordCtrl* recordCtrl(CPDocument* doc)
{
    return doc ? doc->GetRecordCtrl() : nullptr;
}

} // namespace

int CPPointRecorder::s_writeCounter = 0;

CPPointRecorder::CPPointRecorder(CGPSMan* gpsMan) : CPGisRecorder(gpsMan)
{
    m_point.m_id = kTemporaryId;
    connect(&m_timer, &QTimer::timeout, this, &CPPointRecorder::TimeUpdata);
    m_writeTimer.setSingleShot(true);
    // With an interval of 0 the write runs when control is back in the event loop, not inside the
    // OnGps call that queued it.
    m_writeTimer.setInterval(0);
    connect(&m_writeTimer, &QTimer::timeout, this, &CPPointRecorder::WritePendingMean);
    Init();
}

CPPointRecorder::~CPPointRecorder()
{
    // Written first, while m_project and the averaged position are still in place.
    WriteMeanOfKeptRow();
    DisconnectGpsFeed();
    // The state is static and outlives this object; left set, it would make the other recorders
    // refuse to start.
    if (threadBelong == ThreadBelongPoint)
        threadBelong = ThreadBelongNone;
}

void CPPointRecorder::SetProject(CPProject* project)
{
    // The queued mean carries a row id of the old project, which may be a different point in the
    // new one. It is dropped, not written, so a caller that wants it kept must write it before
    // this call.
    if (project != m_project)
        DropPendingMean();
    m_project = project;
}

void CPPointRecorder::WritePendingMean()
{
    if (!m_meanPending)
        return;
    // Cleared before the write, so a failed write is logged once and not repeated. The position
    // and id stay in their members for the call below.
    DropPendingMean();
    if (m_project && !m_project->UpdatePointGeometry(m_pendingMean, m_pendingId))
        qWarning() << "periodic write of the point's mean failed:" << m_pendingId;
}

void CPPointRecorder::WriteMeanOfKeptRow()
{
    WritePendingMean();
    // There is nothing to write unless an average is running, has taken a fix, and the point has a
    // real row; the temporary id is below 1.
    if (!m_project || !m_averaging || m_count == 0 || m_point.m_id < 1)
        return;
    if (!m_project->ModifyPoint(m_point) ||
        !m_project->UpdatePointGeometry(m_point.m_pos, m_point.m_id))
        qWarning() << "the point's mean could not be written:" << m_point.m_id;
}

void CPPointRecorder::DropPendingMean()
{
    m_meanPending = false;
    m_writeTimer.stop();
}

void CPPointRecorder::Init()
{
    // Comes before m_project is replaced below, since the queued mean belongs to the project held
    // until now.
    WritePendingMean();
    m_initialised = false;
    m_point.m_id = kTemporaryId;
    m_point.m_observeTime = 0;
    m_point.m_name.clear();
    // A collecting row without a position must not take up the previous project's point.
    m_point.m_pos = PositionInfo();
    m_project = CurrentProject();
    m_fresh = true;
    m_averaging = false;
    CPDocument* doc = Document();
    m_nameIndex = doc ? static_cast<int>(doc->GetSettings().GetptIndexPara()) : 1;
    m_point.m_libId = m_project ? m_project->GetCurLibID() : 0;
    // Needs the project set and the name cleared above: it picks the feature type, icon and
    // default values and makes the first name.
    UpdataFeatureTypeList();
    ZeroMeans();
    ZeroInput();
}

void CPPointRecorder::ZeroMeans()
{
    m_meanLat = 0;
    m_meanLon = 0;
    m_meanHeight = 0;
    m_count = 0;
    m_heightCount = 0;
}

void CPPointRecorder::ZeroInput()
{
    m_inputLon = 0;
    m_inputLat = 0;
    m_inputAlt = 0;
    m_manualInput = false;
}

bool CPPointRecorder::InitRecorder()
{
    // False means only that the recorder was already initialised. True is also returned without a
    // project or when reading the row fails; m_initialised tells whether a row is ready.
    if (m_initialised)
        return false;
    WritePendingMean();
    m_project = CurrentProject();
    if (!m_project)
        return true;
    const int collecting = m_project->GetCollectingPtID();
    if (collecting > 0) {
        // A point left collecting by an earlier run: resumed where its mean was last written.
        if (!m_project->GetPoint(m_point, collecting, true)) {
            qDebug() << "InitRecorder: reading the collecting point failed: " << collecting;
            return true;
        }
        // A zero latitude or longitude counts as no position. The recorder then stays
        // uninitialised, so the next Start comes through here again.
        if (m_point.m_pos.dLon != 0 && m_point.m_pos.dLat != 0) {
            // The seconds observed earlier become the base, and the clock restarts now, so the
            // time between the two runs is not counted.
            m_baseObserveTime = m_point.m_observeTime;
            m_averaging = true;
            m_startTime = Globe::GetCurrentUTCTime();
            m_fresh = false;
            m_initialised = true;
        } else {
            m_averaging = false;
        }
        return true;
    }
    const int before = m_point.m_id;
    m_project->BeginCollectPt(m_point);
    // Pictures added before the row existed are filed under the temporary id and follow the point
    // to its new one.
    if (before == kTemporaryId)
        m_project->ConvertAttachmentsDataId(kTemporaryId, m_point.m_id);
    // ObservedSeconds compares this with the current UTC time.
    m_startTime = m_point.m_createTime.toUTC();
    m_initialised = true;
    return true;
}

void CPPointRecorder::OnCurPrjChaged()
{
    // Init clears m_initialised; without that InitRecorder would return at once and keep the old
    // project's row.
    Init();
    InitRecorder();
}

ERR_THREAD CPPointRecorder::Start()
{
    if (!m_initialised)
        InitRecorder();
    // The row is prepared before this check, so a refused Start can still leave a begun row
    // behind, but no feed and no timer.
    if (!TakeCollectionState(ThreadBelongPoint, tr("GPS Unplaced")))
        return ERR_THREAD_REFUSED;
    if (!m_project)
        m_project = CurrentProject();
    // A paused point skips this block and keeps its means, count and observed time, so averaging
    // goes on where it stopped.
    if (m_fresh) {
        if (CPDocument* doc = Document())
            m_point.m_createTime = doc->GetCurrentTime();
        emit ptrecordStart(kPoint);
        m_point.m_observeTime = 0;
        ZeroMeans();
    }
    // Restarting the clock leaves out the pause: a point stopped at 40 seconds and started five
    // minutes later goes on from 40.
    m_baseObserveTime = m_point.m_observeTime;
    m_startTime = Globe::GetCurrentUTCTime();
    if (m_pGpsMan && m_pGpsMan->IsGPSNormal())
        m_pGpsMan->GetGPSInfo(m_point.m_pos);
    ConnectGpsFeed();
    if (m_project)
        m_project->BeginCollectPt(m_point);
    m_averaging = true;
    m_timer.start(1000);
    emit HasStart(kPoint);
    return ERR_THREAD_OK;
}

bool CPPointRecorder::Stop()
{
    if (!ReleaseCollectionState(ThreadBelongPoint))
        return false;
    // m_averaging stays true, so a Save after the pause writes the mean and not a single new fix.
    m_fresh = false;
    m_timer.stop();
    emit HasStop(kPoint);
    return true;
}

bool CPPointRecorder::isStart()
{
    return threadBelong == ThreadBelongPoint;
}

int CPPointRecorder::ObservedSeconds() const
{
    // Base plus the seconds since m_startTime: with a base of 30 and a start 10 seconds ago the
    // result is 40. Start and lost fixes move both values together.
    return m_baseObserveTime + static_cast<int>(m_startTime.secsTo(Globe::GetCurrentUTCTime()));
}

void CPPointRecorder::TimeUpdata()
{
    if (threadBelong != ThreadBelongPoint)
        return;
    if (HasLiveFix()) {
        m_point.m_observeTime = ObservedSeconds();
    } else {
        // Seconds without a fix add nothing to the average: the count resumes from here.
        m_baseObserveTime = m_point.m_observeTime;
        m_startTime = Globe::GetCurrentUTCTime();
    }
    emit TimeUpdated(m_point.m_observeTime);
}

void CPPointRecorder::OnGps(CPGpsInfo gpsInfo)
{
    if (!m_project)
        m_project = CurrentProject();
    if (threadBelong != ThreadBelongPoint)
        return;
    PositionInfo fix;
    if (!CGPSMan::GpsInfoToPosInfo(gpsInfo, fix))
        return;
    const double weight = 1.0 / (m_count + 1);
    // Running mean without storing the fixes: after 3 fixes with mean 10, a fix of 14 gives (3 *
    // 10 + 14) / 4 = 11.
    m_meanLat = (m_count * m_meanLat + fix.dLat) * weight;
    m_meanLon = (m_count * m_meanLon + fix.dLon) * weight;
    // Two-dimensional fixes carry no usable height: the height is the mean of the 3D fixes.
    if (gpsInfo.nFixMode == 3) {
        // Heights have their own count: 10 in 3D, then a 2D fix, then 16 in 3D give 13, although
        // m_count is 3. Until the first 3D fix the height is 0.
        m_meanHeight = (m_heightCount * m_meanHeight + fix.dHeight) / (m_heightCount + 1);
        ++m_heightCount;
    }
    ++m_count;
    // The whole fix is taken first for its other fields; only the coordinates are then replaced by
    // the means.
    m_point.m_pos = fix;
    m_point.m_pos.dLat = m_meanLat;
    m_point.m_pos.dLon = m_meanLon;
    m_point.m_pos.dHeight = m_meanHeight;
    if (++s_writeCounter >= kWriteEveryFixes) {
        // Position and id are copied together, because m_point may already be another point when
        // the timer fires. Start does not reset the counter, so the first write after it can come
        // early.
        m_pendingMean = m_point.m_pos;
        m_pendingId = m_point.m_id;
        m_meanPending = true;
        m_writeTimer.start();
        s_writeCounter = 0;
    }
    m_point.m_observeTime = ObservedSeconds();
    m_fresh = false;
    emit DataUpdated(kPoint);
}

bool CPPointRecorder::FillFromCurrentFix(bool needValid, bool& valid)
{
    valid = m_pGpsMan && m_pGpsMan->GetGPSInfo(m_point.m_pos);
    // With needValid false the call succeeds without a fix; valid still reports what the receiver
    // gave.
    return !needValid || valid;
}

bool CPPointRecorder::Save(bool final)
{
    // A queued mean left waiting would be written after the save and put an older position over
    // the saved one.
    WritePendingMean();
    if (!m_project)
        m_project = CurrentProject();
    bool result = false;
    if (m_averaging) {
        result = SavePointData(final);
        if (result && final)
            ResetStatus(true);
    } else {
        bool valid = false;
        if (m_manualInput) {
            // Typed coordinates do not need a fix. What the receiver gives is taken for the
            // remaining fields, and longitude, latitude and height are replaced below.
            FillFromCurrentFix(false, valid);
            m_point.m_pos.dLon = m_inputLon;
            m_point.m_pos.dLat = m_inputLat;
            m_point.m_pos.dHeight = m_inputAlt;
        } else if (!m_pGpsMan || !m_pGpsMan->IsGPSNormal()) {
            ShowNoFixBox(tr("GPS Unplaced!"));
            return false;
        } else if (!FillFromCurrentFix(true, valid)) {
            ShowMessage(tr("GPS No signal"));
            return false;
        }
        if (CPDocument* doc = Document())
            m_point.m_createTime = doc->GetCurrentTime();
        m_point.m_observeTime = 0;
        // A point from one position has nothing to go on collecting, so it is finished at once
        // even when final is false.
        result = SavePointData(true);
        if (result)
            ResetStatus(true);
    }
    if (final)
        InitRecorder();
    return result;
}

bool CPPointRecorder::SavePointData(bool final)
{
    if (!m_project)
        return false;
    // Remembered because m_point's id may change during the writes, and the pictures must be moved
    // only if it was temporary before.
    const int notedId = m_point.m_id;
    m_point.m_projectId = m_project->GetID();
    // Any id of 0 or more refuses the save, before anything is written.
    if (m_project->GetGisObjectIdFromName(m_point.m_name, GIS_POINT) >= 0) {
        // The feed stays as it was: a refused save must not lose fixes unseen.
        ShowMessage(tr("The same named data has already exists!"));
        return false;
    }
    m_point.m_pos.uUtcTime = static_cast<uint32_t>(m_point.m_createTime.toSecsSinceEpoch());
    if (!m_project->ModifyPoint(m_point) ||
        !m_project->UpdatePointGeometry(m_point.m_pos, m_point.m_id)) {
        // A pause keeps the fixes taken: only the save the user asked for says it failed, or a
        // pause and the save after it would tell the same failure twice.
        if (final)
            ShowSaveFailed();
        else
            qWarning() << "CPPointRecorder: the paused point could not be written:" << m_point.m_id;
        return false;
    }
    // The feed is cut only once both writes have succeeded.
    DisconnectGpsFeed();
    if (!final)
        return true;
    m_project->UpdateProjectInfo();
    if (notedId == kTemporaryId)
        m_project->ConvertAttachmentsDataId(kTemporaryId, m_point.m_id);
    if (!m_project->FinishedCollectPt()) {
        ShowSaveFailed();
        return false;
    }
    emit HasSave(kPoint);
    emit ptrecordStop();
    m_initialised = false;
    // Pictures added from now on belong to the next point.
    m_point.m_id = kTemporaryId;
    return true;
}

void CPPointRecorder::ShowSaveFailed()
{
    qWarning() << "CPPointRecorder: the point could not be written to the project database";
    ShowMessage(tr("Save Point Data Failed!"));
}

void CPPointRecorder::ResetStatus(bool)
{
    WritePendingMean();
    m_timer.stop();
    // Frees the state only if a point holds it, so resetting this recorder does not stop a line or
    // area. No HasStop is emitted here.
    if (threadBelong == ThreadBelongPoint) {
        threadBelong = ThreadBelongNone;
        DisconnectGpsFeed();
    }
    m_fresh = true;
    m_averaging = false;
    // The current name is the starting point, so after Point7 is saved the search begins at
    // Point8.
    m_point.m_name = CreateNewPointName();
    SetDefaultAttriValue();
    m_point.m_observeTime = 0;
    ZeroMeans();
    if (m_project)
        m_project->DelAllAttachments(kTemporaryId);
    emit PictureStatus(false);
    // Makes the next InitRecorder look for a row or begin one.
    m_initialised = false;
    emit TimeUpdated(0);
    ZeroInput();
}

bool CPPointRecorder::Delete()
{
    // Dropped, not written: the row it belongs to is cancelled below.
    DropPendingMean();
    m_timer.stop();
    SetDefaultAttriValue();
    m_fresh = true;
    m_point.m_observeTime = 0;
    m_averaging = false;
    ZeroMeans();
    m_point.m_name = CreateNewPointName();
    if (m_project)
        m_project->DelAllAttachments(kTemporaryId);
    emit PictureStatus(false);
    m_point.m_id = kTemporaryId;
    if (m_project)
        m_project->CancelCollectPt();
    m_initialised = false;
    InitRecorder();
    if (threadBelong == ThreadBelongPoint) {
        DisconnectGpsFeed();
        threadBelong = ThreadBelongNone;
        emit HasStop(kPoint);
    }
    emit ptrecordStop();
    emit TimeUpdated(0);
    emit DataDeleted(kPoint);
    ZeroInput();
    return true;
}

bool CPPointRecorder::SaveBaseInfo()
{
    return m_project && m_project->ModifyPoint(m_point);
}

// Takes longitude before latitude. Save uses the typed values only when no average is running;
// they stay until a reset or delete clears them.
void CPPointRecorder::OnInputPoint(double lon, double lat, double alt)
{
    m_inputLon = lon;
    m_inputLat = lat;
    m_inputAlt = alt;
    m_manualInput = true;
}

void CPPointRecorder::OnResetInputPoint()
{
    ZeroInput();
}

void CPPointRecorder::OnLstIndexChanged(int index)
{
    m_nameIndex = index;
    m_point.m_name = CreateNewPointName();
}

QString CPPointRecorder::CreateNewPointName()
{
    // m_nameIndex supplies the number only while the point has no name; otherwise counting goes on
    // from the number in the name. It receives the number used either way.
    return CreateNewName(QObject::tr("Point"), kPoint, m_point.m_featureTypeId, m_nameIndex,
                         m_point.m_name, m_project);
}

bool CPPointRecorder::ReadFeatureTypes()
{
    if (!m_project)
        m_project = CurrentProject();
    // On false the lists are left as they were, and the callers skip TakeFeatureTypes, which uses
    // m_project unchecked.
    if (!m_project)
        return false;
    m_point.m_libId = m_project->GetCurLibID();
    m_featureTypeList.clear();
    m_iconList.clear();
    for (const FeatureItem* item : m_project->GetCurFeatureList()) {
        if (!item || item->GetFeatureType() != kPointFeature)
            continue;
        // The map is keyed by title, so of two types with the same title the later one is kept;
        // the icons are keyed by id and keep both.
        m_featureTypeList.insert(platform::fromGb(item->GetTitle()), item->GetId());
        int32_t icon = 0;
        // The icon number is the first four bytes of the feature data; copying them avoids a
        // misaligned read.
        if (item->GetFeatureData())
            std::memcpy(&icon, item->GetFeatureData(), sizeof icon);
        m_iconList.insert(item->GetId(), icon);
    }
    return true;
}

void CPPointRecorder::TakeFeatureTypes()
{
    const int before = m_point.m_featureTypeId;
    const QList<int> ids = m_featureTypeList.values();
    // A type the list still holds is kept. Otherwise the first by title order is taken, since the
    // map is sorted by title, or the controller's default when the list is empty.
    if (!ids.contains(m_point.m_featureTypeId)) {
        if (!m_featureTypeList.isEmpty()) {
            m_point.m_featureTypeId = m_featureTypeList.first();
        } else if (CPGisRecordCtrl* ctrl = recordCtrl(Document())) {
            m_point.m_featureTypeId = ctrl->GetDefaultPointFeatureID();
        }
        if (CPDocument* doc = Document())
            m_nameIndex = static_cast<int>(doc->GetSettings().GetptIndexPara());
    }
    SetDefaultAttriValue();
    SetPointIconID(false);
    emit StyleHasUpdate(kPoint);
    // A changed type continues the numbering of its own last recorded object, not that of the
    // previous type.
    if (m_point.m_featureTypeId != before)
        m_point.m_name = m_project->GetLastRecordedDataNameByFeatureId(m_point.m_featureTypeId);
    m_point.m_name = CreateNewPointName();
}

bool CPPointRecorder::ListsOwnFeatureType() const
{
    // With an empty list the controller's default type is the only one that counts as listed,
    // matching the choice in TakeFeatureTypes.
    if (!m_featureTypeList.isEmpty())
        return m_featureTypeList.values().contains(m_point.m_featureTypeId);
    CPGisRecordCtrl* ctrl = recordCtrl(Document());
    return ctrl && ctrl->GetDefaultPointFeatureID() == m_point.m_featureTypeId;
}

void CPPointRecorder::UpdataFeatureTypeList()
{
    if (ReadFeatureTypes())
        TakeFeatureTypes();
}

void CPPointRecorder::RetitleFeatureTypes()
{
    // Only the titles changed: the point keeps its type, name, values and icon.
    if (ReadFeatureTypes() && !ListsOwnFeatureType())
        TakeFeatureTypes();
}

void CPPointRecorder::SetFeatureType(const QString& title)
{
    CPGisRecordCtrl* ctrl = recordCtrl(Document());
    int wanted = ctrl ? ctrl->GetDefaultPointFeatureID() : kPoint;
    // An unknown title falls back to the default type.
    wanted = m_featureTypeList.value(title, wanted);
    // Choosing the same type again returns here, so attribute values already entered are not
    // overwritten with defaults.
    if (wanted == m_point.m_featureTypeId)
        return;
    m_point.m_featureTypeId = wanted;
    SetDefaultAttriValue();
    SetPointIconID(true);
    if (CPDocument* doc = Document())
        m_nameIndex = static_cast<int>(doc->GetSettings().GetptIndexPara());
    if (m_project)
        m_point.m_name = m_project->GetLastRecordedDataNameByFeatureId(wanted);
    m_point.m_name = CreateNewPointName();
}

void CPPointRecorder::SetPointIconID(bool notify)
{
    CPGisRecordCtrl* ctrl = recordCtrl(Document());
    const int fallback = ctrl ? ctrl->GetDefIconID() : 103;
    // A type without an entry in the icon list gets the controller's default icon, or 103 without
    // a controller. TakeFeatureTypes passes false for notify because it emits the signal itself.
    m_point.m_style = m_iconList.value(m_point.m_featureTypeId, fallback);
    if (notify)
        emit StyleHasUpdate(kPoint);
}

void CPPointRecorder::SetDefaultAttriValue()
{
    SetAttriValueAsDefault(m_point.m_featureTypeId, m_point.m_attrValues, m_point.m_attrIds);
}

bool CPPointRecorder::HasPicAttach()
{
    // Without a project the answer is no pictures. The count is for the point's current id,
    // temporary or real.
    return m_project && m_project->GetAttachmentCount(m_point.m_id, false) > 0;
}

void CPPointRecorder::ClearAttach()
{
    if (m_project)
        m_project->DelAllAttachments(kTemporaryId);
    emit PictureStatus(false);
}

void CPPointRecorder::SendPicAttachToShow()
{
    SendPicToShow(m_point.m_id, m_point.m_name, m_point.m_pos.dLat, m_point.m_pos.dLon);
}

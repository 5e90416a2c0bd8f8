/*
 * Turns each valid fix into trip statistics and a point for the track store, and puts the store's
 * tracks on the map layer. Fixes enter through OnGps, which passes the point on while the store is
 * started and then updates speeds, times and journey. The store answers through static callbacks,
 * which find the layer and the recorder by way of the document's record controller. The statistics
 * are loaded from the travel settings on construction and written back by a timer, by Save and by
 * Delete. Slice handling shares two statics: the next track id and the time of the newest
 * temporary point.
 */
#include "framework/mapview/record/CPTrackRecorder.h"

#include "common/CPSystemFunc.h"
#include "common/Globe.h"
#include "common/PositionInfo.h"
#include "common/TimeCe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/ConstTables.h"
#include "framework/core/NaviState.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "gnss/CGPSMan.h"
#include "mapengine/ActivityLine.h"
#include "mapengine/DispEnv.h"
#include "mapengine/Gcj02.h"
#include "platform/ShownPaths.h"
#include "platform/Text.h"
#include "projectdb/CPGpsTrack.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Slower than this counts as standing: the single-precision 0.27 widened to double.
const double kStillSpeed = static_cast<double>(0.27f);
// Disagreeing fixes counted in the old state before the state changes on the next one.
constexpr int kChangeFixes = 2;

// Null as long as the frame, its document or the controller is missing, so a callback that comes
// then finds no layer and returns without doing anything.
CPGisRecordCtrl* recordCtrl()
{
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    return doc ? doc->GetRecordCtrl() : nullptr;
}

// A position holding only a longitude and a latitude, appended to a track for the layer.
void appendPosition(CPGpsTrack& track, double lon, double lat)
{
    // The default value is assigned first, so that the fields other than the two coordinates hold
    // nothing but defaults. When no position can be allocated the point is left out and the track
    // is one shorter.
    PositionInfo* position = PositionInfo::AllocPosInfo();
    if (!position)
        return;
    *position = PositionInfo();
    position->dLon = lon;
    position->dLat = lat;
    track.m_posList.push_back(position);
}

// A time read from travel.ini may stand at the top of an int already: it stays there, where
// one more second would wrap it to a negative time.
void countSecond(int& seconds)
{
    if (seconds < std::numeric_limits<int>::max())
        ++seconds;
}

// Folders reach the track store as device paths in GB2312, the form it expects.
QByteArray storePath(const QString& folder, const char* below = nullptr)
{
    // A folder of \Data with "\\Track" below it becomes \Data\Track; without a second argument the
    // folder itself is converted.
    QString path = folder;
    if (below)
        path += QLatin1String(below);
    return platform::toGb(path);
}

} // namespace

// The id for the next stored track put on the map. It only counts up, so no two calls of
// AddTrackToMap in one run share an id.
int CPTrackRecorder::m_iTrackID = 1;
// Time of the newest temporary point on the map, 0 until there is one. AddTempTrackInMap sets it
// from the loaded log and AddTmpTckPt moves it on with each point.
int32_t CPTrackRecorder::m_nLastTime = 0;

// The saved statistics are read before the timer starts: a save ahead of them would write zeros
// over the stored trip.
CPTrackRecorder::CPTrackRecorder(CGPSMan* gpsMan) : CPGisRecorder(gpsMan)
{
    if (m_pGpsMan)
        connect(m_pGpsMan, &CGPSMan::GPSUpdated, this, &CPTrackRecorder::OnGps);
    connect(&m_timer, &QTimer::timeout, this, &CPTrackRecorder::TimeUpdata);
    InitSetting();
    m_timer.start(kSaveIntervalMs);
}

CPTrackRecorder::~CPTrackRecorder()
{
    m_timer.stop();
    // The stored-track scan hands its result to the map through this recorder's callbacks: it
    // must neither outlive the recorder nor run on into the program's exit.
    if (m_pTrackMan)
        m_pTrackMan->StopLoadDataToMapThread();
}

void CPTrackRecorder::InitSetting()
{
    // Without a document both store pointers stay null. That is why the other members test
    // m_pTrackMan first; the statistics are still counted from zero.
    CPDocument* doc = Document();
    if (!doc)
        return;
    const CPTravelSettings& travel = doc->GetTravelSettings();
    m_moveAverageSpeed = travel.GetMoveAverageSpeed();
    m_totalSpeed = travel.GetTotalAverageSpeed();
    m_maxSpeed = travel.GetMaxSpeed();
    m_stillTime = travel.GetStillTime();
    m_moveTime = travel.GetMoveTime();
    m_journey = travel.GetDbJourney();

    // HandSettingsToStore and HandFoldersToStore work through this pointer without testing it, so
    // it has to be set before either is called.
    m_pTrackManSet = CTrackMangSet::Instance();
    HandSettingsToStore();
    m_pTrackMan = CTrackMan::Instance();
    // The callbacks are registered before LoadData at the end of this method, since the scan it
    // starts reports through them.
    m_pTrackMan->SetTmpTrackPtShowInMapCallFun(&CPTrackRecorder::AddTmpTckPt);
    m_pTrackMan->SetLoadTrackToMapCallFun(&CPTrackRecorder::AddTempTrackInMap);
    m_pTrackMan->SetLoadSgTrackToMapCallFun(&CPTrackRecorder::AddTrackToMap);
    m_pTrackMan->SetIsHasEnoughSpaceCallFun(&frameGlobal::isHasEnoughSpace);
    m_pTrackMan->SetTrackFileNoticesCallFun(&CPTrackRecorder::ReportTrackFiles);
    m_pTrackMan->SetTrackLogStateCallFun(&CPTrackRecorder::ReportLogState);

    const CPAppSettings& settings = doc->GetSettings();
    // A setting of 0 or below becomes 1. The same number is given for both intervals, and the mode
    // decides whether it is used as a time or as a distance.
    const int interval = std::max(1, settings.GetTrackDis());
    if (settings.GetTrackMode() == 0)
        m_pTrackManSet->SetTrackRecordMode(RecTrackByTime, interval, interval);
    else
        m_pTrackManSet->SetTrackRecordMode(RecTrackByDistance, interval, interval);
    m_pTrackManSet->SetbHasSdCard(g_SysFunc.hasSdCard());
    HandFoldersToStore();
    m_pTrackManSet->SetStoreTrkPlace(StoreTrackCardWhenRoom);
    CTrackMan::LoadData();
}

// Needs a document and m_pTrackManSet, neither of which is tested here; InitSetting makes sure of
// both before the call.
void CPTrackRecorder::HandSettingsToStore()
{
    const CPAppSettings& settings = Document()->GetSettings();
    m_pTrackManSet->SetTrackOverWriteMode(settings.GetIfRecoverTrack() != 0);
    m_pTrackManSet->SetTrackRecordState(settings.GetIfTrackRecord() != 0);
    // The index comes from the settings file: one outside the table takes its first colour.
    int index = settings.GetTrackColorIndex();
    if (index < 0 || index >= kColourCount)
        index = 0;
    m_pTrackManSet->SetTrackDefaultColor(Globe::QColorToRGB(m_trackColor[index].color));
    m_pTrackManSet->SetTmpTkIsSaveInFull(settings.GetTmpTrackIsSaveInFull());
    m_pTrackManSet->SetTmpTkStartPos(settings.GetTmpTrkStartPos());
}

void CPTrackRecorder::HandFoldersToStore()
{
    const CPAppSettings& settings = Document()->GetSettings();
    // The card's folders are handed over only while a card is present; the internal ones always
    // are, so the store has a place to write either way.
    if (g_SysFunc.hasSdCard()) {
        const QString card = settings.GetSdUserDataPath();
        m_pTrackManSet->SetSdUserDataPath(storePath(card).constData());
        m_pTrackManSet->SetSdExtTrackPath(storePath(card, "\\Track").constData());
        m_pTrackManSet->SetSdTmpTrackAutoSavePath(storePath(card, "\\TempTrack").constData());
    }
    const QString internal = settings.GetNdUserDataPath();
    m_pTrackManSet->SetNdUserDataPath(storePath(internal).constData());
    m_pTrackManSet->SetNdExtTrackPath(storePath(internal, "\\Track").constData());
    m_pTrackManSet->SetNdTmpTrackAutoSavePath(storePath(internal, "\\TempTrack").constData());
}

// Reports success even when there is no store to start; isStart tells whether recording really
// runs.
ERR_THREAD CPTrackRecorder::Start()
{
    if (m_pTrackMan)
        m_pTrackMan->Start();
    return ERR_THREAD_OK;
}

bool CPTrackRecorder::Stop()
{
    if (m_pTrackMan)
        m_pTrackMan->Stop();
    return true;
}

bool CPTrackRecorder::isStart()
{
    return m_pTrackMan && m_pTrackMan->isStart();
}

void CPTrackRecorder::RestartTrackRecord()
{
    Stop();
    Start();
}

bool CPTrackRecorder::Save(bool /*final*/)
{
    StoreTrip(SaveFailureNotice::Origin::UserStep);
    return false;
}

// The reverse of the loading in InitSetting: the members go back into the document's travel
// settings, which the document then writes. The origin tells a step of the user from the timer's
// repeated saves.
void CPTrackRecorder::StoreTrip(SaveFailureNotice::Origin origin)
{
    CPDocument* doc = Document();
    if (!doc)
        return;
    CPTravelSettings& travel = doc->GetTravelSettings();
    travel.SetMoveAverageSpeed(m_moveAverageSpeed);
    travel.SetTotalAverageSpeed(m_totalSpeed);
    travel.SetMaxSpeed(m_maxSpeed);
    travel.SetStillTime(m_stillTime);
    travel.SetMoveTime(m_moveTime);
    travel.SetDbJourney(m_journey);
    doc->SaveTravelConfig(origin);
}

// Clears the trip statistics only and leaves the recorded tracks alone. The zeros are saved at
// once, since otherwise the old trip would come back if the program ended before the next timed
// save. The moving state is kept.
bool CPTrackRecorder::Delete()
{
    m_lastLon = 0;
    m_lastLat = 0;
    m_moveAverageSpeed = 0;
    m_totalSpeed = 0;
    m_maxSpeed = 0;
    m_stillTime = 0;
    m_moveTime = 0;
    m_journey = 0;
    Save(false);
    return true;
}

void CPTrackRecorder::TimeUpdata()
{
    StoreTrip(SaveFailureNotice::Origin::Repeated);
}

void CPTrackRecorder::OnGps(CPGpsInfo gpsInfo)
{
    PositionInfo position;
    if (!CGPSMan::GpsInfoToPosInfo(gpsInfo, position))
        return;
    if (NaviState::Inst()->IsNavi())
        emit DataUpdated(kTrack);
    // The result is ignored: a fix the store can't take at the moment still counts in the
    // statistics below.
    if (m_pTrackMan && m_pTrackMan->isStart())
        insertPtToTrack(gpsInfo);
    // The fastest speed is raised before UpdateJourney runs, because the jump test there compares
    // against it. Otherwise a fix that sets a new top speed could have its own step thrown out.
    const double speed = position.dSpeed;
    if (m_maxSpeed < speed)
        m_maxSpeed = speed;
    // Has to come before UpdateJourney, which divides by the move time: a moving fix has just
    // added its second there, so a trip begun at 0 divides by at least 1.
    UpdateStillOrMoving(speed);
    if (m_moving)
        UpdateJourney(position.dLat, position.dLon);
    // Kept for standing fixes too, so that the drift of a halt is not added to the journey as one
    // step when movement starts again.
    m_lastLon = position.dLon;
    m_lastLat = position.dLat;
    // Each time may stand near the top of an int: the sum is taken in 64 bits.
    const int64_t tripSeconds = int64_t{m_moveTime} + m_stillTime;
    // The second counted for this fix keeps the divisor above zero for times that started at 0 or
    // more. A journey of 9000 with 600 moving and 300 standing seconds gives 10 in total and 15
    // while moving.
    m_totalSpeed = m_journey / static_cast<double>(tripSeconds);
    m_moveAverageSpeed = m_moveTime < 1 ? 0.0 : m_journey / m_moveTime;
}

// The state changes on the third fix in a row that disagrees with it; the first two still
// count in the old state.
void CPTrackRecorder::UpdateStillOrMoving(double speed)
{
    // Written as a negation, so a speed that is not a number counts as moving, as does one exactly
    // at the limit.
    const bool movingFix = !(speed < kStillSpeed);
    if (movingFix == m_moving) {
        // One agreeing fix starts the count again, so a single outlier never adds up with later
        // ones.
        m_changeCount = 0;
    } else if (m_changeCount < kChangeFixes) {
        ++m_changeCount;
    } else {
        m_moving = movingFix;
        m_changeCount = 0;
    }
    // Each valid fix counts as one second, whatever time really passed between fixes. From
    // standing, three moving fixes in a row add two seconds to the still time and one to the move
    // time.
    countSecond(m_moving ? m_moveTime : m_stillTime);
}

// A step that would lift the moving average above the fastest speed seen is a jump.
void CPTrackRecorder::UpdateJourney(double lat, double lon)
{
    double distance = 0;
    double bearing = 0;
    Globe::CalDistance(m_lastLat, m_lastLon, lat, lon, 0, distance, bearing);
    // The step is added first and taken back if the average gets too high. With a journey of 1000,
    // a move time of 100 and a top speed of 12, a step of 150 gives 11.5 and stays, while one of
    // 300 gives 13 and is removed.
    m_journey += distance;
    if (m_journey / m_moveTime > m_maxSpeed)
        m_journey -= distance;
}

TckPt CPTrackRecorder::ToTckPt(const CPGpsInfo& fix)
{
    TckPt point;
    point.dLat = fix.dLat;
    point.dLon = fix.dLon;
    point.dEle = fix.dHeight;
    point.dSpeed = fix.dSpeed;
    // The time is converted from a copy, which leaves the caller's fix unchanged.
    std::tm utc = fix.tmUtc;
    point.lTime = static_cast<int32_t>(mktime_ce(&utc));
    point.fCourse = static_cast<float>(fix.dCourse);
    point.usCrc = 0;
    return point;
}

bool CPTrackRecorder::insertPtToTrack(const CPGpsInfo& fix)
{
    // While the store is still loading its tracks to the map the point is dropped, not queued, and
    // false is returned.
    if (!m_pTrackMan || m_pTrackMan->IsLoadingDataToMap())
        return false;
    m_pTrackMan->SaveToTempTrack(ToTckPt(fix));
    return true;
}

CPMapUserLayer* CPTrackRecorder::TrackLayer()
{
    CPGisRecordCtrl* control = recordCtrl();
    return control ? control->GetMapUserDatMgr()->GetDefaultTrackLayer() : nullptr;
}

// The callbacks are static and have no object of their own; this is how they reach the recorder
// whose DataUpdated signal they emit.
CPTrackRecorder* CPTrackRecorder::ControllersRecorder()
{
    CPGisRecordCtrl* control = recordCtrl();
    return control ? control->GetTrackRecorder() : nullptr;
}

QString CPTrackRecorder::SliceName(int number)
{
    return tr("Temp Track Slice ") + QString::number(number);
}

// Names follow the position in the list, ids do not: once the front slice is gone, the former
// second slice is called number 1 but keeps its id.
void CPTrackRecorder::RenameSlices(CPMapUserLayer* layer)
{
    const int count = layer->GetTempTrackSliceCount();
    for (int i = 0; i < count; ++i) {
        const auto id = static_cast<unsigned>(layer->GetTempTrackSliceIDByindex(i));
        if (CActivityTrack* slice = layer->GetTempTrackSlice(id))
            slice->SetName(platform::toGb(SliceName(i + 1)).constData());
    }
}

// Drops the oldest points until 9999 remain, so the new one makes at most 10000.
void CPTrackRecorder::TrimTempTrack(CPMapUserLayer* layer)
{
    long total = 0;
    for (int i = 0; i < layer->GetTempTrackSliceCount(); ++i) {
        const auto id = static_cast<unsigned>(layer->GetTempTrackSliceIDByindex(i));
        if (const CActivityTrack* slice = layer->GetTempTrackSlice(id))
            total += slice->GetAbsPtCount();
    }
    if (total < kMaxTempPoints)
        return;
    // A total of 10000 removes one point and 10005 removes six. Larger excesses can occur because
    // AddTempTrackInMap loads the log without trimming it.
    for (long remove = total - (kMaxTempPoints - 1); remove > 0; --remove) {
        if (layer->GetTempTrackSliceCount() == 0)
            return;
        const auto front = static_cast<unsigned>(layer->GetTempTrackSliceIDByFront());
        CActivityTrack* slice = layer->GetTempTrackSlice(front);
        if (slice)
            slice->DelFrontPt();
        // An emptied slice, or an id without a slice, is taken off the front so that the next
        // round reaches the following one. The rest then move up a place and need new names.
        if (!slice || slice->GetAbsPtCount() == 0) {
            layer->DeleteTempTrackSliceByFront();
            RenameSlices(layer);
        }
    }
}

void CPTrackRecorder::AddTmpTckPt(const TckPt& logged)
{
    CPMapUserLayer* layer = TrackLayer();
    if (!layer)
        return;
    TrimTempTrack(layer);
    // A copy, because the map offset below overwrites the coordinates in place and the logged
    // point must keep its own.
    TckPt point = logged;
    const auto gap = static_cast<long>(difftime_ce(m_nLastTime, point.lTime));
    CTrackEx* log = CTrackMan::Instance()->GetLogTrack();
    if (gap < kSliceGapSeconds && layer->GetTempTrackSliceCount() > 0) {
        m_nLastTime = point.lTime;
        if (CDispEnv::UsedOffset == 1)
            OffsetWgsPos(point.dLat, point.dLon, point.dLat, point.dLon);
        const auto end = static_cast<unsigned>(layer->GetTempTrackSliceIDByEnd());
        if (CActivityTrack* slice = layer->GetTempTrackSlice(end))
            slice->AddPt(CPMapUserLayer::ToMapPoint(point.dLon, point.dLat));
        if (log->GetVisible()) {
            if (CPTrackRecorder* recorder = ControllersRecorder())
                emit recorder->DataUpdated(kTrack);
        }
        return;
    }
    CPGpsTrack track;
    appendPosition(track, point.dLon, point.dLat);
    track.m_color = log->GetColor();
    track.m_name = SliceName(layer->GetTempTrackSliceCount() + 1);
    // The new slice takes the id after the last one, while its name comes from the number of
    // slices; after trimming the two no longer run in step.
    const auto id = static_cast<unsigned>(layer->GetTempTrackSliceIDByEnd()) + 1;
    layer->AddTempTrackSlice(&track, id);
    if (CActivityTrack* slice = layer->GetTempTrackSlice(id))
        slice->m_visible = log->GetVisible() ? 1 : 0;
    m_nLastTime = point.lTime;
}

void CPTrackRecorder::ReportTrackFiles(const std::vector<TrackFileNotice>& notices)
{
    CPDocument* doc = Document();
    if (!doc)
        return;
    QStringList unreadable;
    QStringList partial;
    for (const TrackFileNotice& notice : notices) {
        // A notice without dropped points stands for a file that could not be read at all; any
        // other count means the file is listed with that many points missing.
        const QString file = platform::shownPath(platform::fromGb(notice.path));
        if (notice.droppedPoints == 0)
            unreadable << file;
        else
            partial << tr("The track file %1: %n point(s) without a possible latitude and "
                          "longitude left out.",
                          nullptr, notice.droppedPoints)
                           .arg(file);
    }
    // However many files there are, the notice stays a few lines long.
    if (unreadable.size() == 1) {
        doc->ShowLateStartNotice(tr("The track file %1 could not be read and is not listed. The "
                                    "file stays where it is.")
                                     .arg(unreadable.front()));
    } else if (!unreadable.isEmpty()) {
        const int count = static_cast<int>(unreadable.size());
        doc->ShowLateStartNotice(tr("%n track files could not be read and are not listed. The "
                                    "files stay where they are:",
                                    nullptr, count) +
                                 QLatin1Char('\n') + firstFew(unreadable));
    }
    if (!partial.isEmpty())
        doc->ShowLateStartNotice(firstFew(partial));
}

void CPTrackRecorder::ReportLogState(TrackLogState state)
{
    if (!g_MainFrm)
        return;
    const QString text = LogStateText(state);
    // Written again while the failure's notice still shows: it takes that notice's place.
    if (state == TrackLogState::Written) {
        // The earlier notice is found by its text, so both must come from LogStateText. At most
        // one is replaced; if neither is showing, the message appears as a new notice.
        for (TrackLogState failure : {TrackLogState::NoRoom, TrackLogState::Failed})
            if (g_MainFrm->ReplaceNotice(LogStateText(failure), text, kLogNoticeMs))
                return;
    }
    g_MainFrm->ShowNotice(text, kLogNoticeMs);
}

QString CPTrackRecorder::LogStateText(TrackLogState state)
{
    switch (state) {
    case TrackLogState::NoRoom:
        return tr("The device memory is full: the temporary track is not written. Its new points "
                  "are kept while the program runs and written once there is room.");
    case TrackLogState::Failed:
        return tr("The temporary track could not be written. Its new points are kept while the "
                  "program runs and written with the next ones.");
    // Leaves the switch for the shared return below, which also gives every path out of the
    // function a text.
    case TrackLogState::Written:
        break;
    }
    return tr("The temporary track is written again, with the points kept meanwhile.");
}

QString CPTrackRecorder::firstFew(const QStringList& lines)
{
    // Five lines give the first three and "and 2 more."; three or fewer are shown whole, without
    // that last line.
    const int shown = std::min(static_cast<int>(lines.size()), kNamedTrackFiles);
    QString text = lines.mid(0, shown).join(QLatin1Char('\n'));
    if (lines.size() > shown)
        text +=
            QLatin1Char('\n') + tr("and %n more.", nullptr, static_cast<int>(lines.size()) - shown);
    return text;
}

void CPTrackRecorder::AddTempTrackInMap()
{
    CPMapUserLayer* layer = TrackLayer();
    if (!layer)
        return;
    CTrackMan* manager = CTrackMan::Instance();
    CTrackEx* log = manager->GetLogTrack();
    const int slices = log->GetSliceNum();
    for (int i = 0; i < slices; ++i) {
        // A slice without a trace is skipped but still uses up its number, so the slices after it
        // keep the name and id of their place in the log: index 2 is always "3" and 10205.
        const CTrack* trace = log->GetSliceTrace(i);
        if (!trace)
            continue;
        const TckPtList& points = trace->GetPtList();
        CPGpsTrack track;
        for (const TckPt& point : points)
            appendPosition(track, point.dLon, point.dLat);
        track.m_color = log->GetColor();
        track.m_name = SliceName(i + 1);
        layer->AddTempTrackSlice(&track, kFirstSliceId + static_cast<unsigned>(i));
        // Only the log's last slice counts here, as new points are compared with the end of the
        // log. If it is empty, the earlier value stays.
        if (i == slices - 1 && !points.empty())
            m_nLastTime = points.back().lTime;
    }
    layer->SetShowTempTrack(log->GetVisible());
    for (unsigned long i = 0; i < manager->GetCnt(); ++i) {
        CTrackProxy* proxy = manager->GetTrack(i);
        if (proxy && proxy->GetVisible())
            AddTrackToMap(proxy);
    }
    if (CPTrackRecorder* recorder = ControllersRecorder())
        emit recorder->DataUpdated(kTrack);
}

void CPTrackRecorder::AddTrackToMap(CTrackProxy* proxy)
{
    if (!proxy)
        return;
    CPMapUserLayer* layer = TrackLayer();
    if (!layer)
        return;
    CPGpsTrack track;
    track.m_color = proxy->GetColor();
    track.m_visible = proxy->GetVisible();
    track.m_name = platform::fromGb(proxy->GetName());
    TckPtList points;
    proxy->GetPtList(points);
    for (const TckPt& point : points)
        appendPosition(track, point.dLon, point.dLat);
    // The layer and the proxy get the same id, which is what lets ReSetMapTrackLine remove the
    // track from the map later.
    layer->AddTrack(&track, static_cast<unsigned>(m_iTrackID));
    proxy->SetID(m_iTrackID);
    ++m_iTrackID;
}

// Works in one direction only: hidden tracks are taken off the map, but a track made visible again
// is not added here; that takes AddTrackToMap.
void CPTrackRecorder::ReSetMapTrackLine()
{
    CPMapUserLayer* layer = TrackLayer();
    if (!layer || !m_pTrackMan)
        return;
    layer->SetShowTempTrack(m_pTrackMan->GetLogTrack()->GetVisible());
    for (unsigned long i = 0; i < m_pTrackMan->GetCnt(); ++i) {
        CTrackProxy* proxy = m_pTrackMan->GetTrack(i);
        if (proxy && !proxy->GetVisible())
            layer->RemoveObject(static_cast<unsigned>(proxy->GetID()));
    }
}

// Recolours the slices already on the map. Later slices take their colour from the store's log
// track, which is not changed here.
void CPTrackRecorder::UpdateTempTrackColor(uint32_t bgr)
{
    CPMapUserLayer* layer = TrackLayer();
    if (!layer)
        return;
    const uint16_t colour = CPMapUserLayer::ToRgb565(bgr);
    for (int i = 0; i < layer->GetTempTrackSliceCount(); ++i) {
        const auto id = static_cast<unsigned>(layer->GetTempTrackSliceIDByindex(i));
        if (CActivityTrack* slice = layer->GetTempTrackSlice(id))
            slice->m_color = colour;
    }
    emit DataUpdated(kTrack);
}

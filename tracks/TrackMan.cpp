/*
 * Runs the track recording and keeps the list of stored tracks. Each fix goes to the save
 * strategy, and a finished batch goes on to the ring log, or waits in m_vecHeldPts until the log
 * can be written. LoadData opens the log and then starts a loader thread, which scans the track
 * folders into a result of its own; the list takes that result over only when it comes back
 * through the receiver. Fixes are passed over while m_bLoadingDataToMap is set or before Start has
 * made a strategy. Stop must come before the log is closed, since it writes the last points.
 */
#include "tracks/TrackMan.h"

#include "platform/DiskSpace.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "platform/ThreadsAtExit.h"
#include "tracks/Track.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMangSet.h"
#include "tracks/TrackSaveStragy.h"
#include "tracks/TrackScanReceiver.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kOpenAttempts = 3;
constexpr int kMaxVisibleTracks = 10;
constexpr int kMaxTrackNameBytes = 32;
constexpr int kMaxListedTracks = 20;
constexpr int kLoaderNice = 5; // below the GUI thread
// The least room a folder of the store's own files must have, as for the projects folder.
constexpr quint64 kLeastFreeBytes = 5 * 1024 * 1024;

std::string upperAscii(std::string text)
{
    UpString(text);
    return text;
}

bool hasInvalidNameChar(const std::string& name)
{
    return name.find_first_of(g_strInvalidNameChars) != std::string::npos;
}

// UTC seconds of the file's last change, read without a local-time conversion: on the loader
// thread that would share the C library's time-zone strings with the GUI thread (while TZ is
// unset, every conversion frees and remakes them).
int32_t modifiedUtcSeconds(const QFileInfo& entry)
{
    struct stat info = {};
    // A file whose time cannot be read gets 0, so SortTrackFile puts it behind those dated after
    // 1970.
    if (::stat(QFile::encodeName(entry.absoluteFilePath()).constData(), &info) != 0)
        return 0;
    return static_cast<int32_t>(info.st_mtim.tv_sec);
}

// Room in a folder, measured on the volume of its nearest existing folder (a track folder is
// made when the first track goes there).
bool hasRoomIn(const QString& folder)
{
    QFileInfo existing(folder);
    // Climbs one folder at a time. At the root a path is its own parent, which ends the loop.
    while (!existing.exists() && existing.absolutePath() != existing.absoluteFilePath())
        existing.setFile(existing.absolutePath());
    quint64 bytes = 0;
    return platform::freeBytes(existing.absoluteFilePath(), bytes) && bytes > kLeastFreeBytes;
}

const char* stateText(TrackLogState state)
{
    switch (state) {
    case TrackLogState::Written:
        return "written again";
    case TrackLogState::NoRoom:
        return "not written, its folder has no room; points are held until it can be written";
    case TrackLogState::Failed:
        return "not written; points are held until it can be written";
    }
    return "";
}

} // namespace

CTrackMan* CTrackMan::m_pInstance = nullptr;

CTrackMan* CTrackMan::Instance()
{
    // Made on first use and without a lock, so the first call must not run on two threads at once.
    if (!m_pInstance)
        m_pInstance = new CTrackMan();
    return m_pInstance;
}

void CTrackMan::ReleaseInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

CTrackMan::CTrackMan()
{
    Init();
}

CTrackMan::~CTrackMan()
{
    // The loader is joined first because it works with members of this object. Stop comes next and
    // still needs the log open for the last points; only then may it be closed.
    StopLoadDataToMapThread();
    Stop();
    if (!m_vecHeldPts.empty())
        qWarning() << "Track recording:" << m_vecHeldPts.size()
                   << "held points lost at the end, the log could not be written";
    m_LogTrack.CloseEx();
}

void CTrackMan::Init()
{
    m_bInUse = false;
    m_vecTrack.clear();
    // Set from the beginning, so no fix is recorded until a scan has been adopted or a running
    // loader stopped.
    m_bLoadingDataToMap = true;
    m_pfnTmpTrackPtShowInMap = nullptr;
    m_pfnLoadTrackToMap = nullptr;
    m_pfnLoadSgTrackToMap = nullptr;
    m_pfnIsHasEnoughSpace = nullptr;
    m_pfnTrackFileNotices = nullptr;
    m_pfnTrackLogState = nullptr;
    m_vecHeldPts.clear();
    m_logState = TrackLogState::Written;
    m_vecTrackFile.clear();
    m_pTrackMangSet = CTrackMangSet::Instance();
}

// The caller owns the returned strategy. The settings are read once here, so a strategy already
// running keeps its old mode and distances.
ITrackSaveStragy* CTrackMan::CreateSaveStragy()
{
    EnumRecTrack mode = RecTrackAuto;
    int distance = 0;
    int time = 0;
    m_pTrackMangSet->GetTrackRecordMode(mode, distance, time);
    switch (mode) {
    case RecTrackByDistance:
        return new CTrackDistStragy(static_cast<double>(distance));
    case RecTrackByTime:
        return new CTrackTimeStragy(time);
    case RecTrackAuto:
        return new CTrackAutoStragy(static_cast<double>(distance), time);
    }
    return nullptr;
}

bool CTrackMan::Start()
{
    if (m_pSaveStragy)
        return false;
    m_pSaveStragy.reset(CreateSaveStragy());
    return true;
}

bool CTrackMan::Stop()
{
    if (!m_pSaveStragy)
        return false;
    // The stretch the strategy was still measuring is the end of the recording: keep it.
    m_pSaveStragy->FinishPtLst();
    // FlushOut does nothing without a strategy, so it has to run before the reset.
    FlushOut();
    m_pSaveStragy.reset();
    return true;
}

// On a write failure the whole batch moves to m_vecHeldPts and points comes back empty. With 500
// points held and 20 new ones, 520 are tried in one append, and all 520 are held again if it
// fails.
bool CTrackMan::AppendToLog(TckPtList& points)
{
    // Held points go first: the log stays in time order.
    if (!m_vecHeldPts.empty()) {
        points.insert(points.begin(), m_vecHeldPts.begin(), m_vecHeldPts.end());
        m_vecHeldPts.clear();
        KeepWhatOneAppendTakes(points);
    }
    // The log could not be opened (at start, or after a failed rebuild): tried again now.
    if (!m_LogTrack.IsOpen())
        m_LogTrack.OpenEx();
    if (m_LogTrack.AppendEx(points)) {
        NoteLogState(TrackLogState::Written);
        return true;
    }
    // A false answer has two meanings. Only a closed log or a refused read or write makes the
    // points wait; points dropped because the ring is full with overwrite off would be refused
    // again, so they are not held.
    if (m_LogTrack.IsOpen() && !m_LogTrack.LastAppendFailed()) {
        // The ring's own rule dropped points (already logged); the file is written.
        NoteLogState(TrackLogState::Written);
        return false;
    }
    HoldForLater(points);
    const QString log = m_LogTrack.PointFilePath();
    // Room is looked for only after a failure, to tell a full volume from other causes. Without a
    // known log path the state is Failed.
    const bool room = log.isEmpty() || hasRoomIn(QFileInfo(log).absolutePath());
    NoteLogState(room ? TrackLogState::Failed : TrackLogState::NoRoom);
    return false;
}

// One append takes less than the ring holds; of more held points the oldest give way, as the
// ring itself would overwrite them.
void CTrackMan::KeepWhatOneAppendTakes(TckPtList& points)
{
    // A capacity of 10000 lets 9999 points through, so of 10004 points the oldest 5 are erased
    // from the front. The lower bound of 1 keeps the subtraction from wrapping at capacity 0.
    const std::size_t most = m_LogTrack.Capacity() > 1 ? m_LogTrack.Capacity() - 1u : 1u;
    if (points.size() <= most)
        return;
    qWarning() << "Track recording:" << points.size() - most
               << "held points given way to newer ones, the log could not be written";
    points.erase(points.begin(), points.end() - static_cast<long>(most));
}

void CTrackMan::HoldForLater(TckPtList& points)
{
    KeepWhatOneAppendTakes(points);
    // AppendToLog has emptied m_vecHeldPts into points by now, so the swap loses nothing and
    // leaves points empty.
    m_vecHeldPts.swap(points);
}

void CTrackMan::NoteLogState(TrackLogState state)
{
    const bool failing = state != TrackLogState::Written;
    const bool wasFailing = m_logState != TrackLogState::Written;
    m_logState = state;
    // One failure is told once, whatever batches fail after it.
    if (failing == wasFailing)
        return;
    qWarning() << "Track log" << m_LogTrack.PointFilePath() << stateText(state);
    if (m_pfnTrackLogState)
        m_pfnTrackLogState(state);
}

bool CTrackMan::SaveToTempTrack(const TckPt& fix)
{
    // A fix that is passed over counts as success: false is kept for points that could not be
    // stored.
    if (!m_pSaveStragy || m_bLoadingDataToMap)
        return true;
    const int answer = m_pSaveStragy->PushPt(fix);
    bool stored = true;
    // Answer 2 means a batch is ready to be taken. Any answer but 0 also shows the fix on the map,
    // whether or not the batch could be stored.
    if (answer == 2) {
        TckPtList points;
        m_pSaveStragy->PopPtLst(points);
        if (!points.empty()) {
            // The log is saved as a track before the append, while the points that the ring may
            // overwrite are still there. If that fails, the batch goes to the log all the same.
            if (m_LogTrack.IsNeedSaveAllTmpTrk(static_cast<int>(points.size())) &&
                !SaveTempTrkToTrack(points))
                qWarning() << "Track recording: the full log could not be saved as a track";
            stored = AppendToLog(points);
        }
        m_pSaveStragy->ClearPtLst();
    }
    if (answer != 0 && m_pfnTmpTrackPtShowInMap)
        m_pfnTmpTrackPtShowInMap(fix);
    return stored;
}

bool CTrackMan::FlushOut()
{
    if (!m_pSaveStragy)
        return true;
    TckPtList points;
    m_pSaveStragy->PopPtLst(points);
    m_pSaveStragy->ClearPtLst();
    // An empty batch is nothing to store, not a failure.
    return (points.empty() && m_vecHeldPts.empty()) || AppendToLog(points);
}

bool CTrackMan::SaveTempTrkToTrack(TckPtList& points)
{
    CTrack track;
    // The prefix has 12 characters and the time 17, so the name takes 29 bytes and stays within
    // the 32 allowed for a track name.
    track.SetName(("AutoSaveTrk-" + GetUnusedName()).c_str());
    track.SetColor(m_pTrackMangSet->GetTrackDefaultColor());
    for (int i = 0; i < m_LogTrack.GetSliceNum(); ++i) {
        // Works on a copy, so that thinning the points leaves the log's own slice complete.
        CTrack slice(*m_LogTrack.GetSliceTrace(i));
        slice.SimplifyPt();
        track.AppendPt(slice);
    }
    // The new batch is not in the log yet, so it is added here, unthinned, behind the slices.
    for (const TckPt& point : points)
        track.AppendPt(point, false);
    // The track is asked for its result only after the proxy has been made over it. The proxy ends
    // with this method, so the new track does not enter m_vecTrack here.
    CTrackProxy proxy(track, false);
    return track.IsSaveSus();
}

// Gathers the newest points in time order from the three places a point can be: the log, the held
// points, and the strategy's unfinished stretch.
void CTrackMan::GetTopTmpPtLst(TckPtList& out, int seconds)
{
    out.clear();
    m_LogTrack.GetTopPtLst(out, seconds);
    // Held in 64 bits so that the subtraction below cannot overflow. With seconds 60, a held point
    // 60 s old is taken and one of 61 s is not.
    const int64_t now = CurrentUtcSeconds();
    for (const TckPt& held : m_vecHeldPts)
        if (now - held.lTime <= seconds)
            out.push_back(held);
    if (m_pSaveStragy)
        m_pSaveStragy->GetTopHoldPtLst(out, seconds);
}

double CTrackMan::GetSpaceRate()
{
    // The share of the ring in use, for its 10000 slots: 2500 points give 0.25. Another capacity
    // would need another factor.
    return m_LogTrack.GetPtCount() * 0.0001;
}

// Ignores the case of ASCII letters, unlike GetTrackSel. It searches the list it is given, so the
// loader can use it on its own result without touching m_vecTrack. The list still owns the proxy
// returned.
CTrackProxy* CTrackMan::FindByName(TrackProxyList& tracks, const std::string& name)
{
    const std::string wanted = upperAscii(name);
    for (auto& proxy : tracks)
        if (upperAscii(proxy->GetName()) == wanted)
            return proxy.get();
    return nullptr;
}

CTrackProxy* CTrackMan::FindByFile(TrackProxyList& tracks, const std::string& name)
{
    const std::string wanted = upperAscii(name);
    for (auto& proxy : tracks)
        if (upperAscii(proxy->GetTrkFileName()) == wanted)
            return proxy.get();
    return nullptr;
}

CTrackProxy* CTrackMan::GetTrack(unsigned long index)
{
    return index < m_vecTrack.size() ? m_vecTrack[index].get() : nullptr;
}

CTrackProxy* CTrackMan::GetTrack(const std::string& name)
{
    return FindByName(m_vecTrack, name);
}

CTrackProxy* CTrackMan::GetTrackByFile(const std::string& name)
{
    return FindByFile(m_vecTrack, name);
}

int CTrackMan::GetTrackSel(const std::string& name)
{
    for (std::size_t i = 0; i < m_vecTrack.size(); ++i)
        if (m_vecTrack[i]->GetName() == name)
            return static_cast<int>(i);
    return -1;
}

int CTrackMan::GetVisibleTrkCnt()
{
    return static_cast<int>(std::count_if(m_vecTrack.begin(), m_vecTrack.end(),
                                          [](auto& proxy) { return proxy->GetVisible(); }));
}

// The list owns the proxy only when the answer is true; after false it is still the caller's to
// delete.
bool CTrackMan::AddTrack(CTrackProxy* proxy)
{
    if (!proxy || GetTrackSel(proxy->GetName()) >= 0)
        return false;
    m_vecTrack.emplace_back(proxy);
    return true;
}

bool CTrackMan::AddTrack(CTrack& track)
{
    auto proxy = std::make_unique<CTrackProxy>(track, true);
    if (!track.IsSaveSus())
        return false;
    if (!AddTrack(proxy.get()))
        return false;
    proxy.release(); // the list owns it now
    return true;
}

void CTrackMan::DelTrack(unsigned long index)
{
    if (index >= m_vecTrack.size())
        return;
    m_vecTrack[index]->DestoryData();
    // The tracks behind move down one place: after deleting index 2, the former index 3 is 2.
    // Indexes and proxy pointers kept from before must be fetched again.
    m_vecTrack.erase(m_vecTrack.begin() + static_cast<long>(index));
}

void CTrackMan::DelTrack(const std::string& name)
{
    const int index = GetTrackSel(name);
    if (index >= 0)
        DelTrack(static_cast<unsigned long>(index));
}

void CTrackMan::DelAllTrack()
{
    for (auto& proxy : m_vecTrack)
        proxy->DestoryData();
    m_vecTrack.clear();
}

// The name is the current time and is not checked against the list, so two calls within the same
// second give the same one.
std::string CTrackMan::GetUnusedName() const
{
    return GetLocalTimeStr();
}

int CTrackMan::GetUseable() const
{
    // A scan may list more than 20 tracks; with 23 the answer is 0, not -3.
    return std::max(0, kMaxListedTracks - static_cast<int>(m_vecTrack.size()));
}

bool CTrackMan::hasEnoughSpace(bool card)
{
    // Without a callback there is no room at all. With one, both its answer and the free bytes of
    // the track folder must agree; an empty folder setting leaves the decision to the callback.
    if (!m_pfnIsHasEnoughSpace || !m_pfnIsHasEnoughSpace(card))
        return false;
    const std::string tracks = m_pTrackMangSet->GetExtTrackPath(card);
    return tracks.empty() || hasRoomIn(HarnexNativePath(tracks));
}

bool CTrackMan::GetStoragePlace(bool& card)
{
    const EnumStoreTrack wanted = m_pTrackMangSet->GetStoreTrkPlace();
    // The card is tried first unless the setting asks for internal storage. A setting of card only
    // fails here rather than fall back, and any other goes on to internal storage. card is written
    // only when the answer is true.
    if (m_pTrackMangSet->GetbHasSdCard() && wanted != StoreTrackInternal && hasEnoughSpace(true)) {
        card = true;
        return true;
    }
    if (wanted == StoreTrackCard)
        return false;
    if (!hasEnoughSpace(false))
        return false;
    card = false;
    return true;
}

void CTrackMan::InitTrackMap()
{
    if (m_pfnLoadTrackToMap)
        m_pfnLoadTrackToMap();
}

// ---- stored-track scan ---------------------------------------------------------------------

void CTrackMan::LoadData()
{
    CTrackMan* manager = Instance();
    // The log and the default track colour are set before the thread starts, so the loader finds
    // the colour in place and the log has been tried before the first fix is taken.
    manager->InitSetting();
    manager->StartLoadDataToMapThread();
}

void CTrackMan::InitSetting()
{
    m_LogTrack.clear();
    m_LogTrack.SetOverWrt(m_pTrackMangSet->GetTrackOverWriteMode());
    m_LogTrack.SetFilePathEx("Log.dat", "LogHd.dat");
    bool opened = false;
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt)
        opened = m_LogTrack.OpenEx();
    // Not the end of recording: points are held in memory, and AppendToLog tries to open the log
    // again with each batch.
    if (!opened)
        qWarning() << "Track log" << m_LogTrack.PointFilePath()
                   << "could not be opened; recorded points cannot be stored";
    CTrack::SetDefaultColor(m_pTrackMangSet->GetTrackDefaultColor());
}

CTrackMan::ScanFolders CTrackMan::CurrentFolders() const
{
    ScanFolders folders;
    folders.internal = m_pTrackMangSet->GetNdExtTrackPath();
    folders.hasCard = m_pTrackMangSet->GetbHasSdCard();
    folders.card = m_pTrackMangSet->GetSdExtTrackPath();
    return folders;
}

bool CTrackMan::StartLoadDataToMapThread()
{
    // The old loader must be joined before m_bStopLoading is cleared below; otherwise it would
    // miss the request and go on scanning.
    StopLoadDataToMapThread();
    if (!m_pScanReceiver) {
        m_pScanReceiver =
            std::make_unique<TrackScanReceiver>([this](int generation, ScanResult result) {
                // A result can still be on its way when its scan is given up. If scan 3 has
                // posted, stopping makes the number 4 and a new start 5, so the late result 3 is
                // ignored.
                if (generation == m_iLoadGeneration)
                    AdoptScan(std::move(result));
            });
    }
    m_bLoadingDataToMap = true;
    m_bStopLoading = false;
    const int generation = ++m_iLoadGeneration;
    // The loader sees only copies of the settings it needs and its own result; the list, the
    // log and the map are touched again only on this thread, when the result arrives.
    const ScanFolders folders = CurrentFolders();
    TrackScanReceiver* receiver = m_pScanReceiver.get();
    try {
        m_hLoadThread = std::thread([this, folders, receiver, generation] {
            platform::noteOwnThread();
            // On Linux the nice value belongs to the single thread, so with gettid only the loader
            // gives way.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLoaderNice);
            ScanResult result = Scan(folders, m_bStopLoading);
            // A stopped scan holds only part of the tracks and must not replace the list.
            if (!m_bStopLoading)
                receiver->post(generation, std::move(result));
        });
    } catch (const std::system_error&) {
        qWarning() << "Track loader thread could not be started";
        return false;
    }
    return true;
}

void CTrackMan::AdoptScan(ScanResult result)
{
    // Posting is the loader's last step, so this join is short. It also makes the thread
    // unjoinable, which lets StopLoadDataToMapThread return at once later.
    if (m_hLoadThread.joinable())
        m_hLoadThread.join();
    // The old proxies end here, and pointers taken earlier from GetTrack end with them. The list
    // is in place before the map is told and before fixes are let in again.
    m_vecTrack = std::move(result.tracks);
    m_vecTrackFile = std::move(result.files);
    InitTrackMap();
    m_bLoadingDataToMap = false;
    if (m_pfnTrackFileNotices && !result.notices.empty())
        m_pfnTrackFileNotices(result.notices);
}

void CTrackMan::StopLoadDataToMapThread()
{
    if (!m_hLoadThread.joinable())
        return;
    // LoadTrack looks at the flag before each file, so the join waits for the file at hand and for
    // the names and order of those already read.
    m_bStopLoading = true;
    m_hLoadThread.join();
    ++m_iLoadGeneration; // a result already on its way is dropped
    m_bLoadingDataToMap = false;
}

// Scans on the calling thread and cannot be stopped halfway. The notices are dropped and the map
// is not told, so a caller that needs either must see to it.
void CTrackMan::RefreshFilelist()
{
    const std::atomic<bool> never{false};
    ScanResult result = Scan(CurrentFolders(), never);
    m_vecTrack = std::move(result.tracks);
    m_vecTrackFile = std::move(result.files);
}

CTrackMan::ScanResult CTrackMan::Scan(const ScanFolders& folders, const std::atomic<bool>& stop)
{
    ScanResult result;
    // Internal files come before those on the card. This order decides which tracks stay visible
    // and which keep a shared name, so the sort by time comes last.
    RefreshStorage(folders.internal, result.files);
    if (folders.hasCard)
        RefreshStorage(folders.card, result.files);
    LoadTrack(result.files, result.tracks, result.notices, stop);
    CheckTrackIsSameName(result.tracks);
    SortTrackFile(result.tracks);
    return result;
}

void CTrackMan::RefreshStorage(const std::string& folder, std::vector<TrackFileItem>& files)
{
    if (folder.empty())
        return;
    QDir dir(HarnexNativePath(folder));
    if (!dir.exists())
        return;
    // "*.gpx" in any case, as the device's file search matched it.
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral("*.gpx")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const std::string bytes = platform::toGbString(name);
        // Names the device's code page cannot carry could not be opened again by that name.
        if (!platform::isSafeFileName(name) || platform::fromGb(bytes) != name)
            continue;
        const std::string path = folder + "\\" + bytes;
        // Counted in bytes of the code page: a folder of 240 bytes and the backslash leave 15 for
        // the name.
        if (path.size() > 256)
            continue;
        files.push_back({path, modifiedUtcSeconds(entry)});
    }
}

void CTrackMan::LoadTrack(const std::vector<TrackFileItem>& files, TrackProxyList& tracks,
                          std::vector<TrackFileNotice>& notices, const std::atomic<bool>& stop)
{
    int visible = 0;
    for (const TrackFileItem& file : files) {
        if (stop)
            return;
        auto proxy = std::make_unique<CTrackProxy>();
        proxy->SetTrackPath(file.path);
        proxy->SetLstWriteTime(file.lastWriteTime);
        if (!proxy->Load(nullptr)) {
            // Not a readable track: not listed, and the file stays.
            qWarning() << "Track file" << platform::fromGb(file.path)
                       << "does not read; it is not listed";
            // A count of 0 stands for a file that does not read at all; above 0 it is the number
            // of points dropped from a track that is listed.
            notices.push_back({file.path, 0});
            continue;
        }
        if (proxy->GetDroppedPtCount() > 0)
            notices.push_back({file.path, proxy->GetDroppedPtCount()});
        std::string name = proxy->GetName();
        if (hasInvalidNameChar(name)) {
            for (char& c : name)
                if (std::strchr(g_strInvalidNameChars, c) && c != '\0')
                    c = '_';
            proxy->SetName(name.c_str());
        }
        if (proxy->GetVisible()) {
            // The first ten visible tracks in scan order stay visible, and those after them are
            // hidden.
            if (visible < kMaxVisibleTracks)
                ++visible;
            else
                proxy->SetVisible(false); // in memory only
        }
        tracks.push_back(std::move(proxy));
    }
}

// Goes from the last track to the first, and the later one of equal names keeps it. Three tracks
// named "Walk" become "Walk_2", "Walk_1" and "Walk", provided no other track or file has those
// names.
void CTrackMan::CheckTrackIsSameName(TrackProxyList& tracks)
{
    for (int i = static_cast<int>(tracks.size()) - 1; i >= 0; --i) {
        CTrackProxy& proxy = *tracks[static_cast<std::size_t>(i)];
        const std::string name = proxy.GetName();
        std::string usable;
        if (GetTrackName(tracks, name, usable)) {
            proxy.SetName(usable.c_str());
            // A name mended by GetTrackName has already been checked against the whole list, so
            // the search for equals can be left out.
            continue;
        }
        for (int j = i - 1; j >= 0; --j) {
            CTrackProxy& other = *tracks[static_cast<std::size_t>(j)];
            if (other.GetName() == proxy.GetName()) {
                std::string repaired;
                ConstructTrackName(tracks, name, repaired);
                other.SetName(repaired.c_str());
            }
        }
    }
}

// Returns false when the name can stay as it is. Otherwise out holds the mended name, cut to 32
// bytes and with forbidden characters replaced, and numbered if another track or file already has
// it.
bool CTrackMan::GetTrackName(TrackProxyList& tracks, const std::string& name, std::string& out)
{
    GetString_1(name.c_str(), out, kMaxTrackNameBytes, true);
    if (out == name)
        return false;
    if (FindByName(tracks, out) || FindByFile(tracks, out))
        ConstructTrackName(tracks, name, out);
    return true;
}

void CTrackMan::ConstructTrackName(TrackProxyList& tracks, const std::string& name,
                                   std::string& out)
{
    for (int n = 1;; ++n) {
        const std::string suffix = "_" + std::to_string(n);
        std::string stem;
        // The stem gives way to the suffix so that the whole stays within 32 bytes: "_1" leaves 30
        // for it, "_10" leaves 29. Each n gives a different name and the list is finite, so the
        // loop ends.
        GetString_1(name.c_str(), stem, kMaxTrackNameBytes - static_cast<int>(suffix.size()), true);
        out = stem + suffix;
        if (!FindByName(tracks, out) && !FindByFile(tracks, out))
            return;
    }
}

void CTrackMan::SortTrackFile(TrackProxyList& tracks)
{
    // Newest first. A stable sort keeps files of the same second in scan order, internal before
    // card and then by file name.
    std::stable_sort(tracks.begin(), tracks.end(), [](const auto& a, const auto& b) {
        return a->GetLstWriteTime() > b->GetLstWriteTime();
    });
}

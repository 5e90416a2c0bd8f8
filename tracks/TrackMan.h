#pragma once

#include "harnex_export.h"
#include "tracks/TrackEx.h"
#include "tracks/TrackProxy.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CTrack;
class CTrackMangSet;
class ITrackSaveStragy;
class TrackScanReceiver;

struct HARNEX_EXPORT TrackFileItem
{
    std::string path;          // scanned folder, a backslash and the file name
    int32_t lastWriteTime = 0; // UTC seconds
};

// A track file of the stored-track scan the user hears about: one that does not read (it is
// not listed, the file stays), or one whose points without a possible position were left out.
struct HARNEX_EXPORT TrackFileNotice
{
    std::string path;      // as in TrackFileItem
    int droppedPoints = 0; // 0: the file does not read
};

using TrackProxyList = std::vector<std::unique_ptr<CTrackProxy>>;

// How the writing of the log track goes. While it fails the recorded points are held and
// written, before the new ones, with the next batch that can be written.
enum class TrackLogState
{
    Written,
    NoRoom, // a write failed with the log's folder short of room
    Failed, // a write failed for another reason
};

// The track store's manager: the stored track list, the log track and, while recording, the
// point-saving strategy. Everything runs on the thread that owns it (the GUI thread) except the
// folder scan, which runs on a loader thread of its own on private data and hands its result
// back as an event posted to the owning thread; the load-to-map callback then runs there.
class HARNEX_EXPORT CTrackMan
{
public:
    using PfnTmpTrackPtShowInMap = void (*)(const TckPt&);
    using PfnLoadTrackToMap = void (*)();
    using PfnLoadSgTrackToMap = void (*)(CTrackProxy*);
    using PfnIsHasEnoughSpace = bool (*)(bool card);
    using PfnTrackFileNotices = void (*)(const std::vector<TrackFileNotice>&);
    using PfnTrackLogState = void (*)(TrackLogState);

    static CTrackMan* Instance();
    // At the program's end, once nothing feeds the store any more: ends a recording as Stop
    // does and closes the log, so the points the strategy still held are in the file.
    static void ReleaseInstance();
    virtual ~CTrackMan();
    CTrackMan(const CTrackMan&) = delete;
    CTrackMan& operator=(const CTrackMan&) = delete;

    virtual void Init();
    virtual bool Load(void*) { return true; }
    virtual bool Save(void*) { return true; }
    bool IsFull() const { return false; }
    void SaveConfig() {}
    CTrackEx* GetLogTrack() { return &m_LogTrack; }
    CTrackMangSet* GetTrackMangSet() { return m_pTrackMangSet; }

    // Recording.
    bool Start();
    bool Stop();
    bool isStart() const { return m_pSaveStragy != nullptr; }
    // False when a batch the strategy released could not be stored in the log (also logged);
    // points a failed write left are held and go with the next batch.
    bool SaveToTempTrack(const TckPt& fix);
    bool FlushOut();
    bool SaveTempTrkToTrack(TckPtList& points);
    void GetTopTmpPtLst(TckPtList& out, int seconds);
    double GetSpaceRate();

    // Stored track list.
    unsigned long GetCnt() const { return m_vecTrack.size(); }
    CTrackProxy* GetTrack(unsigned long index);
    CTrackProxy* GetTrack(const std::string& name);
    CTrackProxy* GetTrackByFile(const std::string& name);
    int GetTrackSel(const std::string& name);
    int GetVisibleTrkCnt();
    bool AddTrack(CTrackProxy* proxy);
    bool AddTrack(CTrack& track);
    void DelTrack(unsigned long index);
    void DelTrack(const std::string& name);
    void DelAllTrack();
    std::string GetUnusedName() const;
    int GetUseable() const;
    bool InUse(unsigned long) const { return false; }
    void SetInUse(bool inUse) { m_bInUse = inUse; }
    bool GetInUse() const { return m_bInUse; }

    // Storage and callbacks.
    bool GetStoragePlace(bool& card);
    // Room on that store by the space callback (the projects folder) and in the store's track
    // folder, where the track files go.
    bool hasEnoughSpace(bool card);
    TrackLogState GetTrackLogState() const { return m_logState; }
    // Told when the log's writing starts failing and when it is written again, not at every batch.
    void SetTrackLogStateCallFun(PfnTrackLogState fn) { m_pfnTrackLogState = fn; }
    void SetTmpTrackPtShowInMapCallFun(PfnTmpTrackPtShowInMap fn) { m_pfnTmpTrackPtShowInMap = fn; }
    void SetLoadTrackToMapCallFun(PfnLoadTrackToMap fn) { m_pfnLoadTrackToMap = fn; }
    void SetLoadSgTrackToMapCallFun(PfnLoadSgTrackToMap fn) { m_pfnLoadSgTrackToMap = fn; }
    void SetIsHasEnoughSpaceCallFun(PfnIsHasEnoughSpace fn) { m_pfnIsHasEnoughSpace = fn; }
    // Told on the owning thread when a scan started by LoadData found files to name.
    void SetTrackFileNoticesCallFun(PfnTrackFileNotices fn) { m_pfnTrackFileNotices = fn; }
    void InitTrackMap();

    // Stored-track scan.
    // On the instance: reads the settings, raises the loading flag and starts the scan.
    static void LoadData();
    bool IsLoadingDataToMap() const { return m_bLoadingDataToMap.load(); }
    // Asks a running scan to stop and waits for it; its result is dropped.
    void StopLoadDataToMapThread();
    // Rebuilds the list on the calling thread.
    void RefreshFilelist();
    const std::vector<TrackFileItem>& GetTrackFiles() const { return m_vecTrackFile; }

    // What a scan found, made on the loader thread and adopted on the owning thread.
    struct ScanResult
    {
        std::vector<TrackFileItem> files;
        TrackProxyList tracks;
        std::vector<TrackFileNotice> notices;
    };

protected:
    CTrackMan();

private:
    struct ScanFolders
    {
        std::string internal;
        std::string card;
        bool hasCard = false;
    };
    ITrackSaveStragy* CreateSaveStragy();
    bool AppendToLog(TckPtList& points);
    void KeepWhatOneAppendTakes(TckPtList& points);
    void HoldForLater(TckPtList& points);
    void NoteLogState(TrackLogState state);
    void InitSetting();
    bool StartLoadDataToMapThread();
    ScanFolders CurrentFolders() const;
    void AdoptScan(ScanResult result);

    static ScanResult Scan(const ScanFolders& folders, const std::atomic<bool>& stop);
    static void RefreshStorage(const std::string& folder, std::vector<TrackFileItem>& files);
    static void LoadTrack(const std::vector<TrackFileItem>& files, TrackProxyList& tracks,
                          std::vector<TrackFileNotice>& notices, const std::atomic<bool>& stop);
    static void CheckTrackIsSameName(TrackProxyList& tracks);
    static bool GetTrackName(TrackProxyList& tracks, const std::string& name, std::string& out);
    static void ConstructTrackName(TrackProxyList& tracks, const std::string& name,
                                   std::string& out);
    static void SortTrackFile(TrackProxyList& tracks);
    static CTrackProxy* FindByName(TrackProxyList& tracks, const std::string& name);
    static CTrackProxy* FindByFile(TrackProxyList& tracks, const std::string& name);

    static CTrackMan* m_pInstance;

    TrackProxyList m_vecTrack;
    CTrackEx m_LogTrack{10000};
    CTrackMangSet* m_pTrackMangSet = nullptr;
    std::vector<TrackFileItem> m_vecTrackFile;
    std::unique_ptr<ITrackSaveStragy> m_pSaveStragy;
    PfnTmpTrackPtShowInMap m_pfnTmpTrackPtShowInMap = nullptr;
    PfnLoadTrackToMap m_pfnLoadTrackToMap = nullptr;
    PfnLoadSgTrackToMap m_pfnLoadSgTrackToMap = nullptr;
    PfnIsHasEnoughSpace m_pfnIsHasEnoughSpace = nullptr;
    PfnTrackFileNotices m_pfnTrackFileNotices = nullptr;
    PfnTrackLogState m_pfnTrackLogState = nullptr;
    TckPtList m_vecHeldPts; // shown on the map, not yet in the log: its writing failed
    TrackLogState m_logState = TrackLogState::Written;
    bool m_bInUse = false;
    std::thread m_hLoadThread;
    std::atomic<bool> m_bLoadingDataToMap{true};
    std::atomic<bool> m_bStopLoading{false};
    int m_iLoadGeneration = 0;
    std::unique_ptr<TrackScanReceiver> m_pScanReceiver;
};

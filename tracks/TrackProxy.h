#pragma once

#include "harnex_export.h"
#include "tracks/ITrack.h"

#include <memory>
#include <string>

class CTrack;

// Stands for one stored GPX track file: answers from a head cache filled on first demand, reads
// the points only for one request, and writes, renames and deletes the file. Files it creates and
// renames never replace another file.
class HARNEX_EXPORT CTrackProxy : public ITrack
{
public:
    CTrackProxy();
    explicit CTrackProxy(const std::string& path);
    // Writes the track as a new file in the track folder (stored) or the temporary-track folder
    // of the storage the manager chooses; the outcome is the track's IsSaveSus.
    CTrackProxy(CTrack& track, bool stored);
    CTrackProxy(const CTrackProxy& other);
    CTrackProxy& operator=(const CTrackProxy& other);
    ~CTrackProxy() override;

    int32_t GetStartTime() override;
    int32_t GetEndTime() override;
    double GetLength() override;
    double GetArea() override;
    uint32_t GetPtCount() override;
    const std::string& GetName() override;
    void SetName(const char* name) override;
    uint32_t GetColor() override { return m_ulColor; }
    void SetColor(uint32_t color) override { m_ulColor = color; }
    bool GetVisible() override;
    void SetVisible(bool visible) override { m_bVisible = visible ? 1 : 0; }
    void GetKeyPtList(TckPtList& out) override;
    bool Save(void* stream) override;
    bool Load(void* stream) override;
    void Init() override;

    // Rewrites the file with the cached head and its points (every segment kept).
    bool SaveTrackData();
    // Renames the file to newName.gpx in its folder; fails when that name is taken or unsafe.
    bool SetTrkFileName(const char* newName);
    const std::string& GetTrkFileName();
    void SetTrackPath(std::string path);
    const std::string& GetTrackPath() const { return m_strTrkPath; }
    // Deletes the file, only when it lies in one of the track folders of the settings.
    bool DestoryData();
    void SetID(uint32_t id) { m_uID = id; }
    uint32_t GetID() const { return m_uID; }
    void SetLstWriteTime(int32_t time) { m_lLstWriteTime = time; }
    int32_t GetLstWriteTime() const { return m_lLstWriteTime; }
    // Points of the file the last head read found without a possible latitude and longitude.
    int GetDroppedPtCount() const { return m_iDroppedPts; }

    void GetPtList(TckPtList& out);
    void GetPtList(TckPt* out, int count);
    void GetSimplifyPtLst(TckPtList& out, int maxPoints, bool coarse);
    void GetSimplifyPtLst(TckPtList& out);
    void Caculate();
    void SimplyTrack();

private:
    bool LoadTrackData();
    bool LoadHeadInfo(const std::string& path);
    bool SaveHeadInfo(const std::string& path);
    CTrack* GetTrack();
    void DeleteTrack();
    void EnsureHead(bool missing);
    void EnsureFromPoints(bool missing);
    // Count, length and times the cache lacks (0) become what the track's points give.
    void TakeUnstatedFrom(CTrack& track);
    // The points just read whole serve the values the known head does not state.
    void TakeUnstatedFromLoaded();
    // Head and points both read: a value still 0 is what the file gives, not one to read again.
    bool KnowsWholeFile() const { return m_headKnown && m_pointsRead; }

    std::string m_strTrkPath;
    std::unique_ptr<CTrack> m_pTrack;
    uint32_t m_ulPtCount = 0;
    int32_t m_lStartTime = 0;
    int32_t m_lEndTime = 0;
    double m_dLength = 0.0;
    double m_dArea = 0.0;
    uint32_t m_ulColor = 0;
    int32_t m_bVisible = -1;
    uint32_t m_uID = 0;
    int32_t m_lLstWriteTime = 0;
    int m_iDroppedPts = 0;
    // The cache holds the file's head: read from it, or written into it by this proxy.
    bool m_headKnown = false;
    // The points were read once for what the file does not state: a file whose points cannot
    // give it (no times, one point) is not read again at every ask.
    bool m_pointsRead = false;
};

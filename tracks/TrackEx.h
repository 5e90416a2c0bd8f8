#pragma once

#include "harnex_export.h"
#include "tracks/Track.h"
#include "tracks/TrackRecords.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The log track: every kept point goes at once into the ring file "Log.dat" (10000 slots, each
// with its CRC-16), its head into "LogHd.dat". In memory the points live in slices, a new slice
// starting at every gap of 1800 s or more. A damaged point file is moved aside under the next
// backup name (only the newest few backups are kept), and the log is rebuilt from its good records.
class HARNEX_EXPORT CTrackEx : public CTrack
{
public:
    CTrackEx();
    explicit CTrackEx(uint16_t capacity);
    ~CTrackEx() override;
    CTrackEx(const CTrackEx&) = delete;
    CTrackEx& operator=(const CTrackEx&) = delete;

    static constexpr int s_iDiffTime = 1800;

    void SetFilePathEx(const char* pointFile, const char* headFile);
    bool OpenEx();
    bool CloseEx();
    bool IsOpen() const { return m_pPointStream != nullptr; }
    bool SaveSliceData();
    void SavePropertyData();

    // Appends a batch to the ring and the slices and stamps each point's CRC into the batch.
    // False when nothing could be stored, and also when the ring was full with overwrite off and
    // points of the batch had to be dropped (those that fitted are stored).
    bool AppendEx(TckPtList& points);
    // Whether the last AppendEx failed for the store (a write or a read of the file refused),
    // not for the ring's rule: the file is left as before that append.
    bool LastAppendFailed() const { return m_bWriteFailed; }
    void SetOverWrt(bool overwrite) { m_bOverWrite = overwrite; }
    uint16_t Capacity() const { return m_usCapacity; }

    int GetSliceNum() const { return static_cast<int>(m_vecSlices.size()); }
    const CTrack* GetSliceTrace(int index) const;
    uint32_t GetPtCount() override { return static_cast<uint32_t>(m_iCount); }
    int32_t GetStartTime() override;
    int32_t GetEndTime() override;
    double GetLength() override;
    void GetTopPtLst(TckPtList& out, int seconds) const;
    bool GetTmpTrackStart(int& start);
    bool IsNeedSaveAllTmpTrk(int count);
    void SimplifyAllTrackPtAndReverse(TckPtList& out, int maxPoints);

    void ClearAllSliceTrace();
    void ClearSliceTrace(int index);

    // Where the point and head files lie (native paths), once made absolute.
    QString PointFilePath() const;
    QString HeadFilePath() const;

private:
    bool OpenHeadFile();
    bool LoadConsistent(const std::vector<unsigned char>& bytes, const LogHeader& header);
    bool Rebuild(const std::vector<unsigned char>& bytes);
    bool WritePointFileAtomically(const QString& path);
    QString BackTmpTrkFile();
    void DoSlice();
    void AddPtLstToTrkLst(const TckPtList& points, int oldCount);
    bool ReadHeader(uint16_t& start, uint16_t& count);
    bool WriteSlots(int slot, const TckPt* points, int count);
    void UndoFailedAppend(const LogHeader& header);
    void CloseStreams();

    int m_iHeaderLength = 4;
    std::FILE* m_pPointStream = nullptr;
    std::string m_strPointPath;
    std::FILE* m_pHeadStream = nullptr;
    std::string m_strHeadPath;
    std::vector<std::unique_ptr<CTrack>> m_vecSlices;
    bool m_bOverWrite = false;
    bool m_bWriteFailed = false;
    uint16_t m_usCapacity = 10000;
    int m_iCount = 0;
};

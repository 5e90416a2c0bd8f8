#pragma once

#include "harnex_export.h"
#include "tracks/ITrack.h"

#include <cstdio>
#include <string>

// A track held in memory: its points in recording order and cached statistics that appending and
// deleting keep current from the neighbouring points.
class HARNEX_EXPORT CTrack : public ITrack
{
public:
    CTrack();
    CTrack(const CTrack& other);
    CTrack& operator=(const CTrack& other);
    ~CTrack() override;

    void Init() override;
    void clear();

    using ITrack::GetName;
    void SetName(const char* name) override;
    uint32_t GetColor() override { return m_ulColor; }
    void SetColor(uint32_t color) override { m_ulColor = color; }
    bool GetVisible() override { return m_bVisible != 0; }
    void SetVisible(bool visible) override { m_bVisible = visible ? 1 : 0; }
    static void SetDefaultColor(uint32_t color);

    bool IsSaveSus() const { return m_bIsSaveSus; }
    void SetIsSaveSus(bool saved) { m_bIsSaveSus = saved; }
    bool bEpurate() const { return m_bEpurate; }
    void SetEpurate(bool epurate) { m_bEpurate = epurate; }
    void SetSimplifyDis(double metres);
    const std::string& GetTrkName() const { return m_strTrkName; }

    uint32_t GetPtCount() override;
    const TckPtList& GetPtList() const { return m_vecPtList; }
    void GetPtList(TckPtList& out) const;
    void GetPtList(TckPt* out, int count) const;

    int32_t GetStartTime() override;
    int32_t GetEndTime() override;
    double GetLength() override;
    double GetArea() override;
    void Calculate(bool force);

    void AppendPt(const TckPt& point, bool updateStatistics);
    void AppendPt(CTrack& other);
    bool DeletePoint(int index);
    bool DeletePoint(int first, int last);
    void Reverse();

    void SimplifyPt();
    void SimplifyPt(TckPtList& out, int maxPoints, bool coarse) const;
    void GetKeyPtList(TckPtList& out) override;

    // GPX file (the path is 8-bit text, a device path or a native one). Without replaceExisting
    // an existing file is never replaced and the save fails.
    bool Save(std::string path, bool replaceExisting = true);
    bool Load(std::string path);
    // Binary head record and point list through an open FILE*.
    bool Save(void* stream) override;
    bool Load(void* stream) override;

    bool IsFreeSpaceCanStoreData() const { return true; }

    static const char* const g_strTrackFlag;

protected:
    // False when the head could not be written whole.
    bool SaveHeadInfo(void* stream);
    bool LoadHeadInfo(void* stream);
    bool SavePtListInfo(void* stream);
    bool LoadPtListInfo(void* stream);

    bool m_bIsSaveSus = false;
    TckPtList m_vecPtList;
    bool m_bCalculated = false;
    double m_dLength = 0.0;
    double m_dArea = 0.0;
    int32_t m_lStartTime = 0;
    int32_t m_lEndTime = 0;
    uint32_t m_ulColor = 0;
    int32_t m_bVisible = 1;
    bool m_bEpurate = true;
    double m_dSimplifyDis = 1.796630568239585e-05;

private:
    double CalTwoPointLength(const TckPt& a, const TckPt& b) const;
    static double CalTwoPointChaChen(const TckPt& a, const TckPt& b);
    double CalArea(const TckPt& point) const;

    static uint32_t s_ulDefaultColor;
};

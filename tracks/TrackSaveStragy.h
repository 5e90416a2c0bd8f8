#pragma once

#include "harnex_export.h"
#include "tracks/TckPtList.h"

#include <cstdint>

// Point-saving strategies: which fixes of a recording are kept, held in batches for the log.
// PushPt answers 0 (nothing to do), 1 (show the fix) or 2 (show it and write the held batch).
class HARNEX_EXPORT ITrackSaveStragy
{
public:
    ITrackSaveStragy() = default;
    virtual ~ITrackSaveStragy();
    ITrackSaveStragy(const ITrackSaveStragy&) = delete;
    ITrackSaveStragy& operator=(const ITrackSaveStragy&) = delete;

    virtual int PushPt(const TckPt& fix) = 0;
    virtual void ClearPtLst();
    virtual void PopPtLst(TckPtList& out);
    virtual void GetTopHoldPtLst(TckPtList& out, int seconds);
    // At the end of a recording: moves what is still pending (the candidate of the current
    // stretch and the last fix) to the held points, so that the last stretch is not lost.
    virtual void FinishPtLst() {}

    int HeldCount() const { return static_cast<int>(m_vecHold.size()); }

protected:
    // The two tests every strategy starts with: a fix without time, or older than the last one
    // accepted, is refused.
    bool IsRefused(const TckPt& fix) const;

    int32_t m_lLastTime = 0;
    TckPtList m_vecHold;
};

// One fix per distance interval; the fix kept is the first of a stretch once the stretch has
// reached the interval.
class HARNEX_EXPORT CTrackDistStragy : public ITrackSaveStragy
{
public:
    explicit CTrackDistStragy(double distanceInterval);
    int PushPt(const TckPt& fix) override;
    void FinishPtLst() override;

protected:
    // The step between the last pending point and the fix: great-circle distance for fixes 5 s
    // or more apart, else from the speeds.
    double StepTo(const TckPt& fix) const;
    int KeepCandidate(const TckPt& fix, std::size_t holdLimit);

    TckPtList m_vecPending;
    double m_dDisInterval = 0.0;
    double m_dDisGone = 0.0;
};

// One fix per time interval (at least 1 s).
class HARNEX_EXPORT CTrackTimeStragy : public ITrackSaveStragy
{
public:
    explicit CTrackTimeStragy(int timeInterval);
    int PushPt(const TckPt& fix) override;

private:
    uint32_t m_uTimeInterval = 1;
    uint32_t m_uHoldLimit = 60;
};

// One fix per distance interval or time interval, whichever is reached first.
class HARNEX_EXPORT CTrackAutoStragy : public CTrackDistStragy
{
public:
    CTrackAutoStragy(double distanceInterval, int timeInterval);
    int PushPt(const TckPt& fix) override;

private:
    uint32_t m_uTimeInterval = 1;
};

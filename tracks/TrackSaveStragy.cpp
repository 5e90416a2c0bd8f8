/*
 * Decides which fixes of a recording are kept and batches them in m_vecHold. The distance and auto
 * strategies gather fixes in m_vecPending, whose front is the candidate, and hold that candidate
 * once its stretch is long enough; the time strategy holds a fix directly. PushPt never empties
 * the batch, so after an answer of 2 the caller takes it with PopPtLst, and FinishPtLst has to run
 * before the last pop.
 */
#include "tracks/TrackSaveStragy.h"

#include "tracks/TrackHelpers.h"

#include <cmath>
#include <utility>

namespace {

constexpr std::size_t kDistanceHoldLimit = 30;
constexpr std::size_t kAutoHoldLimit = 60;
constexpr double kGreatCircleAfterSeconds = 5.0;

} // namespace

ITrackSaveStragy::~ITrackSaveStragy() = default;

bool ITrackSaveStragy::IsRefused(const TckPt& fix) const
{
    if (fix.lTime == 0)
        return true;
    // Equal times pass, and a last time of 0 means no fix was accepted yet. Subtracting as doubles
    // avoids int32 overflow.
    return m_lLastTime != 0 &&
           static_cast<double>(fix.lTime) - static_cast<double>(m_lLastTime) < 0.0;
}

void ITrackSaveStragy::ClearPtLst()
{
    m_vecHold.clear();
}

void ITrackSaveStragy::PopPtLst(TckPtList& out)
{
    out.clear();
    out.swap(m_vecHold);
}

// Appends to out without clearing it, and leaves the points held.
void ITrackSaveStragy::GetTopHoldPtLst(TckPtList& out, int seconds)
{
    const int64_t now = CurrentUtcSeconds();
    for (const TckPt& point : m_vecHold)
        if (now - point.lTime <= seconds)
            out.push_back(point);
}

CTrackDistStragy::CTrackDistStragy(double distanceInterval) : m_dDisInterval(distanceInterval) {}

double CTrackDistStragy::StepTo(const TckPt& fix) const
{
    const TckPt& last = m_vecPending.back();
    const double dt = static_cast<double>(fix.lTime) - static_cast<double>(last.lTime);
    if (dt >= kGreatCircleAfterSeconds) {
        double distance = 0.0;
        double azimuth = 0.0;
        CalDistance(fix.dLat, fix.dLon, last.dLat, last.dLon, 0.0, &distance, &azimuth);
        return distance;
    }
    // Mean speed times time: speeds 10 and 12 over 2 s give 22.
    return std::fabs((last.dSpeed + fix.dSpeed) * dt * 0.5);
}

// Needs a non-empty pending list. With interval 10 and steps of 6 to B and 5 to C, candidate A is
// held, B is dropped and C starts the next stretch at distance 0.
int CTrackDistStragy::KeepCandidate(const TckPt& fix, std::size_t holdLimit)
{
    m_vecHold.push_back(m_vecPending.front());
    m_vecPending.clear();
    m_vecPending.push_back(fix);
    m_dDisGone = 0.0;
    return m_vecHold.size() >= holdLimit ? 2 : 1;
}

int CTrackDistStragy::PushPt(const TckPt& fix)
{
    if (IsRefused(fix))
        return 0;
    if (m_vecPending.empty()) {
        m_vecPending.push_back(fix);
        m_lLastTime = fix.lTime;
        return 0;
    }
    m_dDisGone += StepTo(fix);
    m_lLastTime = fix.lTime;
    if (m_dDisGone >= m_dDisInterval)
        return KeepCandidate(fix, kDistanceHoldLimit);
    m_vecPending.push_back(fix);
    return 0;
}

void CTrackDistStragy::FinishPtLst()
{
    if (m_vecPending.empty())
        return;
    m_vecHold.push_back(m_vecPending.front());
    // A lone pending point is both front and back and must be held just once.
    if (m_vecPending.size() > 1)
        m_vecHold.push_back(m_vecPending.back());
    m_vecPending.clear();
    m_dDisGone = 0.0;
}

// Interval 5 gives batches of 60 / 5 = 12 points. The interval is declared before the limit, so it
// is already set when the division runs.
CTrackTimeStragy::CTrackTimeStragy(int timeInterval)
    // An interval below one second would divide by zero below; one second is the finest.
    : m_uTimeInterval(static_cast<uint32_t>(timeInterval < 1 ? 1 : timeInterval)),
      m_uHoldLimit(60 / m_uTimeInterval)
{}

int CTrackTimeStragy::PushPt(const TckPt& fix)
{
    if (IsRefused(fix))
        return 0;
    const double gap = std::fabs(static_cast<double>(fix.lTime) - static_cast<double>(m_lLastTime));
    if (gap >= m_uTimeInterval) {
        m_vecHold.push_back(fix);
        m_lLastTime = fix.lTime;
    }
    return m_vecHold.size() >= m_uHoldLimit ? 2 : 1;
}

// No division here: the interval is taken as given (0 keeps every fix).
CTrackAutoStragy::CTrackAutoStragy(double distanceInterval, int timeInterval)
    : CTrackDistStragy(distanceInterval), m_uTimeInterval(static_cast<uint32_t>(timeInterval))
{}

int CTrackAutoStragy::PushPt(const TckPt& fix)
{
    if (IsRefused(fix))
        return 0;
    m_lLastTime = fix.lTime;
    if (m_vecPending.empty()) {
        m_vecPending.push_back(fix);
        return 0;
    }
    m_dDisGone += StepTo(fix);
    // Measured from the candidate, not the previous fix: with interval 10, a candidate at 100 is
    // held when a fix at 110 arrives.
    const double elapsed =
        static_cast<double>(fix.lTime) - static_cast<double>(m_vecPending.front().lTime);
    if (m_dDisGone >= m_dDisInterval || elapsed >= static_cast<double>(m_uTimeInterval))
        return KeepCandidate(fix, kAutoHoldLimit);
    m_vecPending.push_back(fix);
    return 0;
}

#pragma once

#include "platform/JeMalloc.h"
#include "tracks/TckPt.h"

#include <cstddef>
#include <vector>

// Line thinning by Douglas-Peucker. Points are taken as planar (longitude, latitude) pairs in
// degrees and the tolerance is a perpendicular distance in the same unit. The first and last point
// of every thinned list stay, the kept points keep their order, and no dropped point lies farther
// than the tolerance from the thinned line.
namespace platform {

struct PlanarPoint
{
    double x = 0.0;
    double y = 0.0;
};

// Indexes of the points to keep, ascending; always the first and last of a list of two or more.
std::vector<std::size_t> douglasPeucker(const std::vector<PlanarPoint>& points, double tolerance);

} // namespace platform

class CDilutionPt
{
public:
    using PtList = std::vector<TckPt, je_allocator<TckPt>>;

    // Tolerance in degrees.
    void SetSimplifyDis(double degrees) { m_tolerance = degrees < 0.0 ? 0.0 : degrees; }
    // Points handled per window: long lists are thinned window by window (windows share their end
    // points), which bounds the work and memory of one pass. Values below 3 mean one window.
    void SetOnceSimpPt(int count) { m_windowSize = count; }
    // With epurate on, points within a quarter of the tolerance of the previous kept point are
    // dropped before the line test (repeated fixes of a standing receiver); the line test then
    // uses the rest of the tolerance.
    void SetEpurate(bool epurate) { m_epurate = epurate; }

    // Thins the list in place.
    void SimplifyPt(PtList& points) const;
    // Thins the list in place. maxPoints > 0 raises the tolerance step by step until at most that
    // many points are left (never below two); coarse adds the epurate pass for this call;
    // keepEnds keeps the first and last point (the track always asks for that).
    void SimplifyPt(PtList& points, int maxPoints, bool coarse, bool keepEnds) const;

private:
    PtList thin(const PtList& points, double tolerance, bool epurate) const;

    double m_tolerance = 0.0;
    int m_windowSize = 0;
    bool m_epurate = false;
};

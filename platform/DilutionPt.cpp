#include "platform/DilutionPt.h"

#include <cmath>
#include <utility>

namespace platform {
namespace {

// Squared, so the thinning's many comparisons need no square root: the order of distances and
// their order against a squared tolerance are those of the distances.
double squaredDistanceToSegment(const PlanarPoint& p, const PlanarPoint& a, const PlanarPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
    if (t < 0.0)
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    const double ex = p.x - (a.x + t * dx);
    const double ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

// The bound a squared distance is compared with; a bound below zero is passed by every distance.
double squaredBound(double bound)
{
    return bound > 0.0 ? bound * bound : bound;
}

} // namespace

std::vector<std::size_t> douglasPeucker(const std::vector<PlanarPoint>& points, double tolerance)
{
    const std::size_t n = points.size();
    if (n < 3) {
        std::vector<std::size_t> all(n);
        for (std::size_t i = 0; i < n; ++i)
            all[i] = i;
        return all;
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[n - 1] = true;
    // An explicit stack instead of recursion: a long straight-ish track must not exhaust the stack.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
    const double limit = squaredBound(tolerance);
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        double farthest = -1.0;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = squaredDistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (index != first && farthest > limit) {
            keep[index] = true;
            stack.emplace_back(first, index);
            stack.emplace_back(index, last);
        }
    }
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            kept.push_back(i);
    return kept;
}

} // namespace platform

CDilutionPt::PtList CDilutionPt::thin(const PtList& points, double tolerance, bool epurate) const
{
    // The epurate pass and the line test share the tolerance, so that no dropped point ends up
    // farther than the tolerance from the thinned line.
    const double radius = epurate ? tolerance * 0.25 : 0.0;
    tolerance -= radius;
    PtList source;
    if (epurate && points.size() > 2) {
        // Keep a point only once it lies beyond the tolerance from the last one kept; the final
        // point always stays.
        source.reserve(points.size());
        source.push_back(points.front());
        const double limit = platform::squaredBound(radius);
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const TckPt& last = source.back();
            const double dx = points[i].dLon - last.dLon;
            const double dy = points[i].dLat - last.dLat;
            if (dx * dx + dy * dy > limit)
                source.push_back(points[i]);
        }
        source.push_back(points.back());
    } else {
        source = points;
    }

    const std::size_t n = source.size();
    const std::size_t window =
        m_windowSize >= 3 ? static_cast<std::size_t>(m_windowSize) : (n > 0 ? n : 1);
    PtList result;
    std::size_t start = 0;
    while (start + 1 < n) {
        const std::size_t end = std::min(n - 1, start + window - 1);
        std::vector<platform::PlanarPoint> planar;
        planar.reserve(end - start + 1);
        for (std::size_t i = start; i <= end; ++i)
            planar.push_back({source[i].dLon, source[i].dLat});
        const std::vector<std::size_t> kept = platform::douglasPeucker(planar, tolerance);
        // Windows share their end points: skip the first of every window after the first.
        for (std::size_t k = result.empty() ? 0 : 1; k < kept.size(); ++k)
            result.push_back(source[start + kept[k]]);
        start = end;
    }
    return result;
}

void CDilutionPt::SimplifyPt(PtList& points) const
{
    SimplifyPt(points, 0, false, true);
}

void CDilutionPt::SimplifyPt(PtList& points, int maxPoints, bool coarse, bool keepEnds) const
{
    if (points.size() < 3)
        return;
    const bool epurate = m_epurate || coarse;
    double tolerance = m_tolerance;
    PtList result = thin(points, tolerance, epurate);
    if (maxPoints > 0) {
        const std::size_t limit = static_cast<std::size_t>(std::max(maxPoints, 2));
        if (tolerance <= 0.0)
            tolerance = 1e-7;
        for (int round = 0; result.size() > limit && round < 64; ++round) {
            tolerance *= 2.0;
            result = thin(points, tolerance, epurate);
        }
    }
    if (!keepEnds && result.size() > 2) {
        // Without the end points the caller wants the inner shape only.
        result.erase(result.begin());
        result.pop_back();
    }
    points.swap(result);
}

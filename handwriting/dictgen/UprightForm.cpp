#include "handwriting/dictgen/UprightForm.h"

#include <algorithm>
#include <cmath>

namespace wrenlo {

namespace {

// A segment counts as near-vertical (or near-horizontal) within this slope of its axis, about
// 25 degrees: wider leans are strokes of their own kind (left- and right-falling).
constexpr double kNearAxis = 0.47;
constexpr double kMostWarp = 0.4; // of the half box, for each term
constexpr double kRidge = 0.05;   // keeps the fit still where few segments speak
constexpr double kLeastMove = 16; // units of the 1024 box that make the form worth training

// x' = x + shear y + taper x y in half-box units about the centre, fitted so that the
// near-vertical segments get dx' = 0 (and, swapped, the near-horizontal ones dy' = 0).
struct Fit
{
    double a11 = kRidge, a12 = 0, a22 = kRidge, b1 = 0, b2 = 0;

    void Add(double along, double across, double product, double weight)
    {
        // along: the segment's extent on its own axis; across: its lean; product: the change
        // of the taper term over the segment.
        a11 += weight * along * along;
        a12 += weight * along * product;
        a22 += weight * product * product;
        b1 -= weight * along * across;
        b2 -= weight * product * across;
    }
    void Solve(double& shear, double& taper) const
    {
        const double det = a11 * a22 - a12 * a12;
        shear = std::clamp((b1 * a22 - b2 * a12) / det, -kMostWarp, kMostWarp);
        taper = std::clamp((a11 * b2 - a12 * b1) / det, -kMostWarp, kMostWarp);
    }
};

// How far a stroke's end is carried on to meet another stroke, of the box's longer side, and
// how far back from the end its heading is taken (past the brush's little turns at the tip).
constexpr double kReach = 0.18;
constexpr double kHeadingBack = 40;
constexpr double kHookLength = 0.12;       // of the box's longer side
constexpr double kHookTurn = 0.7;          // cosine of 45 degrees
constexpr double kTouchTurn = 0.94;        // cosine of 20 degrees
constexpr double kOnStroke = 0.02;         // an end this near a stroke lies on it
constexpr double kCornerTolerance = 0.015; // of the box's longer side, for the straight pieces
constexpr double kShoulder = 0.3;          // the longest rounding of a corner

// Distance along the ray (from, heading) to the nearest crossing of a segment of another
// stroke, or a negative value when none lies within `reach`.
double RayToOtherStrokes(const Strokes& strokes, size_t self, std::pair<double, double> from,
                         std::pair<double, double> heading, double reach)
{
    double best = -1;
    for (size_t n = 0; n < strokes.size(); ++n) {
        if (n == self)
            continue;
        const Polyline& line = strokes[n];
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const double ex = line[k + 1].first - line[k].first;
            const double ey = line[k + 1].second - line[k].second;
            const double det = heading.first * -ey + heading.second * ex;
            if (std::abs(det) < 1e-9)
                continue;
            const double wx = line[k].first - from.first, wy = line[k].second - from.second;
            const double along = (wx * -ey + wy * ex) / det;
            const double at = (heading.first * wy - heading.second * wx) / det;
            if (at < 0 || at > 1 || along <= 0 || along > reach)
                continue;
            if (best < 0 || along < best)
                best = along;
        }
    }
    return best;
}

// The unit heading out of the stroke's end `tip`, taken from a point kHeadingBack behind it.
std::pair<double, double> HeadingOut(const Polyline& line, bool atEnd)
{
    const size_t last = line.size() - 1;
    const auto& tip = atEnd ? line[last] : line[0];
    auto behind = tip;
    for (size_t k = 1; k <= last; ++k) {
        behind = atEnd ? line[last - k] : line[k];
        if (std::hypot(tip.first - behind.first, tip.second - behind.second) >= kHeadingBack)
            break;
    }
    const double dx = tip.first - behind.first, dy = tip.second - behind.second;
    const double length = std::hypot(dx, dy);
    return length > 0 ? std::make_pair(dx / length, dy / length) : std::make_pair(0.0, 0.0);
}

// A brush lets a stroke stop short of the stroke it leads to (the foot of 口 starts inside its
// sides); a finger closes the joint. Each end, and the start of a level stroke, is carried
// straight on to the nearest other stroke within reach. Returns the longest carry.
double CloseJoints(Strokes& strokes, double side)
{
    const Strokes before = strokes;
    double longest = 0;
    for (size_t n = 0; n < strokes.size(); ++n) {
        if (before[n].size() < 2)
            continue;
        for (const bool atEnd : {false, true}) {
            const auto heading = HeadingOut(before[n], atEnd);
            // A start is carried back only along a level stroke: the foot of 口 reaches its
            // sides, while the gap above the vertical of 已 is what tells it from 巳.
            if (!atEnd && std::abs(heading.second) >= kNearAxis * std::abs(heading.first))
                continue;
            const auto tip = atEnd ? before[n].back() : before[n].front();
            const double carry = RayToOtherStrokes(before, n, tip, heading, kReach * side);
            if (carry <= 0)
                continue;
            const std::pair<double, double> met(tip.first + carry * heading.first,
                                                tip.second + carry * heading.second);
            if (atEnd)
                strokes[n].push_back(met);
            else
                strokes[n].insert(strokes[n].begin(), met);
            longest = std::max(longest, carry);
        }
    }
    return longest;
}

// A brush ends many strokes in a short flick back (the foot of 口's right side turns left); a
// finger stops where the stroke goes. The last piece goes when it is short and turns more than
// 45 degrees from the piece before it.
void DropHooks(Strokes& strokes, double side)
{
    for (Polyline& line : strokes) {
        const size_t n = line.size();
        if (n < 3)
            continue;
        const double ax = line[n - 2].first - line[n - 3].first;
        const double ay = line[n - 2].second - line[n - 3].second;
        const double bx = line[n - 1].first - line[n - 2].first;
        const double by = line[n - 1].second - line[n - 2].second;
        const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
        if (a > 0 && b > 0 && b < kHookLength * side && (ax * bx + ay * by) < kHookTurn * a * b)
            line.pop_back();
    }
}

// A brush enters a stroke with a short slanted touch before the stroke's own way; a finger
// starts on the way. When the first piece is short, the next at least twice as long and the two
// turn by more than 20 degrees, the start moves onto the line of the next piece, level with where
// it was, so that the stroke keeps its reach (the gap above the vertical of 已 stays).
void StraightenEntryTouches(Strokes& strokes, double side)
{
    for (Polyline& line : strokes) {
        if (line.size() < 3)
            continue;
        const double ax = line[1].first - line[0].first, ay = line[1].second - line[0].second;
        const double bx = line[2].first - line[1].first, by = line[2].second - line[1].second;
        const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
        if (a == 0 || a >= kHookLength * side || b <= 2 * a ||
            (ax * bx + ay * by) >= kTouchTurn * a * b)
            continue;
        const double along = -(ax * bx + ay * by) / (b * b);
        line[0] = {line[1].first + along * bx, line[1].second + along * by};
    }
}

// Where another stroke's end lies on this stroke near one of its ends, the little piece beyond
// that joint is what a brush leaves standing out of a corner; a finger stops at the corner.
void TrimCorners(Strokes& strokes, double side)
{
    const Strokes before = strokes;
    for (size_t n = 0; n < strokes.size(); ++n) {
        Polyline& line = strokes[n];
        if (line.size() < 2)
            continue;
        for (const bool atEnd : {false, true}) {
            // Walk in from the tip; the first joint within reach cuts the stroke there.
            Polyline walk(line.begin(), line.end());
            if (!atEnd)
                std::reverse(walk.begin(), walk.end());
            double fromTip = 0;
            bool cut = false;
            for (size_t k = walk.size() - 1; k > 0 && !cut && fromTip < kReach * side; --k) {
                const auto& p = walk[k];
                const auto& q = walk[k - 1];
                const double piece = std::hypot(q.first - p.first, q.second - p.second);
                for (size_t m = 0; m < before.size() && !cut; ++m) {
                    if (m == n || before[m].size() < 2)
                        continue;
                    for (const auto& end : {before[m].front(), before[m].back()}) {
                        // The end's foot on the piece p-q, and its distance from it.
                        const double t =
                            piece > 0
                                ? std::clamp(((end.first - p.first) * (q.first - p.first) +
                                              (end.second - p.second) * (q.second - p.second)) /
                                                 (piece * piece),
                                             0.0, 1.0)
                                : 0;
                        const std::pair<double, double> foot(p.first + t * (q.first - p.first),
                                                             p.second + t * (q.second - p.second));
                        const double off =
                            std::hypot(end.first - foot.first, end.second - foot.second);
                        if (off > kOnStroke * side || fromTip + t * piece < kLeastMove ||
                            fromTip + t * piece > kReach * side)
                            continue;
                        walk.resize(k);
                        walk.push_back(foot);
                        cut = true;
                        break;
                    }
                }
                fromTip += piece;
            }
            if (!cut)
                continue;
            if (!atEnd)
                std::reverse(walk.begin(), walk.end());
            line = walk;
        }
    }
}

// Douglas-Peucker: the points that keep the line within `tolerance` of its polyline.
void Simplify(const Polyline& line, size_t first, size_t last, double tolerance,
              std::vector<size_t>& kept)
{
    const double dx = line[last].first - line[first].first;
    const double dy = line[last].second - line[first].second;
    const double chord = std::hypot(dx, dy);
    double farthest = 0;
    size_t at = first;
    for (size_t k = first + 1; k < last; ++k) {
        const double px = line[k].first - line[first].first;
        const double py = line[k].second - line[first].second;
        const double off = chord > 0 ? std::abs(px * dy - py * dx) / chord : std::hypot(px, py);
        if (off > farthest) {
            farthest = off;
            at = k;
        }
    }
    if (farthest <= tolerance)
        return;
    Simplify(line, first, at, tolerance, kept);
    kept.push_back(at);
    Simplify(line, at, last, tolerance, kept);
}

// A brush rounds the corner of a 横折 into a shoulder; a finger turns it sharply. Where a few
// short pieces lie between two long ones that turn by 60 degrees or more, the corner goes to
// where the long pieces' lines meet.
void SharpenCorners(Strokes& strokes, double side)
{
    for (Polyline& line : strokes) {
        if (line.size() < 4)
            continue;
        std::vector<size_t> kept{0};
        Simplify(line, 0, line.size() - 1, kCornerTolerance * side, kept);
        kept.push_back(line.size() - 1);
        auto piece = [&](size_t k) {
            return std::hypot(line[kept[k + 1]].first - line[kept[k]].first,
                              line[kept[k + 1]].second - line[kept[k]].second);
        };
        Polyline out{line.front()};
        size_t k = 0; // the piece kept[k] -> kept[k + 1]
        while (k + 1 < kept.size()) {
            // Short pieces after this one, up to the next long one.
            size_t next = k + 1;
            double run = 0;
            while (next + 1 < kept.size() && piece(next) < kShoulder * side &&
                   run + piece(next) <= kShoulder * side) {
                run += piece(next);
                ++next;
            }
            const bool shoulder =
                run > 0 && next + 1 < kept.size() && piece(k) > 2 * run && piece(next) > 2 * run;
            const auto& a = line[kept[k]];
            const auto& b = line[kept[k + 1]];
            const auto& c = line[kept[next]];
            const auto& d = shoulder ? line[kept[next + 1]] : c;
            const double ux = b.first - a.first, uy = b.second - a.second;
            const double vx = d.first - c.first, vy = d.second - c.second;
            const double det = ux * vy - uy * vx;
            if (shoulder && ux * vx + uy * vy < 0.5 * piece(k) * piece(next) &&
                std::abs(det) > 1e-9) {
                const double t = ((c.first - a.first) * vy - (c.second - a.second) * vx) / det;
                out.emplace_back(a.first + t * ux, a.second + t * uy);
                k = next;
                continue;
            }
            out.push_back(b);
            ++k;
        }
        line = out;
    }
}

// A left- or right-falling stroke (the two of 八): it runs one way down from end to slanted end
// and bends gently, by less than this along its way (about 70 degrees; a 横折 turns 90).
constexpr double kFallingBend = 1.2;

// The steep part of a falling stroke is no vertical that a brush leaned: fitted as one, it would
// stand the stroke up and turn 八 into a hook.
bool IsFalling(const Polyline& line)
{
    const double dx = line.back().first - line.front().first;
    const double dy = line.back().second - line.front().second;
    if (dy <= 0 || std::abs(dx) < kNearAxis * dy || dy < kNearAxis * std::abs(dx))
        return false;
    double steepest = M_PI, flattest = -M_PI; // headings from straight down
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const double ex = line[k + 1].first - line[k].first;
        const double ey = line[k + 1].second - line[k].second;
        if (ex * dx < 0 && std::abs(ex) > std::abs(ey))
            return false; // goes back across
        const double heading = std::atan2(std::abs(ex), ey);
        steepest = std::min(steepest, heading);
        flattest = std::max(flattest, heading);
    }
    return flattest - steepest < kFallingBend;
}

} // namespace

Strokes UprightForm(const Strokes& strokes)
{
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Polyline& line : strokes) {
        for (const auto& [x, y] : line) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const double half = std::max({maxX - minX, maxY - minY, 1.0}) / 2;
    auto u = [&](double x) { return (x - cx) / half; };
    auto v = [&](double y) { return (y - cy) / half; };

    Fit vertical, horizontal;
    for (const Polyline& line : strokes) {
        const bool falling = IsFalling(line);
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const double x0 = u(line[k].first), y0 = v(line[k].second);
            const double x1 = u(line[k + 1].first), y1 = v(line[k + 1].second);
            const double dx = x1 - x0, dy = y1 - y0;
            const double length = std::hypot(dx, dy);
            if (length == 0)
                continue;
            // Weighted by length on top of the squares: the long pieces say how the stroke
            // lies, not the brush's short turns at its ends and corners.
            if (std::abs(dx) < kNearAxis * std::abs(dy)) {
                if (!falling)
                    vertical.Add(dy, dx, x1 * y1 - x0 * y0, length);
            } else if (std::abs(dy) < kNearAxis * std::abs(dx))
                horizontal.Add(dx, dy, x1 * y1 - x0 * y0, length);
        }
    }
    double shearX, taperX, shearY, taperY;
    vertical.Solve(shearX, taperX);
    horizontal.Solve(shearY, taperY);

    Strokes out = strokes;
    double moved = 0;
    for (Polyline& line : out) {
        for (auto& [x, y] : line) {
            const double px = u(x), py = v(y);
            const double nx = x + half * (shearX * py + taperX * px * py);
            const double ny = y + half * (shearY * px + taperY * px * py);
            moved = std::max(moved, std::hypot(nx - x, ny - y));
            x = nx;
            y = ny;
        }
    }
    SharpenCorners(out, 2 * half);
    DropHooks(out, 2 * half);
    StraightenEntryTouches(out, 2 * half);
    moved = std::max(moved, CloseJoints(out, 2 * half));
    TrimCorners(out, 2 * half);
    return moved >= kLeastMove ? out : Strokes{};
}

} // namespace wrenlo

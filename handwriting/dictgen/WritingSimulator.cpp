/*
 * Distorts a character's strokes, drawn in a box of 1024 units with its middle at (512, 512), and
 * turns them into pen input. Pen input is a flat list of x, y pairs in pixels, where (-1, 0) ends
 * a stroke and (-1, -1) ends the writing. Perturb works on strokes alone; PenInputOf and
 * FingerInputOf go on to pixels, and RewrittenOnFrame takes pen input apart, moves it and records
 * it again. The random draws of a call come in sequence from one seeded generator, so adding,
 * dropping or reordering a draw changes what a seed produces.
 */
#include "handwriting/dictgen/WritingSimulator.h"

#include <algorithm>
#include <cmath>

namespace wrenlo {

namespace {

// Counted in pairs, not values: a point and a stroke end are one entry each. The closing (-1, -1)
// is not counted.
constexpr int kMaxFrameEntries = 512;
constexpr int kMoveStep = 5;

// Mean of the points, not of the length, so a densely sampled part pulls it. The line needs at
// least one point, as the sums are divided by its size.
std::pair<double, double> Centre(const Polyline& line)
{
    double x = 0, y = 0;
    for (const auto& [px, py] : line) {
        x += px;
        y += py;
    }
    return {x / line.size(), y / line.size()};
}

Strokes Affine(Strokes s, SeededRandom& r)
{
    const double angle = r.Uniform(-0.17, 0.17);
    const double sx = r.Uniform(0.8, 1.2), sy = r.Uniform(0.8, 1.2), shear = r.Uniform(-0.2, 0.2);
    const double c = std::cos(angle), n = std::sin(angle);
    for (Polyline& line : s) {
        for (auto& [x, y] : line) {
            // Stretch and shear come first, the turn second, all about the middle of the box,
            // which stays put. Both u and v are taken before x is overwritten, since y needs the
            // old x as well.
            const double u = (x - 512) * sx + shear * (y - 512), v = (y - 512) * sy;
            x = 512 + c * u - n * v;
            y = 512 + n * u + c * v;
        }
    }
    return s;
}

// Every point moves on its own, so a stroke with few points gets long straight bends rather than a
// tremor.
Strokes PointJitter(Strokes s, SeededRandom& r)
{
    for (Polyline& line : s) {
        for (auto& [x, y] : line) {
            x += r.Normal(18);
            y += r.Normal(18);
        }
    }
    return s;
}

Strokes StrokeShift(Strokes s, SeededRandom& r)
{
    for (Polyline& line : s) {
        // Scaling about the stroke's own centre keeps its shape and changes only its size and
        // place. Strokes draw separate values, so joints between them may open or cross.
        const auto [cx, cy] = Centre(line);
        const double dx = r.Normal(28), dy = r.Normal(28), scale = r.Uniform(0.85, 1.15);
        for (auto& [x, y] : line) {
            x = cx + (x - cx) * scale + dx;
            y = cy + (y - cy) * scale + dy;
        }
    }
    return s;
}

// Densified to about 8 units per point, then moved across the stroke by a sine wave.
Strokes Wavy(const Strokes& s, SeededRandom& r)
{
    Strokes out;
    for (const Polyline& line : s) {
        const double amplitude = r.Uniform(8, 20), period = r.Uniform(150, 400);
        const double phase = r.Uniform(0, 6.283);
        Polyline wavy;
        double travelled = 0;
        // The second condition lets a one-point stroke through once. Its length is 0, so the
        // normal is set to 0 instead of dividing by it, and the point comes out unmoved, then
        // again as the last point.
        for (size_t k = 0; k + 1 < line.size() || (k == 0 && line.size() == 1); ++k) {
            const auto [x0, y0] = line[k];
            const auto [x1, y1] = line[std::min(k + 1, line.size() - 1)];
            const double length = std::hypot(x1 - x0, y1 - y0);
            const int steps = std::max(1, int(length / 8));
            const double nx = length > 0 ? -(y1 - y0) / length : 0,
                         ny = length > 0 ? (x1 - x0) / length : 0;
            for (int i = 0; i < steps; ++i) {
                const double t = double(i) / steps;
                // The distance covered by earlier segments goes into the phase, so the wave
                // carries on across a corner instead of starting anew on each segment.
                const double offset =
                    amplitude * std::sin(phase + 6.283 * (travelled + t * length) / period);
                wavy.emplace_back(x0 + t * (x1 - x0) + nx * offset,
                                  y0 + t * (y1 - y0) + ny * offset);
            }
            travelled += length;
        }
        // The last point is added without the wave, so the stroke still ends exactly where it did.
        wavy.push_back(line.back());
        out.push_back(wavy);
    }
    return out;
}

Strokes Warp(Strokes s, SeededRandom& r)
{
    const double ax = r.Uniform(25, 45), ay = r.Uniform(25, 45);
    const double fx = r.Uniform(0.7, 1.4), fy = r.Uniform(0.7, 1.4);
    const double px = r.Uniform(0, 6.283), py = r.Uniform(0, 6.283);
    for (Polyline& line : s) {
        for (auto& [x, y] : line) {
            // The shift in x depends on y and the other way round, by one map for all strokes, so
            // points that coincide before still coincide after and joints hold.
            const double u = x + ax * std::sin(px + 6.283 * fx * y / 1024);
            const double v = y + ay * std::sin(py + 6.283 * fy * x / 1024);
            x = u;
            y = v;
        }
    }
    return s;
}

// Points about every `step` units along the line, the last point included.
Polyline Densified(const Polyline& line, double step)
{
    Polyline out;
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const auto [x0, y0] = line[k];
        const auto [x1, y1] = line[k + 1];
        // Rounding down makes pieces no shorter than the step unless the segment itself is: 100
        // units at step 16 give 6 pieces of about 16.7, and 31 units stay one piece. The original
        // corners are all kept.
        const int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / step));
        for (int i = 0; i < steps; ++i)
            out.emplace_back(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    out.push_back(line.back());
    return out;
}

// Pen lifted in the middle of a long stroke, and consecutive strokes written without a lift.
Strokes BreakAndJoin(const Strokes& s, SeededRandom& r)
{
    Strokes broken;
    for (const Polyline& line : s) {
        const Polyline dense = Densified(line, 16);
        if (dense.size() >= 8 && r.Uniform(0, 1) < 0.04) {
            // The point at this index goes to both halves, so they touch. With the minimum of 8
            // points it lies between 2 and 5, which leaves each half at least three points.
            const size_t at = size_t(r.Uniform(0.3, 0.7) * dense.size());
            broken.emplace_back(dense.begin(), dense.begin() + at + 1);
            broken.emplace_back(dense.begin() + at, dense.end());
        } else {
            broken.push_back(line);
        }
    }
    Strokes joined;
    for (const Polyline& line : broken) {
        // Appending the points makes the pen draw a straight line from the end of one stroke to
        // the start of the next. Several strokes may chain this way, and the halves of a broken
        // stroke may be rejoined. The first stroke takes no draw.
        if (!joined.empty() && r.Uniform(0, 1) < 0.05)
            joined.back().insert(joined.back().end(), line.begin(), line.end());
        else
            joined.push_back(line);
    }
    return joined;
}

// A stroke moved back by one swap is met again at the next k, so it can travel several places in
// one pass.
void SwapStrokeOrder(Strokes& s, SeededRandom& r)
{
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (r.Uniform(0, 1) < 0.1)
            std::swap(s[k], s[k + 1]);
    }
}

// A short flick leaving the stroke's end (or, more rarely, leading into its start).
void AddHooks(Strokes& s, SeededRandom& r)
{
    auto hook = [&r](const std::pair<double, double>& at, const std::pair<double, double>& from) {
        // The heading points out of the stroke at its tip. A turn of 1.7 to 2.8 radians, about 97
        // to 160 degrees to either side, makes the flick run back beside the stroke.
        const double heading = std::atan2(at.second - from.second, at.first - from.first);
        const double turn = (r.Uniform(0, 1) < 0.5 ? -1 : 1) * r.Uniform(1.7, 2.8);
        const double length = r.Uniform(25, 70);
        return std::make_pair(at.first + length * std::cos(heading + turn),
                              at.second + length * std::sin(heading + turn));
    };
    for (Polyline& line : s) {
        if (line.size() < 2)
            continue;
        if (r.Uniform(0, 1) < 0.25)
            line.push_back(hook(line.back(), line[line.size() - 2]));
        if (r.Uniform(0, 1) < 0.1)
            line.insert(line.begin(), hook(line.front(), line[1]));
    }
}

// A slow wave along each stroke and a little tremor on every point.
Strokes Wobble(const Strokes& s, SeededRandom& r)
{
    Strokes out;
    for (const Polyline& line : s) {
        const double amplitude = r.Uniform(4, 14), period = r.Uniform(200, 500);
        const double phase = r.Uniform(0, 6.283);
        Polyline dense = Densified(line, 12);
        for (size_t k = 0; k < dense.size(); ++k) {
            // The phase advances by index as if points were 12 units apart, though Densified may
            // space them otherwise. The wave pushes x and y together in one fixed direction, not
            // across the stroke as in Wavy.
            const double wave = amplitude * std::sin(phase + 6.283 * 12.0 * k / period);
            dense[k].first += wave + r.Normal(4);
            dense[k].second += 0.7 * wave + r.Normal(4);
        }
        out.push_back(dense);
    }
    return out;
}

// Aspect from 0.6 to 1.6 (width over height), shear and a slight slant of the whole character.
Strokes Proportions(Strokes s, SeededRandom& r)
{
    // Drawn on a log scale, so narrowing and widening by the same factor are equally likely. The
    // two stretches multiply to 1 and keep the area: an aspect of 1.44 gives 1.2 and about 0.83.
    const double aspect = std::exp(r.Uniform(std::log(0.6), std::log(1.6)));
    const double sx = std::sqrt(aspect), sy = 1 / std::sqrt(aspect);
    const double shear = r.Uniform(-0.3, 0.3), angle = r.Uniform(-0.12, 0.12);
    const double c = std::cos(angle), n = std::sin(angle);
    for (Polyline& line : s) {
        for (auto& [x, y] : line) {
            const double u = (x - 512) * sx + shear * (y - 512) * sy, v = (y - 512) * sy;
            x = 512 + c * u - n * v;
            y = 512 + n * u + c * v;
        }
    }
    return s;
}

// The order matters: hooks come after breaking and joining, so they sit where the pen really lands
// or lifts and not at a joint. Proportions comes last and so stretches hooks and tremor with the
// character.
Strokes Natural(const Strokes& s, SeededRandom& r)
{
    Strokes out = BreakAndJoin(s, r);
    SwapStrokeOrder(out, r);
    AddHooks(out, r);
    out = StrokeShift(std::move(out), r);
    return Proportions(Wobble(out, r), r);
}

// Small distortions of a careful writer: a slight turn, slant and stretch, strokes a little off
// their place, a tremor of about a pixel at the frame's scale.
Strokes Finger(Strokes s, SeededRandom& r)
{
    const double angle = r.Uniform(-0.07, 0.07), shear = r.Uniform(-0.08, 0.08);
    const double aspect = std::exp(r.Uniform(std::log(0.88), std::log(1.14)));
    const double sx = std::sqrt(aspect), sy = 1 / std::sqrt(aspect);
    const double c = std::cos(angle), n = std::sin(angle);
    for (Polyline& line : s) {
        const double dx = r.Normal(10), dy = r.Normal(10);
        for (auto& [x, y] : line) {
            const double u = (x - 512) * sx + shear * (y - 512), v = (y - 512) * sy;
            // The stroke's shift is drawn once per stroke and the tremor anew for each point; both
            // are added after the turn and so are not stretched.
            x = 512 + c * u - n * v + dx + r.Normal(5);
            y = 512 + n * u + c * v + dy + r.Normal(5);
        }
    }
    return s;
}

// Each stroke rebuilt from its start with its near-vertical pieces made vertical and its
// near-horizontal pieces level, lengths kept, then moved back onto its own centre.
Strokes BlockStyle(Strokes s)
{
    for (Polyline& line : s) {
        const auto before = Centre(line);
        Polyline rebuilt{line.front()};
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            double dx = line[k + 1].first - line[k].first, dy = line[k + 1].second - line[k].second;
            const double length = std::hypot(dx, dy);
            // The limit 0.47 is the tangent of about 25 degrees; steeper diagonals keep their
            // direction. A piece of (30, 100) has 30 below 47 and becomes (0, 104.4), its full
            // length.
            if (std::abs(dx) < 0.47 * std::abs(dy)) {
                dy = dy < 0 ? -length : length;
                dx = 0;
            } else if (std::abs(dy) < 0.47 * std::abs(dx)) {
                dx = dx < 0 ? -length : length;
                dy = 0;
            }
            // Built on the last rebuilt point, not the original one, so the pieces stay connected
            // while the corrections add up along the stroke. Moving the centre back below undoes
            // that drift on average.
            rebuilt.emplace_back(rebuilt.back().first + dx, rebuilt.back().second + dy);
        }
        const auto after = Centre(rebuilt);
        for (auto& [x, y] : rebuilt) {
            x += before.first - after.first;
            y += before.second - after.second;
        }
        line = rebuilt;
    }
    return s;
}

} // namespace

const char* FamilyName(Family family)
{
    switch (family) {
    case Family::None:
        return "none";
    case Family::Affine:
        return "affine";
    case Family::PointJitter:
        return "point-jitter";
    case Family::StrokeShift:
        return "stroke-shift";
    case Family::Wavy:
        return "wavy";
    case Family::Warp:
        return "warp";
    case Family::Natural:
        return "natural";
    case Family::Finger:
        return "finger";
    case Family::Block:
        return "block";
    }
    return "";
}

double SeededRandom::Uniform(double lo, double hi)
{
    // Shifting a 64-bit draw by 11 leaves 53 bits, as many as a double holds exactly, and the
    // factor is 2 to the power -53. The fraction can be 0 but stays below 1.
    return lo + (hi - lo) * double(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

double SeededRandom::Normal(double sigma)
{
    // Box-Muller from our own uniforms, so no library's distribution decides the writings.
    const double u1 = std::max(Uniform(0, 1), 1e-12), u2 = Uniform(0, 1);
    // The floor of 1e-12 on u1 keeps the logarithm finite and limits the result to about 7.4
    // sigma.
    return sigma * std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

Strokes Perturb(const Strokes& strokes, Family family, uint64_t seed)
{
    // A fresh generator per call, so the result depends only on the arguments and not on earlier
    // calls.
    SeededRandom r(seed);
    switch (family) {
    case Family::None:
        return strokes;
    case Family::Affine:
        return Affine(strokes, r);
    case Family::PointJitter:
        return PointJitter(strokes, r);
    case Family::StrokeShift:
        return StrokeShift(strokes, r);
    case Family::Wavy:
        return Wavy(strokes, r);
    case Family::Warp:
        return Warp(strokes, r);
    case Family::Natural:
        return Natural(strokes, r);
    case Family::Finger:
        return Finger(strokes, r);
    case Family::Block:
        // Straightened first and distorted second; the other way round, BlockStyle would level out
        // much of the slant that Finger adds.
        return Finger(BlockStyle(strokes), r);
    }
    return strokes;
}

namespace {

// The strokes recorded as the frame records a finger, each value v at the pixel
// offset + v x scale.
std::vector<int16_t> Recorded(const Strokes& strokes, double offset, double scale)
{
    auto pixel = [&](double v) { return int(std::lround(offset + v * scale)); };
    std::vector<int16_t> out;
    int entries = 0;
    auto record = [&](int x, int y) {
        out.push_back(int16_t(x));
        out.push_back(int16_t(y));
        ++entries;
    };
    for (const Polyline& line : strokes) {
        // Strokes that come after the entries are used up are left out whole.
        if (entries >= kMaxFrameEntries - 1)
            break;
        int lastX = pixel(line[0].first), lastY = pixel(line[0].second);
        record(lastX, lastY);
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const double length =
                std::hypot(line[k + 1].first - line[k].first, line[k + 1].second - line[k].second) *
                scale;
            // Steps of at most one pixel, so the distance test below runs often enough to catch a
            // move soon after it reaches kMoveStep.
            const int steps = std::max(1, int(std::ceil(length)));
            for (int i = 1; i <= steps && entries < kMaxFrameEntries - 2; ++i) {
                const double t = double(i) / steps;
                const int x = pixel(line[k].first + t * (line[k + 1].first - line[k].first));
                const int y = pixel(line[k].second + t * (line[k + 1].second - line[k].second));
                // Measured from the last recorded point, on each axis by itself: a move of (4, 4)
                // is passed over, one of (5, 0) is recorded.
                if (std::abs(x - lastX) >= kMoveStep || std::abs(y - lastY) >= kMoveStep) {
                    record(x, y);
                    lastX = x;
                    lastY = y;
                }
            }
        }
        // The end is recorded even when it is near or equal to the previous point, so a one-point
        // stroke gives its point twice before the end mark.
        record(pixel(line.back().first), pixel(line.back().second));
        out.push_back(-1);
        out.push_back(0);
        ++entries;
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}

} // namespace

std::vector<int16_t> PenInputOf(const Strokes& strokes, int frame)
{
    // Leaves 10 pixels on each side: a frame of 276 gives a scale of 0.25, and the value 512 lands
    // on pixel 138, the middle.
    return Recorded(strokes, 10, (frame - 20) / 1024.0);
}

std::vector<int16_t> FingerInputOf(const Strokes& strokes, uint64_t seed, bool block)
{
    // The changed seed gives a different sequence from the one Perturb draws for the same seed.
    SeededRandom r(seed ^ 0xF1A6E5);
    const Strokes written = Finger(block ? BlockStyle(strokes) : strokes, r);
    // The writing frame of the 240 x 320 screen is 240 wide; its middle at about (118, 118).
    const int size = int(std::lround(r.Uniform(55, 85)));
    const int left = int(std::lround(118 - size / 2.0 + r.Normal(8)));
    const int top = int(std::lround(118 - size / 2.0 + r.Normal(8)));
    // The extra 20 cancels the margins PenInputOf takes off, so the box is exactly size pixels
    // wide. The loop then swaps its offset of 10 for left and top: with size 70 and left 83, the
    // value 512 goes to 45 and then to 118.
    std::vector<int16_t> pen = PenInputOf(written, size + 20);
    for (size_t k = 0; k + 1 < pen.size(); k += 2) {
        // Stroke ends and the closing pair have x = -1 and must not be shifted, or they would turn
        // into points.
        if (pen[k] < 0)
            continue;
        pen[k] = int16_t(pen[k] - 10 + left);
        pen[k + 1] = int16_t(pen[k + 1] - 10 + top);
    }
    return pen;
}

namespace {

// The strokes of pen input as polylines of its points.
Strokes PathsOf(const std::vector<int16_t>& pen)
{
    Strokes strokes;
    Polyline line;
    for (size_t k = 0; k + 1 < pen.size() && !(pen[k] == -1 && pen[k + 1] == -1); k += 2) {
        // Two end marks in a row add no empty stroke, so each polyline returned has at least one
        // point, which Recorded relies on.
        if (pen[k] < 0) {
            if (!line.empty())
                strokes.push_back(line);
            line.clear();
            continue;
        }
        line.emplace_back(pen[k], pen[k + 1]);
    }
    // Keeps a last stroke whose end mark is absent.
    if (!line.empty())
        strokes.push_back(line);
    return strokes;
}

} // namespace

std::vector<int16_t> RewrittenOnFrame(const std::vector<int16_t>& pen, double scale,
                                      FramePlace place, int width, int height)
{
    Strokes strokes = PathsOf(pen);
    // Without any points these limits stay as they are, but the loops below then move nothing and
    // the result is just the closing pair.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Polyline& line : strokes) {
        for (const auto& [x, y] : line) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    const double margin = width / 60.0;
    const double halfWidth = (maxX - minX) * scale / 2, halfHeight = (maxY - minY) * scale / 2;
    double centreX = width / 2.0, centreY = height / 2.0;
    if (place == FramePlace::TopLeft) {
        // The centre is placed so that the scaled box starts at the margin: at width 240 the
        // margin is 4, and a box 100 wide at scale 0.5 gets its centre at 29 and its left edge at
        // 4.
        centreX = margin + halfWidth;
        centreY = margin + halfHeight;
    } else if (place == FramePlace::BottomRight) {
        centreX = width - margin - halfWidth;
        centreY = height - margin - halfHeight;
    }
    const double middleX = (minX + maxX) / 2, middleY = (minY + maxY) / 2;
    for (Polyline& line : strokes) {
        for (auto& [x, y] : line) {
            x = centreX + (x - middleX) * scale;
            y = centreY + (y - middleY) * scale;
        }
    }
    // The coordinates are pixels already, hence offset 0 and scale 1. Recording again spaces the
    // points by kMoveStep at the new size instead of stretching the old gaps.
    return Recorded(strokes, 0, 1);
}

} // namespace wrenlo

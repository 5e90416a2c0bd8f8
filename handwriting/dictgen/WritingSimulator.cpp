#include "handwriting/dictgen/WritingSimulator.h"

#include <algorithm>
#include <cmath>

namespace wrenlo {

namespace {

constexpr int kMaxFrameEntries = 512;
constexpr int kMoveStep = 5;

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
            const double u = (x - 512) * sx + shear * (y - 512), v = (y - 512) * sy;
            x = 512 + c * u - n * v;
            y = 512 + n * u + c * v;
        }
    }
    return s;
}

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
        for (size_t k = 0; k + 1 < line.size() || (k == 0 && line.size() == 1); ++k) {
            const auto [x0, y0] = line[k];
            const auto [x1, y1] = line[std::min(k + 1, line.size() - 1)];
            const double length = std::hypot(x1 - x0, y1 - y0);
            const int steps = std::max(1, int(length / 8));
            const double nx = length > 0 ? -(y1 - y0) / length : 0,
                         ny = length > 0 ? (x1 - x0) / length : 0;
            for (int i = 0; i < steps; ++i) {
                const double t = double(i) / steps;
                const double offset =
                    amplitude * std::sin(phase + 6.283 * (travelled + t * length) / period);
                wavy.emplace_back(x0 + t * (x1 - x0) + nx * offset,
                                  y0 + t * (y1 - y0) + ny * offset);
            }
            travelled += length;
        }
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
            const double u = x + ax * std::sin(px + 6.283 * fx * y / 1024);
            const double v = y + ay * std::sin(py + 6.283 * fy * x / 1024);
            x = u;
            y = v;
        }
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
    }
    return "";
}

double SeededRandom::Uniform(double lo, double hi)
{
    return lo + (hi - lo) * double(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

double SeededRandom::Normal(double sigma)
{
    // Box-Muller from our own uniforms, so no library's distribution decides the writings.
    const double u1 = std::max(Uniform(0, 1), 1e-12), u2 = Uniform(0, 1);
    return sigma * std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

Strokes Perturb(const Strokes& strokes, Family family, uint64_t seed)
{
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
    }
    return strokes;
}

std::vector<int16_t> PenInputOf(const Strokes& strokes, int frame)
{
    const double scale = (frame - 20) / 1024.0;
    auto pixel = [&](double v) { return int(std::lround(10 + v * scale)); };
    std::vector<int16_t> out;
    int entries = 0;
    auto record = [&](int x, int y) {
        out.push_back(int16_t(x));
        out.push_back(int16_t(y));
        ++entries;
    };
    for (const Polyline& line : strokes) {
        if (entries >= kMaxFrameEntries - 1)
            break;
        int lastX = pixel(line[0].first), lastY = pixel(line[0].second);
        record(lastX, lastY);
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const double length =
                std::hypot(line[k + 1].first - line[k].first, line[k + 1].second - line[k].second) *
                scale;
            const int steps = std::max(1, int(std::ceil(length)));
            for (int i = 1; i <= steps && entries < kMaxFrameEntries - 2; ++i) {
                const double t = double(i) / steps;
                const int x = pixel(line[k].first + t * (line[k + 1].first - line[k].first));
                const int y = pixel(line[k].second + t * (line[k + 1].second - line[k].second));
                if (std::abs(x - lastX) >= kMoveStep || std::abs(y - lastY) >= kMoveStep) {
                    record(x, y);
                    lastX = x;
                    lastY = y;
                }
            }
        }
        record(pixel(line.back().first), pixel(line.back().second));
        out.push_back(-1);
        out.push_back(0);
        ++entries;
    }
    out.push_back(-1);
    out.push_back(-1);
    return out;
}

} // namespace wrenlo

// BLH1ToLocal with every step on over 10 000 and 100 000 points, beside PROJ's proj_trans_array
// on the same chain in the same run; and the seven-parameter fit's time and peak heap at 10, 100
// and 1000 control points.

#include "bench/support/HeapCount.h"
#include "coordtransf/CITransf.h"

#include <proj.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Rotations are in arc seconds and k is a plain ratio: projPipeline passes the rotations on
// unchanged but multiplies k by 1e6, so 2.5e-6 becomes +s=2.5.
const TRANSF_SEVEN_PARA kSeven{-25.0, 110.0, 45.0, 0.9, -0.4, 0.7, 2.5e-6};
const TRANSF_FOUR_PARA kFour{-1250.5, 830.25, 47.0, 1.0000123};
// c[0] is the constant, c[1] the slope along northing and c[2] the slope along easting. The last
// three must stay zero: projPipeline carries only the first three into its affine step, so the two
// chains would otherwise differ.
const TRANSF_HEIGHT_PARA kHeight{{2.75, 1.5e-6, -2.25e-6, 0.0, 0.0, 0.0}};
constexpr double kArcSecond = 4.848136811095355e-06;

struct Geodetic
{
    double B, L, H;
};

// The fractional part of i times a constant spreads the points without a random generator, so
// equal counts give equal points in both engines' runs. Point 1 is B 37.36068, L 120.57107, H 11.
// Longitudes stay within 2.5 degrees of the 121 meridian used by the projection.
std::vector<Geodetic> points(int count)
{
    std::vector<Geodetic> out;
    for (int i = 0; i < count; ++i)
        out.push_back({25.0 + 20.0 * std::fmod(i * 0.618034, 1.0),
                       118.5 + 5.0 * std::fmod(i * 0.414214, 1.0), 10.0 + (i % 200)});
    return out;
}

struct TransfDeleter
{
    void operator()(CITransf* t) const { DestroyTransObject(t); }
};

std::unique_ptr<CITransf, TransfDeleter> configured()
{
    std::unique_ptr<CITransf, TransfDeleter> t(CreateTransObject());
    // Meridian 121, false easting 500000 and scale 1 are written again as text in projPipeline's
    // tmerc step; change both together or diff_m grows.
    const TRANSF_PROJECTION grid{0, 0.0, 500000.0, 0.0, 121.0, 1.0, 0.0};
    t->SetProjection(&grid);
    t->SetSevenPara(&kSeven);
    t->SetFourPara(&kFour);
    t->SetHeightPara(&kHeight);
    return t;
}

// The same chain in PROJ: cart on WGS 84, Helmert, inverse cart on Krassovsky, tmerc, then one
// affine step for the height plane and the plane similarity (easting and northing swapped).
std::string projPipeline(bool approximateTmerc)
{
    // 47 arc seconds give theta of about 2.2786e-4 rad, hence kc of about 1.0000123 and ks of
    // about 2.2787e-4.
    const double theta = kFour.rotation * kArcSecond;
    const double kc = kFour.scale * std::cos(theta);
    const double ks = kFour.scale * std::sin(theta);
    // std::to_string keeps six decimals, which is enough for the seven parameters but would round
    // a height slope such as 1.5e-6 to a single digit; the affine step is therefore printed with
    // %.17g.
    const auto n = [](double v) { return std::to_string(v); };
    char affine[512];
    // With E, N and h coming out of tmerc, the rows are E' = dy + kc*E - ks*N, N' = dx + ks*E +
    // kc*N and h' = h + c[0] + c[2]*E + c[1]*N. The height row thus sees the plane coordinates
    // from before the similarity.
    std::snprintf(affine, sizeof affine,
                  "+step +proj=affine +xoff=%.17g +yoff=%.17g +zoff=%.17g +s11=%.17g +s12=%.17g "
                  "+s21=%.17g +s22=%.17g +s31=%.17g +s32=%.17g",
                  kFour.dy, kFour.dx, kHeight.c[0], kc, -ks, ks, kc, kHeight.c[2], kHeight.c[1]);
    return "+proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert "
           "+convention=coordinate_frame +x=" +
           n(kSeven.dX) + " +y=" + n(kSeven.dY) + " +z=" + n(kSeven.dZ) + " +rx=" + n(kSeven.rX) +
           " +ry=" + n(kSeven.rY) + " +rz=" + n(kSeven.rZ) + " +s=" + n(kSeven.k * 1e6) +
           " +step +inv +proj=cart +a=6378245 +rf=298.3 +step +proj=tmerc +a=6378245 "
           "+rf=298.3 +lon_0=121 +x_0=500000 +k=1" +
           (approximateTmerc ? " +approx " : " ") + affine;
}

void BM_Avrenta_BLH1ToLocal(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto t = configured();
    const std::vector<Geodetic> in = points(count);
    std::vector<TRANSF_POINT> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            t->BLH1ToLocal(in[i].B, in[i].L, in[i].H, &out[i]);
        benchmark::DoNotOptimize(out.data());
    }
    // kIsRate divides the total number of points by the measured time, so runs of both sizes can
    // be compared directly.
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Avrenta_BLH1ToLocal)
    ->ArgName("points")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_Proj_TransArray(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PJ_CONTEXT* context = proj_context_create();
    PJ* pipeline = proj_create(context, projPipeline(state.range(1) != 0).c_str());
    if (!pipeline) {
        state.SkipWithError("PROJ pipeline not created");
        proj_context_destroy(context);
        return;
    }
    const std::vector<Geodetic> in = points(count);
    std::vector<PJ_COORD> source(in.size());
    // PROJ's cart step takes longitude first and in radians, whereas BLH1ToLocal is given latitude
    // first and in degrees.
    for (size_t i = 0; i < in.size(); ++i)
        source[i] = proj_coord(proj_torad(in[i].L), proj_torad(in[i].B), in[i].H, 0.0);
    std::vector<PJ_COORD> work(source.size());

    // Agreement with the engine on the first point, in metres.
    const auto t = configured();
    TRANSF_POINT ours{};
    t->BLH1ToLocal(in[0].B, in[0].L, in[0].H, &ours);
    work[0] = source[0];
    proj_trans_array(pipeline, PJ_FWD, 1, work.data());
    // The engine's x is northing and its y easting, so they are compared crosswise. The result is
    // only reported; a large difference does not stop the run.
    state.counters["diff_m"] = std::hypot(
        std::hypot(work[0].xyz.x - ours.y, work[0].xyz.y - ours.x), work[0].xyz.z - ours.z);

    for (auto _ : state) {
        // Without the copy the second iteration would feed projected metres back in as radians. It
        // is part of the measured time, at 32 bytes a point.
        std::copy(source.begin(), source.end(), work.begin()); // proj works in place
        proj_trans_array(pipeline, PJ_FWD, work.size(), work.data());
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate);
    // The pipeline was created in this context, so it has to go first.
    proj_destroy(pipeline);
    proj_context_destroy(context);
}
BENCHMARK(BM_Proj_TransArray)
    ->ArgNames({"points", "approx_tmerc"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_Avrenta_FitSevenPara(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto t = configured();
    const TRANSF_STEPS datumOnly{1, 0, 0};
    t->SetSteps(&datumOnly);
    std::vector<TRANSF_CTRLPT> controls;
    // The control points come from the engine's own datum step with kSeven, so the fit has a known
    // answer to recover.
    for (const Geodetic& g : points(count)) {
        TRANSF_POINT local{};
        t->BLH1ToLocal(g.B, g.L, g.H, &local);
        controls.push_back({g.B, g.L, g.H, local.x, local.y, local.z, 0, 0, 0});
    }
    // Starts at zero, so a fit that left it untouched would show up as a dX_err_m of 25.
    TRANSF_SEVEN_PARA fit{};
    long long peak = 0;
    for (auto _ : state) {
        // The heap count restarts before each fit, and the largest peak over the iterations is the
        // one reported.
        const long long before = sondrix::bench::startHeapPeak();
        benchmark::DoNotOptimize(t->FitSevenPara(controls.data(), count, &fit));
        peak = std::max(peak, sondrix::bench::heapPeakSince(before));
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["dX_err_m"] = std::fabs(fit.dX - kSeven.dX);
}
BENCHMARK(BM_Avrenta_FitSevenPara)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

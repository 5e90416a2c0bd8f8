// Wrenlo beside Zinnia on the same held-out writings: quality per perturbation family, and the
// time per character (mean and 99th percentile) in the Chinese range of the full dictionary.

#include "bench/handwriting/Peers.h"
#include "handwriting/dictgen/WritingSimulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

template <typename Peer>
void Quality(benchmark::State& state)
{
    Peer peer;
    if (!peer.Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    const auto family = uint8_t(state.range(0));
    int tried = 0, first = 0, topTen = 0;
    for (auto _ : state) {
        for (const wrenlo::SimulatedWriting& w : HeldOutWritings()) {
            if (w.family != family)
                continue;
            const Candidates c = peer.Recognize(w.pen);
            ++tried;
            first += !c.empty() && c[0] == w.unicode;
            topTen += std::find(c.begin(), c.end(), w.unicode) != c.end();
        }
    }
    state.SetLabel(wrenlo::FamilyName(wrenlo::Family(family)));
    state.counters["writings"] = tried;
    state.counters["top1_pct"] = 100.0 * first / std::max(tried, 1);
    state.counters["top10_pct"] = 100.0 * topTen / std::max(tried, 1);
}

template <typename Peer>
void TimePerCharacter(benchmark::State& state)
{
    Peer peer;
    if (!peer.Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    const auto& writings = HeldOutWritings();
    std::vector<double> ms;
    size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(peer.Recognize(writings[next].pen));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        next = (next + 1) % writings.size();
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    state.counters["mean_ms"] = sum / ms.size();
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void Families(benchmark::internal::Benchmark* b)
{
    for (wrenlo::Family f : wrenlo::kTestFamilies)
        b->Arg(int(f));
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_TEMPLATE(Quality, WrenloPeer)->Apply(Families);
BENCHMARK_TEMPLATE(Quality, ZinniaPeer)->Apply(Families);
BENCHMARK_TEMPLATE(TimePerCharacter, WrenloPeer)->Iterations(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(TimePerCharacter, ZinniaPeer)->Iterations(5000)->Unit(benchmark::kMillisecond);

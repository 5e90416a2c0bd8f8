// Wrenlo beside Zinnia on the same writings: quality per perturbation family of the held-out
// writings and on the evaluation set (natural model: hanzi, and digits and letters in the English
// range), the commonest characters as a finger writes them, and the time per character (mean and
// 99th percentile) in the Chinese range, also of the one 口 that a report saw typed as 囗, and the
// commonest characters and that 口 written larger and smaller and elsewhere on the frame.

#include "bench/handwriting/Peers.h"
#include "bench/support/Scale.h"
#include "handwriting/dictgen/WritingSimulator.h"
#include "tests/handwriting/UprightWritings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// How often the writings of the family the argument names come first and within ten.
template <typename Peer>
void RankWritings(benchmark::State& state, const std::vector<wrenlo::SimulatedWriting>& writings)
{
    Peer peer;
    if (!peer.Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    const auto family = uint8_t(state.range(0));
    int tried = 0, first = 0, topTen = 0;
    for (auto _ : state) {
        for (const wrenlo::SimulatedWriting& w : writings) {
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
void Quality(benchmark::State& state)
{
    RankWritings<Peer>(state, HeldOutWritings());
}

// Parts of the evaluation set.
enum Subset
{
    kHanzi,
    kLowercase,
    kUppercase,
    kDigits
};
const char* const kSubsetNames[] = {"hanzi", "lowercase", "uppercase", "digits"};

bool InSubset(uint16_t unicode, Subset subset)
{
    switch (subset) {
    case kHanzi:
        return unicode >= 0x80;
    case kLowercase:
        return unicode >= 'a' && unicode <= 'z';
    case kUppercase:
        return unicode >= 'A' && unicode <= 'Z';
    case kDigits:
        return unicode >= '0' && unicode <= '9';
    }
    return false;
}

// Wrenlo in the range the keyboard uses for the subset, pruning as given; Zinnia as it is.
template <typename Peer>
std::unique_ptr<Peer> PeerFor(Subset subset, int pruning);
template <>
std::unique_ptr<WrenloPeer> PeerFor(Subset subset, int pruning)
{
    return std::make_unique<WrenloPeer>(subset == kHanzi ? kChineseRange : kEnglishRange, pruning);
}
template <>
std::unique_ptr<ZinniaPeer> PeerFor(Subset, int)
{
    return std::make_unique<ZinniaPeer>();
}

// Arguments: the subset, and for Wrenlo whether pruning is on. Also counts the lists made of
// symbols only.
template <typename Peer>
void Evaluation(benchmark::State& state)
{
    const auto subset = Subset(state.range(0));
    const auto peer = PeerFor<Peer>(subset, int(state.range(1)));
    if (!peer->Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    int tried = 0, first = 0, topTen = 0, symbolsOnly = 0;
    for (auto _ : state) {
        for (const wrenlo::SimulatedWriting& w : EvaluationWritings()) {
            if (!InSubset(w.unicode, subset))
                continue;
            const Candidates c = peer->Recognize(w.pen);
            ++tried;
            first += !c.empty() && c[0] == w.unicode;
            topTen += std::find(c.begin(), c.end(), w.unicode) != c.end();
            symbolsOnly += !c.empty() && std::all_of(c.begin(), c.end(), [](uint16_t code) {
                return code < 0x80 && !std::isalnum(code);
            });
        }
    }
    state.SetLabel(kSubsetNames[subset]);
    state.counters["writings"] = tried;
    state.counters["top1_pct"] = 100.0 * first / std::max(tried, 1);
    state.counters["top10_pct"] = 100.0 * topTen / std::max(tried, 1);
    state.counters["symbols_only"] = symbolsOnly;
}

double ThreadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

void Summarise(std::vector<double> ms, const char* mean, const char* p99, benchmark::State& state)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    state.counters[mean] = sum / double(ms.size());
    state.counters[p99] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Argument: 0 the held-out writings, 1 the hanzi of the evaluation set.
template <typename Peer>
void TimePerCharacter(benchmark::State& state)
{
    Peer peer;
    if (!peer.Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    std::vector<wrenlo::SimulatedWriting> writings = HeldOutWritings();
    if (state.range(0) == 1) {
        writings.clear();
        for (const wrenlo::SimulatedWriting& w : EvaluationWritings()) {
            if (InSubset(w.unicode, kHanzi))
                writings.push_back(w);
        }
    }
    state.SetLabel(state.range(0) == 1 ? "evaluation" : "held-out");
    // Wall time, and the thread's processor time, which a busy machine disturbs less.
    std::vector<double> ms, cpuMs;
    size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadMilliseconds();
        benchmark::DoNotOptimize(peer.Recognize(writings[next].pen));
        cpuMs.push_back(ThreadMilliseconds() - cpuStart);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        next = (next + 1) % writings.size();
    }
    Summarise(ms, "mean_ms", "p99_ms", state);
    Summarise(cpuMs, "cpu_mean_ms", "cpu_p99_ms", state);
}

// Argument: the family of the frequent writings (7 from the medians, 8 in block style).
template <typename Peer>
void Frequent(benchmark::State& state)
{
    RankWritings<Peer>(state, FrequentWritings());
}

// One recognition of the reported 口 (points every 6 pixels) on the small screen (argument 1)
// or the large one (2); the counter says whether 口 came first.
template <typename Peer>
void MouthAsReported(benchmark::State& state)
{
    Peer peer;
    if (!peer.Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    const std::vector<int16_t> pen =
        wrenlo::test::PenInputEvery6(wrenlo::test::Mouth(), int(state.range(0)));
    Candidates c;
    std::vector<double> cpuMs;
    for (auto _ : state) {
        const double cpuStart = ThreadMilliseconds();
        c = peer.Recognize(pen);
        cpuMs.push_back(ThreadMilliseconds() - cpuStart);
        benchmark::DoNotOptimize(c);
    }
    Summarise(cpuMs, "cpu_mean_ms", "cpu_p99_ms", state);
    state.counters["mouth_first"] = !c.empty() && c[0] == 0x53E3;
}

// Arguments: the family of the frequent writings (7 from the medians, 8 in block style), the
// screen (1 small, 2 large), the size in percent of the written one and the place on the frame
// (0 about its middle, 1 top left, 2 bottom right). The 500 commonest characters written again
// there, and the reported 口 too (`mouth_first`).
template <typename Peer>
void Sizes(benchmark::State& state)
{
    Peer peer;
    if (!peer.Ready()) {
        state.SkipWithError("recogniser not ready");
        return;
    }
    const auto family = uint8_t(state.range(0));
    const int screen = int(state.range(1));
    const double scale = double(state.range(2)) / 100 * screen;
    const auto place = wrenlo::FramePlace(state.range(3));
    const QSize frame = wrenlo::test::WritingFrame(screen);
    auto written = [&](const std::vector<int16_t>& pen) {
        return wrenlo::RewrittenOnFrame(pen, scale, place, frame.width(), frame.height());
    };
    int tried = 0, first = 0, topTen = 0;
    Candidates mouth;
    for (auto _ : state) {
        for (const wrenlo::SimulatedWriting& w : FrequentWritings()) {
            if (w.family != family || tried == 500)
                continue;
            const Candidates c = peer.Recognize(written(w.pen));
            ++tried;
            first += !c.empty() && c[0] == w.unicode;
            topTen += std::find(c.begin(), c.end(), w.unicode) != c.end();
        }
        mouth = peer.Recognize(written(wrenlo::test::PenInputEvery6(wrenlo::test::Mouth(), 1)));
    }
    state.SetLabel(wrenlo::FamilyName(wrenlo::Family(family)));
    state.counters["writings"] = tried;
    state.counters["top1_pct"] = 100.0 * first / std::max(tried, 1);
    state.counters["top10_pct"] = 100.0 * topTen / std::max(tried, 1);
    state.counters["mouth_first"] = !mouth.empty() && mouth[0] == 0x53E3;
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
BENCHMARK_TEMPLATE(Evaluation, WrenloPeer)
    ->ArgsProduct({{kHanzi, kLowercase, kUppercase, kDigits}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Evaluation, ZinniaPeer)
    ->Args({kHanzi, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(TimePerCharacter, WrenloPeer)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(sondrix::bench::iterations(5000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(TimePerCharacter, ZinniaPeer)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(sondrix::bench::iterations(5000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Frequent, WrenloPeer)
    ->Arg(7)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Frequent, ZinniaPeer)
    ->Arg(7)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Sizes, WrenloPeer)
    ->ArgsProduct({{7, 8}, {1, 2}, {50, 75, 100, 125, 150}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MouthAsReported, WrenloPeer)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(sondrix::bench::iterations(2000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MouthAsReported, ZinniaPeer)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(sondrix::bench::iterations(200))
    ->Unit(benchmark::kMillisecond);

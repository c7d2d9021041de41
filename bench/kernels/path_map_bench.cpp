// The fast propagation against the reference one (reference_path_map.cpp) on a random
// cost image, seed at the centre, default radius (every pixel is expanded); then the
// cost of polling for interrupts (PollingCost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "bench_driver.hpp"
#include "heap_scratch.hpp"
#include "path_map.hpp"
#include "reference_path_map.hpp"

namespace {

constexpr double kDefaultRadius = 10000.0;

const std::vector<double>& RandomImage(int side) {
    static std::map<int, std::vector<double>> images;
    std::vector<double>& image = images[side];
    if (image.empty()) {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> cost(0.0, 1.0);
        image.resize(static_cast<std::size_t>(side) * side);
        for (double& v : image) v = cost(rng);
    }
    return image;
}

struct Steps {
    std::vector<std::int8_t> dx, dy;
    bool operator==(const Steps& other) const { return dx == other.dx && dy == other.dy; }
};

// Read the way a host's interrupt flag is read; never set.
volatile bool interrupt_pending = false;
bool InterruptPending() { return interrupt_pending; }

void Propagate(int side, Steps& out, InterruptQuery interrupt) {
    fSeededPathMap(RandomImage(side).data(), side, side, side / 2, side / 2, kDefaultRadius,
                   out.dx.data(), out.dy.data(), kHeapScratch, interrupt);
}
void RunFast(int side, Steps& out) { Propagate(side, out, nullptr); }

void RunReference(int side, Steps& out) {
    const auto s = static_cast<std::int16_t>(side), c = static_cast<std::int16_t>(side / 2);
    fSeededPathMapReference(RandomImage(side).data(), s, s, c, c, kDefaultRadius, out.dx.data(),
                            out.dy.data());
}

template <void (*Run)(int, Steps&)>
void BM_PathMap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::size_t pixels = static_cast<std::size_t>(side) * side;
    RandomImage(side);
    Steps steps{std::vector<std::int8_t>(pixels), std::vector<std::int8_t>(pixels)};
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(steps.dx.begin(), steps.dx.end(), 0);  // the host's zero-filled outputs
        std::fill(steps.dy.begin(), steps.dy.end(), 0);
        state.ResumeTiming();
        Run(side, steps);
        benchmark::ClobberMemory();
    }
    state.counters["expansions_per_s"] =
        benchmark::Counter(static_cast<double>(ExpansionLimit(kDefaultRadius, pixels)),
                           benchmark::Counter::kIsIterationInvariantRate);
    if (Run != &RunFast) {
        Steps fast{std::vector<std::int8_t>(pixels), std::vector<std::int8_t>(pixels)};
        RunFast(side, fast);
        if (!(fast == steps)) state.SkipWithError("the fast and reference outputs differ");
        state.SetLabel("output identical to the fast kernel's");
    }
}

BENCHMARK_TEMPLATE(BM_PathMap, RunFast)
    ->Name("Fast")
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PathMap, RunReference)
    ->Name("Reference")
    ->Arg(1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The propagation as the plug-in runs it, asking a query that never says stop,
// against the one without a query, whose loop carries no poll: the median over
// pairs of rounds of their time ratio, as a cost in percent. The outputs must be
// identical.
void BM_PollingCost(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::size_t pixels = static_cast<std::size_t>(side) * side;
    Steps unpolled{std::vector<std::int8_t>(pixels), std::vector<std::int8_t>(pixels)};
    Steps polled = unpolled;
    for (auto _ : state) {
        const double ratio = bench::MedianRatio(
            static_cast<int>(state.range(1)), [&] { Propagate(side, unpolled, nullptr); },
            [&] { Propagate(side, polled, &InterruptPending); });
        state.counters["cost_percent"] = (ratio - 1.0) * 100.0;
    }
    if (!(polled == unpolled)) state.SkipWithError("the polled and unpolled outputs differ");
}
BENCHMARK(BM_PollingCost)
    ->Args({1024, 10})  // side, pairs of rounds
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

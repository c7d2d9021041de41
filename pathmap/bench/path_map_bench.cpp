// The fast propagation against the literal one on a random cost image, seed at the
// centre, default radius (every pixel is expanded).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "heap_scratch.hpp"
#include "literal_path_map.hpp"
#include "path_map.hpp"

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

void RunFast(int side, Steps& out) {
    fSeededPathMap(RandomImage(side).data(), side, side, side / 2, side / 2, kDefaultRadius,
                   out.dx.data(), out.dy.data(), kHeapScratch);
}

void RunLiteral(int side, Steps& out) {
    const auto s = static_cast<std::int16_t>(side), c = static_cast<std::int16_t>(side / 2);
    fSeededPathMapLiteral(RandomImage(side).data(), s, s, c, c, kDefaultRadius, out.dx.data(),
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
        if (!(fast == steps)) state.SkipWithError("the fast and literal outputs differ");
        state.SetLabel("output identical to the fast kernel's");
    }
}

BENCHMARK_TEMPLATE(BM_PathMap, RunFast)
    ->Name("Fast")
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PathMap, RunLiteral)
    ->Name("Literal")
    ->Arg(1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

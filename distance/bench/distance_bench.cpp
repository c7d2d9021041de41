// The kernel against the reference transform of distance/tests/reference_transform.hpp (the
// baseline) on four volumes: 128^3 and 256^3, each with 100 random sources and
// with half its voxels sources. Each round runs both once, in turns (the one that
// went first goes second in the next round), so that a slow spell of the shared
// machine hits both alike; the speedup of a round is baseline time / kernel time.
// Each call writes a fresh zeroed output, as a host hands it over, and the two
// outputs must be identical bit for bit in every round. Then the cost of polling
// for interrupts on the 128^3 volumes (PollingCost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench_driver.hpp"
#include "distance_transform_3d.hpp"
#include "reference_transform.hpp"

namespace {

struct Volume {
    int dims[3];
    std::vector<unsigned char> voxels;
    const char* label;
};

Volume RandomSources(int side, unsigned seed, const char* label) {
    const size_t n = size_t{1} * side * side * side;
    Volume v{{side, side, side}, std::vector<unsigned char>(n, 0), label};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(1, side - 2);
    for (int s = 0; s < 100; ++s) {
        const size_t i = coordinate(rng), j = coordinate(rng), k = coordinate(rng);
        v.voxels[i + side * (j + side * k)] = 1;
    }
    return v;
}

Volume HalfSources(int side, const char* label) {
    const size_t n = size_t{1} * side * side * side;
    Volume v{{side, side, side}, std::vector<unsigned char>(n), label};
    std::mt19937 rng(2025);
    for (auto& x : v.voxels) x = rng() & 1;
    return v;
}

// Made on first use: 0 and 1 at 128^3, 2 and 3 at 256^3.
const Volume& Get(int which) {
    static const Volume volumes[] = {
        RandomSources(128, 2023, "128^3, 100 sources"), HalfSources(128, "128^3, 50%"),
        RandomSources(256, 2024, "256^3, 100 sources"), HalfSources(256, "256^3, 50%")};
    return volumes[which];
}

// The host's output: zeroed pages that nothing has touched yet.
struct Output {
    explicit Output(size_t n) : data(static_cast<double*>(std::calloc(n, sizeof(double)))) {
        if (!data) throw std::bad_alloc();
    }
    ~Output() { std::free(data); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    double* data;
};

void RunKernel(const Volume& v, double* out) {
    DistanceTransform3D<unsigned char, double>(v.voxels.data(), out, v.dims);
}

// Read the way a host's interrupt flag is read; never set.
volatile bool interrupt_pending = false;
bool InterruptPending() { return interrupt_pending; }

// The kernel as the plug-in runs it: asking a query that never says stop.
void RunPolled(const Volume& v, double* out) {
    DistanceTransform3D<unsigned char, double>(v.voxels.data(), out, v.dims, &InterruptPending);
}

// The reference transform with a heap large enough for any volume: at n entries
// the half-source volume would overflow it.
void RunBaseline(const Volume& v, double* out) {
    reference::Transform(v.voxels.data(), out, v.dims, reference::UnlimitedCapacity(v.dims));
}

double Seconds(void (*run)(const Volume&, double*), const Volume& v, double* out) {
    return bench::Seconds([&] {
        run(v, out);
        benchmark::ClobberMemory();
    });
}

// The reported time is the kernel's; the counters give the other side's median
// and the least and the median speedup (other / kernel) over the rounds.
void BM_KernelAgainst(benchmark::State& state, void (*kernel)(const Volume&, double*),
                      void (*other)(const Volume&, double*)) {
    const Volume& v = Get(static_cast<int>(state.range(0)));
    const size_t n = v.voxels.size();
    std::vector<double> kernel_s, other_s, speedup;
    for (auto _ : state) {
        Output k(n), o(n);
        const bool kernel_first = kernel_s.size() % 2 == 0;
        if (kernel_first) kernel_s.push_back(Seconds(kernel, v, k.data));
        other_s.push_back(Seconds(other, v, o.data));
        if (!kernel_first) kernel_s.push_back(Seconds(kernel, v, k.data));
        speedup.push_back(other_s.back() / kernel_s.back());
        state.SetIterationTime(kernel_s.back());
        if (std::memcmp(k.data, o.data, n * sizeof(double)) != 0) {
            state.SkipWithError("the two outputs differ");
            break;
        }
    }
    if (speedup.empty()) return;
    state.counters["other_ms"] = 1e3 * bench::Median(other_s);
    state.counters["kernel_ms"] = 1e3 * bench::Median(kernel_s);
    state.counters["speedup_min"] = *std::min_element(speedup.begin(), speedup.end());
    state.counters["speedup_median"] = bench::Median(speedup);
    state.SetLabel(v.label);
}

void Rounds(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A 256^3 round of the baseline takes up to half a minute.
BENCHMARK_CAPTURE(BM_KernelAgainst, Baseline, RunKernel, RunBaseline)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(9)
    ->Apply(Rounds);
BENCHMARK_CAPTURE(BM_KernelAgainst, Baseline, RunKernel, RunBaseline)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(5)
    ->Apply(Rounds);

// The polled kernel against the one without a query, whose loops carry no poll:
// the median over pairs of rounds of their time ratio, as a cost in percent.
// Both outputs must be identical bit for bit.
void BM_PollingCost(benchmark::State& state) {
    const Volume& v = Get(static_cast<int>(state.range(0)));
    std::vector<double> a(v.voxels.size(), 0.0), b(v.voxels.size(), 0.0);
    const auto unpolled = [&] { RunKernel(v, a.data()); };
    const auto polled = [&] { RunPolled(v, b.data()); };
    for (auto _ : state) {
        const double ratio = bench::MedianRatio(static_cast<int>(state.range(1)), unpolled, polled);
        state.counters["cost_percent"] = (ratio - 1.0) * 100.0;
        benchmark::ClobberMemory();
    }
    if (std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) != 0) {
        state.SkipWithError("polled and unpolled outputs differ");
    }
    state.SetLabel(v.label);
}
BENCHMARK(BM_PollingCost)
    ->Args({1, 6})  // volume, pairs of rounds
    ->Args({0, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// The kernel against the plain transcription of the heap and the march (the
// baseline), on a 256^3 volume with 100 random sources and on a 128^3 volume
// with half its voxels sources. Both must give the same output bit for bit;
// the program stops before measuring if they do not. Then the cost of polling
// for interrupts on 128^3 volumes (PollingCost).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench_driver.hpp"
#include "distance_transform_3d.hpp"
#include "reference_transform.hpp"

namespace {

struct Volume {
    int dims[3];
    std::vector<unsigned char> voxels;
};

// A side^3 volume with 100 random sources.
Volume SparseSources(int side) {
    const size_t n = side;
    Volume v{{side, side, side}, std::vector<unsigned char>(n * n * n, 0)};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> coordinate(1, side - 2);
    for (int s = 0; s < 100; ++s) {
        const size_t i = coordinate(rng), j = coordinate(rng), k = coordinate(rng);
        v.voxels[i + n * (j + n * k)] = 1;
    }
    return v;
}

Volume HalfSources() {
    Volume v{{128, 128, 128}, std::vector<unsigned char>(size_t{128} * 128 * 128)};
    std::mt19937 rng(2025);
    for (auto& x : v.voxels) x = rng() & 1;
    return v;
}

// 0: 256^3 with 100 sources, 1: 128^3 with half its voxels sources, 2: 128^3 with
// 100 sources.
const Volume& Get(int which) {
    static const Volume sparse = SparseSources(256);
    static const Volume half = HalfSources();
    static const Volume small_sparse = SparseSources(128);
    const Volume* volumes[] = {&sparse, &half, &small_sparse};
    return *volumes[which];
}

// Read the way a host's interrupt flag is read; never set.
volatile bool interrupt_pending = false;
bool InterruptPending() { return interrupt_pending; }

void RunKernel(const Volume& v, std::vector<double>& out) {
    DistanceTransform3D<unsigned char, double>(v.voxels.data(), out.data(), v.dims);
}

// The kernel as the plug-in runs it: asking a query that never says stop.
void RunPolled(const Volume& v, std::vector<double>& out) {
    DistanceTransform3D<unsigned char, double>(v.voxels.data(), out.data(), v.dims,
                                               &InterruptPending);
}

// The written algorithm with a heap large enough for any volume: at n entries
// the half-source volume would overflow it.
void RunBaseline(const Volume& v, std::vector<double>& out) {
    reference::Transform(v.voxels.data(), out.data(), v.dims, reference::UnlimitedCapacity(v.dims));
}

void CheckIdentical() {
    for (int which = 0; which < 3; ++which) {
        const Volume& v = Get(which);
        std::vector<double> a(v.voxels.size(), 0.0), b(v.voxels.size(), 0.0),
            c(v.voxels.size(), 0.0);
        RunKernel(v, a);
        RunBaseline(v, b);
        RunPolled(v, c);
        const size_t bytes = a.size() * sizeof(double);
        if (std::memcmp(a.data(), b.data(), bytes) != 0 ||
            std::memcmp(a.data(), c.data(), bytes) != 0) {
            std::fprintf(stderr, "kernel, baseline and polled kernel differ on volume %d\n", which);
            std::exit(1);
        }
    }
}

template <void (*Run)(const Volume&, std::vector<double>&)>
void BM_Transform(benchmark::State& state) {
    const Volume& v = Get(static_cast<int>(state.range(0)));
    std::vector<double> out(v.voxels.size(), 0.0);
    for (auto _ : state) {
        Run(v, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.voxels.size()));
    state.SetLabel(state.range(0) == 0 ? "256^3, 100 sources" : "128^3, 50% sources");
}

void Volumes(benchmark::internal::Benchmark* b) {
    // One transform is long enough to time; repetitions show the spread.
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    b->ReportAggregatesOnly(true);
}

BENCHMARK_TEMPLATE(BM_Transform, RunKernel)->Apply(Volumes);
BENCHMARK_TEMPLATE(BM_Transform, RunBaseline)->Apply(Volumes);

// The polled kernel against the one without a query, whose loops carry no poll:
// the median over rounds, taking turns, of their time ratio, as a cost in percent.
void BM_PollingCost(benchmark::State& state) {
    const Volume& v = Get(static_cast<int>(state.range(0)));
    std::vector<double> out(v.voxels.size(), 0.0);
    const auto unpolled = [&] { RunKernel(v, out); };
    const auto polled = [&] { RunPolled(v, out); };
    for (auto _ : state) {
        const double ratio = bench::MedianRatio(static_cast<int>(state.range(1)), unpolled, polled);
        state.counters["cost_percent"] = (ratio - 1.0) * 100.0;
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 1 ? "128^3, 50% sources" : "128^3, 100 sources");
}
BENCHMARK(BM_PollingCost)
    ->Args({1, 11})  // volume, rounds
    ->Args({2, 7})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    CheckIdentical();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

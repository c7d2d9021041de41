// The kernel against the plain transcription of the heap and the march (the
// baseline), on a 256^3 volume with 100 random sources and on a 128^3 volume
// with half its voxels sources. Both must give the same output bit for bit;
// the program stops before measuring if they do not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "distance_transform_3d.hpp"
#include "reference_transform.hpp"

namespace {

struct Volume {
    int dims[3];
    std::vector<unsigned char> voxels;
};

Volume SparseSources() {
    Volume v{{256, 256, 256}, std::vector<unsigned char>(size_t{256} * 256 * 256, 0)};
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> coordinate(1, 254);
    for (int s = 0; s < 100; ++s) {
        const size_t i = coordinate(rng), j = coordinate(rng), k = coordinate(rng);
        v.voxels[i + 256 * (j + 256 * k)] = 1;
    }
    return v;
}

Volume HalfSources() {
    Volume v{{128, 128, 128}, std::vector<unsigned char>(size_t{128} * 128 * 128)};
    std::mt19937 rng(2025);
    for (auto& x : v.voxels) x = rng() & 1;
    return v;
}

const Volume& Get(int which) {
    static const Volume sparse = SparseSources();
    static const Volume half = HalfSources();
    return which == 0 ? sparse : half;
}

void RunKernel(const Volume& v, std::vector<double>& out) {
    DistanceTransform3D<unsigned char, double>(v.voxels.data(), out.data(), v.dims);
}

// The written algorithm with a heap large enough for any volume: at n entries
// the half-source volume would overflow it.
void RunBaseline(const Volume& v, std::vector<double>& out) {
    reference::Transform(v.voxels.data(), out.data(), v.dims, reference::UnlimitedCapacity(v.dims));
}

void CheckIdentical() {
    for (int which = 0; which < 2; ++which) {
        const Volume& v = Get(which);
        std::vector<double> a(v.voxels.size(), 0.0), b(v.voxels.size(), 0.0);
        RunKernel(v, a);
        RunBaseline(v, b);
        if (std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) != 0) {
            std::fprintf(stderr, "kernel and baseline differ on volume %d\n", which);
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

}  // namespace

int main(int argc, char** argv) {
    CheckIdentical();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

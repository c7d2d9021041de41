// The kernel on a 512^3 random 0/1 volume against a memcpy of the same volume,
// the bandwidth limit, in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "binary_boundary_detection.hpp"

namespace {

constexpr int kSide = 512;
constexpr size_t kVoxels = size_t{kSide} * kSide * kSide;

const std::vector<std::uint8_t>& RandomVolume() {
    static const std::vector<std::uint8_t> volume = [] {
        std::vector<std::uint8_t> v(kVoxels);
        std::mt19937_64 rng(42);
        for (size_t i = 0; i < kVoxels; i += 64) {
            std::uint64_t bits = rng();
            for (size_t b = 0; b < 64 && i + b < kVoxels; ++b) v[i + b] = (bits >> b) & 1;
        }
        return v;
    }();
    return volume;
}

void BM_Memcpy(benchmark::State& state) {
    const auto& volume = RandomVolume();
    std::vector<std::uint8_t> out(kVoxels, 0);
    for (auto _ : state) {
        std::memcpy(out.data(), volume.data(), kVoxels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kVoxels));
}

void BM_BinaryBoundaryDetection(benchmark::State& state) {
    const auto& volume = RandomVolume();
    std::vector<std::uint8_t> mask(kVoxels, 0);
    for (auto _ : state) {
        BinaryBoundaryDetection(volume.data(), kSide, kSide, kSide, 1, mask.data());
        benchmark::DoNotOptimize(mask.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kVoxels));
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BinaryBoundaryDetection)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

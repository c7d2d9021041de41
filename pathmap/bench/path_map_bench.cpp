// The fast propagation against reference_path_map.cpp's, seed at the centre, default
// radius (every pixel is expanded), on random cost images and on a retinal
// photograph; then the cost of polling for interrupts (PollingCost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_driver.hpp"
#include "heap_scratch.hpp"
#include "path_map.hpp"
#include "reference_path_map.hpp"

namespace {

constexpr double kDefaultRadius = 10000.0;

struct Image {
    std::int64_t rows = 0, cols = 0;
    std::vector<double> values;  // column-major

    // The seed: the centre pixel, as the suite's Octave benchmark takes it.
    std::int64_t seedX() const { return (cols - 1) / 2; }
    std::int64_t seedY() const { return (rows - 1) / 2; }
};

Image RandomImage(int side) {
    Image image{side, side, std::vector<double>(static_cast<std::size_t>(side) * side)};
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> cost(0.0, 1.0);
    for (double& v : image.values) v = cost(rng);
    return image;
}

// The inverted green channel (255 - G) of scikit-image's retinal photograph, as
// the suite's Octave benchmark takes it, decoded by Debian's Python (the package
// python3-skimage brings the picture and the decoder); empty when that fails.
Image RetinaImage() {
    constexpr const char* kDecode =
        "/usr/bin/python3 -c 'import sys, numpy; from PIL import Image; "
        "g = 255.0 - numpy.asarray(Image.open(sys.argv[1]))[:, :, 1]; "
        "sys.stdout.write(\"%d %d\\n\" % g.shape); sys.stdout.flush(); "
        "sys.stdout.buffer.write(g.tobytes(order=\"F\"))' "
        "/usr/lib/python3/dist-packages/skimage/data/retina.jpg 2>/dev/null";
    Image image;
    std::FILE* pipe = popen(kDecode, "r");
    if (!pipe) return image;
    long long rows = 0, cols = 0;
    if (std::fscanf(pipe, "%lld %lld", &rows, &cols) == 2 && std::fgetc(pipe) == '\n') {
        image.values.resize(static_cast<std::size_t>(rows * cols));
        if (std::fread(image.values.data(), sizeof(double), image.values.size(), pipe) ==
            image.values.size()) {
            image.rows = rows;
            image.cols = cols;
        }
    }
    pclose(pipe);
    if (image.rows == 0) image.values.clear();
    return image;
}

// Images by the benchmark's argument: the side of a random square, or 0 for the
// retinal photograph.
const Image& ImageFor(int arg) {
    static std::map<int, Image> images;
    const auto found = images.find(arg);
    if (found != images.end()) return found->second;
    return images[arg] = arg == 0 ? RetinaImage() : RandomImage(arg);
}

struct Steps {
    std::vector<std::int8_t> dx, dy;
    bool operator==(const Steps& other) const { return dx == other.dx && dy == other.dy; }
};

// Read the way a host's interrupt flag is read; never set.
volatile bool interrupt_pending = false;
bool InterruptPending() { return interrupt_pending; }

void Propagate(const Image& image, Steps& out, base::InterruptQuery interrupt) {
    fSeededPathMap(image.values.data(), image.rows, image.cols, image.seedX(), image.seedY(),
                   kDefaultRadius, out.dx.data(), out.dy.data(), kHeapScratch, interrupt);
}
void RunFast(const Image& image, Steps& out) { Propagate(image, out, nullptr); }

void RunReference(const Image& image, Steps& out) {
    fSeededPathMapReference(
        image.values.data(), static_cast<std::int16_t>(image.rows),
        static_cast<std::int16_t>(image.cols), static_cast<std::int16_t>(image.seedX()),
        static_cast<std::int16_t>(image.seedY()), kDefaultRadius, out.dx.data(), out.dy.data());
}

Steps ZeroSteps(const Image& image) {
    const std::size_t pixels = image.values.size();
    return Steps{std::vector<std::int8_t>(pixels), std::vector<std::int8_t>(pixels)};
}

template <void (*Run)(const Image&, Steps&)>
void BM_PathMap(benchmark::State& state) {
    const Image& image = ImageFor(static_cast<int>(state.range(0)));
    if (image.values.empty()) {
        state.SkipWithError("the retinal photograph is missing (Debian package python3-skimage)");
        return;
    }
    Steps steps = ZeroSteps(image);
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(steps.dx.begin(), steps.dx.end(), 0);  // the host's zero-filled outputs
        std::fill(steps.dy.begin(), steps.dy.end(), 0);
        state.ResumeTiming();
        Run(image, steps);
        benchmark::ClobberMemory();
    }
    const auto pixels = static_cast<std::int64_t>(image.values.size());
    state.counters["expansions_per_s"] =
        benchmark::Counter(static_cast<double>(expansion_limit(kDefaultRadius, pixels)),
                           benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(state.range(0) == 0
                       ? "retina " + std::to_string(image.rows) + "x" + std::to_string(image.cols)
                       : "random");
    if (Run != &RunFast) {
        Steps fast = ZeroSteps(image);
        RunFast(image, fast);
        if (!(fast == steps)) state.SkipWithError("the fast and reference outputs differ");
        state.SetLabel("output identical to the fast kernel's");
    }
}

BENCHMARK_TEMPLATE(BM_PathMap, RunFast)
    ->Name("Fast")
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Arg(0)  // the retinal photograph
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
    const Image& image = ImageFor(static_cast<int>(state.range(0)));
    Steps unpolled = ZeroSteps(image);
    Steps polled = unpolled;
    for (auto _ : state) {
        const double ratio = bench::MedianRatio(
            static_cast<int>(state.range(1)), [&] { Propagate(image, unpolled, nullptr); },
            [&] { Propagate(image, polled, &InterruptPending); });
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

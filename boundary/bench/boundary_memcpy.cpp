// The boundary kernel against a memcpy of the same volume, the bandwidth limit.
//   boundary_memcpy <volume.u8> d0 d1 d2 label runs
// Prints the median seconds of each ("kernel", "memcpy") and the number of
// voxels the kernel marks ("marked"). Both write into memory touched beforehand.
#include <cstdint>
#include <cstring>
#include <exception>
#include <numeric>

#include "bench_driver.hpp"
#include "binary_boundary_detection.hpp"

int main(int argc, char** argv) try {
    if (argc != 7) throw std::runtime_error("usage: boundary_memcpy volume.u8 d0 d1 d2 label runs");
    const std::int32_t d0 = bench::Arg(argv, 2), d1 = bench::Arg(argv, 3), d2 = bench::Arg(argv, 4);
    const std::int32_t label = bench::Arg(argv, 5);
    const int runs = bench::Arg(argv, 6);
    const std::size_t n = std::size_t(d0) * d1 * d2;
    const auto volume = bench::ReadRaw<std::uint8_t>(argv[1], n);
    std::vector<std::uint8_t> out(n, 0), copy_out(n, 0);

    // Alternating, so that both see the same machine. The kernel only ever sets
    // bytes to 1, so repeated runs leave the same mask.
    std::vector<double> kernel, copy;
    for (int k = 0; k < runs; ++k) {
        kernel.push_back(bench::Seconds(
            [&] { BinaryBoundaryDetection(volume.data(), d0, d1, d2, label, out.data()); }));
        copy.push_back(bench::Seconds([&] { std::memcpy(copy_out.data(), volume.data(), n); }));
    }
    bench::Print("kernel", bench::Median(kernel));
    bench::Print("memcpy", bench::Median(copy));
    bench::Print("marked", std::accumulate(out.begin(), out.end(), 0.0));
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "boundary_memcpy: %s\n", e.what());
    return 1;
}

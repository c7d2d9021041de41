#include "binary_boundary_detection.hpp"

namespace {

// On Linux x86-64 the run is also compiled for AVX2 and the loader picks the
// version the processor supports (GNU ifunc); elsewhere the baseline build.
#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BOUNDARY_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BOUNDARY_VECTOR_CLONES
#endif

// One run of `count` interior voxels along the first dimension, starting at v[0].
// Branch-free so that the compiler vectorises it: every neighbour is compared,
// and a voxel's mask byte becomes 1 when marked and keeps its value otherwise.
BOUNDARY_VECTOR_CLONES
void MarkRun(const std::uint8_t* __restrict v, std::uint8_t* __restrict m, std::int64_t count,
             std::int64_t column, std::int64_t slice, std::uint8_t label, std::uint8_t opposite) {
    for (std::int64_t i = 0; i < count; ++i) {
        const bool touches = (v[i - 1] == opposite) | (v[i + 1] == opposite) |
                             (v[i - column] == opposite) | (v[i + column] == opposite) |
                             (v[i - slice] == opposite) | (v[i + slice] == opposite);
        const std::uint8_t marked = (v[i] == label) & touches;
        const std::uint8_t keep = static_cast<std::uint8_t>(marked - 1);  // 0xFF unless marked
        m[i] = static_cast<std::uint8_t>((m[i] & keep) | marked);
    }
}

}  // namespace

void BinaryBoundaryDetection(const std::uint8_t* volume, std::int32_t width, std::int32_t height,
                             std::int32_t depth, std::int32_t label, std::uint8_t* mask) {
    if (label < 0 || label > 255 || width < 3 || height < 3 || depth < 3) return;
    const std::uint8_t opposite = label == 0 ? 1 : 0;
    const std::int64_t column = height;
    const std::int64_t slice = column * width;
    const std::int64_t run = height - 2;
    for (std::int64_t k = 1; k < depth - 1; ++k) {
        for (std::int64_t j = 1; j < width - 1; ++j) {
            const std::int64_t start = 1 + j * column + k * slice;
            MarkRun(volume + start, mask + start, run, column, slice,
                    static_cast<std::uint8_t>(label), opposite);
        }
    }
}

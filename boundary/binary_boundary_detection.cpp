#include "binary_boundary_detection.hpp"

#include <algorithm>

#include "addressable.hpp"

namespace {

// On Linux x86-64 the run is also compiled for AVX2 and the loader picks the
// version the processor supports (GNU ifunc); elsewhere the baseline build.
#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BOUNDARY_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BOUNDARY_VECTOR_CLONES
#endif

// `count` voxels from v[0]. Branch-free so that the compiler vectorises it: every
// neighbour is compared, and a voxel's mask byte becomes 1 when marked and keeps
// its value otherwise, so marking a voxel twice leaves the same byte.
[[gnu::always_inline]] inline void MarkVoxels(const std::uint8_t* __restrict v,
                                              std::uint8_t* __restrict m, std::int64_t count,
                                              std::int64_t column, std::int64_t slice,
                                              std::uint8_t label, std::uint8_t opposite) {
    for (std::int64_t i = 0; i < count; ++i) {
        const bool touches = (v[i - 1] == opposite) | (v[i + 1] == opposite) |
                             (v[i - column] == opposite) | (v[i + column] == opposite) |
                             (v[i - slice] == opposite) | (v[i + slice] == opposite);
        const std::uint8_t marked = (v[i] == label) & touches;
        const std::uint8_t keep = static_cast<std::uint8_t>(marked - 1);  // 0xFF unless marked
        m[i] = static_cast<std::uint8_t>((m[i] & keep) | marked);
    }
}

// Voxels in one block of a run: a whole AVX2 vector of bytes.
constexpr std::int64_t kBlock = 32;

// One run of `count` interior voxels along the first dimension, starting at v[0],
// in whole blocks. The last block ends at the run's end and overlaps the one
// before, so the run's tail is marked at vector width too, not voxel by voxel
// (a run of 510 voxels would otherwise leave 14 to a scalar loop that costs
// as much as the 480 before them).
BOUNDARY_VECTOR_CLONES
void MarkRun(const std::uint8_t* __restrict v, std::uint8_t* __restrict m, std::int64_t count,
             std::int64_t column, std::int64_t slice, std::uint8_t label, std::uint8_t opposite) {
    if (count < kBlock) {
        MarkVoxels(v, m, count, column, slice, label, opposite);
        return;
    }
    std::int64_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        MarkVoxels(v + i, m + i, kBlock, column, slice, label, opposite);
    }
    if (i < count) {
        const std::int64_t last = count - kBlock;
        MarkVoxels(v + last, m + last, kBlock, column, slice, label, opposite);
    }
}

// Voxels examined between two questions to the interrupt query, and the longest
// piece of a run marked in one go, so that a single long run is polled too: a
// millisecond of work or a few.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 20;

// Every run of interior voxels, in increasing linear index. False when the poll
// says stop. Not inlined, so that each kind of poll is compiled on its own.
template <class Poll>
[[gnu::noinline]] bool MarkAll(const std::uint8_t* volume, std::int64_t height, std::int64_t width,
                               std::int64_t depth, std::uint8_t label, std::uint8_t* mask,
                               Poll poll) {
    const std::uint8_t opposite = label == 0 ? 1 : 0;
    const std::int64_t column = height;
    const std::int64_t slice = column * width;
    const std::int64_t run = height - 2;
    for (std::int64_t k = 1; k < depth - 1; ++k) {
        for (std::int64_t j = 1; j < width - 1; ++j) {
            const std::int64_t start = 1 + j * column + k * slice;
            for (std::int64_t done = 0; done < run; done += kPollPeriod) {
                const std::int64_t count = std::min(run - done, kPollPeriod);
                MarkRun(volume + start + done, mask + start + done, count, column, slice, label,
                        opposite);
                if (poll.should_stop(count)) return false;
            }
        }
    }
    return true;
}

}  // namespace

bool BinaryBoundaryDetection(const std::uint8_t* volume, std::int32_t height, std::int32_t width,
                             std::int32_t depth, std::int32_t label, std::uint8_t* mask,
                             kernelkit::InterruptQuery interrupt) {
    if (label < 0 || label > 255 || height < 3 || width < 3 || depth < 3) return true;
    kernelkit::require_addressable(1, height, width, depth);
    return kernelkit::with_interrupt_poll(interrupt, kPollPeriod, [&](auto poll) {
        return MarkAll(volume, height, width, depth, static_cast<std::uint8_t>(label), mask, poll);
    });
}

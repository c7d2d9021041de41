#include "binary_boundary_detection.hpp"

#include <algorithm>

#include "addressable.hpp"

namespace {

// On Linux x86-64 the runs are also compiled for AVX2 and (GCC 11 and later)
// AVX-512, and the loader picks the version the processor supports (GNU ifunc);
// elsewhere the baseline build. Every version computes the same bytes: the
// operation is integer logic.
#if defined(__linux__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#if __GNUC__ >= 11
#define BOUNDARY_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define BOUNDARY_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#else
#define BOUNDARY_VECTOR_CLONES
#endif

// Whether voxel i has a face neighbour holding kOpposite, as 0 or 1. For 0 (every
// label but 0) the least of the six neighbours is 0: one vector minimum a
// neighbour, where comparing each with 0 takes a comparison and an or.
template <std::uint8_t kOpposite>
[[gnu::always_inline]] inline std::uint8_t touches(const std::uint8_t* __restrict v, std::int64_t i,
                                                   std::int64_t column, std::int64_t slice) {
    if constexpr (kOpposite == 0) {
        const std::uint8_t along = std::min(v[i - 1], v[i + 1]);
        const std::uint8_t across = std::min(v[i - column], v[i + column]);
        const std::uint8_t between = std::min(v[i - slice], v[i + slice]);
        return std::min(along, std::min(across, between)) == 0;
    } else {
        return (v[i - 1] == 1) | (v[i + 1] == 1) | (v[i - column] == 1) | (v[i + column] == 1) |
               (v[i - slice] == 1) | (v[i + slice] == 1);
    }
}

// `count` voxels from v[0]. Branch-free so that the compiler vectorises it: a
// voxel's mask byte becomes 1 when marked and keeps its value otherwise, so
// marking a voxel twice leaves the same byte.
template <std::uint8_t kOpposite>
[[gnu::always_inline]] inline void mark_voxels(const std::uint8_t* __restrict v,
                                               std::uint8_t* __restrict m, std::int64_t count,
                                               std::int64_t column, std::int64_t slice,
                                               std::uint8_t label) {
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t marked = (v[i] == label) & touches<kOpposite>(v, i, column, slice);
        const std::uint8_t keep = static_cast<std::uint8_t>(marked - 1);  // 0xFF unless marked
        m[i] = static_cast<std::uint8_t>((m[i] & keep) | marked);
    }
}

// Voxels in one block of a run: a whole AVX-512 vector of bytes.
constexpr std::int64_t kBlock = 64;

// One run of `count` interior voxels along the first dimension, starting at v[0],
// in whole blocks. The last block ends at the run's end and overlaps the one
// before, so the run's tail is marked at vector width too, not voxel by voxel
// (a run of 510 voxels would otherwise leave 62 to a scalar loop that costs
// as much as the 448 before them).
template <std::uint8_t kOpposite>
[[gnu::always_inline]] inline void mark_run(const std::uint8_t* __restrict v,
                                            std::uint8_t* __restrict m, std::int64_t count,
                                            std::int64_t column, std::int64_t slice,
                                            std::uint8_t label) {
    if (count < kBlock) {
        mark_voxels<kOpposite>(v, m, count, column, slice, label);
        return;
    }
    std::int64_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        mark_voxels<kOpposite>(v + i, m + i, kBlock, column, slice, label);
    }
    if (i < count) {
        const std::int64_t last = count - kBlock;
        mark_voxels<kOpposite>(v + last, m + last, kBlock, column, slice, label);
    }
}

// `runs` runs of `count` voxels, one a column from v[0] on. One call marks many
// runs, so that the version chosen at load time is called once for all of them.
BOUNDARY_VECTOR_CLONES
void mark_runs(const std::uint8_t* __restrict v, std::uint8_t* __restrict m, std::int64_t runs,
               std::int64_t count, std::int64_t column, std::int64_t slice, std::uint8_t label) {
    for (std::int64_t r = 0; r < runs; ++r, v += column, m += column) {
        if (label == 0) {
            mark_run<1>(v, m, count, column, slice, label);
        } else {
            mark_run<0>(v, m, count, column, slice, label);
        }
    }
}

// Voxels examined between two questions to the interrupt query, and the longest
// piece of a run marked in one go, so that a single long run is polled too: a
// millisecond of work or a few.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 20;

// Every run of interior voxels, in increasing linear index: in each slice, as many
// runs at a time as make a poll period, or a run in pieces of one. False when the
// poll says stop. Not inlined, so that each kind of poll is compiled on its own.
template <class Poll>
[[gnu::noinline]] bool mark_all(const std::uint8_t* volume, std::int64_t height, std::int64_t width,
                                std::int64_t depth, std::uint8_t label, std::uint8_t* mask,
                                Poll poll) {
    const std::int64_t column = height;
    const std::int64_t slice = column * width;
    const std::int64_t run = height - 2;
    const std::int64_t together = std::max<std::int64_t>(kPollPeriod / run, 1);
    for (std::int64_t k = 1; k < depth - 1; ++k) {
        for (std::int64_t j = 1; j < width - 1; j += together) {
            const std::int64_t runs = std::min(together, width - 1 - j);
            const std::int64_t start = 1 + j * column + k * slice;
            for (std::int64_t done = 0; done < run; done += kPollPeriod) {
                const std::int64_t count = std::min(run - done, kPollPeriod);
                mark_runs(volume + start + done, mask + start + done, runs, count, column, slice,
                          label);
                if (poll.should_stop(runs * count)) return false;
            }
        }
    }
    return true;
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool BinaryBoundaryDetection(const std::uint8_t* volume, std::int32_t height, std::int32_t width,
                             std::int32_t depth, std::int32_t label, std::uint8_t* mask,
                             base::InterruptQuery interrupt) {
    if (label < 0 || label > 255 || height < 3 || width < 3 || depth < 3) return true;
    base::require_addressable(1, height, width, depth);
    return base::with_interrupt_poll(interrupt, kPollPeriod, [&](auto poll) {
        return mark_all(volume, height, width, depth, static_cast<std::uint8_t>(label), mask, poll);
    });
}

#include "distance_transform_3d.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "addressable.hpp"
#include "binary_heap.hpp"
#include "huge_pages.hpp"
#include "scratch.hpp"

namespace {

enum VoxelState : unsigned char {
    Frozen = 0,  // distance final; the only state read by a neighbour's update
    Queued = 1,  // non-source interior voxel with entries in the heap
    Far = 2,     // non-source interior voxel not yet queued
    Border = 3,  // never examined, queued or written
    Source = 4,  // interior voxel holding 1, in the heap with priority 0
};

// Stands for a side whose neighbour is not final; a final distance equal to it
// counts as missing too.
constexpr double kMissing = 1e7;

// Voxels scanned or heap entries extracted between two questions to the interrupt
// query: at most a few tens of milliseconds of work, less on most volumes.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 14;

struct Geometry {
    std::int64_t d0, d1, d2;
    std::int64_t axis[3];  // index steps along x, y, z
};

// The most entries the march ever queues: every source once, every other
// interior voxel at most once per face neighbour made final.
std::int64_t HeapBound(const Geometry& g) { return 6 * (g.d0 - 2) * (g.d1 - 2) * (g.d2 - 2) + 1; }

// The heap of the march, in a page block that starts small and doubles whenever
// the heap fills, up to the bound: the address space it takes follows the
// entries it holds. A growth moves pages, never entries, so the extraction order
// does not depend on the capacity, and no growth holds up the march for long.
// The root lies 16 bytes past a page's start: with 16-byte entries each pair of
// siblings (2i+1, 2i+2) then shares one 64-byte line, and a sift step reads
// both children with one miss.
template <class TDistance>
class MarchHeap {
    using Heap = CBinaryHeapMinSort<std::int64_t, TDistance>;
    using Entry = typename Heap::SHeapEntry;
    static_assert(sizeof(Entry) == 16, "siblings share a line at 16 bytes each");
    static constexpr std::size_t kRootOffset = 16;
    // Entries in the first block, and the least growth taken when the system
    // refuses a doubling: 64 KiB.
    static constexpr std::int64_t kStep = 4095;

public:
    explicit MarchHeap(std::int64_t bound)
        : bound_(bound),
          block_(Bytes(std::min(bound, kStep)), Bytes(std::min(bound, kMostEntries))),
          heap_(Entries(), Slots()) {}

    void Insert(std::int64_t key, TDistance value) {
        if (heap_.IsFull()) Grow();
        heap_.Insert(key, value);
    }
    bool Extract(std::int64_t* key, TDistance* value) { return heap_.Extract(key, value); }

private:
    // Half the address space: a 32-bit process has no room for more, and its
    // size_t could not count the bytes of a bound near a 64-bit volume's.
    static constexpr std::int64_t kMostEntries =
        static_cast<std::int64_t>(std::numeric_limits<std::size_t>::max() / 2 / sizeof(Entry));

    // The block for `entries`; std::bad_alloc past kMostEntries, rather than a
    // size cut short that would leave a growing heap without room.
    static std::size_t Bytes(std::int64_t entries) {
        if (entries > kMostEntries) throw std::bad_alloc();
        return kRootOffset + static_cast<std::size_t>(entries) * sizeof(Entry);
    }
    Entry* Entries() const {
        return reinterpret_cast<Entry*>(static_cast<unsigned char*>(block_.data()) + kRootOffset);
    }
    std::int64_t Slots() const {
        return static_cast<std::int64_t>((block_.size() - kRootOffset) / sizeof(Entry));
    }

    // Never called at the bound, which no heap passes. When the system refuses
    // the doubling, the least growth that lets the march go on; std::bad_alloc
    // when that too cannot be had.
    void Grow() {
        const std::int64_t capacity = heap_.Capacity();
        try {
            block_.Grow(Bytes(std::min(2 * capacity, bound_)));
        } catch (const std::bad_alloc&) {
            block_.Grow(Bytes(std::min(capacity + kStep, bound_)));
        }
        heap_.Rebase(Entries(), Slots());
    }

    std::int64_t bound_;
    kernelkit::PageBlock block_;
    Heap heap_;
};

// What the scan and the march work in: the heap, then a state byte per voxel
// with huge pages advised.
template <class TDistance>
class Scratch {
public:
    Scratch(std::size_t voxels, std::int64_t heap_bound)
        : heap_(heap_bound), state_(voxels, voxels) {
        kernelkit::advise_huge_pages(state_.data(), voxels);
    }

    unsigned char* state() const { return static_cast<unsigned char*>(state_.data()); }
    MarchHeap<TDistance>& heap() { return heap_; }

private:
    MarchHeap<TDistance> heap_;
    kernelkit::PageBlock state_;
};

// The first-order update of a voxel from its final face neighbours: the larger
// root of sum over the contributing axes of (u - m)^2 = 1, where m is the
// nearer final neighbour on that axis. The operation order is part of the result.
// Declared inline so that it stays inlined into the march with and without a poll.
template <class TDistance>
inline TDistance LocalUpdate(const TDistance* distance, const unsigned char* state,
                             std::int64_t idx, const std::int64_t (&axis)[3]) {
    TDistance a = 0.0, b = 0.0, c = -1.0;
    for (const std::int64_t step : axis) {
        const TDistance lo = state[idx - step] == Frozen ? distance[idx - step] : kMissing;
        const TDistance hi = state[idx + step] == Frozen ? distance[idx + step] : kMissing;
        const TDistance m = std::min(lo, hi);
        if (m != kMissing) {
            a = a + 1.0;
            b = b + (-2.0 * m);
            c = c + m * m;
        }
    }
    const TDistance disc = (-4.0 * a) * c + b * b;
    return disc > 0 ? ((std::sqrt(disc) - b) * 0.5) / a : 0.0;
}

// Fills the state array with Border a slice at a time, asking the poll before
// each slice: a volume of billions of voxels takes seconds to fill. False when
// the poll says stop.
template <class Poll>
bool FillBorder(unsigned char* state, std::size_t n, Poll poll) {
    constexpr std::size_t kSlice = std::size_t{16} << 20;
    for (std::size_t at = 0; at < n; at += kSlice) {
        if (poll.should_stop(kPollPeriod)) return false;
        std::memset(state + at, Border, std::min(kSlice, n - at));
    }
    return true;
}

// Marks interior voxels Source (queued with priority 0, distance 0) or Far, in
// increasing linear index; the border keeps its initial state. False when the
// poll says stop.
template <class TVoxel, class TDistance, class Poll>
bool Scan(const TVoxel* volume, TDistance* distance, unsigned char* state, const Geometry& g,
          MarchHeap<TDistance>& heap, Poll poll) {
    for (std::int64_t k = 1; k < g.d2 - 1; ++k) {
        for (std::int64_t j = 1; j < g.d1 - 1; ++j) {
            const std::int64_t row = j * g.d0 + k * g.axis[2];
            for (std::int64_t idx = row + 1; idx < row + g.d0 - 1; ++idx) {
                if (poll.should_stop()) return false;
                if (volume[idx] == 1) {
                    heap.Insert(idx, 0.0);
                    distance[idx] = 0.0;
                    state[idx] = Source;
                } else {
                    state[idx] = Far;
                }
            }
        }
    }
    return true;
}

// Makes voxels final in heap order, dropping stale entries, and queues the
// neighbours of each one with its distance plus 1. False when the poll says stop.
// The poll is taken by value, here and in the scan: a count of the loop's own,
// which no store through the state array can alias, stays in a register.
template <class TDistance, class Poll>
bool March(TDistance* distance, unsigned char* state, const Geometry& g, MarchHeap<TDistance>& heap,
           Poll poll) {
    const std::int64_t steps[6] = {-1, 1, -g.axis[1], g.axis[1], -g.axis[2], g.axis[2]};
    std::int64_t idx;
    TDistance priority;
    while (heap.Extract(&idx, &priority)) {
        if (poll.should_stop()) return false;
        const unsigned char s = state[idx];
        if (s == Frozen) continue;
        const TDistance d = s == Source ? 0.0 : LocalUpdate(distance, state, idx, g.axis);
        distance[idx] = d;
        state[idx] = Frozen;
        for (const std::int64_t step : steps) {
            const std::int64_t nb = idx + step;
            if (state[nb] == Far || state[nb] == Queued) {
                heap.Insert(nb, d + 1.0);
                state[nb] = Queued;
            }
        }
    }
    return true;
}

// The scan and the march with one kind of poll, taking and releasing the scratch.
// Not inlined, so that each kind is compiled on its own: the one without a poll
// gets exactly the plain loops.
template <class TVoxel, class TDistance, class Poll>
[[gnu::noinline]] bool Transform(const TVoxel* volume, TDistance* distance, const Geometry& g,
                                 std::size_t n, Poll poll) {
    Scratch<TDistance> scratch(n, HeapBound(g));
    return FillBorder(scratch.state(), n, poll) &&
           Scan(volume, distance, scratch.state(), g, scratch.heap(), poll) &&
           March(distance, scratch.state(), g, scratch.heap(), poll);
}

}  // namespace

template <class TVoxel, class TDistance>
bool DistanceTransform3D(const TVoxel* volume, TDistance* distance, const int* dims,
                         kernelkit::InterruptQuery interrupt) {
    const std::int64_t d0 = dims[0], d1 = dims[1], d2 = dims[2];
    if (d0 < 3 || d1 < 3 || d2 < 3) return true;  // no interior voxel
    const std::size_t n = kernelkit::addressable_count(sizeof(TDistance), d0, d1, d2);
    const Geometry g{d0, d1, d2, {1, d0, d0 * d1}};

    kernelkit::advise_huge_pages(distance, n * sizeof(TDistance));
    return kernelkit::with_interrupt_poll(
        interrupt, kPollPeriod, [&](auto poll) { return Transform(volume, distance, g, n, poll); });
}

template bool DistanceTransform3D<unsigned char, double>(const unsigned char*, double*, const int*,
                                                         kernelkit::InterruptQuery);

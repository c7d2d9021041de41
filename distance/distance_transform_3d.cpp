#include "distance_transform_3d.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "binary_heap.hpp"
#include "huge_pages.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define DISTANCE_RESERVES_ADDRESS_SPACE 1
#endif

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

template <class TDistance>
using HeapEntry = typename CBinaryHeapMinSort<int, TDistance>::SHeapEntry;

// The most entries the march ever queues: every source once, every other
// interior voxel at most once per face neighbour made final.
int HeapBound(const int* dims) {
    const std::int64_t interior = std::int64_t{dims[0] - 2} * (dims[1] - 2) * (dims[2] - 2);
    return static_cast<int>(std::min<std::int64_t>(6 * interior + 1, INT_MAX));
}

#ifdef DISTANCE_RESERVES_ADDRESS_SPACE

// Transparent huge pages come in blocks of 2 MiB where the base page is 4 KiB.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::uintptr_t RoundUp(std::uintptr_t x, std::uintptr_t to) { return (x + to - 1) / to * to; }

// Address space without memory behind it: a page becomes resident when it is
// first written, so what the march never reaches costs nothing.
class Reservation {
public:
    explicit Reservation(std::size_t bytes) : bytes_(bytes), base_(Map(bytes)) {}
    ~Reservation() { munmap(base_, bytes_); }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

    unsigned char* data() const { return static_cast<unsigned char*>(base_); }

private:
    static void* Map(std::size_t bytes) {
        int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_NORESERVE
        flags |= MAP_NORESERVE;  // no swap set aside for the pages never touched
#endif
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return p;
    }

    std::size_t bytes_;
    void* base_;
};

// The heap of the march over storage with room for every entry it can ever
// hold, so it never grows.
template <class TDistance>
class MarchHeap {
public:
    MarchHeap(HeapEntry<TDistance>* storage, int bound) : heap_(storage, bound) {}

    // Full only when the bound was cut to INT_MAX entries: the count is 32-bit.
    void Insert(int key, TDistance value) {
        if (heap_.IsFull()) throw std::bad_alloc();
        heap_.Insert(key, value);
    }
    bool Extract(int* key, TDistance* value) { return heap_.Extract(key, value); }

private:
    CBinaryHeapMinSort<int, TDistance> heap_;
};

// The march's scratch in one reservation: the state array from a huge-page
// boundary, with huge pages advised, then the heap at its bound. The heap's
// position 0 lies 16 bytes past a cache line's start: with 16-byte entries each
// pair of siblings (2i+1, 2i+2) then shares one 64-byte line, and a sift step
// reads both children with one miss.
template <class TDistance>
class Scratch {
    using Entry = HeapEntry<TDistance>;
    static_assert(sizeof(Entry) == 16, "siblings share a line at 16 bytes each");
    static constexpr std::size_t kRootOffset = 16;

public:
    Scratch(int voxels, int heap_bound)
        : memory_(kHugePage + StateBytes(voxels) + kRootOffset +
                  static_cast<std::size_t>(heap_bound) * sizeof(Entry)),
          state_(AtHugePage(memory_.data())),
          heap_(reinterpret_cast<Entry*>(state_ + StateBytes(voxels) + kRootOffset), heap_bound) {
        mexgate::AdviseHugePages(state_, static_cast<std::size_t>(voxels));
    }

    unsigned char* state() const { return state_; }
    MarchHeap<TDistance>& heap() { return heap_; }

private:
    static std::size_t StateBytes(int voxels) {
        return RoundUp(static_cast<std::uintptr_t>(voxels), kHugePage);
    }
    static unsigned char* AtHugePage(unsigned char* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return p + (RoundUp(address, kHugePage) - address);
    }

    Reservation memory_;
    unsigned char* state_;
    MarchHeap<TDistance> heap_;
};

#else

// First capacity of the march's heap; it doubles whenever it fills.
constexpr int kInitialCapacity = 1024;

// Where address space cannot be reserved without committing memory, the heap
// starts small and doubles whenever it fills, up to the bound. Growing copies
// the array, so the extraction order does not depend on the capacity.
template <class TDistance>
class MarchHeap {
public:
    explicit MarchHeap(int bound) : heap_(std::min(bound, kInitialCapacity)), bound_(bound) {}

    void Insert(int key, TDistance value) {
        if (heap_.IsFull()) Grow();
        heap_.Insert(key, value);
    }
    bool Extract(int* key, TDistance* value) { return heap_.Extract(key, value); }

private:
    // Full at the bound only when it was cut to INT_MAX entries: the count is 32-bit.
    void Grow() {
        const int capacity = heap_.Capacity();
        if (capacity == bound_) throw std::bad_alloc();
        heap_.Grow(capacity > bound_ / 2 ? bound_ : 2 * capacity);
    }

    CBinaryHeapMinSort<int, TDistance> heap_;
    int bound_;
};

// The state array from the process heap and the growing heap.
template <class TDistance>
class Scratch {
public:
    Scratch(int voxels, int heap_bound)
        : state_(new unsigned char[static_cast<std::size_t>(voxels)]), heap_(heap_bound) {}

    unsigned char* state() const { return state_.get(); }
    MarchHeap<TDistance>& heap() { return heap_; }

private:
    std::unique_ptr<unsigned char[]> state_;
    MarchHeap<TDistance> heap_;
};

#endif

struct Geometry {
    int d0, d1, d2;
    int axis[3];  // index steps along x, y, z
};

// The first-order update of a voxel from its final face neighbours: the larger
// root of sum over the contributing axes of (u - m)^2 = 1, where m is the
// nearer final neighbour on that axis. The operation order is part of the result.
// Declared inline so that it stays inlined into the march with and without a poll.
template <class TDistance>
inline TDistance LocalUpdate(const TDistance* distance, const unsigned char* state, int idx,
                             const int (&axis)[3]) {
    TDistance a = 0.0, b = 0.0, c = -1.0;
    for (const int step : axis) {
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

// Marks interior voxels Source (queued with priority 0, distance 0) or Far, in
// increasing linear index; the border keeps its initial state. False when the
// poll says stop.
template <class TVoxel, class TDistance, class Poll>
bool Scan(const TVoxel* volume, TDistance* distance, unsigned char* state, const Geometry& g,
          MarchHeap<TDistance>& heap, Poll poll) {
    for (int k = 1; k < g.d2 - 1; ++k) {
        for (int j = 1; j < g.d1 - 1; ++j) {
            const int row = j * g.d0 + k * g.axis[2];
            for (int idx = row + 1; idx < row + g.d0 - 1; ++idx) {
                if (poll.Stop()) return false;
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
    const int steps[6] = {-1, 1, -g.axis[1], g.axis[1], -g.axis[2], g.axis[2]};
    int idx;
    TDistance priority;
    while (heap.Extract(&idx, &priority)) {
        if (poll.Stop()) return false;
        const unsigned char s = state[idx];
        if (s == Frozen) continue;
        const TDistance d = s == Source ? 0.0 : LocalUpdate(distance, state, idx, g.axis);
        distance[idx] = d;
        state[idx] = Frozen;
        for (const int step : steps) {
            const int nb = idx + step;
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
                                 int n, int heap_bound, Poll poll) {
    Scratch<TDistance> scratch(n, heap_bound);
    std::memset(scratch.state(), Border, static_cast<std::size_t>(n));
    return Scan(volume, distance, scratch.state(), g, scratch.heap(), poll) &&
           March(distance, scratch.state(), g, scratch.heap(), poll);
}

}  // namespace

template <class TVoxel, class TDistance>
bool DistanceTransform3D(const TVoxel* volume, TDistance* distance, const int* dims,
                         InterruptQuery interrupt) {
    const int d0 = dims[0], d1 = dims[1], d2 = dims[2];
    if (d0 < 3 || d1 < 3 || d2 < 3) return true;  // no interior voxel
    if (!DistanceTransform3DFits(dims)) throw std::length_error("volume of 2^31 voxels or more");
    const int n = d0 * d1 * d2;
    const Geometry g{d0, d1, d2, {1, d0, d0 * d1}};

    mexgate::AdviseHugePages(distance, static_cast<std::size_t>(n) * sizeof(TDistance));
    const int heap_bound = HeapBound(dims);
    return WithInterruptPoll(interrupt, kPollPeriod, [&](auto poll) {
        return Transform(volume, distance, g, n, heap_bound, poll);
    });
}

template bool DistanceTransform3D<unsigned char, double>(const unsigned char*, double*, const int*,
                                                         InterruptQuery);

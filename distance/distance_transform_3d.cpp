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

// First capacity of the march's heap; it doubles whenever it fills.
constexpr int kInitialCapacity = 1024;

// Voxels scanned or heap entries extracted between two questions to the interrupt
// query: at most a few tens of milliseconds of work, less on most volumes.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 14;

// The heap of the march, without a capacity limit. Densely scattered sources
// can queue up to six entries per voxel, far more than one per voxel, so a full
// heap is replaced by one of twice the capacity.
// Re-inserting a heap-ordered array in array order moves no entry (no entry is
// strictly less than its parent), so the new array equals the old one and the
// extraction order does not depend on the capacity.
template <class TDistance>
class GrowingHeap {
    using Heap = CBinaryHeapMinSort<int, TDistance>;

public:
    explicit GrowingHeap(int capacity) : heap_(std::make_unique<Heap>(capacity)) {}

    void Insert(int key, TDistance value) {
        if (heap_->IsFull()) Grow();
        heap_->Insert(key, value);
    }
    bool Extract(int* key, TDistance* value) { return heap_->Extract(key, value); }

private:
    // The count is a 32-bit integer: beyond INT_MAX entries the heap cannot be had.
    void Grow() {
        const int capacity = heap_->Capacity();
        if (capacity == INT_MAX) throw std::bad_alloc();
        const int larger = capacity > INT_MAX / 2 ? INT_MAX : 2 * capacity;
        auto grown = std::make_unique<Heap>(larger);
        for (int i = 0; i < heap_->Count(); ++i)
            grown->Insert(heap_->At(i).key, heap_->At(i).value);
        heap_ = std::move(grown);
    }

    std::unique_ptr<Heap> heap_;
};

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
          GrowingHeap<TDistance>& heap, Poll& poll) {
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
template <class TDistance, class Poll>
bool March(TDistance* distance, unsigned char* state, const Geometry& g,
           GrowingHeap<TDistance>& heap, Poll& poll) {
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
                                 int n, Poll poll) {
    GrowingHeap<TDistance> heap(std::min(n, kInitialCapacity));
    const auto voxels = static_cast<std::size_t>(n);
    std::unique_ptr<unsigned char[]> state(new unsigned char[voxels]);
    std::memset(state.get(), Border, voxels);
    return Scan(volume, distance, state.get(), g, heap, poll) &&
           March(distance, state.get(), g, heap, poll);
}

}  // namespace

template <class TVoxel, class TDistance>
bool DistanceTransform3D(const TVoxel* volume, TDistance* distance, const int* dims,
                         InterruptQuery interrupt) {
    const int d0 = dims[0], d1 = dims[1], d2 = dims[2];
    if (d0 < 3 || d1 < 3 || d2 < 3) return true;  // no interior voxel
    const std::int64_t voxels = std::int64_t{d0} * d1 * d2;
    if (voxels > INT_MAX) throw std::length_error("volume of 2^31 voxels or more");
    const int n = static_cast<int>(voxels);
    const Geometry g{d0, d1, d2, {1, d0, d0 * d1}};
    return WithInterruptPoll(interrupt, kPollPeriod,
                             [&](auto poll) { return Transform(volume, distance, g, n, poll); });
}

template bool DistanceTransform3D<unsigned char, double>(const unsigned char*, double*, const int*,
                                                         InterruptQuery);

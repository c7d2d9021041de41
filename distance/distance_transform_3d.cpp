#include "distance_transform_3d.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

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
std::int64_t heap_bound(const Geometry& g) { return 6 * (g.d0 - 2) * (g.d1 - 2) * (g.d2 - 2) + 1; }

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
          block_(bytes(std::min(bound, kStep)), bytes(std::min(bound, kMostEntries))),
          heap_(entries(), slots()) {}

    void insert(std::int64_t key, TDistance value) {
        if (heap_.IsFull()) grow();
        heap_.Insert(key, value);
    }
    bool extract(std::int64_t* key, TDistance* value) { return heap_.Extract(key, value); }

private:
    // Half the address space: a 32-bit process has no room for more, and its
    // size_t could not count the bytes of a bound near a 64-bit volume's.
    static constexpr std::int64_t kMostEntries =
        static_cast<std::int64_t>(std::numeric_limits<std::size_t>::max() / 2 / sizeof(Entry));

    // The block for `entries`; std::bad_alloc past kMostEntries, rather than a
    // size cut short that would leave a growing heap without room.
    static std::size_t bytes(std::int64_t entries) {
        if (entries > kMostEntries) throw std::bad_alloc();
        return kRootOffset + static_cast<std::size_t>(entries) * sizeof(Entry);
    }
    Entry* entries() const {
        return reinterpret_cast<Entry*>(static_cast<unsigned char*>(block_.data()) + kRootOffset);
    }
    std::int64_t slots() const {
        return static_cast<std::int64_t>((block_.size() - kRootOffset) / sizeof(Entry));
    }

    // Never called at the bound, which no heap passes. When the system refuses
    // the doubling, the least growth that lets the march go on; std::bad_alloc
    // when that too cannot be had.
    void grow() {
        const std::int64_t capacity = heap_.Capacity();
        try {
            block_.grow(bytes(std::min(2 * capacity, bound_)));
        } catch (const std::bad_alloc&) {
            block_.grow(bytes(std::min(capacity + kStep, bound_)));
        }
        heap_.Rebase(entries(), slots());
    }

    std::int64_t bound_;
    base::PageBlock block_;
    Heap heap_;
};

// What the scan and the march work in: the heap, then a state byte per voxel
// with huge pages advised.
template <class TDistance>
class Scratch {
public:
    Scratch(std::size_t voxels, std::int64_t heap_bound)
        : heap_(heap_bound), state_(voxels, voxels) {
        base::advise_huge_pages(state_.data(), voxels);
    }

    unsigned char* state() const { return static_cast<unsigned char*>(state_.data()); }
    MarchHeap<TDistance>& heap() { return heap_; }

private:
    MarchHeap<TDistance> heap_;
    base::PageBlock state_;
};

// The first-order update of a voxel from its final face neighbours: the larger
// root of sum over the contributing axes of (u - m)^2 = 1, where m is the
// nearer final neighbour on that axis. The operation order is part of the result.
// Declared inline so that it stays inlined into the march with and without a poll.
template <class TDistance>
inline TDistance local_update(const TDistance* distance, const unsigned char* state,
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

// The march in voxel units: every step 1, the update above.
struct UnitMetric {
    static constexpr double step(int /*axis*/) { return 1.0; }
    template <class TDistance>
    TDistance update(const TDistance* distance, const unsigned char* state, std::int64_t idx,
                     const std::int64_t (&axis)[3]) const {
        return local_update(distance, state, idx, axis);
    }
    // Every entry is queued: which of equal priorities comes out first is part
    // of the result, and the heap's order of them depends on all it holds.
    template <class TDistance>
    bool queue(TDistance* /*distance*/, unsigned char /*state*/, std::int64_t /*nb*/,
               TDistance /*priority*/) const {
        return true;
    }
};

// The march over unequal spacings, in units of the finest: the step along each
// axis (1 on the finest) and its weight 1/step^2.
struct AxisMetric {
    double steps[3];
    double weights[3];

    double step(int axis) const { return steps[axis]; }
    template <class TDistance>
    TDistance update(const TDistance* distance, const unsigned char* state, std::int64_t idx,
                     const std::int64_t (&axis)[3]) const;
    // Queues nb only below the least priority it is queued with, which its
    // distance element holds until it is made final: an entry at or above that
    // comes out after the voxel is final and is dropped. Along a coarse axis,
    // whose step is many fine ones, most entries would be such.
    template <class TDistance>
    bool queue(TDistance* distance, unsigned char state, std::int64_t nb,
               TDistance priority) const {
        if (state == Queued && !(priority < distance[nb])) return false;
        distance[nb] = priority;
        return true;
    }

private:
    template <class TDistance>
    TDistance root(const TDistance (&m)[3], TDistance last, TDistance before) const;
};

// The first-order upwind update over unequal spacings: the larger root of the sum
// over the contributing axes of (u - m)^2 * weight = 1, where an axis contributes
// only while the root of the nearer axes exceeds its m. The nearest axis alone
// gives m + step, the sum that a neighbour's distance along it was queued with:
// a neighbour whose distance is that same sum lies at the root, not below it, and
// does not contribute. A side whose neighbour is not final is infinitely far, so
// no finite distance stands for a missing one.
template <class TDistance>
TDistance AxisMetric::update(const TDistance* distance, const unsigned char* state,
                             std::int64_t idx, const std::int64_t (&axis)[3]) const {
    constexpr TDistance kNone = std::numeric_limits<TDistance>::infinity();
    TDistance m[3];
    for (int x = 0; x < 3; ++x) {
        const TDistance lo = state[idx - axis[x]] == Frozen ? distance[idx - axis[x]] : kNone;
        const TDistance hi = state[idx + axis[x]] == Frozen ? distance[idx + axis[x]] : kNone;
        m[x] = std::min(lo, hi);
    }
    int order[3] = {0, 1, 2};  // nearest m first, ties in axis order
    if (m[order[1]] < m[order[0]]) std::swap(order[0], order[1]);
    if (m[order[2]] < m[order[1]]) std::swap(order[1], order[2]);
    if (m[order[1]] < m[order[0]]) std::swap(order[0], order[1]);
    // The neighbour that queued idx is final, so the nearest m is finite.
    TDistance u = m[order[0]] + steps[order[0]];
    for (int next = 1; next < 3 && m[order[next]] < u; ++next) u = root(m, m[order[next]], u);
    return u;
}

// The root over the axes whose m is at most `last`, taken in axis order with the
// operations of local_update. Each such m lies below the root of the axes before
// it, which keeps the discriminant positive; where rounding takes it to 0 or
// below, `before`, that root, which the true one lies just under.
template <class TDistance>
TDistance AxisMetric::root(const TDistance (&m)[3], TDistance last, TDistance before) const {
    TDistance a = 0.0, b = 0.0, c = -1.0;
    for (int x = 0; x < 3; ++x) {
        if (m[x] <= last) {
            a = a + weights[x];
            b = b + (-2.0 * m[x]) * weights[x];
            c = c + (m[x] * m[x]) * weights[x];
        }
    }
    const TDistance disc = (-4.0 * a) * c + b * b;
    return disc > 0 ? ((std::sqrt(disc) - b) * 0.5) / a : before;
}

// Fills the state array with Border a slice at a time, asking the poll before
// each slice: a volume of billions of voxels takes seconds to fill. False when
// the poll says stop.
template <class Poll>
bool fill_border(unsigned char* state, std::size_t n, Poll poll) {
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
bool scan(const TVoxel* volume, TDistance* distance, unsigned char* state, const Geometry& g,
          MarchHeap<TDistance>& heap, Poll poll) {
    for (std::int64_t k = 1; k < g.d2 - 1; ++k) {
        for (std::int64_t j = 1; j < g.d1 - 1; ++j) {
            const std::int64_t row = j * g.d0 + k * g.axis[2];
            for (std::int64_t idx = row + 1; idx < row + g.d0 - 1; ++idx) {
                if (poll.should_stop()) return false;
                if (volume[idx] == 1) {
                    heap.insert(idx, 0.0);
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
// neighbours of each one with its distance plus the step to them, where the
// metric lets it. False when the poll says stop.
// The poll is taken by value, here and in the scan: a count of the loop's own,
// which no store through the state array can alias, stays in a register.
template <class TDistance, class Metric, class Poll>
bool march(TDistance* distance, unsigned char* state, const Geometry& g, MarchHeap<TDistance>& heap,
           const Metric& metric, Poll poll) {
    const std::int64_t steps[6] = {-1, 1, -g.axis[1], g.axis[1], -g.axis[2], g.axis[2]};
    std::int64_t idx;
    TDistance priority;
    while (heap.extract(&idx, &priority)) {
        if (poll.should_stop()) return false;
        const unsigned char s = state[idx];
        if (s == Frozen) continue;
        const TDistance d = s == Source ? 0.0 : metric.update(distance, state, idx, g.axis);
        distance[idx] = d;
        state[idx] = Frozen;
        for (int t = 0; t < 6; ++t) {
            const std::int64_t nb = idx + steps[t];
            const unsigned char s_nb = state[nb];
            if (s_nb != Far && s_nb != Queued) continue;
            const TDistance candidate = d + metric.step(t / 2);
            if (metric.queue(distance, s_nb, nb, candidate)) {
                heap.insert(nb, candidate);
                state[nb] = Queued;
            }
        }
    }
    return true;
}

// Multiplies every distance written (the Frozen voxels) by `unit`, the length of
// the march's unit step. False when the poll says stop.
template <class TDistance, class Poll>
bool rescale(TDistance* distance, const unsigned char* state, std::size_t n, TDistance unit,
             Poll poll) {
    for (std::size_t p = 0; p < n; ++p) {
        if (poll.should_stop()) return false;
        if (state[p] == Frozen) distance[p] = distance[p] * unit;
    }
    return true;
}

// The scan and the march with one kind of poll and one metric, taking and
// releasing the scratch; then the distances in units of `unit`, unless it is 1.
// Not inlined, so that each kind is compiled on its own: the one without a poll
// in voxel units gets exactly the plain loops.
template <class TVoxel, class TDistance, class Metric, class Poll>
[[gnu::noinline]] bool transform(const TVoxel* volume, TDistance* distance, const Geometry& g,
                                 std::size_t n, const Metric& metric, TDistance unit, Poll poll) {
    Scratch<TDistance> scratch(n, heap_bound(g));
    return fill_border(scratch.state(), n, poll) &&
           scan(volume, distance, scratch.state(), g, scratch.heap(), poll) &&
           march(distance, scratch.state(), g, scratch.heap(), metric, poll) &&
           (unit == 1.0 || rescale(distance, scratch.state(), n, unit, poll));
}

// The spacings as the march takes them: in units of the finest, which the
// distances are multiplied by at the end. Equal spacings march in voxel units,
// exactly as without spacing.
struct Frame {
    bool equal;
    double unit;  // the finest spacing
    AxisMetric axes;
};

Frame frame_of(const double* spacing) {
    if (!spacing) return {true, 1.0, {}};
    Frame f{spacing[0] == spacing[1] && spacing[1] == spacing[2],
            std::min({spacing[0], spacing[1], spacing[2]}),
            {}};
    for (int x = 0; x < 3; ++x) {
        f.axes.steps[x] = spacing[x] / f.unit;
        f.axes.weights[x] = 1.0 / (f.axes.steps[x] * f.axes.steps[x]);
    }
    return f;
}

}  // namespace

template <class TVoxel, class TDistance>
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool DistanceTransform3DSpaced(const TVoxel* volume, TDistance* distance, const int* dims,
                               const TDistance* spacing, base::InterruptQuery interrupt) {
    const std::int64_t d0 = dims[0], d1 = dims[1], d2 = dims[2];
    if (d0 < 3 || d1 < 3 || d2 < 3) return true;  // no interior voxel
    const std::size_t n = base::addressable_count(sizeof(TDistance), d0, d1, d2);
    const Geometry g{d0, d1, d2, {1, d0, d0 * d1}};

    base::advise_huge_pages(distance, n * sizeof(TDistance));
    const Frame f = frame_of(spacing);
    return base::with_interrupt_poll(interrupt, kPollPeriod, [&](auto poll) {
        return f.equal ? transform(volume, distance, g, n, UnitMetric{}, f.unit, poll)
                       : transform(volume, distance, g, n, f.axes, f.unit, poll);
    });
}

template <class TVoxel, class TDistance>
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool DistanceTransform3D(const TVoxel* volume, TDistance* distance, const int* dims,
                         base::InterruptQuery interrupt) {
    return DistanceTransform3DSpaced<TVoxel, TDistance>(volume, distance, dims, nullptr, interrupt);
}

template bool DistanceTransform3DSpaced<unsigned char, double>(const unsigned char*, double*,
                                                               const int*, const double*,
                                                               base::InterruptQuery);
template bool DistanceTransform3D<unsigned char, double>(const unsigned char*, double*, const int*,
                                                         base::InterruptQuery);

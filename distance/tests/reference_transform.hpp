// The reference distance transform: the fixed-capacity heap (virtual calls,
// pairwise swaps) and the march, step by step. It serves as the oracle of the
// differential tests and as the benchmark's baseline, so it is kept deliberately
// plain: do not optimise it.
#ifndef DISTANCE_TESTS_REFERENCE_TRANSFORM_HPP
#define DISTANCE_TESTS_REFERENCE_TRANSFORM_HPP

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace reference {

// A queue of voxel indices ordered by value, smallest first. Keys need not be unique: no operation
// finds or removes an entry by key, so the caller has to recognise outdated entries when they come
// out.
class Heap {
public:
    virtual void Insert(int key, double value) = 0;
    virtual bool Extract(int* key, double* value) = 0;
    virtual bool IsEmpty() = 0;
    virtual void ReplaceData(int key, double value) = 0;
    virtual ~Heap() {}
};

// A binary heap in an array: the children of entry i are at 2i+1 and 2i+2, and no parent's value
// exceeds its children's. Comparisons are strict, so equal values are not swapped and their order
// of extraction depends on the insertion history.
class MinHeap : public Heap {
public:
    explicit MinHeap(int capacity) : entries(new Entry[capacity]), count(0), capacity(capacity) {}
    ~MinHeap() override { delete[] entries; }
    MinHeap(const MinHeap&) = delete;
    MinHeap& operator=(const MinHeap&) = delete;

    void Insert(int key, double value) override {
        // Checked before anything is written, so a refused insertion leaves the heap unchanged.
        if (count == capacity) throw std::exception();
        int pos = count;
        entries[pos].key = key;
        entries[pos].value = value;
        count = count + 1;
        // With values 1, 3, 2 stored, a new 0 starts at 3, swaps with the 3 at 1, then with the 1
        // at 0.
        while (pos > 0) {
            int parent = (pos - 1) / 2;
            if (entries[parent].value > entries[pos].value) {
                std::swap(entries[parent], entries[pos]);
                pos = parent;
            } else {
                break;
            }
        }
    }

    // On an empty heap the outputs are left untouched. Otherwise the last entry fills the root and
    // sinks below smaller children.
    bool Extract(int* key, double* value) override {
        if (IsEmpty()) return false;
        *key = entries[0].key;
        *value = entries[0].value;
        count = count - 1;
        if (count == 0) return true;
        entries[0] = entries[count];
        int pos = 0;
        while (2 * pos + 1 < count) {
            int left = 2 * pos + 1;
            int right = 2 * pos + 2;
            int child = left;
            // The last parent may have no right child; on a tie the left one is taken.
            if (right < count && entries[left].value > entries[right].value) child = right;
            if (entries[pos].value > entries[child].value) {
                std::swap(entries[pos], entries[child]);
                pos = child;
            } else {
                break;
            }
        }
        return true;
    }

    bool IsEmpty() override { return count == 0; }
    void ReplaceData(int key, double value) override { Insert(key, value); }

private:
    struct Entry {
        int key;
        double value;
    };
    Entry* entries;
    int count;
    int capacity;
};

// Voxels go from kFar through kQueued to kFrozen, sources straight from kSource to kFrozen.
// kBorder never changes.
enum : unsigned char { kFrozen = 0, kQueued = 1, kFar = 2, kBorder = 3, kSource = 4 };

// Enough heap entries for any volume: every source is inserted once and every
// other interior voxel at most once per face neighbour.
inline int UnlimitedCapacity(const int* dims) {
    // Dimensions 5, 4, 3 have 3 * 2 * 1 = 6 interior voxels, giving 37 entries.
    std::int64_t interior = 1;
    for (int a = 0; a < 3; ++a) interior *= dims[a] > 2 ? dims[a] - 2 : 0;
    return static_cast<int>(6 * interior + 1);
}

// The march with a heap of `capacity` entries: the tests give it the voxel count,
// which some volumes overflow, or UnlimitedCapacity. Throws std::exception when the
// heap overflows.
inline void Transform(const unsigned char* volume, double* distance, const int* dims,
                      int capacity) {
    int d0 = dims[0], d1 = dims[1], d2 = dims[2];
    int n = d0 * d1 * d2;
    MinHeap heap(capacity);
    std::unique_ptr<unsigned char[]> owner(new unsigned char[n]);
    unsigned char* state = owner.get();
    int steps[6] = {-1, 1, -d0, d0, -d0 * d1, d0 * d1};
    // The outer layer keeps this state and is never queued, so the neighbour offsets of an
    // extracted voxel stay inside the arrays.
    for (int p = 0; p < n; ++p) state[p] = kBorder;

    for (int k = 1; k <= d2 - 2; ++k) {
        for (int j = 1; j <= d1 - 2; ++j) {
            for (int i = 1; i <= d0 - 2; ++i) {
                int idx = i + j * d0 + k * d0 * d1;
                if (volume[idx] == 1) {
                    heap.Insert(idx, 0.0);
                    distance[idx] = 0.0;
                    state[idx] = kSource;
                } else {
                    state[idx] = kFar;
                }
            }
        }
    }

    int idx;
    double priority;
    while (heap.Extract(&idx, &priority)) {
        // A voxel may be queued once per face neighbour; its first extraction settles it and later
        // ones are dropped here.
        if (state[idx] == kFrozen) continue;
        if (state[idx] == kSource) {
            distance[idx] = 0.0;
        } else {
            // Coefficients of the quadratic in u from summing (u - m)^2 = 1 over the axes with a
            // frozen neighbour. Two axes with m = 0 give a = 2, b = 0, c = -1, disc = 8 and u =
            // 0.7071.
            double a = 0.0, b = 0.0, c = -1.0;
            int axis[3] = {1, d0, d0 * d1};
            for (int x = 0; x < 3; ++x) {
                // 1e7 marks a side without a frozen neighbour; an axis with neither side frozen
                // adds nothing.
                double lo = state[idx - axis[x]] == kFrozen ? distance[idx - axis[x]] : 1e7;
                double hi = state[idx + axis[x]] == kFrozen ? distance[idx + axis[x]] : 1e7;
                double m = lo < hi ? lo : hi;
                if (m != 1e7) {
                    a = a + 1.0;
                    b = b + (-2.0 * m);
                    c = c + m * m;
                }
            }
            double disc = (-4.0 * a) * c + b * b;
            double u = 0.0;
            // With no contributing axis a and disc are both 0, so this test also prevents a
            // division by zero.
            if (disc > 0) u = ((std::sqrt(disc) - b) * 0.5) / a;
            distance[idx] = u;
        }
        state[idx] = kFrozen;
        for (int s = 0; s < 6; ++s) {
            int nb = idx + steps[s];
            if (state[nb] == kFar || state[nb] == kQueued) {
                // This value only sets the order of extraction; the distance is solved when the
                // voxel comes out, from the neighbours frozen by then.
                heap.Insert(nb, distance[idx] + 1.0);
                state[nb] = kQueued;
            }
        }
    }
}

}  // namespace reference

#endif

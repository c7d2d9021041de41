#include "path_map.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "active_list.hpp"

std::int64_t ExpansionLimit(double radius, std::int64_t pixels) {
    const double disc = (3.14 * radius) * radius + 0.5;
    if (!(disc < 9223372036854775808.0)) return pixels;  // 2^63: the cast would overflow
    return std::min(static_cast<std::int64_t>(disc), pixels);
}

namespace {

// A block from the scratch allocator, released when it goes out of scope (also when
// a later allocation throws).
template <class T>
class ScratchBlock {
public:
    ScratchBlock(const ScratchAllocator& scratch, std::size_t count)
        : scratch_(&scratch), data_(static_cast<T*>(scratch.allocate(count, sizeof(T)))) {}
    ~ScratchBlock() { scratch_->release(data_); }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    void swap(ScratchBlock& other) { std::swap(data_, other.data_); }
    T* get() const { return data_; }
    T& operator[](std::size_t i) const { return data_[i]; }

private:
    const ScratchAllocator* scratch_;
    T* data_;
};

// The active list, with the selection of fFindMinG and the lookup of fFindLinInd at
// O(log n) and O(1) per change. Entries stand at the positions the unsorted list
// gives them (appended at the end, removed by moving the last entry into the hole).
// A tournament tree over the positions holds at its root the first position of least
// cost below kSearchStart, which is fFindMinG's answer: costs at or above the start
// and NaN count as +infinity, so when no cost is below it the leftmost position, 0,
// wins. A slot per pixel says where the pixel stands.
//
// Pos holds list positions and pixel slots: 32 bits while the image has fewer than
// 2^31 pixels (the list never holds more entries than pixels), else 64.
template <class Pos>
class ActiveList {
public:
    struct Entry {
        std::int64_t pixel;
        float g;
    };

    ActiveList(const ScratchAllocator& scratch, std::int64_t pixels)
        : scratch_(scratch),
          slot_(scratch, static_cast<std::size_t>(pixels)),
          entries_(scratch, kInitialCapacity),
          tree_(scratch, 2 * kInitialCapacity),
          capacity_(kInitialCapacity) {
        BuildTree();
    }

    bool Empty() const { return count_ == 0; }
    bool IsExpanded(std::int64_t pixel) const { return slot_[pixel] == kExpanded; }

    // Selects the entry fFindMinG selects, removes it and marks its pixel expanded.
    Entry Expand() {
        const Pos s = tree_[1].pos;
        const Entry current = entries_[s];
        --count_;
        if (s != count_) {
            entries_[s] = entries_[count_];
            slot_[entries_[s].pixel] = s + 1;
            SetKey(s, KeyOf(entries_[s].g));
        }
        SetKey(count_, kAbsent);
        slot_[current.pixel] = kExpanded;
        return current;
    }

    // Offers an unexpanded pixel the cost g: appended when it is not in the list,
    // lowered when g is strictly below its cost. True when the pixel took g.
    bool Offer(std::int64_t pixel, float g) {
        const Pos slot = slot_[pixel];
        if (slot == kUnreached) {
            if (count_ == capacity_) Grow();
            entries_[count_] = Entry{pixel, g};
            slot_[pixel] = count_ + 1;
            SetKey(count_, KeyOf(g));
            ++count_;
            return true;
        }
        Entry& entry = entries_[slot - 1];
        if (!(entry.g > g)) return false;
        entry.g = g;
        SetKey(slot - 1, KeyOf(g));
        return true;
    }

private:
    struct Node {
        float key;
        Pos pos;
    };

    static constexpr Pos kInitialCapacity = 256;          // a power of two, as the tree needs
    static constexpr Pos kUnreached = 0, kExpanded = -1;  // else position + 1
    static constexpr float kAbsent = std::numeric_limits<float>::infinity();

    static float KeyOf(float g) { return g < kSearchStart ? g : kAbsent; }
    // The right child wins only when strictly less, so ties go to the lower position.
    static Node Winner(const Node& left, const Node& right) {
        return right.key < left.key ? right : left;
    }

    // Leaves at capacity_ + position; node j has children 2j and 2j + 1.
    void BuildTree() {
        for (Pos p = 0; p < capacity_; ++p) {
            tree_[capacity_ + p] = Node{p < count_ ? KeyOf(entries_[p].g) : kAbsent, p};
        }
        for (Pos j = capacity_ - 1; j >= 1; --j) tree_[j] = Winner(tree_[2 * j], tree_[2 * j + 1]);
    }

    // Stops climbing at the first node whose winner does not change.
    void SetKey(Pos position, float key) {
        std::size_t j = static_cast<std::size_t>(capacity_ + position);
        tree_[j].key = key;
        for (j /= 2; j >= 1; j /= 2) {
            const Node best = Winner(tree_[2 * j], tree_[2 * j + 1]);
            if (best.pos == tree_[j].pos && best.key == tree_[j].key) break;
            tree_[j] = best;
        }
    }

    // No reallocation in the host's allocator: take larger blocks and copy.
    void Grow() {
        const Pos capacity = 2 * capacity_;
        ScratchBlock<Entry> entries(scratch_, static_cast<std::size_t>(capacity));
        std::memcpy(entries.get(), entries_.get(),
                    sizeof(Entry) * static_cast<std::size_t>(count_));
        ScratchBlock<Node> tree(scratch_, 2 * static_cast<std::size_t>(capacity));
        entries_.swap(entries);
        tree_.swap(tree);
        capacity_ = capacity;
        BuildTree();
    }

    const ScratchAllocator& scratch_;
    ScratchBlock<Pos> slot_;       // per pixel: kUnreached, kExpanded or position + 1
    ScratchBlock<Entry> entries_;  // positions 0 to count_ - 1 occupied
    ScratchBlock<Node> tree_;      // 2 * capacity_ nodes, node 0 unused
    Pos capacity_;
    Pos count_ = 0;
};

template <class Pos>
void Propagate(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seed,
               std::int64_t limit, std::int8_t* dx, std::int8_t* dy,
               const ScratchAllocator& scratch) {
    ActiveList<Pos> list(scratch, rows * cols);
    list.Offer(seed, 0.0f);
    for (std::int64_t expansions = 0;;) {
        const auto current = list.Expand();
        const std::int64_t cx = current.pixel / rows, cy = current.pixel % rows;
        const std::int64_t x0 = std::max<std::int64_t>(cx - 1, 0), x1 = std::min(cx + 1, cols - 1);
        const std::int64_t y0 = std::max<std::int64_t>(cy - 1, 0), y1 = std::min(cy + 1, rows - 1);
        for (std::int64_t nx = x0; nx <= x1; ++nx) {
            for (std::int64_t ny = y0; ny <= y1; ++ny) {
                const std::int64_t n = ny + nx * rows;
                if (list.IsExpanded(n)) continue;
                const bool straight = (nx != cx) != (ny != cy);
                const float ng = static_cast<float>(image[n]) * kStepWeight[straight] + current.g;
                if (list.Offer(n, ng)) {
                    dx[n] = static_cast<std::int8_t>(cx - nx);
                    dy[n] = static_cast<std::int8_t>(cy - ny);
                }
            }
        }
        if (list.Empty()) break;
        if (++expansions >= limit) break;
    }
}

}  // namespace

void fSeededPathMap(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seedX,
                    std::int64_t seedY, double radius, std::int8_t* dx, std::int8_t* dy,
                    const ScratchAllocator& scratch) {
    const std::int64_t pixels = rows * cols;
    const std::int64_t limit = ExpansionLimit(radius, pixels);
    if (limit <= 0) return;  // nothing to expand: the seed's neighbours stay unreached
    const std::int64_t seed = seedX * rows + seedY;
    if (pixels < std::numeric_limits<std::int32_t>::max()) {
        Propagate<std::int32_t>(image, rows, cols, seed, limit, dx, dy, scratch);
    } else {
        Propagate<std::int64_t>(image, rows, cols, seed, limit, dx, dy, scratch);
    }
}

#include "path_map.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

std::int64_t ExpansionLimit(double radius, std::int64_t pixels) {
    const double disc = (3.14 * radius) * radius + 0.5;
    if (!(disc < 9223372036854775808.0)) return pixels;  // 2^63: the cast would overflow
    return std::min(static_cast<std::int64_t>(disc), pixels);
}

namespace {

// Expansions between two questions to the interrupt query: a few milliseconds of work.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 14;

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

// The active list, with the selection of fFindMinG and the lookup of fFindLinInd
// (tests/active_list.cpp) at O(log n) and O(1) per change. Entries stand at the
// positions the unsorted list gives them (appended at the end, removed by moving the
// last entry into the hole). A tournament tree over the positions holds at its root
// the least (cost, position) pair, which is fFindMinG's answer: costs at or above
// kSearchStart and NaN count as +infinity, so when no cost is below it the lowest
// position, 0, wins. A slot per pixel says where the pixel stands.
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
          tree_(scratch, 2 * std::size_t{kInitialCapacity}) {
        BuildTree();
    }

    bool Empty() const { return count_ == 0; }
    bool IsExpanded(std::int64_t pixel) const { return SlotOf(pixel) == kExpanded; }

    // Selects the entry fFindMinG selects, removes it and marks its pixel expanded.
    Entry Expand() {
        const std::uint32_t s = PositionOf(tree_[1]);
        const Entry current = entries_[s];
        const std::uint32_t last = --count_;
        if (s != last) {
            entries_[s] = entries_[last];
            SlotOf(entries_[s].pixel) = s + 1;
            SetLeaf(s, KeyOf(entries_[s].g));
        }
        SetLeaf(last, kAbsent);
        SlotOf(current.pixel) = kExpanded;
        return current;
    }

    // Offers an unexpanded pixel the cost g: appended when it is not in the list,
    // lowered when g is strictly below its cost. True when the pixel took g.
    bool Offer(std::int64_t pixel, float g) {
        const Slot slot = SlotOf(pixel);
        if (slot == kUnreached) {
            if (count_ == capacity_) Grow();
            entries_[count_] = Entry{pixel, g};
            SlotOf(pixel) = count_ + 1;
            SetLeaf(count_, KeyOf(g));
            ++count_;
            return true;
        }
        Entry& entry = entries_[slot - 1];
        if (!(entry.g > g)) return false;
        entry.g = g;
        SetLeaf(slot - 1, KeyOf(g));
        return true;
    }

private:
    // Per pixel: kUnreached, kExpanded or position + 1. Positions stay below 2^31
    // (kMaxCapacity), so 32 bits hold them for any image.
    using Slot = std::uint32_t;
    // A (cost, position) pair as one integer whose order is the pair's order: the cost
    // mapped to 32 bits that sort as the floats do, above the position.
    using Node = std::uint64_t;

    static constexpr std::uint32_t kInitialCapacity = 256;  // a power of two, as the tree needs
    static constexpr std::uint32_t kMaxCapacity = std::uint32_t{1} << 31;
    static constexpr Slot kUnreached = 0, kExpanded = std::numeric_limits<Slot>::max();

    // Sortable bits of a selection key: -0 as +0, and +infinity for a cost that can
    // never be selected, at or above kSearchStart or NaN.
    static std::uint32_t KeyOf(float g) {
        const float key = g < kSearchStart ? g + 0.0f : std::numeric_limits<float>::infinity();
        std::uint32_t bits;
        std::memcpy(&bits, &key, sizeof bits);
        return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    }
    static constexpr std::uint32_t kAbsent = 0xFF800000u;  // KeyOf(+infinity)

    static Node NodeOf(std::uint32_t key, std::uint32_t position) {
        return Node{key} << 32 | position;
    }
    static std::uint32_t PositionOf(Node node) { return static_cast<std::uint32_t>(node); }

    // Pixel indices are non-negative: they count from 0 up to the image's size.
    Slot& SlotOf(std::int64_t pixel) const { return slot_[static_cast<std::size_t>(pixel)]; }

    // Leaves at capacity_ + position; node j has children 2j and 2j + 1.
    void BuildTree() {
        for (std::uint32_t p = 0; p < capacity_; ++p) {
            tree_[capacity_ + p] = NodeOf(p < count_ ? KeyOf(entries_[p].g) : kAbsent, p);
        }
        for (std::size_t j = capacity_ - 1; j >= 1; --j) {
            tree_[j] = std::min(tree_[2 * j], tree_[2 * j + 1]);
        }
    }

    // Stops climbing at the first node whose winner does not change.
    void SetLeaf(std::uint32_t position, std::uint32_t key) {
        std::size_t j = std::size_t{capacity_} + position;
        tree_[j] = NodeOf(key, position);
        for (j /= 2; j >= 1; j /= 2) {
            const Node best = std::min(tree_[2 * j], tree_[2 * j + 1]);
            if (best == tree_[j]) break;
            tree_[j] = best;
        }
    }

    // No reallocation in the host's allocator: take larger blocks and copy. A list of
    // 2^31 entries (64 GiB with its tree) is as far as it goes.
    void Grow() {
        if (capacity_ == kMaxCapacity) throw std::bad_alloc();
        const std::uint32_t capacity = 2 * capacity_;
        ScratchBlock<Entry> entries(scratch_, capacity);
        std::memcpy(entries.get(), entries_.get(), sizeof(Entry) * count_);
        ScratchBlock<Node> tree(scratch_, 2 * std::size_t{capacity});
        entries_.swap(entries);
        tree_.swap(tree);
        capacity_ = capacity;
        BuildTree();
    }

    const ScratchAllocator& scratch_;
    ScratchBlock<Slot> slot_;
    ScratchBlock<Entry> entries_;  // positions 0 to count_ - 1 occupied
    ScratchBlock<Node> tree_;      // 2 * capacity_ nodes, node 0 unused
    std::uint32_t capacity_ = kInitialCapacity;
    std::uint32_t count_ = 0;
};

// The expansions of one call: select, remove, offer the window's pixels their cost
// through the selected one.
class Propagation {
public:
    Propagation(const double* image, std::int64_t rows, std::int64_t cols, std::int8_t* dx,
                std::int8_t* dy, const ScratchAllocator& scratch)
        : image_(image),
          rows_(rows),
          cols_(cols),
          dx_(dx),
          dy_(dy),
          list_(scratch, rows * cols),
          interior_{
              {-rows - 1, 1, 1}, {-rows, 1, 0}, {-rows + 1, 1, -1},  // column to the left
              {-1, 0, 1},        {1, 0, -1},                         // own column
              {rows - 1, -1, 1}, {rows, -1, 0}, {rows + 1, -1, -1},  // column to the right
          } {}

    // False when the poll says stop. Not inlined, so that each kind of poll is
    // compiled on its own: the one without a poll gets exactly the plain loop.
    template <class Poll>
    [[gnu::noinline]] bool Run(std::int64_t seed, std::int64_t limit, Poll poll) {
        list_.Offer(seed, 0.0f);
        for (std::int64_t expansions = 0;;) {
            ExpandNext();
            if (list_.Empty()) break;
            if (++expansions >= limit) break;
            if (poll.Stop()) return false;
        }
        return true;
    }

private:
    // A neighbour as an index step and the steps back from it, -1, 0 or +1.
    struct Step {
        std::int64_t offset;
        std::int8_t dx, dy;
    };

    // Inlined into Run with and without a poll alike, as into the one Run there
    // would be without polling: an out-of-line copy costs a call per expansion.
    [[gnu::always_inline]] void ExpandNext() {
        const ActiveList::Entry current = list_.Expand();
        const std::int64_t cx = current.pixel / rows_, cy = current.pixel - cx * rows_;
        if (cx > 0 && cx < cols_ - 1 && cy > 0 && cy < rows_ - 1) {
            // Away from the border: the window's eight pixels, in the same order.
            for (const Step& s : interior_) Visit(current, current.pixel + s.offset, s.dx, s.dy);
            return;
        }
        const std::int64_t x0 = std::max<std::int64_t>(cx - 1, 0), x1 = std::min(cx + 1, cols_ - 1);
        const std::int64_t y0 = std::max<std::int64_t>(cy - 1, 0), y1 = std::min(cy + 1, rows_ - 1);
        // On the border: the window clipped to the image, column by column; Visit passes
        // over the current pixel, which is expanded.
        for (std::int64_t nx = x0; nx <= x1; ++nx) {
            for (std::int64_t ny = y0; ny <= y1; ++ny) {
                Visit(current, ny + nx * rows_, static_cast<std::int8_t>(cx - nx),
                      static_cast<std::int8_t>(cy - ny));
            }
        }
    }

    // Offers pixel n, one step (sx, sy) from the current pixel, its cost through it.
    void Visit(const ActiveList::Entry& current, std::int64_t n, std::int8_t sx, std::int8_t sy) {
        if (list_.IsExpanded(n)) return;
        const bool straight = (sx == 0) != (sy == 0);
        const float ng = static_cast<float>(image_[n]) * kStepWeight[straight] + current.g;
        if (list_.Offer(n, ng)) {
            dx_[n] = sx;
            dy_[n] = sy;
        }
    }

    const double* image_;
    const std::int64_t rows_, cols_;
    std::int8_t* dx_;
    std::int8_t* dy_;
    ActiveList list_;
    const Step interior_[8];
};

}  // namespace

bool fSeededPathMap(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seedX,
                    std::int64_t seedY, double radius, std::int8_t* dx, std::int8_t* dy,
                    const ScratchAllocator& scratch, InterruptQuery interrupt) {
    const std::int64_t limit = ExpansionLimit(radius, rows * cols);
    if (limit <= 0) return true;  // nothing to expand: the seed's neighbours stay unreached
    Propagation propagation(image, rows, cols, dx, dy, scratch);
    return WithInterruptPoll(interrupt, kPollPeriod, [&](auto poll) {
        return propagation.Run(seedX * rows + seedY, limit, poll);
    });
}

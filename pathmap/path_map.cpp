#include "path_map.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "addressable.hpp"
#include "huge_pages.hpp"

std::int64_t expansion_limit(double radius, std::int64_t pixels) {
    const double disc = (3.14 * radius) * radius + 0.5;
    if (!(disc < 9223372036854775808.0)) return pixels;  // 2^63: the cast would overflow
    return std::min(static_cast<std::int64_t>(disc), pixels);
}

namespace {

// Expansions between two questions to the interrupt query: a few milliseconds of work.
constexpr std::int64_t kPollPeriod = std::int64_t{1} << 14;

using base::ScratchAllocator;
using base::ScratchArray;

// Per pixel: kUnreached, kExpanded or position + 1 in the active list. Positions
// stay below 2^31 (ActiveList's largest capacity), so 32 bits hold them for any image.
using Slot = std::uint32_t;
constexpr Slot kUnreached = 0, kExpanded = std::numeric_limits<Slot>::max();
// The cost an expanded pixel reads as: below every offer, so none is taken.
constexpr float kExpandedCost = -std::numeric_limits<float>::infinity();

// All that the propagation reads and writes of one pixel, side by side: a window
// pixel costs one cache line, or two where a cell straddles them.
struct Cell {
    float value;  // the image value, rounded to single precision
    float g;      // the least cost offered so far while the pixel is in the active list,
                  // kExpandedCost once it is expanded
    Slot slot;
};

// A pixel in the active list: where its cell is, and its column in the image.
struct Entry {
    std::int64_t cell;
    std::int64_t column;
};

// The part of the image the propagation can reach, framed by one cell on every side
// that reads as expanded, so that a window pixel needs no border test. A limit of
// L expansions reaches no pixel more than L steps from the seed: the grid covers at
// most 2L + 1 columns and rows. Its columns are filled as the wavefront first comes
// next to them (the columns it has touched always form one run), so a short run
// on a large image stays cheap.
class Grid {
public:
    Grid(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seed_x,
         std::int64_t seed_y, std::int64_t limit, const ScratchAllocator& scratch)
        : image_(image),
          rows_(rows),
          x0_(std::max<std::int64_t>(seed_x - std::min(limit, cols), 0)),
          y0_(std::max<std::int64_t>(seed_y - std::min(limit, rows), 0)),
          stride_(std::min(seed_y + std::min(limit, rows), rows - 1) - y0_ + 3),
          columns_(std::min(seed_x + std::min(limit, cols), cols - 1) - x0_ + 3),
          pixel_offset_((x0_ - 1) * stride_ + y0_ - 1),
          cells_(scratch, static_cast<std::uint64_t>(stride_ * columns_)),
          filledFrom_(seed_x - x0_ + 1),
          filledTo_(filledFrom_) {
        // The wavefront reads the grid in many columns at once, each a base page or
        // more from the next.
        base::advise_huge_pages(cells_.get(),
                                static_cast<std::size_t>(stride_ * columns_) * sizeof(Cell));
        fill(filledFrom_);
    }

    // The index step from a cell to the one in the next column.
    std::int64_t stride() const { return stride_; }
    Cell& operator[](std::int64_t cell) const { return cells_[static_cast<std::size_t>(cell)]; }
    Entry entry_of(std::int64_t x, std::int64_t y) const {
        return Entry{(y - y0_ + 1) + (x - x0_ + 1) * stride_, x};
    }
    // The pixel's index in the image: y + x * rows, from the cell's (y - y0 + 1) +
    // (x - x0 + 1) * stride and the column x.
    std::int64_t pixel_of(const Entry& entry) const {
        return entry.cell + entry.column * (rows_ - stride_) + pixel_offset_;
    }

    // Makes sure that the columns on either side of column x are filled, x's own
    // being filled already.
    void cover_window(std::int64_t x) {
        const std::int64_t column = x - x0_ + 1;
        if (column == filledFrom_) fill(--filledFrom_);
        if (column == filledTo_) fill(++filledTo_);
    }

private:
    // A column of the grid, frame included; the fresh block is zero-filled, so each
    // cell inside the frame starts unreached.
    void fill(std::int64_t column) {
        Cell* cells = &(*this)[column * stride_];
        if (column == 0 || column == columns_ - 1) {
            std::fill(cells, cells + stride_, kFrame);
            return;
        }
        const double* values = image_ + (x0_ + column - 1) * rows_ + y0_;
        cells[0] = kFrame;
        for (std::int64_t y = 1; y < stride_ - 1; ++y) {
            cells[y].value = static_cast<float>(values[y - 1]);
        }
        cells[stride_ - 1] = kFrame;
    }

    static constexpr Cell kFrame{0.0f, kExpandedCost, kExpanded};

    const double* image_;
    const std::int64_t rows_;
    const std::int64_t x0_, y0_;           // the image's first column and row in the grid
    const std::int64_t stride_, columns_;  // the grid's rows and columns, frame included
    const std::int64_t pixel_offset_;      // pixel_of's constant part
    ScratchArray<Cell> cells_;
    std::int64_t filledFrom_, filledTo_;  // the filled columns of the grid, bounds included
};

// The active list. Entries stand where an unsorted list puts them: appended at the
// end, and the last entry moved into the place of the one expanded. The entry
// expanded next is the first of least cost; costs at or above kSearchStart and NaN
// count as +infinity, so when no cost is below it the first entry, at position 0, is
// expanded. A tournament tree over the positions holds that least (cost, position)
// pair at its root, at O(log n) per change; a pixel's cell says where it stands, so
// finding it takes O(1), and holds its cost.
class ActiveList {
public:
    explicit ActiveList(const ScratchAllocator& scratch)
        : scratch_(scratch),
          entries_(scratch, kInitialCapacity),
          tree_(scratch, 2 * std::uint64_t{kInitialCapacity}) {
        build_tree();
    }

    bool empty() const { return count_ == 0; }

    // Removes the first entry of least cost and marks its pixel expanded; its cost
    // goes to g.
    Entry expand(const Grid& grid, float& g) {
        const std::uint32_t s = position_of(tree_[1]);
        const Entry current = entries_[s];
        const std::uint32_t last = --count_;
        std::uint32_t key = kAbsent;
        if (s != last) {
            entries_[s] = entries_[last];
            grid[entries_[s].cell].slot = s + 1;
            key = key_at(last);
            set_leaf(last, kAbsent);
        }
        replace_winner(s, key);
        Cell& cell = grid[current.cell];
        g = cell.g;
        cell.g = kExpandedCost;
        cell.slot = kExpanded;
        return current;
    }

    // Whether a pixel takes the cost g: when it is unreached, or in the list at a cost
    // strictly above g (an expanded pixel's kExpandedCost is above none). Without
    // branches, as the window asks it of eight pixels at once.
    static bool takes(const Cell& cell, float g) {
        return (cell.slot == kUnreached) | (cell.g > g);
    }

    // Gives a pixel that takes g the cost g: appends it when it is unreached, else
    // lowers its cost.
    void give(Cell& cell, const Entry& entry, float g) {
        cell.g = g;
        if (cell.slot == kUnreached) {
            if (count_ == capacity_) grow();
            entries_[count_] = entry;
            cell.slot = count_ + 1;
            lower_leaf(count_++, key_of(g));
        } else {
            lower_leaf(cell.slot - 1, key_of(g));
        }
    }

private:
    // A (cost, position) pair as one integer whose order is the pair's order: the cost
    // mapped to 32 bits that sort as the floats do, above the position.
    using Node = std::uint64_t;

    static constexpr std::uint32_t kInitialCapacity = 256;  // a power of two, as the tree needs
    static constexpr std::uint32_t kMaxCapacity = std::uint32_t{1} << 31;

    // Sortable bits of a selection key: -0 as +0, and +infinity for a cost that can
    // never be selected, at or above kSearchStart or NaN.
    static std::uint32_t key_of(float g) {
        const float key = g < kSearchStart ? g + 0.0f : std::numeric_limits<float>::infinity();
        std::uint32_t bits;
        std::memcpy(&bits, &key, sizeof bits);
        return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    }
    static constexpr std::uint32_t kAbsent = 0xFF800000u;  // key_of(+infinity)

    static Node node_of(std::uint32_t key, std::uint32_t position) {
        return Node{key} << 32 | position;
    }
    static std::uint32_t position_of(Node node) { return static_cast<std::uint32_t>(node); }
    // The key of an occupied position, from its leaf: the tree is at hand, the
    // entry's cell may be far from the wavefront's other reads.
    std::uint32_t key_at(std::uint32_t position) const {
        return static_cast<std::uint32_t>(tree_[std::size_t{capacity_} + position] >> 32);
    }

    // Leaves at capacity_ + position; node j has children 2j and 2j + 1.
    void build_tree(const Node* leaves = nullptr) {
        for (std::uint32_t p = 0; p < capacity_; ++p) {
            tree_[capacity_ + p] = p < count_ ? leaves[p] : node_of(kAbsent, p);
        }
        for (std::size_t j = capacity_ - 1; j >= 1; --j) {
            tree_[j] = std::min(tree_[2 * j], tree_[2 * j + 1]);
        }
    }

    // A leaf's key lowered (or set on an absent leaf): each node above it now holds
    // the lesser of its winner and the leaf, so the climb stops at the first node
    // whose winner stays, reading no sibling.
    void lower_leaf(std::uint32_t position, std::uint32_t key) {
        const Node node = node_of(key, position);
        std::size_t j = std::size_t{capacity_} + position;
        tree_[j] = node;
        for (j /= 2; j >= 1 && node < tree_[j]; j /= 2) tree_[j] = node;
    }

    // The root's winner, at `position`, given another key: every node above it
    // changes, so the climb goes to the root and reads only the siblings.
    void replace_winner(std::uint32_t position, std::uint32_t key) {
        std::size_t j = std::size_t{capacity_} + position;
        Node node = node_of(key, position);
        tree_[j] = node;
        for (; j > 1; j /= 2) {
            node = std::min(node, tree_[j ^ 1]);
            tree_[j / 2] = node;
        }
    }

    // Any other change of a leaf: stops climbing at the first node whose winner does
    // not change.
    void set_leaf(std::uint32_t position, std::uint32_t key) {
        std::size_t j = std::size_t{capacity_} + position;
        tree_[j] = node_of(key, position);
        for (j /= 2; j >= 1; j /= 2) {
            const Node best = std::min(tree_[2 * j], tree_[2 * j + 1]);
            if (best == tree_[j]) break;
            tree_[j] = best;
        }
    }

    // No reallocation in the host's allocator: take larger blocks and copy. A list of
    // 2^31 entries (64 GiB with its tree) is as far as it goes.
    void grow() {
        if (capacity_ == kMaxCapacity) throw std::bad_alloc();
        const std::uint32_t capacity = 2 * capacity_;
        ScratchArray<Entry> entries(scratch_, capacity);
        std::memcpy(entries.get(), entries_.get(), sizeof(Entry) * count_);
        ScratchArray<Node> tree(scratch_, 2 * std::uint64_t{capacity});
        entries_.swap(entries);
        tree_.swap(tree);
        const Node* leaves = &tree[capacity_];  // the old tree's, now in `tree`
        capacity_ = capacity;
        build_tree(leaves);
    }

    const ScratchAllocator& scratch_;
    ScratchArray<Entry> entries_;  // positions 0 to count_ - 1 occupied
    ScratchArray<Node> tree_;      // 2 * capacity_ nodes, node 0 unused
    std::uint32_t capacity_ = kInitialCapacity;
    std::uint32_t count_ = 0;
};

// The expansions of one call: select, remove, offer the window's pixels their cost
// through the selected one.
class Propagation {
public:
    Propagation(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seed_x,
                std::int64_t seed_y, std::int64_t limit, std::int8_t* dx, std::int8_t* dy,
                const ScratchAllocator& scratch)
        : dx_(dx),
          dy_(dy),
          grid_(image, rows, cols, seed_x, seed_y, limit, scratch),
          list_(scratch),
          steps_{make_steps(grid_.stride(), rows)} {}

    // False when the poll says stop. Not inlined, so that each kind of poll is
    // compiled on its own: the one without a poll gets exactly the plain loop.
    template <class Poll>
    [[gnu::noinline]] bool run(const Entry& seed, std::int64_t limit, Poll poll) {
        list_.give(grid_[seed.cell], seed, 0.0f);
        for (std::int64_t expansions = 0;;) {
            expand_next();
            if (list_.empty()) break;
            if (++expansions >= limit) break;
            if (poll.should_stop()) return false;
        }
        return true;
    }

    Entry entry_of(std::int64_t x, std::int64_t y) const { return grid_.entry_of(x, y); }

private:
    // A window pixel's column and row offsets from the expanded pixel.
    struct Offset {
        int sx, sy;
    };
    // The window in the order of the walk, column by column from the left, each
    // column from the top; the frame and the expanded pixel itself are passed over
    // as expanded.
    static constexpr Offset kWindow[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                          {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    static constexpr float weight_of(Offset o) { return kStepWeight[(o.sx == 0) != (o.sy == 0)]; }

    // A window pixel's index steps in the grid and in the image.
    struct Steps {
        std::int64_t cell[8], pixel[8];
    };
    static Steps make_steps(std::int64_t stride, std::int64_t rows) {
        Steps steps{};
        for (unsigned k = 0; k < 8; ++k) {
            steps.cell[k] = kWindow[k].sy + kWindow[k].sx * stride;
            steps.pixel[k] = kWindow[k].sy + kWindow[k].sx * rows;
        }
        return steps;
    }

    // Inlined into run with and without a poll alike, as into the one run there
    // would be without polling: an out-of-line copy costs a call per expansion.
    [[gnu::always_inline]] void expand_next() {
        float g;
        const Entry current = list_.expand(grid_, g);
        grid_.cover_window(current.column);
        const std::int64_t pixel = grid_.pixel_of(current);
        const std::int64_t stride = grid_.stride();
        // First which of the window's pixels take their new cost, then those in order:
        // the decisions are independent, and made without branches they cost no
        // mispredictions. The offsets and weights are constants here.
        float ng[8];
        unsigned taking = 0;
        for (unsigned k = 0; k < 8; ++k) {
            const Cell& cell = grid_[current.cell + kWindow[k].sy + kWindow[k].sx * stride];
            ng[k] = cell.value * weight_of(kWindow[k]) + g;
            taking |= unsigned{ActiveList::takes(cell, ng[k])} << k;
        }
        for (; taking != 0; taking &= taking - 1) {
            const auto k = static_cast<unsigned>(__builtin_ctz(taking));
            const std::int64_t cell = current.cell + steps_.cell[k];
            const std::int64_t n = pixel + steps_.pixel[k];
            list_.give(grid_[cell], Entry{cell, current.column + kWindow[k].sx}, ng[k]);
            dx_[n] = static_cast<std::int8_t>(-kWindow[k].sx);
            dy_[n] = static_cast<std::int8_t>(-kWindow[k].sy);
        }
    }

    std::int8_t* dx_;
    std::int8_t* dy_;
    Grid grid_;
    ActiveList list_;
    const Steps steps_;
};

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool fSeededPathMap(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seed_x,
                    std::int64_t seed_y, double radius, std::int8_t* dx, std::int8_t* dy,
                    const base::ScratchAllocator& scratch, base::InterruptQuery interrupt) {
    const auto pixels =
        static_cast<std::int64_t>(base::addressable_count(sizeof(double), rows, cols));
    const std::int64_t limit = expansion_limit(radius, pixels);
    if (limit <= 0) return true;  // nothing to expand: the seed's neighbours stay unreached
    Propagation propagation(image, rows, cols, seed_x, seed_y, limit, dx, dy, scratch);
    const Entry seed = propagation.entry_of(seed_x, seed_y);
    return base::with_interrupt_poll(interrupt, kPollPeriod,
                                     [&](auto poll) { return propagation.run(seed, limit, poll); });
}

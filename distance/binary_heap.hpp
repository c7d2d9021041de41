// Binary min-heap of (key, value) entries in slots that the caller provides and
// may move to a larger block (Rebase). Positions and counts are 64-bit.
//
// No decrease-key and no lookup: a key may be present any number of times and
// the user drops stale entries when they come out. Among equal values the
// extraction order follows from the sift rules alone (an entry never rises past
// an equal value; on equal children the left one is taken), and callers depend
// on that order, so the rules must not change. Values must be ordered: no NaN.
#ifndef DISTANCE_BINARY_HEAP_HPP
#define DISTANCE_BINARY_HEAP_HPP

#include <cstdint>
#include <exception>

// Sifts move a hole instead of swapping pairs; the array ends up exactly as with
// pairwise swaps. The type and its public methods keep the names that the callers
// of the heap know (the NOLINT lines; .clang-tidy).
template <class TKey, class TValue>
class CBinaryHeapMinSort {
public:
    struct SHeapEntry {
        TKey key;
        TValue value;
    };

    // Over `max_entries` slots that the caller provides and releases after the heap.
    CBinaryHeapMinSort(SHeapEntry* storage, std::int64_t max_entries)
        : entries_(storage), count_(0), capacity_(max_entries) {}
    CBinaryHeapMinSort(const CBinaryHeapMinSort&) = delete;
    CBinaryHeapMinSort& operator=(const CBinaryHeapMinSort&) = delete;

    // Throws std::exception, leaving the heap unchanged, when it is full.
    void Insert(TKey key, TValue value) {  // NOLINT(readability-identifier-naming)
        if (count_ == capacity_) throw std::exception();
        std::int64_t pos = count_++;
        while (pos > 0) {
            const std::int64_t parent = (pos - 1) / 2;
            if (!(entries_[parent].value > value)) break;
            entries_[pos] = entries_[parent];
            pos = parent;
        }
        entries_[pos] = SHeapEntry{key, value};
    }

    // Removes an entry with the least value; false (outputs untouched) when empty.
    bool Extract(TKey* key, TValue* value) {  // NOLINT(readability-identifier-naming)
        if (IsEmpty()) return false;
        *key = entries_[0].key;
        *value = entries_[0].value;
        if (--count_ == 0) return true;
        sift_down(entries_[count_]);
        return true;
    }

    bool IsEmpty() const { return count_ == 0; }  // NOLINT(readability-identifier-naming)

    // The slots now lie at `storage`, in the same array order (moved there whole,
    // as a remapping of their pages does), with room for `max_entries`, at least
    // the entries held. The heap goes on as the same array.
    // NOLINTNEXTLINE(readability-identifier-naming)
    void Rebase(SHeapEntry* storage, std::int64_t max_entries) {
        entries_ = storage;
        capacity_ = max_entries;
    }

    std::int64_t Capacity() const { return capacity_; }  // NOLINT(readability-identifier-naming)
    bool IsFull() const { return count_ == capacity_; }  // NOLINT(readability-identifier-naming)

private:
    // Levels sifted one comparison at a time before the sift goes down to a leaf:
    // an entry among many equal values stops at once.
    static constexpr int kPlainLevels = 2;

    // The child of pos with the least value, the left one on a tie; pos has a child.
    std::int64_t lesser_child(std::int64_t pos) const {
        const std::int64_t left = 2 * pos + 1;
        return left + 1 < count_ && entries_[left].value > entries_[left + 1].value ? left + 1
                                                                                    : left;
    }

    // Puts `moved` into the hole at the root: the lesser child rises into the hole
    // for as long as moved is greater than it.
    void sift_down(const SHeapEntry moved) {
        std::int64_t pos = 0;
        for (int level = 0; 2 * pos + 1 < count_; ++level) {
            if (level == kPlainLevels) {
                pos = sink_and_climb(pos, moved);
                break;
            }
            const std::int64_t child = lesser_child(pos);
            if (!(moved.value > entries_[child].value)) break;
            entries_[pos] = entries_[child];
            pos = child;
        }
        entries_[pos] = moved;
    }

    // The rest of the sift from the hole at top, without comparing with `moved` on
    // the way down: the lesser children rise all the way to a leaf, then the hole
    // climbs back while moved is not greater than the entry above it. Values never
    // decrease along the lesser-child path, so the climb undoes exactly the rises
    // that the plain sift would not have made. The last entry usually belongs near
    // the bottom, so the climb is short, and the way down makes one comparison
    // per level instead of two. Returns the hole where moved belongs.
    std::int64_t sink_and_climb(const std::int64_t top, const SHeapEntry& moved) {
        std::int64_t pos = top;
        while (2 * pos + 1 < count_) {
            const std::int64_t child = lesser_child(pos);
            entries_[pos] = entries_[child];
            pos = child;
        }
        while (pos != top) {
            const std::int64_t parent = (pos - 1) / 2;
            if (moved.value > entries_[parent].value) break;
            entries_[pos] = entries_[parent];
            pos = parent;
        }
        return pos;
    }

    SHeapEntry* entries_;  // capacity slots; positions 0..count-1 in use, the rest never read
    std::int64_t count_;
    std::int64_t capacity_;
};

#endif

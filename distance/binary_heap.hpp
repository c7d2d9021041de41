// Fixed-capacity binary min-heap of (key, value) entries.
//
// No decrease-key and no lookup: a key may be present any number of times and
// the user drops stale entries when they come out. Among equal values the
// extraction order follows from the sift rules alone (an entry never rises past
// an equal value; on equal children the left one is taken), and callers depend
// on that order, so the rules must not change.
#ifndef DISTANCE_BINARY_HEAP_HPP
#define DISTANCE_BINARY_HEAP_HPP

#include <exception>

template <class TKey, class TValue>
class CBinaryHeapSort {
public:
    virtual void Insert(TKey key, TValue value) = 0;
    virtual bool Extract(TKey* key, TValue* value) = 0;
    virtual bool IsEmpty() = 0;
    virtual void ReplaceData(TKey key, TValue value) = 0;
    virtual ~CBinaryHeapSort() {}
};

// Final, so that calls on the concrete type are resolved at compile time.
// Sifts move a hole instead of swapping pairs; the array ends up exactly as
// with pairwise swaps.
template <class TKey, class TValue>
class CBinaryHeapMinSort final : public CBinaryHeapSort<TKey, TValue> {
public:
    struct SHeapEntry {
        TKey key;
        TValue value;
    };

    // The one allocation; a negative capacity fails it with std::bad_alloc.
    explicit CBinaryHeapMinSort(int capacity)
        : entries(new SHeapEntry[capacity]), owned(entries), count(0), capacity(capacity) {}
    // Over `capacity` slots that the caller provides and releases after the heap.
    CBinaryHeapMinSort(SHeapEntry* storage, int capacity)
        : entries(storage), owned(nullptr), count(0), capacity(capacity) {}
    ~CBinaryHeapMinSort() override { delete[] owned; }
    CBinaryHeapMinSort(const CBinaryHeapMinSort&) = delete;
    CBinaryHeapMinSort& operator=(const CBinaryHeapMinSort&) = delete;

    // Throws std::exception, leaving the heap unchanged, when it is full.
    void Insert(TKey key, TValue value) override {
        if (count == capacity) throw std::exception();
        int pos = count++;
        while (pos > 0) {
            const int parent = (pos - 1) / 2;
            if (!(entries[parent].value > value)) break;
            entries[pos] = entries[parent];
            pos = parent;
        }
        entries[pos] = SHeapEntry{key, value};
    }

    // Removes an entry with the least value; false (outputs untouched) when empty.
    bool Extract(TKey* key, TValue* value) override {
        if (IsEmpty()) return false;
        *key = entries[0].key;
        *value = entries[0].value;
        if (--count == 0) return true;
        const SHeapEntry last = entries[count];
        int pos = 0;
        while (2 * pos + 1 < count) {
            int child = 2 * pos + 1;
            if (child + 1 < count && entries[child].value > entries[child + 1].value) ++child;
            if (!(last.value > entries[child].value)) break;
            entries[pos] = entries[child];
            pos = child;
        }
        entries[pos] = last;
        return true;
    }

    bool IsEmpty() override { return count == 0; }

    // Adds a further entry; an entry already present with this key stays.
    void ReplaceData(TKey key, TValue value) override { Insert(key, value); }

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    bool IsFull() const { return count == capacity; }
    // Entry at array position i, 0 <= i < Count(); position 0 holds the least value.
    const SHeapEntry& At(int i) const { return entries[i]; }

    // Self-check: no entry has a strictly smaller value than its parent.
    bool IsHeapOrdered() const {
        for (int i = 1; i < count; ++i) {
            if (entries[(i - 1) / 2].value > entries[i].value) return false;
        }
        return true;
    }

private:
    SHeapEntry* entries;  // capacity slots; positions 0..count-1 in use, the rest never read
    SHeapEntry* owned;    // what the destructor releases: entries, or none for the caller's slots
    int count;
    int capacity;
};

#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <random>
#include <utility>
#include <vector>

#include "binary_heap.hpp"
#include "reference_transform.hpp"

namespace {

using Entry = CBinaryHeapMinSort<int, double>::SHeapEntry;

// The shipped heap over slots of its own, with what the tests read of it: how many
// entries it holds, the entries in array order, and whether they are in heap order.
class TestHeap {
public:
    explicit TestHeap(int capacity) : slots_(capacity), heap_(slots_.data(), capacity) {}

    // Throws, as the heap does, when it is full.
    void Insert(int key, double value) {
        heap_.Insert(key, value);
        ++count_;
    }
    bool Extract(int* key, double* value) {
        const bool found = heap_.Extract(key, value);
        if (found) --count_;
        return found;
    }
    bool IsEmpty() const { return heap_.IsEmpty(); }
    bool IsFull() const { return heap_.IsFull(); }
    std::int64_t Capacity() const { return heap_.Capacity(); }
    int Count() const { return count_; }

    // The slots moved whole to a block twice as large, as a remapping of their
    // pages moves them.
    void MoveToLargerBlock() {
        std::vector<Entry> larger(2 * slots_.size());
        std::copy(slots_.begin(), slots_.end(), larger.begin());
        slots_.swap(larger);
        heap_.Rebase(slots_.data(), static_cast<std::int64_t>(slots_.size()));
    }

    std::vector<Entry> Snapshot() const { return {slots_.begin(), slots_.begin() + count_}; }

    // No entry has a strictly smaller value than its parent.
    bool IsHeapOrdered() const {
        for (int i = 1; i < count_; ++i) {
            if (slots_[(i - 1) / 2].value > slots_[i].value) return false;
        }
        return true;
    }

private:
    std::vector<Entry> slots_;
    CBinaryHeapMinSort<int, double> heap_;
    int count_ = 0;
};

// One step of a scripted case: an insertion (plain, or one that must throw
// because the heap is full) or an extraction with its expected result (`found`
// false: the heap must be empty and the outputs untouched).
struct Op {
    enum Kind { kInsert, kInsertFull, kExtract } kind;
    int key;
    double value;
    bool found = true;
};
Op Ins(int k, double v) { return {Op::kInsert, k, v}; }
Op Full(int k, double v) { return {Op::kInsertFull, k, v}; }
Op Out(int k, double v) { return {Op::kExtract, k, v}; }
Op None() { return {Op::kExtract, 0, 0.0, false}; }

struct ScriptCase {
    const char* name;
    int capacity;
    std::vector<Op> ops;
};

bool SameEntries(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.key == y.key && x.value == y.value;
    });
}

class Script : public testing::TestWithParam<ScriptCase> {};

TEST_P(Script, ExtractsInTheOrderOfTheSiftRules) {
    const ScriptCase& c = GetParam();
    TestHeap heap(c.capacity);
    EXPECT_TRUE(heap.IsEmpty());
    int live = 0;
    for (size_t step = 0; step < c.ops.size(); ++step) {
        const Op& op = c.ops[step];
        SCOPED_TRACE(testing::Message() << "step " << step);
        switch (op.kind) {
            case Op::kInsert:
                heap.Insert(op.key, op.value);
                ++live;
                break;
            case Op::kInsertFull: {
                const auto before = heap.Snapshot();
                EXPECT_THROW(heap.Insert(op.key, op.value), std::exception);
                EXPECT_TRUE(SameEntries(before, heap.Snapshot()));
                break;
            }
            case Op::kExtract: {
                int key = -99;
                double value = -99.0;
                ASSERT_EQ(heap.Extract(&key, &value), op.found);
                if (op.found) --live;
                EXPECT_EQ(key, op.found ? op.key : -99);
                EXPECT_EQ(value, op.found ? op.value : -99.0);
                break;
            }
        }
        EXPECT_EQ(heap.Count(), live);
        EXPECT_EQ(heap.IsEmpty(), live == 0);
        EXPECT_TRUE(heap.IsHeapOrdered());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Script,
    testing::Values(
        ScriptCase{"least_first",
                   8,
                   {Ins(30, 3.0), Ins(10, 1.0), Ins(20, 2.0), Out(10, 1.0), Out(20, 2.0),
                    Out(30, 3.0), None()}},
        // The last entry moves to the root and stays there over its equal child.
        ScriptCase{
            "equal_values",
            8,
            {Ins(1, 5.0), Ins(2, 5.0), Ins(3, 5.0), Out(1, 5.0), Out(3, 5.0), Out(2, 5.0), None()}},
        // Equal children: the left one (key 2) rises.
        ScriptCase{"tie_between_children",
                   8,
                   {Ins(1, 0.0), Ins(2, 1.0), Ins(3, 1.0), Ins(4, 5.0), Out(1, 0.0), Out(2, 1.0),
                    Out(3, 1.0), Out(4, 5.0), None()}},
        // A new entry does not rise past an equal parent.
        ScriptCase{"no_rise_past_equal",
                   8,
                   {Ins(1, 2.0), Ins(2, 1.0), Ins(3, 1.0), Out(2, 1.0), Out(3, 1.0), Out(1, 2.0)}},
        ScriptCase{"full_heap_unchanged",
                   2,
                   {Ins(1, 4.0), Ins(2, 3.0), Full(3, 1.0), Out(2, 3.0), Out(1, 4.0), None()}},
        ScriptCase{"refill_after_full",
                   2,
                   {Ins(1, 1.0), Ins(2, 2.0), Full(3, 0.0), Out(1, 1.0), Ins(3, 0.0), Full(4, 0.0),
                    Out(3, 0.0), Out(2, 2.0), None()}},
        ScriptCase{"capacity_zero", 0, {None(), Full(1, 1.0), None()}},
        ScriptCase{
            "same_key_twice", 8, {Ins(7, 5.0), Ins(7, 1.0), Out(7, 1.0), Out(7, 5.0), None()}},
        ScriptCase{"empty_again_after_drain",
                   4,
                   {None(), Ins(5, 0.5), Out(5, 0.5), None(), Ins(6, -1.0), Ins(7, -2.0),
                    Out(7, -2.0), Out(6, -1.0), None()}}),
    [](const auto& info) { return info.param.name; });

// A heap whose slots move whole to a larger block (as a remapping of their pages
// moves them) goes on exactly as one that had the larger capacity from the
// start (tied values make any reordering visible).
TEST(HeapGrowth, RebasedHeapKeepsTheArrayAndTheOrder) {
    TestHeap grown(4), roomy(64);
    const double values[] = {1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 0.25, 1.0, 0.5, 0.25};
    int key = 0;
    for (const double v : values) {
        if (grown.IsFull()) {
            const auto before = grown.Snapshot();
            grown.MoveToLargerBlock();
            ASSERT_TRUE(SameEntries(before, grown.Snapshot()));
        }
        grown.Insert(key, v);
        roomy.Insert(key++, v);
        ASSERT_TRUE(SameEntries(grown.Snapshot(), roomy.Snapshot()));
    }
    EXPECT_EQ(grown.Capacity(), 16);
    int k = 0, rk = 0;
    double v = 0, rv = 0;
    while (roomy.Extract(&rk, &rv)) {
        ASSERT_TRUE(grown.Extract(&k, &v));
        EXPECT_EQ(k, rk);
        EXPECT_EQ(v, rv);
    }
    EXPECT_TRUE(grown.IsEmpty());
}

// Random operations with many tied values, checked after every step against a
// model (a sorted list: the value that comes out must be a least one and the
// pair must be present) and against the reference heap (reference_transform.hpp),
// which fixes which of the tied entries comes out.
TEST(HeapRandom, MatchesModelAndReference) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const int capacity = std::uniform_int_distribution<int>(1, 70)(rng);
        TestHeap heap(capacity);
        reference::MinHeap oracle(capacity);
        std::vector<std::pair<double, int>> model;  // (value, key), unordered
        std::uniform_int_distribution<int> pick(0, 9), key_of(0, 20), tier(0, 6);
        for (int step = 0; step < 3000; ++step) {
            const int action = pick(rng);
            // Few distinct values, so that ties are common; fractions keep some apart.
            const double value = tier(rng) * 0.5 + (pick(rng) == 0 ? 0.25 : 0.0);
            const int key = key_of(rng);
            if (action < 5) {
                if (static_cast<int>(model.size()) == capacity) {
                    const auto before = heap.Snapshot();
                    ASSERT_THROW(heap.Insert(key, value), std::exception);
                    ASSERT_THROW(oracle.Insert(key, value), std::exception);
                    ASSERT_TRUE(SameEntries(before, heap.Snapshot()));
                } else {
                    heap.Insert(key, value);
                    oracle.Insert(key, value);
                    model.emplace_back(value, key);
                }
            } else {
                int k = -1, rk = -1;
                double v = -1.0, rv = -1.0;
                const bool got = heap.Extract(&k, &v);
                ASSERT_EQ(got, oracle.Extract(&rk, &rv));
                ASSERT_EQ(got, !model.empty());
                if (got) {
                    ASSERT_EQ(k, rk);
                    ASSERT_EQ(v, rv);
                    double least = model[0].first;
                    for (const auto& e : model) least = std::min(least, e.first);
                    ASSERT_EQ(v, least);
                    auto it = std::find(model.begin(), model.end(), std::make_pair(v, k));
                    ASSERT_NE(it, model.end());
                    model.erase(it);
                }
            }
            ASSERT_EQ(heap.Count(), static_cast<int>(model.size()));
            ASSERT_EQ(heap.IsEmpty(), model.empty());
            ASSERT_TRUE(heap.IsHeapOrdered()) << "step " << step;
        }
    }
}

// Thousands of entries with three distinct values: deep sifts through long runs of equal values
// must pick the same entries as the reference heap (reference_transform.hpp), through filling,
// draining and a mix of both.
TEST(HeapRandom, DeepHeapsWithFewValuesMatchReference) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const int capacity = std::uniform_int_distribution<int>(2000, 9000)(rng);
        TestHeap heap(capacity);
        reference::MinHeap oracle(capacity);
        std::uniform_int_distribution<int> tier(0, 2), pick(0, 3);
        auto extract_both = [&] {
            int k = -1, rk = -1;
            double v = -1.0, rv = -1.0;
            ASSERT_EQ(heap.Extract(&k, &v), oracle.Extract(&rk, &rv));
            ASSERT_EQ(k, rk);
            ASSERT_EQ(v, rv);
        };
        int key = 0;
        for (int phase = 0; phase < 3; ++phase) {
            while (!heap.IsFull()) {
                const double value = tier(rng) + phase;
                heap.Insert(key, value);
                oracle.Insert(key, value);
                ++key;
                if (phase == 2 && pick(rng) == 0) extract_both();
            }
            while (heap.Count() > capacity / (phase + 2)) extract_both();
            ASSERT_TRUE(heap.IsHeapOrdered());
        }
        while (!heap.IsEmpty()) extract_both();
        int k = -1;
        double v = -1.0;
        EXPECT_FALSE(oracle.Extract(&k, &v));
    }
}

}  // namespace

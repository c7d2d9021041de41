#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "binary_heap.hpp"
#include "reference_transform.hpp"

namespace {

using Heap = CBinaryHeapMinSort<int, double>;
using Base = CBinaryHeapSort<int, double>;

// One step of a scripted case: an insertion (plain, by ReplaceData, or one that
// must throw because the heap is full) or an extraction with its expected
// result (`found` false: the heap must be empty and the outputs untouched).
struct Op {
    enum Kind { kInsert, kReplace, kInsertFull, kExtract } kind;
    int key;
    double value;
    bool found = true;
};
Op Ins(int k, double v) { return {Op::kInsert, k, v}; }
Op Rep(int k, double v) { return {Op::kReplace, k, v}; }
Op Full(int k, double v) { return {Op::kInsertFull, k, v}; }
Op Out(int k, double v) { return {Op::kExtract, k, v}; }
Op None() { return {Op::kExtract, 0, 0.0, false}; }

struct ScriptCase {
    const char* name;
    int capacity;
    std::vector<Op> ops;
};

std::vector<Heap::SHeapEntry> Snapshot(const Heap& h) {
    std::vector<Heap::SHeapEntry> s;
    for (std::int64_t i = 0; i < h.Count(); ++i) s.push_back(h.At(i));
    return s;
}

bool SameEntries(const std::vector<Heap::SHeapEntry>& a, const std::vector<Heap::SHeapEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.key == y.key && x.value == y.value;
    });
}

class Script : public testing::TestWithParam<ScriptCase> {};

TEST_P(Script, ExtractsInTheOrderOfTheSiftRules) {
    const ScriptCase& c = GetParam();
    Heap heap(c.capacity);
    Base& base = heap;  // every operation goes through the interface
    EXPECT_TRUE(base.IsEmpty());
    int live = 0;
    for (size_t step = 0; step < c.ops.size(); ++step) {
        const Op& op = c.ops[step];
        SCOPED_TRACE(testing::Message() << "step " << step);
        switch (op.kind) {
            case Op::kInsert:
                base.Insert(op.key, op.value);
                ++live;
                break;
            case Op::kReplace:
                base.ReplaceData(op.key, op.value);
                ++live;
                break;
            case Op::kInsertFull: {
                const auto before = Snapshot(heap);
                EXPECT_THROW(base.Insert(op.key, op.value), std::exception);
                EXPECT_TRUE(SameEntries(before, Snapshot(heap)));
                break;
            }
            case Op::kExtract: {
                int key = -99;
                double value = -99.0;
                ASSERT_EQ(base.Extract(&key, &value), op.found);
                if (op.found) --live;
                EXPECT_EQ(key, op.found ? op.key : -99);
                EXPECT_EQ(value, op.found ? op.value : -99.0);
                break;
            }
        }
        EXPECT_EQ(heap.Count(), live);
        EXPECT_EQ(base.IsEmpty(), live == 0);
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
        ScriptCase{"replace_keeps_old_entry",
                   8,
                   {Ins(7, 5.0), Rep(7, 1.0), Out(7, 1.0), Out(7, 5.0), None()}},
        ScriptCase{"empty_again_after_drain",
                   4,
                   {None(), Ins(5, 0.5), Out(5, 0.5), None(), Ins(6, -1.0), Ins(7, -2.0),
                    Out(7, -2.0), Out(6, -1.0), None()}}),
    [](const auto& info) { return info.param.name; });

TEST(HeapConstruction, NegativeCapacityFailsTheAllocation) {
    EXPECT_THROW(Heap(-1), std::bad_alloc);
}

// A heap whose slots move whole to a larger block (as a remapping of their pages
// moves them) goes on exactly as one that had the larger capacity from the
// start (tied values make any reordering visible).
TEST(HeapGrowth, RebasedHeapKeepsTheArrayAndTheOrder) {
    std::vector<Heap::SHeapEntry> block(4);
    Heap grown(block.data(), 4), roomy(64);
    const double values[] = {1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 0.25, 1.0, 0.5, 0.25};
    int key = 0;
    for (const double v : values) {
        if (grown.IsFull()) {
            const auto before = Snapshot(grown);
            std::vector<Heap::SHeapEntry> larger(2 * block.size());
            std::copy(block.begin(), block.end(), larger.begin());
            block.swap(larger);
            grown.Rebase(block.data(), static_cast<int>(block.size()));
            ASSERT_TRUE(SameEntries(before, Snapshot(grown)));
        }
        grown.Insert(key, v);
        roomy.Insert(key++, v);
        ASSERT_TRUE(SameEntries(Snapshot(grown), Snapshot(roomy)));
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

static_assert(std::has_virtual_destructor_v<Base>, "a heap is deleted through its interface");

// Random operations with many tied values, checked after every step against a
// model (a sorted list: the value that comes out must be a least one and the
// pair must be present) and against the reference heap (reference_transform.hpp),
// which fixes which of the tied entries comes out.
TEST(HeapRandom, MatchesModelAndReference) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const int capacity = std::uniform_int_distribution<int>(1, 70)(rng);
        Heap heap(capacity);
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
                    const auto before = Snapshot(heap);
                    ASSERT_THROW(heap.Insert(key, value), std::exception);
                    ASSERT_THROW(oracle.Insert(key, value), std::exception);
                    ASSERT_TRUE(SameEntries(before, Snapshot(heap)));
                } else {
                    if (action == 0) {
                        heap.ReplaceData(key, value);
                    } else {
                        heap.Insert(key, value);
                    }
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

// Thousands of entries with three distinct values, in storage the caller owns:
// deep sifts through long runs of equal values must pick the same entries as the
// reference heap (reference_transform.hpp), through filling, draining and a mix of both.
TEST(HeapRandom, DeepHeapsWithFewValuesMatchReference) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        const int capacity = std::uniform_int_distribution<int>(2000, 9000)(rng);
        std::vector<Heap::SHeapEntry> storage(capacity);
        Heap heap(storage.data(), capacity);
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

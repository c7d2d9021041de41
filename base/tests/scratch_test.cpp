#include "scratch.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

using base::PageBlock;
using base::ScratchAllocator;
using base::ScratchArray;

// An allocator that records what it is asked, and refuses when told to.
struct Ledger {
    std::vector<std::size_t> counts;  // of each allocate
    std::vector<void*> released;
    bool refuse = false;
};
Ledger ledger;

void* LedgerAllocate(std::size_t count, std::size_t size) {
    if (ledger.refuse) throw std::bad_alloc();
    ledger.counts.push_back(count);
    return ::operator new(count* size);
}
void LedgerRelease(void* block) {
    ledger.released.push_back(block);
    ::operator delete(block);
}
constexpr ScratchAllocator kLedger{&LedgerAllocate, &LedgerRelease};

class ScratchArrayTest : public testing::Test {
protected:
    void SetUp() override { ledger = Ledger{}; }
};

TEST_F(ScratchArrayTest, TakesOneBlockAndReleasesItOnce) {
    void* block = nullptr;
    {
        const ScratchArray<double> a(kLedger, 5);
        block = a.get();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(ledger.counts, std::vector<std::size_t>{5});
        EXPECT_TRUE(ledger.released.empty());
    }
    EXPECT_EQ(ledger.released, std::vector<void*>{block});
}

TEST_F(ScratchArrayTest, NoElementsAsksNothing) {
    {
        const ScratchArray<double> a(kLedger, 0);
        EXPECT_EQ(a.get(), nullptr);
    }
    EXPECT_TRUE(ledger.counts.empty());
    EXPECT_TRUE(ledger.released.empty());
}

// The first count whose bytes no array can have (on a 32-bit platform a count that
// a large system of equations reaches): refused, not cut short to a smaller block.
TEST_F(ScratchArrayTest, CountPastTheLargestArrayIsRefusedBeforeAnyRequest) {
    const std::uint64_t past = base::kMostArrayBytes / sizeof(double) + 1;
    EXPECT_THROW((ScratchArray<double>(kLedger, past)), std::bad_alloc);
    EXPECT_TRUE(ledger.counts.empty());
}

// The count of an array's dimensions, up to the largest array and not one element
// more, whatever the product would be in 64 bits.
TEST(AddressableCount, CountsUpToTheLargestArrayAndRefusesPastIt) {
    using base::addressable_count;
    constexpr std::uint64_t most = base::kMostArrayBytes;
    EXPECT_EQ(addressable_count(8, 3, 4, 5), 60u);
    EXPECT_EQ(addressable_count(1, most), most);
    EXPECT_EQ(addressable_count(8, most / 8), most / 8);
    EXPECT_THROW(addressable_count(8, most / 8 + 1), std::bad_alloc);
    EXPECT_THROW(addressable_count(1, most / 2 + 1, 2), std::bad_alloc);
    const std::int32_t side = 0x7fffffff;  // its cube passes 64 bits
    EXPECT_THROW(addressable_count(1, side, side, side), std::bad_alloc);
    EXPECT_THROW(addressable_count(8, std::uint64_t{1} << 61), std::bad_alloc);  // wraps to 0
    EXPECT_THROW(addressable_count(1, -1, 3), std::bad_alloc);
    // No elements, whatever the other sides: nothing to hold.
    EXPECT_EQ(addressable_count(8, side, 0, side), 0u);
    EXPECT_EQ(addressable_count(8, -1, 0), 0u);
}

TEST_F(ScratchArrayTest, RefusalPassesThroughWithNothingToRelease) {
    ledger.refuse = true;
    EXPECT_THROW((ScratchArray<double>(kLedger, 1)), std::bad_alloc);
    EXPECT_TRUE(ledger.released.empty());
}

// Blocks of count * size bytes, which the sanitized build checks.
TEST(ProcessHeapScratch, GivesWholeArrays) {
    const ScratchArray<double> a(base::kProcessHeap, 1000);
    for (int i = 0; i < 1000; ++i) a[i] = i;
    EXPECT_EQ(a[999], 999.0);
}

bool AllZero(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

// Growing by a factor of thousands, in two steps, keeps every byte written and
// adds only zeros; the size is whole pages, at least what was asked.
TEST(PageBlock, GrowsKeepingItsContentsAndAddingZeros) {
    constexpr std::size_t kFirst = 1000, kLimit = std::size_t{16} << 20;
    PageBlock block(kFirst, kLimit);
    ASSERT_GE(block.size(), kFirst);
    auto* bytes = static_cast<unsigned char*>(block.data());
    ASSERT_TRUE(AllZero(bytes, block.size()));
    for (std::size_t i = 0; i < block.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i % 251 + 1);
    std::vector<unsigned char> written(bytes, bytes + block.size());

    for (const std::size_t larger : {std::size_t{300} << 10, kLimit}) {
        const std::size_t before = block.size();
        block.grow(larger);
        ASSERT_GE(block.size(), larger);
        bytes = static_cast<unsigned char*>(block.data());
        EXPECT_EQ(std::memcmp(bytes, written.data(), written.size()), 0);
        EXPECT_TRUE(AllZero(bytes + before, block.size() - before));
        written.assign(bytes, bytes + block.size());
    }
}

}  // namespace

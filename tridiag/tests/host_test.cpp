// The shipped .mexa64 driven through the test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "interruptible.hpp"
#include "refusals.hpp"
#include "testhost.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using testhost::Array;
using Vec = std::vector<double>;
using Dims = std::vector<int>;

Array Double(const Vec& values, Dims dims) {
    Array a = testhost::numeric(mxDOUBLE_CLASS, std::move(dims));
    std::copy(values.begin(), values.end(), testhost::data<double>(a.get()));
    return a;
}
Array Column(const Vec& values) { return Double(values, {static_cast<int>(values.size()), 1}); }
Array Row(const Vec& values) { return Double(values, {1, static_cast<int>(values.size())}); }

// The elements of an output, after checking that it is a double column of that length.
Vec ColumnValues(const Array& a, std::size_t rows) {
    EXPECT_NE(a, nullptr);
    if (!a) return {};
    EXPECT_EQ(mxGetClassID(a.get()), mxDOUBLE_CLASS);
    EXPECT_EQ(testhost::dims(a.get()), (Dims{static_cast<int>(rows), 1}));
    const double* p = testhost::data<double>(a.get());
    return Vec(p, p + testhost::element_count(a.get()));
}

int Count(const std::vector<std::string>& calls, const std::string& op) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), op));
}

constexpr const char* kTooLarge = "sev_tridiagonal_Thomas:tooLarge";

// The help text's example: A = [2 1 0; 4 5 2; 0 6 11], f = A * [1; 2; 3].
const Vec kA{2, 5, 11}, kB{1, 2}, kC{4, 6}, kL{2, 2}, kD{2, 3, 7}, kU{1, 2}, kF{4, 20, 45},
    kX{1, 2, 3};

TEST(ThomasHost, HelpExampleFromRowsAndColumnsGivesColumns) {
    for (auto make : {Column, Row}) {
        Array a = make(kA), b = make(kB), c = make(kC);
        auto r = testhost::plugin_under_test().call(3, {a.get(), b.get(), c.get()});
        ASSERT_FALSE(r.raised) << r.message;
        EXPECT_EQ(ColumnValues(r.outputs[0], 2), kL);
        EXPECT_EQ(ColumnValues(r.outputs[1], 3), kD);
        EXPECT_EQ(ColumnValues(r.outputs[2], 2), kU);
        EXPECT_EQ(Count(r.calls, "mxCreateDoubleMatrix_700"), 3);

        Array l = make(kL), d = make(kD), u = make(kU), f = make(kF);
        auto s = testhost::plugin_under_test().call(1, {l.get(), d.get(), u.get(), f.get()});
        ASSERT_FALSE(s.raised) << s.message;
        EXPECT_EQ(ColumnValues(s.outputs[0], 3), kX);
        EXPECT_EQ(Count(s.calls, "mxCalloc"), 0);
        EXPECT_EQ(s.leaked_blocks, 0u);
    }
}

TEST(ThomasHost, ZeroPivotGivesInfinitiesAndNaNs) {
    Array a = Column({0, 1}), b = Column({1}), c = Column({1});
    auto r = testhost::plugin_under_test().call(3, {a.get(), b.get(), c.get()});
    ASSERT_FALSE(r.raised) << r.message;
    const double inf = INFINITY;
    EXPECT_EQ(ColumnValues(r.outputs[0], 1), Vec{inf});
    EXPECT_EQ(ColumnValues(r.outputs[1], 2), (Vec{0, -inf}));
    EXPECT_EQ(ColumnValues(r.outputs[2], 1), Vec{1});
    Array f = Column({1, 1});
    auto s = testhost::plugin_under_test().call(
        1, {r.outputs[0].get(), r.outputs[1].get(), r.outputs[2].get(), f.get()});
    const Vec x = ColumnValues(s.outputs[0], 2);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_TRUE(std::isnan(x[0]) && std::isnan(x[1]));
}

// n comes from a (or f) alone: a matrix counts all its elements, and longer
// off-diagonals are read only as far as needed.
TEST(ThomasHost, OrderComesFromTheFirstOrLastInput) {
    Array a = Double({4, 1, 1, 4}, {2, 2}), b = Column({1, 1, 1, 99}), c = Column({1, 1, 1, 99});
    auto r = testhost::plugin_under_test().call(3, {a.get(), b.get(), c.get()});
    ASSERT_FALSE(r.raised) << r.message;
    ColumnValues(r.outputs[1], 4);
    ColumnValues(r.outputs[0], 3);

    Array l = Column({2, 2, 99}), d = Column({2, 3, 7, 99}), u = Column({1, 2, 99}), f = Row(kF);
    auto s = testhost::plugin_under_test().call(1, {l.get(), d.get(), u.get(), f.get()});
    ASSERT_FALSE(s.raised) << s.message;
    EXPECT_EQ(ColumnValues(s.outputs[0], 3), kX);
}

TEST(ThomasHost, OrderOneReadsNeitherOffDiagonal) {
    Array a = Column({-4}), empty = Column({});
    auto r = testhost::plugin_under_test().call(3, {a.get(), empty.get(), empty.get()});
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_EQ(ColumnValues(r.outputs[0], 0), Vec{});
    EXPECT_EQ(ColumnValues(r.outputs[1], 1), Vec{-4});
    EXPECT_EQ(ColumnValues(r.outputs[2], 0), Vec{});

    Array f = Column({2});
    auto s = testhost::plugin_under_test().call(1, {empty.get(), a.get(), empty.get(), f.get()});
    ASSERT_FALSE(s.raised) << s.message;
    EXPECT_EQ(ColumnValues(s.outputs[0], 1), Vec{-0.5});
}

TEST(ThomasHost, EmptyInputsGiveEmptyColumns) {
    Array empty = Double({}, {0, 0});
    auto r = testhost::plugin_under_test().call(3, {empty.get(), empty.get(), empty.get()});
    ASSERT_FALSE(r.raised) << r.message;
    for (const Array& out : r.outputs) EXPECT_EQ(ColumnValues(out, 0), Vec{});
    auto s =
        testhost::plugin_under_test().call(1, {empty.get(), empty.get(), empty.get(), empty.get()});
    ASSERT_FALSE(s.raised) << s.message;
    EXPECT_EQ(ColumnValues(s.outputs[0], 0), Vec{});
}

// The host gives max(nlhs, 1) slots; those alone are filled, with the same factors.
TEST(ThomasHost, FewerOutputsFillOnlyTheSlotsThatExist) {
    Array a = Row(kA), b = Row(kB), c = Row(kC);
    const Vec want[] = {kL, kD, kU};
    for (int nlhs : {0, 1, 2}) {
        auto r = testhost::plugin_under_test().call(nlhs, {a.get(), b.get(), c.get()});
        ASSERT_FALSE(r.raised) << r.message;
        const std::size_t slots = std::max(nlhs, 1);
        ASSERT_EQ(r.outputs.size(), slots);
        for (std::size_t k = 0; k < slots; ++k) {
            EXPECT_EQ(ColumnValues(r.outputs[k], want[k].size()), want[k]) << "nlhs " << nlhs;
        }
        EXPECT_EQ(Count(r.calls, "mxCreateDoubleMatrix_700"), static_cast<int>(slots));
        EXPECT_EQ(Count(r.calls, "mxCalloc"), 0);
    }
}

// Both modes, with every factor an output and with factors in scratch memory.
TEST(ThomasHost, InterruptStopsTheCallAtAnyPoll) {
    const std::size_t n = 300000;
    Array a = Column(Vec(n, 4.0)), b = Column(Vec(n, 1.0)), c = Column(Vec(n, -1.0));
    for (int nlhs : {3, 1}) {
        SCOPED_TRACE(testing::Message() << "factors, nlhs " << nlhs);
        testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(),
                                                 "sev_tridiagonal_Thomas", nlhs,
                                                 {a.get(), b.get(), c.get()});
    }
    SCOPED_TRACE("solution");
    testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(),
                                             "sev_tridiagonal_Thomas", 1,
                                             {b.get(), a.get(), c.get(), a.get()});
}

// Asked for no output, a call with another number of inputs returns at once.
TEST(ThomasHost, OtherInputCountsReturnAtOnce) {
    Array x = Column(kA);
    for (int nrhs : {0, 1, 2, 5, 6}) {
        std::vector<const mxArray*> inputs(nrhs, x.get());
        auto r = testhost::plugin_under_test().call(0, inputs);
        EXPECT_FALSE(r.raised) << "nrhs " << nrhs;
        EXPECT_TRUE(r.calls.empty()) << "nrhs " << nrhs;
        for (const Array& out : r.outputs) EXPECT_EQ(out, nullptr);
    }
}

// Every refusal, and that it comes before any output or memory.
TEST(ThomasHost, RefusalTable) {
    EXPECT_EQ(testhost::refusal_problems(testhost::plugin_under_test(), "sev_tridiagonal_Thomas"),
              std::vector<std::string>{});
}

// 2^31 elements (16 GiB of untouched zeros, mapped without reserving memory): one
// more than the host interface can size an output with. (Not under AddressSanitizer, whose
// shadow of such a block takes 2 GiB of real memory.)
#if !defined(__SANITIZE_ADDRESS__)
TEST(ThomasHost, OrderOfTwoToThe31IsRefused) {
    Array huge = testhost::numeric(mxDOUBLE_CLASS, {65536, 32768});
    ASSERT_NE(huge, nullptr) << "no address space for a 16 GiB input";
    Array small = Column(kA);
    auto r = testhost::plugin_under_test().call(3, {huge.get(), small.get(), small.get()});
    auto s =
        testhost::plugin_under_test().call(1, {small.get(), small.get(), small.get(), huge.get()});
    for (const auto* result : {&r, &s}) {
        ASSERT_TRUE(result->raised);
        EXPECT_EQ(result->identifier, kTooLarge);
        EXPECT_FALSE(result->allocated());
    }
}
#endif

// Scratch under a capped address space: a Linux matter, and not under
// AddressSanitizer, which reserves a vast address space.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)

// Virtual memory in use by this process, in bytes.
std::uint64_t AddressSpaceInUse() {
    unsigned long long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Caps this process's address space at `limit` bytes (on 32-bit, at most what an
// rlim_t counts).
bool CapAddressSpace(std::uint64_t limit) {
    const rlim_t most = std::numeric_limits<rlim_t>::max();
    const rlim_t bytes = limit < most ? static_cast<rlim_t>(limit) : most;
    const rlimit cap{bytes, bytes};
    return setrlimit(RLIMIT_AS, &cap) == 0;
}

struct MemoryCase {
    int nlhs;
    std::vector<const mxArray*> inputs;
    std::uint64_t output_bytes;  // what the outputs of the call take
    const char* result;          // what the capped call reports
};

// Caps the address space to leave room for the outputs and little more, makes the
// call and prints its result; returns 0 when it left no host block behind.
int CallWithRoomForOutputsAlone(const MemoryCase& c) {
    if (!CapAddressSpace(AddressSpaceInUse() + c.output_bytes + (64u << 20))) return 2;
    auto r = testhost::plugin_under_test().call(c.nlhs, c.inputs);
    std::fprintf(stderr, "raised %d id '%s' message '%s'\n", r.raised, r.identifier.c_str(),
                 r.message.c_str());
    return r.leaked_blocks == 0 ? 0 : 1;
}

// Whether a capped address space refuses a mapping past the cap, tried in a child:
// qemu-user takes the cap and does not enforce it.
bool AddressSpaceCapHolds() {
    const pid_t child = fork();
    if (child == 0) {
        if (!CapAddressSpace(AddressSpaceInUse() + (64u << 20))) std::_Exit(2);
        void* block = mmap(nullptr, std::size_t{256} << 20, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        std::_Exit(block == MAP_FAILED ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// In a child process, so that the cap stays there. A decomposition that returns
// one factor needs the other two in scratch; a solution needs no memory but x.
TEST(ThomasHostDeathTest, OnlyTheDecompositionNeedsRoomBeyondItsOutputs) {
    if (!AddressSpaceCapHolds()) {
        GTEST_SKIP() << "this system (an emulator?) does not enforce a cap on the address space";
    }
    constexpr int kRows = 1 << 24;  // 128 MiB a vector
    constexpr std::uint64_t kBytes = std::uint64_t{kRows} * sizeof(double);
    Array a = testhost::numeric(mxDOUBLE_CLASS, {kRows, 1});
    testhost::plugin_under_test();  // loaded before the child caps its address space
    const MemoryCase cases[] = {
        {1,
         {a.get(), a.get(), a.get()},
         kBytes,
         "raised 1 id 'sev_tridiagonal_Thomas:outOfMemory' message 'Out of memory.'"},
        {1, {a.get(), a.get(), a.get(), a.get()}, kBytes, "raised 0 id '' message ''"},
    };
    for (const MemoryCase& c : cases) {
        EXPECT_EXIT(std::_Exit(CallWithRoomForOutputsAlone(c)), testing::ExitedWithCode(0),
                    c.result);
    }
}
#endif

}  // namespace

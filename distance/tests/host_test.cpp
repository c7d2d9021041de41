// The shipped .mexa64 driven through the test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "interruptible.hpp"
#include "refusals.hpp"
#include "testhost.hpp"

#if TESTHOST_ELF || defined(_WIN32)
#include "heap_faults.hpp"
#endif

namespace {

using testhost::Array;

constexpr const char* kName = "sev_distance_transform_3d_dll";

Array Volume(std::vector<int> dims) { return testhost::numeric(mxUINT8_CLASS, std::move(dims)); }

Array Checkerboard(int size) {
    Array v = Volume({size, size, size});
    auto* p = testhost::data<std::uint8_t>(v.get());
    for (int k = 0; k < size; ++k)
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) p[i + size * (j + size * k)] = (i + j + k) % 2 == 0;
    return v;
}

const std::vector<std::string> kSuccessCalls = {"mxGetNumberOfDimensions_700", "mxGetClassID",
                                                "mxGetDimensions_700",         "mxGetData",
                                                "mxCreateNumericArray_700",    "mxGetPr"};

// Every refusal (distance/tests/refusals.txt), and that it comes before any output or memory.
TEST(DistanceHost, RefusalTable) {
    EXPECT_EQ(testhost::refusal_problems(testhost::plugin_under_test(), kName),
              std::vector<std::string>{});
}

TEST(DistanceHost, CentreSourceThroughTheHost) {
    Array v = Volume({5, 5, 5});
    testhost::data<std::uint8_t>(v.get())[62] = 1;              // (2, 2, 2)
    auto r = testhost::plugin_under_test().call(0, {v.get()});  // nlhs 0 still fills slot 0
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_EQ(r.calls, kSuccessCalls);
    const mxArray* d = r.outputs[0].get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(mxGetClassID(d), mxDOUBLE_CLASS);
    EXPECT_EQ(testhost::dims(d), (std::vector<int>{5, 5, 5}));
    const double* p = testhost::data<double>(d);
    EXPECT_EQ(p[62], 0.0);
    EXPECT_EQ(p[61], 1.0);
    EXPECT_NEAR(p[36], 1 + std::sqrt(2.0) / 2, 1e-12);                       // (1, 2, 1)
    EXPECT_NEAR(p[31], 1 + std::sqrt(2.0) / 2 + 1 / std::sqrt(3.0), 1e-12);  // (1, 1, 1)
    EXPECT_EQ(p[0], 0.0);                                                    // border
    EXPECT_EQ(testhost::data<std::uint8_t>(v.get())[62], 1);                 // input unchanged
    EXPECT_EQ(r.leaked_blocks, 0u);
}

// The help text's examples, to the four decimals that it gives.
TEST(DistanceHost, HelpExamples) {
    Array v = Volume({5, 5, 5});
    auto* bw = testhost::data<std::uint8_t>(v.get());
    bw[62] = 1;  // BW(3, 3, 3)
    auto r = testhost::plugin_under_test().call(1, {v.get()});
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_EQ(testhost::data<double>(r.outputs[0].get())[37], 1.0);             // D(3, 3, 2)
    EXPECT_NEAR(testhost::data<double>(r.outputs[0].get())[56], 1.7071, 5e-5);  // D(2, 2, 3)

    bw[62] = 0;
    bw[61] = bw[57] = 1;  // BW(2, 3, 3), BW(3, 2, 3)
    r = testhost::plugin_under_test().call(1, {v.get()});
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_NEAR(testhost::data<double>(r.outputs[0].get())[62], 0.7071, 5e-5);  // D(3, 3, 3)
}

Array Spacing(std::vector<double> values) {
    Array s = testhost::numeric(mxDOUBLE_CLASS, {1, static_cast<int>(values.size())});
    std::copy(values.begin(), values.end(), testhost::data<double>(s.get()));
    return s;
}

// Spacing 1 and [1 1 1] give the one-input result bit for bit, and [2 2 2] twice
// it; spacing [1 1 3] makes steps across slices 3 long. The spacing is read after
// the volume's dimensions, before its data.
TEST(DistanceHost, SpacingThroughTheHost) {
    Array v = Checkerboard(9);
    testhost::data<std::uint8_t>(v.get())[4 + 9 * (4 + 9 * 4)] = 0;
    const auto plain = testhost::plugin_under_test().call(1, {v.get()});
    ASSERT_FALSE(plain.raised) << plain.message;
    const std::size_t n = testhost::element_count(plain.outputs[0].get());
    const double* want = testhost::data<double>(plain.outputs[0].get());
    for (const std::vector<double>& spacing : {std::vector<double>{1}, {1, 1, 1}, {2, 2, 2}}) {
        Array s = Spacing(spacing);
        auto r = testhost::plugin_under_test().call(1, {v.get(), s.get()});
        ASSERT_FALSE(r.raised) << r.message;
        EXPECT_EQ(r.leaked_blocks, 0u);
        EXPECT_EQ(r.calls, (std::vector<std::string>{
                               "mxGetNumberOfDimensions_700", "mxGetClassID", "mxGetDimensions_700",
                               "mxGetClassID", "mxIsComplex", "mxIsSparse",
                               "mxGetNumberOfDimensions_700", "mxGetDimensions_700", "mxGetData",
                               "mxGetData", "mxCreateNumericArray_700", "mxGetPr"}));
        const double* got = testhost::data<double>(r.outputs[0].get());
        for (std::size_t p = 0; p < n; ++p) ASSERT_EQ(got[p], spacing[0] * want[p]) << p;
    }
    Array line = Volume({3, 3, 6});
    testhost::data<std::uint8_t>(line.get())[4 + 9] = 1;  // (1, 1, 1)
    Array s = Spacing({1, 1, 3});
    auto r = testhost::plugin_under_test().call(1, {line.get(), s.get()});
    ASSERT_FALSE(r.raised) << r.message;
    const double* d = testhost::data<double>(r.outputs[0].get());
    EXPECT_EQ((std::vector<double>{d[4 + 9], d[4 + 18], d[4 + 27], d[4 + 36]}),
              (std::vector<double>{0, 3, 6, 9}));
}

// Spacings too far apart for the march's squares, which the refusal table's inputs
// cannot write.
TEST(DistanceHost, SpacingsTooFarApartAreRefused) {
    Array v = Volume({5, 5, 5});
    for (const std::vector<double>& spacing :
         {std::vector<double>{1, 1e100, 1}, {1e-200, 1, 1e200}}) {
        Array s = Spacing(spacing);
        auto r = testhost::plugin_under_test().call(1, {v.get(), s.get()});
        EXPECT_TRUE(r.raised);
        EXPECT_EQ(r.identifier, std::string(kName) + ":badSpacing");
        EXPECT_EQ(r.message, "The spacings must lie within a factor of 1e100 of each other.");
        EXPECT_EQ(r.outputs[0].get(), nullptr);
    }
    Array s = Spacing({1, 9.9e99, 1});
    EXPECT_FALSE(testhost::plugin_under_test().call(1, {v.get(), s.get()}).raised);
}

TEST(DistanceHost, EmptyAndThinVolumesGiveZerosOfTheirShape) {
    for (std::vector<int> dims : {std::vector<int>{0, 4, 4}, {2, 6, 6}, {0, 65536, 65536}}) {
        Array v = Volume(dims);
        auto r = testhost::plugin_under_test().call(1, {v.get()});
        ASSERT_FALSE(r.raised) << r.message;
        EXPECT_EQ(testhost::dims(r.outputs[0].get()), dims);
        const double* p = testhost::data<double>(r.outputs[0].get());
        for (size_t i = 0; i < testhost::element_count(r.outputs[0].get()); ++i)
            ASSERT_EQ(p[i], 0.0);
    }
}

// Dense sources queue more entries than there are voxels, and more sources than
// a heap that grows takes at first. Every interior voxel is a source or meets one
// on all three axes.
TEST(DistanceHost, CheckerboardSucceeds) {
    constexpr int kSize = 16;
    Array v = Checkerboard(kSize);
    auto r = testhost::plugin_under_test().call(1, {v.get()});
    ASSERT_FALSE(r.raised) << r.identifier << " " << r.message;
    const double* p = testhost::data<double>(r.outputs[0].get());
    for (int k = 1; k < kSize - 1; ++k)
        for (int j = 1; j < kSize - 1; ++j)
            for (int i = 1; i < kSize - 1; ++i) {
                const double expected = (i + j + k) % 2 == 0 ? 0.0 : 1 / std::sqrt(3.0);
                ASSERT_NEAR(p[i + kSize * (j + kSize * k)], expected, 1e-15)
                    << i << "," << j << "," << k;
            }
}

// Two sources in a 40^3 volume: polled in the scan and in the march.
TEST(DistanceHost, InterruptStopsTheCallAtAnyPoll) {
    Array v = Volume({40, 40, 40});
    testhost::data<std::uint8_t>(v.get())[1 + 40 * (1 + 40 * 1)] = 1;
    testhost::data<std::uint8_t>(v.get())[20 + 40 * (30 + 40 * 10)] = 1;
    testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(), kName, 1, {v.get()});
}

// Each of the kernel's requests for scratch memory in turn fails (its heap's
// first block, its state array, each growth of its heap; on Windows each
// reservation and each commit), either alone or with every request after it. Alone, a refused
// doubling of the heap is made up for by a smaller growth and the call gives the full result;
// otherwise the call ends with the host error. After every call, failed or not, every block and
// mapping the kernel took is released; the output array belongs to the host.
// Linux: the plug-in's operator new[], mmap and mremap; Windows: its VirtualAlloc.
#if TESTHOST_ELF || defined(_WIN32)
struct FaultMode {
    const char* name;
    void (*arm)(std::size_t nth);
    bool growth_recovers;  // whether some failed request still lets the call succeed
};

class ScratchFaults : public testing::TestWithParam<FaultMode> {};

TEST_P(ScratchFaults, EndInOutOfMemoryOrTheFullResult) {
    const FaultMode& mode = GetParam();
#ifdef _WIN32
    testhost::plugin_under_test();  // loaded, so that its imports can be redirected
    static const bool watched =
        (testhost::heap::watch(testhost::plugin_under_test_path().c_str()), true);
    static_cast<void>(watched);
#endif
    Array v = Checkerboard(16);
    const auto full = testhost::plugin_under_test().call(1, {v.get()});
    ASSERT_FALSE(full.raised) << full.message;
    const double* want = testhost::data<double>(full.outputs[0].get());
    const std::size_t n = testhost::element_count(full.outputs[0].get());
    int failing = 1, recovered = 0;
    for (; failing < 100; ++failing) {
        SCOPED_TRACE(testing::Message() << "request " << failing);
        mode.arm(static_cast<std::size_t>(failing));
        auto r = testhost::plugin_under_test().call(1, {v.get()});
        const bool exhausted = testhost::heap::failed();
        testhost::heap::arm(0);
        EXPECT_EQ(testhost::heap::live(), 0);
        EXPECT_EQ(r.leaked_blocks, 0u);
        if (!exhausted) {  // the call made fewer requests
            EXPECT_FALSE(r.raised) << r.message;
            break;
        }
        if (!r.raised) {
            ++recovered;
            EXPECT_EQ(
                std::memcmp(testhost::data<double>(r.outputs[0].get()), want, n * sizeof(double)),
                0);
            continue;
        }
        EXPECT_EQ(r.identifier, std::string(kName) + ":outOfMemory");
        EXPECT_EQ(r.message, "Out of memory.");
        EXPECT_EQ(r.calls.back(), "mexErrMsgIdAndTxt");
    }
    EXPECT_GT(failing, 3) << "fewer requests than the heap, the state array and a growth";
    EXPECT_LT(failing, 100) << "the call never got through";
    EXPECT_EQ(recovered > 0, mode.growth_recovers);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ScratchFaults,
    testing::Values(FaultMode{"one_refused", testhost::heap::arm, true},
                    FaultMode{"all_refused_from_then_on", testhost::heap::arm_from, false}),
    [](const testing::TestParamInfo<FaultMode>& info) { return info.param.name; });

#endif

}  // namespace

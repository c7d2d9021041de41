// The shipped .mexa64 driven through the test host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "interruptible.hpp"
#include "refusals.hpp"
#include "testhost.hpp"

namespace {

using testhost::Array;

// 5x5x5 uint8 volume with the cube 1..3 set to 1.
Array ShellVolume() {
    Array v = testhost::numeric(mxUINT8_CLASS, {5, 5, 5});
    auto* p = testhost::data<std::uint8_t>(v.get());
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 3; ++i) p[i + 5 * j + 25 * k] = 1;
    return v;
}

size_t Marked(const mxArray* mask) {
    size_t n = 0;
    auto* p = testhost::data<std::uint8_t>(mask);
    for (size_t i = 0; i < testhost::element_count(mask); ++i) n += p[i];
    return n;
}

TEST(BoundaryHost, OutputIsUint8OfTheInputShapeAndInputIsUnchanged) {
    Array v = ShellVolume();
    Array before = ShellVolume();
    auto r = testhost::plugin_under_test().call(0, {v.get()});  // nlhs 0 still fills slot 0
    ASSERT_FALSE(r.raised) << r.message;
    const mxArray* b = r.outputs[0].get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(mxGetClassID(b), mxUINT8_CLASS);
    EXPECT_EQ(testhost::dims(b), (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(Marked(b), 0u);  // default label 0: the 0s touching the cube lie on faces
    EXPECT_EQ(0, std::memcmp(mxGetData(v.get()), mxGetData(before.get()), 125));
    EXPECT_EQ(r.leaked_blocks, 0u);
}

struct LabelCase {
    double label;
    size_t marked;
};

// The help text's example: the shell of a 3x3x3 cube of 1s in a 7x7x7 volume.
TEST(BoundaryHost, HelpExampleMarksTheCubesShell) {
    Array v = testhost::numeric(mxUINT8_CLASS, {7, 7, 7}), label = testhost::scalar(1);
    auto* p = testhost::data<std::uint8_t>(v.get());
    for (int k = 2; k <= 4; ++k)
        for (int j = 2; j <= 4; ++j)
            for (int i = 2; i <= 4; ++i) p[i + 7 * j + 49 * k] = 1;
    auto r = testhost::plugin_under_test().call(1, {v.get(), label.get()});
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_EQ(Marked(r.outputs[0].get()), 26u);
    EXPECT_EQ(testhost::data<std::uint8_t>(r.outputs[0].get())[3 + 7 * 3 + 49 * 3], 0);
}

TEST(BoundaryHost, LabelIsTruncatedTowardZero) {
    Array v = ShellVolume();
    for (LabelCase c : {LabelCase{1.0, 26},
                        {1.9, 26},
                        {-0.7, 0},
                        {std::nan(""), 0},
                        {256.0, 0},
                        {-1.0, 0},
                        {300.0, 0},
                        {4294967297.0, 0},
                        {-1e300, 0}}) {
        Array label = testhost::scalar(c.label);
        auto r = testhost::plugin_under_test().call(1, {v.get(), label.get()});
        ASSERT_FALSE(r.raised) << r.message;
        EXPECT_EQ(Marked(r.outputs[0].get()), c.marked) << "label " << c.label;
    }
}

TEST(BoundaryHost, LabelOfAnotherClassIsReadAsItsValue) {
    Array v = ShellVolume();
    Array label = testhost::numeric(mxINT16_CLASS, {1, 1});
    *testhost::data<std::int16_t>(label.get()) = 1;
    Array extra = testhost::scalar(0);
    auto r = testhost::plugin_under_test().call(
        1, {v.get(), label.get(), extra.get()});  // third input ignored
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_EQ(Marked(r.outputs[0].get()), 26u);
}

// Every refusal (boundary/tests/refusals.txt), and that it comes before any output or memory.
TEST(BoundaryHost, RefusalTable) {
    EXPECT_EQ(
        testhost::refusal_problems(testhost::plugin_under_test(), "nol_binary_boundary_detection"),
        std::vector<std::string>{});
}

TEST(BoundaryHost, EmptyVolumeGivesEmptyOutputOfItsShape) {
    Array v = testhost::numeric(mxUINT8_CLASS, {0, 4, 4});
    auto r = testhost::plugin_under_test().call(1, {v.get()});
    ASSERT_FALSE(r.raised) << r.message;
    EXPECT_EQ(testhost::dims(r.outputs[0].get()), (std::vector<int>{0, 4, 4}));
}

// A cube, and a volume of one long run, polled in the middle of the run.
TEST(BoundaryHost, InterruptStopsTheCallAtAnyPoll) {
    for (const std::vector<int>& dims : {std::vector<int>{162, 162, 162}, {7 << 19, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << dims[0] << "x" << dims[1] << "x" << dims[2]);
        Array v = testhost::numeric(mxUINT8_CLASS, dims);
        auto* p = testhost::data<std::uint8_t>(v.get());
        for (std::size_t i = 0; i < testhost::element_count(v.get()); i += 3) p[i] = 1;
        testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(),
                                                 "nol_binary_boundary_detection", 1, {v.get()});
    }
}

TEST(BoundaryHost, HostCallsComeInOrder) {
    Array v = ShellVolume();
    Array label = testhost::scalar(1);
    auto r = testhost::plugin_under_test().call(1, {v.get(), label.get()});
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{
                  "mxIsClass", "mxGetNumberOfDimensions_700", "mxGetDimensions_700", "mxGetData",
                  "mxGetClassID", "mxIsSparse", "mxGetNumberOfDimensions_700",
                  "mxGetDimensions_700", "mxGetScalar", "mxCreateNumericArray_700", "mxGetPr"}));
}

}  // namespace

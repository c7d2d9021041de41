// The shipped .mexa64 driven through the test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "brute_force.hpp"
#include "interruptible.hpp"
#include "refusals.hpp"
#include "testhost.hpp"

namespace {

using testhost::Array;
using Mask = std::vector<std::uint8_t>;

constexpr const char* kName = "exact_distance_transform_3d";
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An array of `classid` whose elements are feature(x) where the mask is set and
// other elsewhere, each as T.
template <class T>
Array Filled(mxClassID classid, const std::vector<int>& dims, const Mask& mask, T feature,
             T other = T(0)) {
    Array a = testhost::numeric(classid, dims);
    T* p = testhost::data<T>(a.get());
    for (std::size_t x = 0; x < mask.size(); ++x) p[x] = mask[x] ? feature : other;
    return a;
}

Mask RandomMask(std::size_t count, double density, unsigned seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution feature(density);
    Mask mask(count);
    for (auto& m : mask) m = feature(random);
    return mask;
}

Array Spacing(const std::vector<int>& dims, const std::vector<double>& values) {
    Array s = testhost::numeric(mxDOUBLE_CLASS, dims);
    std::copy(values.begin(), values.end(), testhost::data<double>(s.get()));
    return s;
}

// The call, which must succeed, leave no block behind and give D (and IDX when
// nlhs is 2, uint32) of the volume's dimensions.
testhost::CallResult Call(int nlhs, const std::vector<const mxArray*>& inputs) {
    testhost::CallResult r = testhost::plugin_under_test().call(nlhs, inputs);
    EXPECT_FALSE(r.raised) << r.identifier << ": " << r.message;
    EXPECT_EQ(r.leaked_blocks, 0u);
    if (r.raised) return r;
    const std::vector<mxClassID> classes = {mxDOUBLE_CLASS, mxUINT32_CLASS};
    EXPECT_EQ(r.outputs.size(), nlhs == 2 ? 2u : 1u);
    for (std::size_t k = 0; k < r.outputs.size(); ++k) {
        const mxArray* out = r.outputs[k].get();
        EXPECT_NE(out, nullptr) << "output " << k + 1;
        if (!out) continue;
        EXPECT_EQ(mxGetClassID(out), classes[k]) << "output " << k + 1;
        EXPECT_FALSE(mxIsComplex(out) || mxIsSparse(out)) << "output " << k + 1;
        EXPECT_EQ(testhost::dims(out), testhost::dims(inputs[0])) << "output " << k + 1;
    }
    return r;
}

// The outputs against the brute force on the volume's features (its mask).
testing::AssertionResult AgreesWithBruteForce(const testhost::CallResult& r, const Mask& mask,
                                              const std::vector<int>& dims, const double* spacing) {
    const std::int64_t d[3] = {dims[0], dims[1], dims.size() > 2 ? dims[2] : 1};
    const std::uint32_t* nearest =
        r.outputs.size() == 2 ? testhost::data<std::uint32_t>(r.outputs[1].get()) : nullptr;
    const std::string problem =
        brute::Disagreement(mask, d, spacing, testhost::data<double>(r.outputs[0].get()), nearest);
    if (problem.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << problem;
}

// Every refusal (exact/tests/refusals.txt), and that it comes before any output or memory.
TEST(ExactHost, RefusalTable) {
    EXPECT_EQ(testhost::refusal_problems(testhost::plugin_under_test(), kName),
              std::vector<std::string>{});
}

// The help text's examples, to the digits that it gives, and the host calls of a
// call with and without spacing: BW's checks, then the spacing's, then BW's data
// (which a host may expand) before the outputs, and the outputs' data.
TEST(ExactHost, HelpExamplesAndTheHostCallsTheyMake) {
    Mask centre(125, 0);
    centre[62] = 1;  // BW(3, 3, 3)
    Array bw = Filled<std::uint8_t>(mxLOGICAL_CLASS, {5, 5, 5}, centre, 1);
    auto r = Call(2, {bw.get()});
    ASSERT_FALSE(r.raised);
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"mxGetClassID", "mxIsComplex", "mxIsSparse",
                                        "mxGetNumberOfDimensions_700", "mxGetDimensions_700",
                                        "mxGetClassID", "mxGetData", "mxCreateNumericArray_700",
                                        "mxCreateNumericArray_700", "mxGetPr", "mxGetData"}));
    EXPECT_NEAR(testhost::data<double>(r.outputs[0].get())[0], 3.4641, 5e-5);  // D(1,1,1)
    EXPECT_EQ(testhost::data<std::uint32_t>(r.outputs[1].get())[0], 63u);      // IDX(1,1,1)

    Array spacing = Spacing({1, 3}, {0.5, 0.5, 2.5});
    r = Call(1, {bw.get(), spacing.get()});
    ASSERT_FALSE(r.raised);
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{
                  "mxGetClassID", "mxIsComplex", "mxIsSparse", "mxGetNumberOfDimensions_700",
                  "mxGetDimensions_700", "mxGetClassID", "mxIsComplex", "mxIsSparse",
                  "mxGetNumberOfDimensions_700", "mxGetDimensions_700", "mxGetData", "mxGetClassID",
                  "mxGetData", "mxCreateNumericArray_700", "mxGetPr"}));
    EXPECT_EQ(testhost::data<double>(r.outputs[0].get())[2 + 5 * 2 + 25 * 4], 5.0);  // D(3,3,5)
    EXPECT_EQ(testhost::data<double>(r.outputs[0].get())[0 + 5 * 2 + 25 * 2], 1.0);  // D(1,3,3)

    Array row = Filled<double>(mxDOUBLE_CLASS, {1, 6}, {1, 0, 0, 0, 1, 0}, 1.0);
    r = Call(1, {row.get()});
    ASSERT_FALSE(r.raised);
    const double* d = testhost::data<double>(r.outputs[0].get());
    EXPECT_EQ(std::vector<double>(d, d + 6), (std::vector<double>{0, 1, 2, 1, 0, 1}));

    Array corners = Filled<double>(mxDOUBLE_CLASS, {3, 3}, {0, 0, 1, 0, 0, 0, 1, 0, 0}, 1.0);
    r = Call(2, {corners.get()});
    ASSERT_FALSE(r.raised);
    EXPECT_EQ(testhost::data<std::uint32_t>(r.outputs[1].get())[4], 3u);       // IDX(2,2)
    EXPECT_NEAR(testhost::data<double>(r.outputs[0].get())[4], 1.4142, 5e-5);  // D(2,2)
}

// Every class that BW may have: its nonzero elements are the features, whatever
// their bits (a sign bit alone, NaN, a subnormal), and -0 is none. Each value is one
// that a read of the wrong class would take for zero or place elsewhere. The input
// is left as it was.
TEST(ExactHost, EveryClassAgreesWithTheBruteForce) {
    const std::vector<int> dims = {7, 6, 5};
    const Mask mask = RandomMask(7 * 6 * 5, 0.1, 11);
    struct ClassCase {
        const char* name;
        Array (*make)(const std::vector<int>&, const Mask&);
    };
    const ClassCase cases[] = {
        {"logical",
         [](auto& d, auto& m) { return Filled<std::uint8_t>(mxLOGICAL_CLASS, d, m, 1); }},
        {"int8", [](auto& d, auto& m) { return Filled<std::int8_t>(mxINT8_CLASS, d, m, -128); }},
        {"uint8", [](auto& d, auto& m) { return Filled<std::uint8_t>(mxUINT8_CLASS, d, m, 255); }},
        {"int16",
         [](auto& d, auto& m) { return Filled<std::int16_t>(mxINT16_CLASS, d, m, INT16_MIN); }},
        {"uint16",
         [](auto& d, auto& m) { return Filled<std::uint16_t>(mxUINT16_CLASS, d, m, 0x8000); }},
        {"int32",
         [](auto& d, auto& m) { return Filled<std::int32_t>(mxINT32_CLASS, d, m, INT32_MIN); }},
        {"uint32",
         [](auto& d, auto& m) { return Filled<std::uint32_t>(mxUINT32_CLASS, d, m, 0x80000000U); }},
        {"int64",
         [](auto& d, auto& m) { return Filled<std::int64_t>(mxINT64_CLASS, d, m, INT64_MIN); }},
        {"uint64",
         [](auto& d, auto& m) {
             return Filled<std::uint64_t>(mxUINT64_CLASS, d, m, std::uint64_t{1} << 63);
         }},
        {"single NaN",
         [](auto& d, auto& m) {
             return Filled<float>(mxSINGLE_CLASS, d, m, std::nanf(""), -0.0f);
         }},
        {"single subnormal",
         [](auto& d, auto& m) { return Filled<float>(mxSINGLE_CLASS, d, m, 1e-45f, -0.0f); }},
        {"double NaN",
         [](auto& d, auto& m) { return Filled<double>(mxDOUBLE_CLASS, d, m, kNaN, -0.0); }},
        {"double subnormal",
         [](auto& d, auto& m) { return Filled<double>(mxDOUBLE_CLASS, d, m, 1e-310, -0.0); }},
    };
    Array spacing = Spacing({1, 3}, {0.3, 1.0 / 3, 1.9});
    const double s[3] = {0.3, 1.0 / 3, 1.9};
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Array bw = c.make(dims, mask), kept = c.make(dims, mask);
        const std::size_t bytes = mask.size() * testhost::element_size(mxGetClassID(bw.get()));
        EXPECT_TRUE(AgreesWithBruteForce(Call(2, {bw.get()}), mask, dims, nullptr));
        EXPECT_TRUE(AgreesWithBruteForce(Call(2, {bw.get(), spacing.get()}), mask, dims, s));
        EXPECT_EQ(std::memcmp(mxGetData(bw.get()), mxGetData(kept.get()), bytes), 0);
    }
}

// 1-D, 2-D and 3-D volumes, those with a dimension of 1 between others, empty ones
// (of their shape, a huge dimension too) and those without a feature or all
// features, for 0, 1 and 2 outputs.
TEST(ExactHost, EveryShapeAgreesWithTheBruteForce) {
    struct ShapeCase {
        std::vector<int> dims;
        double density;
    };
    const ShapeCase shapes[] = {
        {{1, 1}, 1.0},     {{1, 1}, 0.0},    {{1, 23}, 0.1},   {{23, 1}, 0.1},
        {{9, 11}, 0.05},   {{6, 1, 9}, 0.1}, {{1, 7, 8}, 0.1}, {{1, 1, 17}, 0.2},
        {{6, 7, 8}, 0.02}, {{6, 7, 8}, 0.0}, {{6, 7, 8}, 1.0}, {{17, 18, 2}, 0.5},
        {{0, 4, 4}, 0.0},  {{4, 0}, 0.0},    {{0, 0}, 0.0},    {{0, 65536, 65536}, 0.0},
    };
    const double s[3] = {0.5, 0.5, 2.5};
    Array spacing = Spacing({3, 1}, {s[0], s[1], s[2]});
    unsigned seed = 0;
    for (const ShapeCase& shape : shapes) {
        std::size_t count = 1;
        for (const int d : shape.dims) count *= static_cast<std::size_t>(d);
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(shape.dims) << ", density " << shape.density);
        const Mask mask = RandomMask(count, shape.density, ++seed);
        Array bw = Filled<std::uint8_t>(mxUINT8_CLASS, shape.dims, mask, 1);
        for (const int nlhs : {0, 1, 2}) {
            EXPECT_TRUE(AgreesWithBruteForce(Call(nlhs, {bw.get()}), mask, shape.dims, nullptr));
            EXPECT_TRUE(
                AgreesWithBruteForce(Call(nlhs, {bw.get(), spacing.get()}), mask, shape.dims, s));
        }
    }
}

// One spacing for all dimensions, three in a row, a column or a 1x1x3 array: the
// same result; spacing 1 is the result without spacing, bit for bit, IDX too.
// Spacings whose squares overflow a double give Inf and IDX 0 off the features.
TEST(ExactHost, SpacingForms) {
    const std::vector<int> dims = {9, 8, 7};
    const Mask mask = RandomMask(9 * 8 * 7, 0.05, 5);
    Array bw = Filled<std::uint8_t>(mxUINT8_CLASS, dims, mask, 1);
    const auto same = testhost::SameOutputs;
    Array one = testhost::scalar(1), ones = Spacing({1, 3}, {1, 1, 1});
    const auto plain = Call(2, {bw.get()});
    EXPECT_TRUE(same(Call(2, {bw.get(), one.get()}), plain));
    EXPECT_TRUE(same(Call(2, {bw.get(), ones.get()}), plain));

    Array scalar = testhost::scalar(0.7), row = Spacing({1, 3}, {0.7, 0.7, 0.7});
    Array column = Spacing({3, 1}, {0.7, 0.7, 0.7}), deep = Spacing({1, 1, 3}, {0.7, 0.7, 0.7});
    const auto spaced = Call(2, {bw.get(), row.get()});
    EXPECT_TRUE(same(Call(2, {bw.get(), scalar.get()}), spaced));
    EXPECT_TRUE(same(Call(2, {bw.get(), column.get()}), spaced));
    EXPECT_TRUE(same(Call(2, {bw.get(), deep.get()}), spaced));
    const double s[3] = {0.7, 0.7, 0.7};
    EXPECT_TRUE(AgreesWithBruteForce(spaced, mask, dims, s));

    Array line = Filled<std::uint8_t>(mxUINT8_CLASS, {3, 1}, {1, 0, 0}, 1);
    Array huge = Spacing({1, 3}, {1e200, 1e200, 1e200}), close = Spacing({1, 3}, {1, 9.9e99, 1});
    const auto r = Call(2, {line.get(), huge.get()});
    const double* d = testhost::data<double>(r.outputs[0].get());
    const std::uint32_t* idx = testhost::data<std::uint32_t>(r.outputs[1].get());
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{0, HUGE_VAL, HUGE_VAL}));
    EXPECT_EQ(std::vector<std::uint32_t>(idx, idx + 3), (std::vector<std::uint32_t>{1, 0, 0}));
    Call(1, {line.get(), close.get()});  // just within a factor of 1e100
}

// Ctrl-C at the first, middle and last poll: the call ends as interrupted, its
// outputs are dropped with nothing left behind, and the next call is whole. Two
// million elements: two polls in each pass.
TEST(ExactHost, InterruptStopsTheCallAtAnyPoll) {
    const std::vector<int> dims = {128, 128, 128};
    Mask mask(128 * 128 * 128, 0);
    mask[1 + 128 * (1 + 128 * 1)] = mask[100 + 128 * (30 + 128 * 90)] = 1;
    Array bw = Filled<std::uint8_t>(mxLOGICAL_CLASS, dims, mask, 1);
    Array spacing = Spacing({1, 3}, {0.5, 0.3, 2.5});
    testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(), kName, 2, {bw.get()});
    testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(), kName, 1,
                                             {bw.get(), spacing.get()});
}

}  // namespace

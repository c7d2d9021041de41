// The shipped plug-in driven through the test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "interruptible.hpp"
#include "refusals.hpp"
#include "testhost.hpp"

namespace {

using testhost::Array;

// A rows x cols double image with the same cost at every pixel, so that ties between paths are
// common.
Array Filled(int rows, int cols, double value) {
    Array a = testhost::numeric(mxDOUBLE_CLASS, {rows, cols});
    std::fill_n(testhost::data<double>(a.get()), testhost::element_count(a.get()), value);
    return a;
}

// Writes the value in the element type of the class. The default case stores a double, so a class
// with another element type needs a case of its own before it is passed here.
Array Scalar(mxClassID classid, double value) {
    Array a = testhost::numeric(classid, {1, 1});
    switch (classid) {
        case mxSINGLE_CLASS:
            *testhost::data<float>(a.get()) = static_cast<float>(value);
            break;
        case mxINT32_CLASS:
            *testhost::data<std::int32_t>(a.get()) = static_cast<std::int32_t>(value);
            break;
        default:
            *testhost::data<double>(a.get()) = value;
            break;
    }
    return a;
}

// The steps of an output, column-major, as ints.
std::vector<int> Steps(const Array& a) {
    const auto* p = testhost::data<std::int8_t>(a.get());
    return std::vector<int>(p, p + testhost::element_count(a.get()));
}

// Asks for two outputs, the one count the plug-in accepts, and expects no error and no leaked
// block. The expectations are not fatal, so the result is returned even when one fails.
testhost::CallResult CallPathMap(const std::vector<const mxArray*>& inputs) {
    testhost::CallResult r = testhost::plugin_under_test().call(2, inputs);
    EXPECT_FALSE(r.raised) << r.identifier << ": " << r.message;
    EXPECT_EQ(r.leaked_blocks, 0u);
    return r;
}

TEST(SeededPathMap, CentreOfOnesAndTheHostCallsItMakes) {
    Array image = Filled(3, 3, 1.0), x = testhost::scalar(2), y = testhost::scalar(2);
    auto r = CallPathMap({image.get(), x.get(), y.get()});
    ASSERT_EQ(r.outputs.size(), 2u);
    for (const Array& out : r.outputs) {
        EXPECT_EQ(mxGetClassID(out.get()), mxINT8_CLASS);
        EXPECT_EQ(testhost::dims(out.get()), (std::vector<int>{3, 3}));
    }
    // Column by column: the left column steps right, the middle one stays and the right one steps
    // left. The fifth value is the seed, zero in both maps.
    EXPECT_EQ(Steps(r.outputs[0]), (std::vector<int>{1, 1, 1, 0, 0, 0, -1, -1, -1}));
    // Each column repeats the pattern of its rows: the top steps down, the middle stays, the
    // bottom steps up.
    EXPECT_EQ(Steps(r.outputs[1]), (std::vector<int>{1, 0, -1, 1, 0, -1, 1, 0, -1}));

    // Both outputs exist before scratch memory is taken, and every block goes back.
    const auto& calls = r.calls;
    // Position of the first call of that name, or the length of the list when there is none.
    const auto first = [&](const char* op) {
        return std::find(calls.begin(), calls.end(), op) - calls.begin();
    };
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "mxCreateNumericArray_700"), 2);
    EXPECT_LT(first("mxCreateNumericArray_700"), first("mxCalloc"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "mxCalloc"),
              std::count(calls.begin(), calls.end(), "mxFree"));
}

// The help text's second example: from any pixel, the steps lead back to the seed.
TEST(SeededPathMap, HelpExampleStepsLeadBackToTheSeed) {
    const int rows = 30, cols = 50, x0 = 12, y0 = 7;
    Array image = testhost::numeric(mxDOUBLE_CLASS, {rows, cols});
    // A fixed generator seed gives the same image on each run.
    std::mt19937 random(29);
    std::uniform_real_distribution<double> cost(1.0, 2.0);
    std::generate_n(testhost::data<double>(image.get()), rows * cols, [&] { return cost(random); });
    Array x = testhost::scalar(x0), y = testhost::scalar(y0);
    auto r = CallPathMap({image.get(), x.get(), y.get()});
    ASSERT_EQ(r.outputs.size(), 2u);
    const std::vector<int> dx = Steps(r.outputs[0]), dy = Steps(r.outputs[1]);
    int px = 40, py = 25, steps = 0;
    // The position is counted from 1, as the caller sees it, so at() takes 1 off both: column 40,
    // row 25 is 24 + 30 * 39 = 1194. The limit on steps ends the loop even if the steps run in a
    // circle.
    for (auto at = [&] { return (py - 1) + rows * (px - 1); };
         (dx[at()] != 0 || dy[at()] != 0) && steps < rows * cols; ++steps) {
        // Kept before px changes; calling at() again for dy would read the step of a different
        // pixel.
        const int k = at();
        px += dx[k];
        py += dy[k];
        ASSERT_TRUE(px >= 1 && px <= cols && py >= 1 && py <= rows) << "left the image";
    }
    // A zero step also marks a pixel that was never reached, so the end point itself has to be
    // compared with the seed.
    EXPECT_EQ(px, x0);
    EXPECT_EQ(py, y0);
}

// The seed's coordinates are truncated toward zero; other numeric classes are read as
// their values; a fourth input of 1 stops after three expansions; inputs after it are ignored.
TEST(SeededPathMap, CoordinatesAndRadiusAsTheyAreRead) {
    Array image = Filled(4, 5, 1.0);
    Array x2 = testhost::scalar(2), y1 = testhost::scalar(1);
    const auto reference = CallPathMap({image.get(), x2.get(), y1.get()});

    // Truncated, 2.9 and 1.5 name column 2 and row 1, the seed of the reference call.
    Array x29 = testhost::scalar(2.9), y15 = testhost::scalar(1.5);
    Array xInt = Scalar(mxINT32_CLASS, 2), ySingle = Scalar(mxSINGLE_CLASS, 1);
    // A cell is no numeric input and would be refused as x, y or r, so its acceptance in fifth
    // place shows that it is not read.
    Array huge = testhost::scalar(1e300), extra = testhost::cell({1, 1});
    for (const auto& inputs : std::vector<std::vector<const mxArray*>>{
             {image.get(), x29.get(), y15.get()},
             {image.get(), xInt.get(), ySingle.get()},
             {image.get(), x2.get(), y1.get(), huge.get(), extra.get()}}) {
        const auto r = CallPathMap(inputs);
        EXPECT_EQ(Steps(r.outputs[0]), Steps(reference.outputs[0]));
        EXPECT_EQ(Steps(r.outputs[1]), Steps(reference.outputs[1]));
    }

    // The same scalar serves as x, y and radius, so the seed is the first pixel. Expanding the
    // first three pixels gives steps to the second, third and fourth.
    Array row = Filled(1, 5, 1.0), one = testhost::scalar(1);
    const auto r = CallPathMap({row.get(), one.get(), one.get(), one.get()});
    // The two zeros differ in meaning: the first is the seed, the last a pixel that was not
    // reached.
    EXPECT_EQ(Steps(r.outputs[0]), (std::vector<int>{0, -1, -1, -1, 0}));
}

// NaN and 100 would be refused for an image with pixels; with a side of 0 the plug-in does not
// test the seed.
TEST(SeededPathMap, EmptyImageGivesEmptyOutputsWhateverTheSeed) {
    Array nan = testhost::scalar(std::nan("")), far = testhost::scalar(100);
    // Covers both sides empty, then each side alone; the outputs must keep the side that is not 0.
    for (const std::vector<int>& dims : {std::vector<int>{0, 0}, {0, 5}, {3, 0}}) {
        Array image = testhost::numeric(mxDOUBLE_CLASS, dims);
        const auto r = CallPathMap({image.get(), nan.get(), far.get()});
        for (const Array& out : r.outputs) {
            EXPECT_EQ(mxGetClassID(out.get()), mxINT8_CLASS);
            EXPECT_EQ(testhost::dims(out.get()), dims);
        }
        // No scratch memory may be asked for when there is nothing to propagate.
        EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "mxCalloc"), 0);
    }
}

// 40000 columns do not fit 16-bit sizes: every pixel still points toward the seed.
TEST(SeededPathMap, ImageWiderThan32767Columns) {
    const int cols = 40000;
    // The seed is the last column, so its own coordinate is past the 16-bit range and the steps
    // must spread over the full width.
    Array image = Filled(1, cols, 1.0), x = testhost::scalar(cols), y = testhost::scalar(1);
    const auto r = CallPathMap({image.get(), x.get(), y.get()});
    std::vector<int> expected(cols, 1);
    // All pixels step right except the seed, which has no step.
    expected.back() = 0;
    EXPECT_EQ(Steps(r.outputs[0]), expected);
    EXPECT_EQ(Steps(r.outputs[1]), std::vector<int>(cols, 0));
}

TEST(SeededPathMap, InterruptStopsTheCallAtAnyPoll) {
    Array image = Filled(300, 300, 1.0);
    Array x = testhost::scalar(150), y = testhost::scalar(150);
    // The inputs are passed as plain pointers, so the arrays above must live until this call
    // returns.
    testhost::ExpectInterruptibleAtEveryPoll(testhost::plugin_under_test(), "seeded_path_map", 2,
                                             {image.get(), x.get(), y.get()});
}

// Every refusal, and that it comes before any output or memory.
TEST(SeededPathMap, RefusalTable) {
    // Comparing with an empty list makes a failure print the problems found.
    EXPECT_EQ(testhost::refusal_problems(testhost::plugin_under_test(), "seeded_path_map"),
              std::vector<std::string>{});
}

}  // namespace

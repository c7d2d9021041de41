// The fast propagation against the reference one (reference_path_map.cpp) on random
// images: every step of both outputs must agree, ties included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "heap_scratch.hpp"
#include "never_interrupted.hpp"
#include "path_map.hpp"
#include "reference_path_map.hpp"

namespace {

using Rng = std::mt19937_64;

struct Problem {
    int rows, cols;
    std::vector<double> image;
    int seedX, seedY;
    double radius;
};

std::string Describe(const Problem& p) {
    return std::to_string(p.rows) + "x" + std::to_string(p.cols) + " seed (" +
           std::to_string(p.seedX) + ", " + std::to_string(p.seedY) + ") radius " +
           std::to_string(p.radius);
}

// Runs both kernels, the fast one polled, and reports the first pixel where they differ.
void ExpectSameAsReference(const Problem& p) {
    const std::size_t pixels = static_cast<std::size_t>(p.rows) * p.cols;
    std::vector<std::int8_t> dxFast(pixels), dyFast(pixels), dxRef(pixels), dyRef(pixels);
    EXPECT_TRUE(fSeededPathMap(p.image.data(), p.rows, p.cols, p.seedX, p.seedY, p.radius,
                               dxFast.data(), dyFast.data(), kHeapScratch, &NeverInterrupted));
    fSeededPathMapReference(p.image.data(), static_cast<std::int16_t>(p.rows),
                            static_cast<std::int16_t>(p.cols), static_cast<std::int16_t>(p.seedX),
                            static_cast<std::int16_t>(p.seedY), p.radius, dxRef.data(),
                            dyRef.data());
    for (std::size_t n = 0; n < pixels; ++n) {
        if (dxFast[n] != dxRef[n] || dyFast[n] != dyRef[n]) {
            ADD_FAILURE() << Describe(p) << ": pixel (row " << n % p.rows << ", column "
                          << n / p.rows << ") has steps (" << int{dxFast[n]} << ", "
                          << int{dyFast[n]} << "), the reference (" << int{dxRef[n]} << ", "
                          << int{dyRef[n]} << ")";
            return;
        }
    }
}

using ValueSource = std::function<double(Rng&)>;

double Pick(Rng& rng, const std::vector<double>& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng)];
}

// Mostly small integers, with a tenth of special values among them.
double WithSpecials(Rng& rng) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (std::uniform_int_distribution<int>(0, 9)(rng) != 0) {
        return std::uniform_int_distribution<int>(0, 3)(rng);
    }
    return Pick(rng, {std::nan(""), kInf, -kInf, 1e15, 2e15, 1e300, -2.0, -0.5, 1e-45});
}

Problem RandomProblem(Rng& rng, const ValueSource& values) {
    std::uniform_int_distribution<int> size(1, 24), sixth(0, 5), quarter(0, 3);
    Problem p;
    p.rows = size(rng);
    p.cols = size(rng);
    const int shape = sixth(rng);  // a third of the images are a single row or column
    if (shape == 0) p.rows = 1;
    if (shape == 1) p.cols = 1;
    p.image.resize(static_cast<std::size_t>(p.rows) * p.cols);
    for (double& v : p.image) v = values(rng);
    p.seedX = std::uniform_int_distribution<int>(0, p.cols - 1)(rng);
    p.seedY = std::uniform_int_distribution<int>(0, p.rows - 1)(rng);
    // Full runs, the odd radii, and runs that stop midway.
    const int kind = quarter(rng);
    p.radius = kind == 0   ? 10000.0
               : kind == 1 ? Pick(rng, {0.0, 0.5, -2.5, 1e10, std::nan("")})
                           : std::uniform_real_distribution<double>(0.0, 8.0)(rng);
    return p;
}

// Zeros and costs at or above the search start: 1e15 diagonally and 1408450772860928
// straight cost exactly 1e15 in single precision, the boundary of the selection.
double AroundSearchStart(Rng& rng) {
    return Pick(rng, {0.0, 1e15, 1408450772860928.0, 2e15, std::numeric_limits<double>::infinity(),
                      std::nan("")});
}

struct Family {
    const char* name;
    ValueSource values;
};

double Ones(Rng&) { return 1.0; }
double SmallIntegers(Rng& rng) { return std::uniform_int_distribution<int>(0, 3)(rng); }
double Reals(Rng& rng) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

const Family kFamilies[] = {
    {"uniform ones", &Ones},
    {"uniform zeros", [](Rng&) { return 0.0; }},
    {"small integers", &SmallIntegers},
    {"signed integers",
     [](Rng& rng) { return double(std::uniform_int_distribution<int>(-3, 3)(rng)); }},
    {"reals", &Reals},
    {"NaN, infinities, huge and negative values", &WithSpecials},
    {"costs around the search start", &AroundSearchStart},
};

TEST(Differential, SmallRandomImages) {
    for (const Family& family : kFamilies) {
        Rng rng(20261218);
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE(std::string(family.name) + ", case " + std::to_string(i));
            ExpectSameAsReference(RandomProblem(rng, family.values));
        }
    }
}

Problem LargeProblem(int rows, int cols, double radius, const ValueSource& values, Rng& rng) {
    Problem p{rows,     cols,     std::vector<double>(static_cast<std::size_t>(rows) * cols),
              cols / 2, rows / 2, radius};
    for (double& v : p.image) v = values(rng);
    return p;
}

TEST(Differential, LargeImagesAndRadii) {
    Rng rng(7);
    ExpectSameAsReference(LargeProblem(200, 200, 10000.0, &SmallIntegers, rng));
    ExpectSameAsReference(LargeProblem(150, 190, 10000.0, &Ones, rng));
    ExpectSameAsReference(LargeProblem(180, 170, 60.0, &Reals, rng));  // stops midway
    ExpectSameAsReference(LargeProblem(120, 130, 10000.0, &WithSpecials, rng));
}

// A free middle row is expanded end to end before anything else, leaving both outer
// rows in the active list: 12000 entries, past the 10000 that reference_path_map.cpp
// starts with.
TEST(Differential, ActiveListPastTenThousand) {
    Rng rng(11);
    Problem p = LargeProblem(
        3, 6000, 10000.0, [](Rng& r) { return SmallIntegers(r) + 1; }, rng);
    for (int x = 0; x < p.cols; ++x) p.image[1 + 3 * x] = 0.0;
    p.seedX = 0;
    p.seedY = 1;
    ExpectSameAsReference(p);
}

}  // namespace

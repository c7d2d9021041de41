#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "brute_force.hpp"
#include "exact_distance_transform.hpp"

namespace {

using Dims = std::int64_t[3];

// What the caller leaves in the outputs: every element must be written over.
constexpr double kUntouched = -7.0;
constexpr std::uint64_t kUntouchedIndex = 123456789;

template <class TIndex>
struct Outputs {
    std::vector<double> distance;
    std::vector<TIndex> nearest;
};

template <class TIndex = std::uint32_t, class T>
Outputs<TIndex> Transform(const std::vector<T>& volume, const Dims& d, const double* spacing) {
    Outputs<TIndex> out{std::vector<double>(volume.size(), kUntouched),
                        std::vector<TIndex>(volume.size(), kUntouchedIndex)};
    const bool complete = ExactDistanceTransform<T, TIndex>(
        volume.data(), d, spacing, out.distance.data(), out.nearest.data());
    EXPECT_TRUE(complete);
    return out;
}

// The kernel against the brute force (brute::Disagreement).
template <class TIndex, class T>
testing::AssertionResult AgreesWithBruteForce(const std::vector<T>& volume, const Dims& d,
                                              const double* spacing) {
    const Outputs<TIndex> got = Transform<TIndex>(volume, d, spacing);
    const std::string problem =
        brute::Disagreement(volume, d, spacing, got.distance.data(), got.nearest.data());
    if (problem.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << problem;
}

template <class T>
std::vector<T> RandomVolume(std::mt19937_64& random, const Dims& d, double density) {
    std::vector<T> v(static_cast<std::size_t>(d[0] * d[1] * d[2]));
    std::bernoulli_distribution feature(density);
    for (T& e : v) e = feature(random) ? T(1) : T(0);
    return v;
}

struct Shape {
    const char* what;
    std::int64_t d0, d1, d2;
};

// Random volumes of every density, in 1, 2 and 3 dimensions and the shapes whose
// passes are skipped (a dimension of 1), with and without spacings: exact ones,
// awkward ones, and far apart.
TEST(ExactKernel, AgreesWithBruteForceOnRandomVolumes) {
    const Shape shapes[] = {
        {"column", 37, 1, 1},  {"row", 1, 41, 1},   {"tube", 1, 1, 29},
        {"image", 23, 19, 1},  {"slab", 17, 1, 13}, {"wall", 1, 15, 14},
        {"volume", 11, 9, 13}, {"thin", 2, 3, 40},  {"cube", 16, 16, 16},
    };
    const double densities[] = {0.0, 0.002, 0.02, 0.1, 0.5, 0.9, 1.0};
    const double spacings[][3] = {
        {0.5, 0.5, 2.5}, {0.3, 1.0 / 3, 1.9}, {1.0, 1.0, 1.0}, {1e-3, 7.0, 0.9}};
    std::mt19937_64 random(45);
    for (const Shape& s : shapes) {
        const Dims d = {s.d0, s.d1, s.d2};
        for (const double density : densities) {
            const auto volume = RandomVolume<std::uint8_t>(random, d, density);
            SCOPED_TRACE(std::string(s.what) + ", density " + std::to_string(density));
            EXPECT_TRUE(AgreesWithBruteForce<std::uint32_t>(volume, d, nullptr));
            for (const auto& spacing : spacings) {
                SCOPED_TRACE("spacing " + std::to_string(spacing[0]) + " " +
                             std::to_string(spacing[1]) + " " + std::to_string(spacing[2]));
                EXPECT_TRUE(AgreesWithBruteForce<std::uint64_t>(volume, d, spacing));
            }
        }
    }
}

// Lines longer than the chunk in which the first pass lists features, and a row,
// which is taken as a column: stretches between features that span chunks.
TEST(ExactKernel, LongLinesAgreeWithBruteForce) {
    const Shape shapes[] = {{"column", 9001, 1, 1}, {"row", 1, 9001, 1}, {"slab", 4500, 1, 2}};
    const double spacing[3] = {0.3, 1.0 / 3, 1.9};
    std::mt19937_64 random(4096);
    for (const Shape& s : shapes) {
        const Dims d = {s.d0, s.d1, s.d2};
        for (const double density : {0.0003, 0.01}) {
            const auto volume = RandomVolume<std::uint8_t>(random, d, density);
            SCOPED_TRACE(std::string(s.what) + ", density " + std::to_string(density));
            EXPECT_TRUE(AgreesWithBruteForce<std::uint32_t>(volume, d, nullptr));
            EXPECT_TRUE(AgreesWithBruteForce<std::uint32_t>(volume, d, spacing));
        }
    }
}

// Every element type counts nonzero elements as features: NaN among them, not -0.
TEST(ExactKernel, FeaturesAreTheNonzeroElementsOfEveryType) {
    const Dims d = {5, 1, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> doubles = {0.0, -0.0, nan, 0.0, 1e-300};
    const std::vector<float> floats = {0.0f, -0.0f, static_cast<float>(nan), 0.0f, 1e-40f};
    const std::vector<std::uint64_t> wide = {0, 0, std::uint64_t{1} << 63, 0, 1};
    const std::vector<std::uint16_t> narrow = {0, 0, 0x8000, 0, 1};
    const std::vector<double> want = {2, 1, 0, 1, 0};
    EXPECT_EQ(Transform(doubles, d, nullptr).distance, want);
    EXPECT_EQ(Transform(floats, d, nullptr).distance, want);
    EXPECT_EQ(Transform(wide, d, nullptr).distance, want);
    EXPECT_EQ(Transform(narrow, d, nullptr).distance, want);
}

// Ties go to the feature with the smallest linear index, along every dimension.
TEST(ExactKernel, TiesGoToTheSmallestLinearIndex) {
    const Dims d = {3, 3, 3};
    std::vector<std::uint8_t> v(27, 0);
    // The centre (13) is 1 from each of its six face neighbours.
    for (const std::size_t f : {22U, 16U, 14U, 12U, 10U, 4U}) v[f] = 1;
    EXPECT_EQ(Transform(v, d, nullptr).nearest[13], 5U);
    const double spacing[3] = {2.0, 2.0, 2.0};
    EXPECT_EQ(Transform(v, d, spacing).nearest[13], 5U);
}

// Without features: Inf and index 0 everywhere; an empty volume is left alone.
TEST(ExactKernel, NoFeatureIsInfAndIndexZero) {
    const Dims d = {4, 3, 2};
    const auto out = Transform(std::vector<std::uint8_t>(24, 0), d, nullptr);
    for (const double v : out.distance) EXPECT_EQ(v, std::numeric_limits<double>::infinity());
    for (const auto f : out.nearest) EXPECT_EQ(f, 0U);
    const Dims empty = {4, 0, 2};
    const bool complete = ExactDistanceTransform<std::uint8_t, std::uint32_t>(
        nullptr, empty, nullptr, nullptr, nullptr);
    EXPECT_TRUE(complete);
}

// Spacings whose squares overflow a double: Inf and no feature named, as without one.
TEST(ExactKernel, OverflowingSquaresAreInfWithoutAFeature) {
    const Dims d = {3, 1, 1};
    const std::vector<std::uint8_t> v = {1, 0, 0};
    const double spacing[3] = {1e200, 1e200, 1e200};
    const auto out = Transform(v, d, spacing);
    EXPECT_EQ(out.distance, (std::vector<double>{0, HUGE_VAL, HUGE_VAL}));
    EXPECT_EQ(out.nearest, (std::vector<std::uint32_t>{1, 0, 0}));
}

// The integer root past 2^53, where the double of n is rounded: against the exact
// midpoint test in 128 bits, where the processor has them.
TEST(ExactKernel, RoundedSquareRootIsCorrectlyRounded) {
    EXPECT_EQ(rounded_square_root(0), 0.0);
    EXPECT_EQ(rounded_square_root(2), std::sqrt(2.0));
    const std::uint64_t most = 2147483646;  // the longest step in a volume of 2^31 - 1
    EXPECT_EQ(rounded_square_root(most * most), static_cast<double>(most));
#ifdef __SIZEOF_INT128__
    using Wide = unsigned __int128;
    std::mt19937_64 random(53);
    int corrected = 0;
    for (int t = 0; t < 200000; ++t) {
        const std::uint64_t n = random() | (std::uint64_t{1} << 53);
        const double r = rounded_square_root(n);
        corrected += r != std::sqrt(static_cast<double>(n)) ? 1 : 0;
        // r rounds sqrt(n) to nearest: n lies between the squares of the midpoints of
        // r's neighbours, in units of 2^-27 (every such root is a multiple of 2^-26).
        const auto scaled = [](double v) { return static_cast<Wide>(std::ldexp(v, 26)); };
        const Wide low = scaled(std::nextafter(r, 0.0)) + scaled(r);
        const Wide high = scaled(r) + scaled(std::nextafter(r, HUGE_VAL));
        const Wide m = static_cast<Wide>(n) << 54;
        ASSERT_TRUE(low * low < m && m < high * high) << n;
    }
    EXPECT_GT(corrected, 0);  // the plain root of the rounded n is wrong now and then
#endif
}

}  // namespace

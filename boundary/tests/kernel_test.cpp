#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "binary_boundary_detection.hpp"
#include "never_interrupted.hpp"
#include "reference_boundary.hpp"

namespace {

struct Volume {
    int d0, d1, d2;
    std::vector<std::uint8_t> v;
    Volume(int a, int b, int c, std::uint8_t fill = 0)
        : d0(a), d1(b), d2(c), v(static_cast<size_t>(a) * b * c, fill) {}
    std::uint8_t& at(int i, int j, int k) {
        return v[i + j * d0 + static_cast<size_t>(k) * d0 * d1];
    }
    void cube(int lo, int hi, std::uint8_t value) {
        for (int k = lo; k <= hi; ++k)
            for (int j = lo; j <= hi; ++j)
                for (int i = lo; i <= hi; ++i) at(i, j, k) = value;
    }
};

std::vector<std::uint8_t> Detect(const Volume& vol, int label,
                                 base::InterruptQuery interrupt = nullptr) {
    std::vector<std::uint8_t> mask(vol.v.size(), 0);
    EXPECT_TRUE(BinaryBoundaryDetection(vol.v.data(), vol.d0, vol.d1, vol.d2, label, mask.data(),
                                        interrupt));
    return mask;
}

std::vector<std::uint8_t> Reference(const Volume& vol, int label) {
    return ReferenceBoundary(vol.v.data(), vol.d0, vol.d1, vol.d2, label);
}

size_t Marked(const std::vector<std::uint8_t>& mask) {
    size_t n = 0;
    for (auto b : mask) n += b;
    return n;
}

struct CountCase {
    const char* name;
    int size, lo, hi;
    std::uint8_t inside, outside;
    int label;
    size_t marked;
};

class CubeCounts : public testing::TestWithParam<CountCase> {};

TEST_P(CubeCounts, MarksExpectedNumberOfVoxels) {
    const CountCase& c = GetParam();
    Volume vol(c.size, c.size, c.size, c.outside);
    vol.cube(c.lo, c.hi, c.inside);
    EXPECT_EQ(Marked(Detect(vol, c.label)), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Cubes, CubeCounts,
    testing::Values(CountCase{"shell5", 5, 1, 3, 1, 0, 1, 26},
                    CountCase{"background5_on_faces_only", 5, 1, 3, 1, 0, 0, 0},
                    CountCase{"shell7", 7, 2, 4, 1, 0, 1, 26},
                    CountCase{"faces_outside7", 7, 2, 4, 1, 0, 0, 54},
                    CountCase{"label2", 5, 1, 3, 2, 0, 2, 26},
                    CountCase{"label0_vs_2", 5, 1, 3, 2, 0, 0, 0},
                    CountCase{"label1_vs_2", 5, 1, 3, 2, 0, 1, 0},
                    CountCase{"opposite_of_2_is_0", 5, 1, 3, 2, 1, 2, 0},
                    CountCase{"opposite_of_0_is_1", 7, 2, 4, 2, 0, 0, 0},
                    CountCase{"label200", 5, 1, 3, 200, 0, 200, 26},
                    CountCase{"all_ones", 6, 0, 5, 1, 1, 1, 0},
                    CountCase{"label_minus1", 5, 1, 3, 1, 0, -1, 0},
                    CountCase{"label256", 5, 1, 3, 0, 0, 256, 0}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(BinaryBoundaryDetection, CentreOfThreeCubeIsItsOwnBoundary) {
    Volume vol(3, 3, 3);
    vol.at(1, 1, 1) = 1;
    auto mask = Detect(vol, 1);
    EXPECT_EQ(Marked(mask), 1u);
    EXPECT_EQ(mask[13], 1);
    EXPECT_EQ(Marked(Detect(vol, 0)), 0u);
}

TEST(BinaryBoundaryDetection, SingleHoleInNonCubicVolume) {
    Volume vol(3, 4, 5, 1);
    vol.at(1, 1, 1) = 0;
    auto ones = Detect(vol, 1);
    EXPECT_EQ(Marked(ones), 2u);
    EXPECT_EQ(ones[19], 1);
    EXPECT_EQ(ones[28], 1);
    auto zeros = Detect(vol, 0);
    EXPECT_EQ(Marked(zeros), 1u);
    EXPECT_EQ(zeros[16], 1);
}

TEST(BinaryBoundaryDetection, ThinVolumesMarkNothing) {
    for (auto [a, b, c] : {std::tuple{2, 5, 5}, {5, 1, 5}, {5, 5, 2}, {0, 4, 4}}) {
        Volume vol(a, b, c);
        EXPECT_EQ(Marked(Detect(vol, 0)), 0u) << a << "x" << b << "x" << c;
    }
}

// A short run, and runs of 148 voxels: two whole blocks and a last one that
// overlaps them, whose bytes are marked twice.
TEST(BinaryBoundaryDetection, WritesOnlyOnesAndKeepsOtherBytes) {
    Volume cube(6, 5, 4), random(150, 5, 4);
    cube.cube(1, 2, 1);
    std::mt19937 rng(7);
    for (auto& b : random.v) b = static_cast<std::uint8_t>(rng() % 2);
    for (const Volume* vol : {&cube, &random}) {
        std::vector<std::uint8_t> mask(vol->v.size(), 7);
        BinaryBoundaryDetection(vol->v.data(), vol->d0, vol->d1, vol->d2, 1, mask.data());
        auto expected = Reference(*vol, 1);
        for (size_t p = 0; p < mask.size(); ++p) EXPECT_EQ(mask[p], expected[p] ? 1 : 7) << p;
    }
}

// Half of them through the polled scan; runs of every length up to 148, shorter
// than a block and whole blocks with every overlap of the last one.
TEST(BinaryBoundaryDetection, MatchesReferenceOnRandomVolumes) {
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 400; ++trial) {
        Volume vol(1 + rng() % 150, 1 + rng() % 9, 1 + rng() % 9);
        const int levels = trial % 2 ? 2 : 4;  // binary, and a few labels
        for (auto& b : vol.v) b = static_cast<std::uint8_t>(rng() % levels);
        const int label = static_cast<int>(rng() % levels);
        const base::InterruptQuery interrupt = trial % 4 < 2 ? &NeverInterrupted : nullptr;
        ASSERT_EQ(Detect(vol, label, interrupt), Reference(vol, label))
            << vol.d0 << "x" << vol.d1 << "x" << vol.d2 << " label " << label;
    }
}

}  // namespace

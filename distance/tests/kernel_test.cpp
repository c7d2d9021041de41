#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "distance_transform_3d.hpp"
#include "never_interrupted.hpp"
#include "reference_transform.hpp"

namespace {

// What the caller leaves in the output; every element not written keeps it.
constexpr double kUntouched = -7.0;

struct Volume {
    int dims[3];
    std::vector<unsigned char> v;
    Volume(int d0, int d1, int d2, unsigned char fill = 0)
        : dims{d0, d1, d2}, v(static_cast<size_t>(d0) * d1 * d2, fill) {}
    size_t Index(int i, int j, int k) const {
        return i + static_cast<size_t>(dims[0]) * (j + static_cast<size_t>(dims[1]) * k);
    }
    unsigned char& at(int i, int j, int k) { return v[Index(i, j, k)]; }
    bool Interior(int i, int j, int k) const {
        return i >= 1 && i <= dims[0] - 2 && j >= 1 && j <= dims[1] - 2 && k >= 1 &&
               k <= dims[2] - 2;
    }
};

std::vector<double> Transform(const Volume& vol, base::InterruptQuery interrupt = nullptr) {
    std::vector<double> d(vol.v.size(), kUntouched);
    const bool complete =
        DistanceTransform3D<unsigned char, double>(vol.v.data(), d.data(), vol.dims, interrupt);
    EXPECT_TRUE(complete);
    return d;
}

// The reference transform (reference_transform.hpp), with a heap of `capacity` entries.
std::vector<double> Reference(const Volume& vol, int capacity) {
    std::vector<double> d(vol.v.size(), kUntouched);
    reference::Transform(vol.v.data(), d.data(), vol.dims, capacity);
    return d;
}
std::vector<double> Reference(const Volume& vol) {
    return Reference(vol, reference::UnlimitedCapacity(vol.dims));
}
int VoxelCount(const Volume& vol) { return static_cast<int>(vol.v.size()); }

// Bit-for-bit comparison, naming the first voxel that differs.
testing::AssertionResult Identical(const std::vector<double>& got,
                                   const std::vector<double>& want) {
    if (got.size() != want.size()) return testing::AssertionFailure() << "sizes differ";
    for (size_t p = 0; p < got.size(); ++p) {
        if (std::memcmp(&got[p], &want[p], sizeof(double)) != 0) {
            return testing::AssertionFailure()
                   << "voxel " << p << ": " << got[p] << " instead of " << want[p];
        }
    }
    return testing::AssertionSuccess();
}

// Sources where i + j + k has the given parity.
Volume Checkerboard(int size, int parity = 0) {
    Volume vol(size, size, size);
    for (int k = 0; k < size; ++k)
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) vol.at(i, j, k) = (i + j + k) % 2 == parity;
    return vol;
}

// Sources get 0, every other interior voxel meets a source on all three axes.
void ExpectCheckerboardValues(const Volume& vol, const std::vector<double>& d) {
    const int s = vol.dims[0];
    for (int k = 0; k < s; ++k)
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) {
                const double got = d[vol.Index(i, j, k)];
                if (!vol.Interior(i, j, k)) {
                    ASSERT_EQ(got, kUntouched);
                } else if ((i + j + k) % 2 == 0) {
                    ASSERT_EQ(got, 0.0);
                } else {
                    ASSERT_NEAR(got, 1 / std::sqrt(3.0), 1e-15);
                }
            }
}

TEST(DistanceTransform, SingleCentreSource) {
    Volume vol(5, 5, 5);
    vol.at(2, 2, 2) = 1;
    const auto d = Transform(vol);
    // By the number of coordinates that differ from the centre's.
    const double expected[4] = {0.0, 1.0, 1 + std::sqrt(2.0) / 2,
                                1 + std::sqrt(2.0) / 2 + 1 / std::sqrt(3.0)};
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) {
                SCOPED_TRACE(testing::Message() << i << "," << j << "," << k);
                const double got = d[vol.Index(i, j, k)];
                if (!vol.Interior(i, j, k)) {
                    EXPECT_EQ(got, kUntouched);
                } else {
                    EXPECT_NEAR(got, expected[(i != 2) + (j != 2) + (k != 2)], 1e-12);
                }
            }
    EXPECT_NEAR(d[vol.Index(1, 1, 1)], 2.284457, 1e-6);  // a corner of the 3 x 3 x 3 block
    EXPECT_TRUE(Identical(d, Reference(vol, VoxelCount(vol))));
}

// Two voxels wait with priority 2; the one that comes out first is final
// before the other, whose update then uses it: 1.965926 rather than 2.
TEST(DistanceTransform, TieOrderDecidesTheValue) {
    Volume vol(3, 5, 5);
    vol.at(1, 1, 1) = 1;
    vol.at(1, 2, 3) = 1;
    const auto d = Transform(vol);
    const double expected[3][3] = {{0, 1, 1.965926}, {1, 1, 1.707107}, {1, 0, 1}};  // [k][j]
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(d[vol.Index(1, j, k)], expected[k - 1][j - 1], 5e-7) << j << "," << k;
    EXPECT_TRUE(Identical(d, Reference(vol, VoxelCount(vol))));
}

TEST(DistanceTransform, Line) {
    Volume vol(6, 3, 3);
    vol.at(1, 1, 1) = 1;
    const auto d = Transform(vol);
    const double expected[6] = {kUntouched, 0, 1, 2, 3, kUntouched};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d[vol.Index(i, 1, 1)], expected[i]) << i;
}

// Volumes in which nothing is written at all: no interior voxel holds 1.
struct UntouchedCase {
    const char* name;
    int d0, d1, d2;
    unsigned char border, interior;  // the value of every border / interior voxel
    int i, j, k;                     // then this voxel ...
    unsigned char value;             // ... set to this
};

class NothingWritten : public testing::TestWithParam<UntouchedCase> {};

TEST_P(NothingWritten, OutputKeepsTheCallersValues) {
    const UntouchedCase& c = GetParam();
    Volume vol(c.d0, c.d1, c.d2);
    for (int k = 0; k < c.d2; ++k)
        for (int j = 0; j < c.d1; ++j)
            for (int i = 0; i < c.d0; ++i)
                vol.at(i, j, k) = vol.Interior(i, j, k) ? c.interior : c.border;
    if (!vol.v.empty()) vol.at(c.i, c.j, c.k) = c.value;
    const auto d = Transform(vol);
    for (double x : d) ASSERT_EQ(x, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingWritten,
    testing::Values(UntouchedCase{"all_zero", 5, 5, 5, 0, 0, 2, 2, 2, 0},
                    UntouchedCase{"centre_255", 5, 5, 5, 0, 0, 2, 2, 2, 255},
                    UntouchedCase{"centre_2", 5, 5, 5, 0, 0, 2, 2, 2, 2},
                    UntouchedCase{"one_border_source", 5, 5, 5, 0, 0, 0, 2, 2, 1},
                    UntouchedCase{"border_all_ones", 6, 5, 7, 1, 0, 0, 0, 0, 1},
                    UntouchedCase{"interior_all_255", 6, 5, 7, 1, 255, 0, 0, 0, 1},
                    UntouchedCase{"three_cubed_centre_0", 3, 3, 3, 1, 0, 1, 1, 1, 0},
                    UntouchedCase{"thin_first_axis", 2, 6, 6, 1, 1, 1, 2, 2, 1},
                    UntouchedCase{"thin_last_axis", 6, 6, 2, 1, 1, 2, 2, 1, 1},
                    UntouchedCase{"single_voxel", 1, 1, 1, 1, 1, 0, 0, 0, 1},
                    UntouchedCase{"empty", 0, 4, 4, 1, 1, 0, 0, 0, 1}),
    [](const auto& info) { return info.param.name; });

// The 3x3x3 volume has one interior voxel: a source there gets 0, nothing else.
TEST(DistanceTransform, ThreeCubedCentreSource) {
    Volume vol(3, 3, 3, 1);
    const auto d = Transform(vol);
    for (size_t p = 0; p < d.size(); ++p) EXPECT_EQ(d[p], p == 13 ? 0.0 : kUntouched) << p;
}

// At 7^3 the reference transform's heap of n entries suffices; at 8^3 and 64^3 it
// overflows, and the transform still gives what an unlimited heap gives.
TEST(DistanceTransform, Checkerboards) {
    for (int size : {7, 8, 64}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        const Volume vol = Checkerboard(size);
        const auto d = Transform(vol);
        ExpectCheckerboardValues(vol, d);
        EXPECT_TRUE(Identical(d, Reference(vol)));
        if (size == 7) {
            EXPECT_TRUE(Identical(d, Reference(vol, VoxelCount(vol))));
        } else {
            EXPECT_THROW(Reference(vol, VoxelCount(vol)), std::exception);
        }
    }
}

// Nearly every queued entry ties with many others: the extraction order among
// equal values decides every distance. Both parities, at every size up to 40,
// so that the heap's last level is filled to every extent.
TEST(DistanceTransform, CheckerboardsOfBothParitiesMatchTheReference) {
    for (int size = 3; size <= 40; ++size) {
        for (int parity : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", parity " << parity);
            const Volume vol = Checkerboard(size, parity);
            ASSERT_TRUE(Identical(Transform(vol), Reference(vol)));
        }
    }
}

// Whole planes of sources: wide fronts of equal priorities that meet halfway.
TEST(DistanceTransform, PlanesOfSourcesMatchTheReference) {
    struct Planes {
        int axis;
        std::vector<int> at;  // the planes' coordinates on that axis
    };
    const Planes cases[] = {{0, {1}}, {1, {5}}, {2, {12}}, {0, {1, 12}}, {2, {2, 3, 9}}};
    std::mt19937 rng(11);
    for (const Planes& c : cases) {
        for (bool scattered : {false, true}) {
            SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", first plane " << c.at[0]
                                            << (scattered ? ", with scattered sources" : ""));
            Volume vol(14, 15, 16);
            for (int k = 0; k < 16; ++k)
                for (int j = 0; j < 15; ++j)
                    for (int i = 0; i < 14; ++i) {
                        const int coordinate[3] = {i, j, k};
                        const bool on_plane =
                            std::find(c.at.begin(), c.at.end(), coordinate[c.axis]) != c.at.end();
                        vol.at(i, j, k) = on_plane || (scattered && rng() % 50 == 0);
                    }
            ASSERT_TRUE(Identical(Transform(vol), Reference(vol)));
        }
    }
}

TEST(DistanceTransform, RandomHalfSources) {
    std::mt19937 rng(7);
    Volume vol(40, 37, 33);
    for (auto& x : vol.v) x = rng() % 2;
    const auto d = Transform(vol, &NeverInterrupted);  // polled in the scan and the march
    EXPECT_THROW(Reference(vol, VoxelCount(vol)), std::exception);
    EXPECT_TRUE(Identical(d, Reference(vol)));
}

// Random small volumes, sparse to dense, with byte values other than 0 and 1;
// half of them through the polled transform.
TEST(DistanceTransform, MatchesTheReferenceOnRandomVolumes) {
    const double densities[] = {0.0, 0.002, 0.02, 0.2, 0.5, 0.9};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> size(1, 18);
        Volume vol(size(rng), size(rng), size(rng));
        const double density = densities[seed % 6];
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (auto& x : vol.v) {
            const double r = u(rng);
            x = r < density ? 1 : r < density + 0.1 ? static_cast<unsigned char>(rng() % 256) : 0;
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << vol.dims[0] << "x"
                                        << vol.dims[1] << "x" << vol.dims[2]);
        const auto d = Transform(vol, seed % 2 ? &NeverInterrupted : nullptr);
        ASSERT_TRUE(Identical(d, Reference(vol)));
    }
}

}  // namespace

// ---- With a voxel spacing ----

std::vector<double> Spaced(const Volume& vol, const double (&spacing)[3],
                           base::InterruptQuery interrupt = nullptr) {
    std::vector<double> d(vol.v.size(), kUntouched);
    const bool complete = DistanceTransform3DSpaced<unsigned char, double>(
        vol.v.data(), d.data(), vol.dims, spacing, interrupt);
    EXPECT_TRUE(complete);
    return d;
}

// How many doubles lie between got and want (0 when equal).
std::int64_t UlpsApart(double got, double want) {
    std::int64_t g, w;
    std::memcpy(&g, &got, sizeof g);
    std::memcpy(&w, &want, sizeof w);
    return g > w ? g - w : w - g;
}

// The one-input transform's volumes: the edge cases above, checkerboards, planes
// and random volumes of every density.
std::vector<Volume> OneInputCases() {
    std::vector<Volume> cases;
    Volume centre(5, 5, 5), ties(3, 5, 5), line(6, 3, 3);
    centre.at(2, 2, 2) = 1;
    ties.at(1, 1, 1) = ties.at(1, 2, 3) = 1;
    line.at(1, 1, 1) = 1;
    cases = {centre,
             ties,
             line,
             Volume(3, 3, 3, 1),
             Volume(2, 6, 6, 1),
             Volume(0, 4, 4),
             Checkerboard(7),
             Checkerboard(8),
             Checkerboard(13, 1)};
    Volume plane(14, 15, 16);
    for (int k = 0; k < 16; ++k)
        for (int j = 0; j < 15; ++j) plane.at(3, j, k) = 1;
    cases.push_back(plane);
    const double densities[] = {0.0, 0.002, 0.02, 0.2, 0.5, 0.9};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> size(1, 18);
        Volume vol(size(rng), size(rng), size(rng));
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (auto& x : vol.v) x = u(rng) < densities[seed % 6] ? 1 : rng() % 3 == 0 ? 2 : 0;
        cases.push_back(vol);
    }
    return cases;
}

// Equal spacings march in voxel units: s times the one-input result, bit for bit,
// so 1 gives it unchanged; with and without the poll.
TEST(DistanceSpacing, EqualSpacingsScaleTheOneInputResult) {
    int index = 0;
    for (const Volume& vol : OneInputCases()) {
        SCOPED_TRACE(testing::Message() << "case " << index++ << ", " << vol.dims[0] << "x"
                                        << vol.dims[1] << "x" << vol.dims[2]);
        const auto plain = Transform(vol);
        ASSERT_TRUE(Identical(Spaced(vol, {1, 1, 1}), plain));
        ASSERT_TRUE(Identical(Spaced(vol, {1, 1, 1}, &NeverInterrupted), plain));
        for (double s : {0.5, 0.3, 2.5, 1e-3, 1e3}) {
            std::vector<double> scaled = plain;
            for (size_t p = 0; p < scaled.size(); ++p)
                if (scaled[p] != kUntouched) scaled[p] = scaled[p] * s;
            ASSERT_TRUE(Identical(Spaced(vol, {s, s, s}), scaled)) << "spacing " << s;
        }
    }
}

// Exact cases of unequal spacings: a plane of sources across an axis gives j
// spacings of that axis at j voxels from it, and a single source the axis's
// spacing at its face neighbours. A step adds the spacing, in units of the
// finest, to the neighbour's distance and the end multiplies by the finest: exact
// where the spacings are exact multiples of the finest, else the step, each
// addition and the product are rounded, within an ulp a voxel from the plane
// (measured: at most 1 at 9 voxels). The neighbours in the voxel's own layer do
// not contribute: their m is the root of the nearer axis, not below it.
struct SpacingCase {
    double spacing[3];
    std::int64_t ulps;  // the most allowed at each voxel from the plane
};

class UnequalSpacing : public testing::TestWithParam<SpacingCase> {};

TEST_P(UnequalSpacing, PlanesGiveMultiplesOfTheirAxissSpacing) {
    const SpacingCase& c = GetParam();
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(testing::Message() << "plane across axis " << axis);
        Volume vol(14, 15, 16);
        int at[3];
        for (at[2] = 0; at[2] < 16; ++at[2])
            for (at[1] = 0; at[1] < 15; ++at[1])
                for (at[0] = 0; at[0] < 14; ++at[0]) vol.at(at[0], at[1], at[2]) = at[axis] == 1;
        const auto d = Spaced(vol, c.spacing);
        for (at[2] = 1; at[2] < 15; ++at[2])
            for (at[1] = 1; at[1] < 14; ++at[1])
                for (at[0] = 1; at[0] < 13; ++at[0]) {
                    const int j = at[axis] - 1;
                    const double got = d[vol.Index(at[0], at[1], at[2])];
                    ASSERT_LE(UlpsApart(got, j * c.spacing[axis]), j * c.ulps)
                        << got << " at " << j << " from the plane";
                }
    }
}

TEST_P(UnequalSpacing, FaceNeighboursOfOneSourceGetTheirAxissSpacing) {
    const SpacingCase& c = GetParam();
    Volume vol(7, 7, 7);
    vol.at(3, 3, 3) = 1;
    const auto d = Spaced(vol, c.spacing);
    const std::int64_t steps[3] = {1, 7, 49};
    const auto centre = static_cast<std::int64_t>(vol.Index(3, 3, 3));
    EXPECT_EQ(d[centre], 0.0);
    for (int axis = 0; axis < 3; ++axis) {
        for (std::int64_t side : {-1, 1}) {
            const double got = d[centre + side * steps[axis]];
            EXPECT_LE(UlpsApart(got, c.spacing[axis]), c.ulps) << got << ", axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spacings, UnequalSpacing,
                         testing::Values(SpacingCase{{1, 2, 3}, 0}, SpacingCase{{0.5, 0.5, 2.5}, 0},
                                         SpacingCase{{3, 1, 1}, 0}, SpacingCase{{1, 1e-3, 1e3}, 0},
                                         SpacingCase{{0.3, 0.7, 0.1}, 1},
                                         SpacingCase{{1.0 / 3, 1, 0.2}, 1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The error against the exact Euclidean distance from one source at the centre of
// a 41^3 volume, over the interior voxels at least 3 from it: (mean, largest).
std::pair<double, double> SingleSourceError(const double (&spacing)[3]) {
    Volume vol(41, 41, 41);
    vol.at(20, 20, 20) = 1;
    const auto d = Spaced(vol, spacing);
    double sum = 0, largest = 0;
    int count = 0;
    for (int k = 1; k < 40; ++k)
        for (int j = 1; j < 40; ++j)
            for (int i = 1; i < 40; ++i) {
                const double dx = (i - 20) * spacing[0], dy = (j - 20) * spacing[1],
                             dz = (k - 20) * spacing[2];
                const double exact = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (exact < 3) continue;
                const double error = (d[vol.Index(i, j, k)] - exact) / exact;
                EXPECT_GE(error, -1e-12)
                    << "below the exact distance at " << i << "," << j << "," << k;
                sum += error;
                largest = std::max(largest, error);
                ++count;
            }
    return {sum / count, largest};
}

// One source: the march never comes out below the exact distance, and its error
// with unequal spacings is of the order of voxel units' (mean 6.1 %, largest 22.5 %
// there; [1 1 3]: 4.9 % and 25.0 %).
TEST(DistanceSpacing, SingleSourceErrorStaysOfTheOrderOfVoxelUnits) {
    const auto unit = SingleSourceError({1, 1, 1});
    EXPECT_NEAR(unit.first, 0.0606, 5e-4);
    EXPECT_NEAR(unit.second, 0.2250, 5e-4);
    const double spacings[][3] = {{1, 1, 3}, {0.5, 0.5, 2.5}, {1, 2, 3}, {1, 1, 10}, {0.2, 1, 1}};
    for (const auto& spacing : spacings) {
        SCOPED_TRACE(testing::Message() << spacing[0] << " " << spacing[1] << " " << spacing[2]);
        const auto error = SingleSourceError(spacing);
        EXPECT_LT(error.first, 1.5 * unit.first);
        EXPECT_LT(error.second, 1.5 * unit.second);
    }
    const auto fine_z = SingleSourceError({1, 1, 3});
    EXPECT_NEAR(fine_z.first, 0.0492, 5e-4);
    EXPECT_NEAR(fine_z.second, 0.2495, 5e-4);
}

// Unequal spacings on random volumes of every density, with and without the poll:
// sources 0, the faces untouched, and every other interior voxel reached at a
// finite distance no shorter than the first-order update gives next to sources.
TEST(DistanceSpacing, RandomVolumesWithUnequalSpacings) {
    const double spacings[][3] = {{1, 2, 3}, {0.5, 0.5, 2.5}, {1e-3, 1, 1e3}, {0.3, 1, 1.7}};
    const double densities[] = {0.002, 0.02, 0.2, 0.5, 0.9};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> size(3, 16);
        Volume vol(size(rng), size(rng), size(rng));
        std::uniform_real_distribution<double> u(0.0, 1.0);
        bool any = false;
        for (auto& x : vol.v) x = u(rng) < densities[seed % 5];
        const auto& spacing = spacings[seed % 4];
        const double finest = std::min({spacing[0], spacing[1], spacing[2]});
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const auto d = Spaced(vol, spacing, seed % 2 ? &NeverInterrupted : nullptr);
        for (int k = 0; k < vol.dims[2]; ++k)
            for (int j = 0; j < vol.dims[1]; ++j)
                for (int i = 0; i < vol.dims[0]; ++i)
                    any |= vol.Interior(i, j, k) && vol.at(i, j, k) == 1;
        for (int k = 0; k < vol.dims[2]; ++k)
            for (int j = 0; j < vol.dims[1]; ++j)
                for (int i = 0; i < vol.dims[0]; ++i) {
                    const double got = d[vol.Index(i, j, k)];
                    if (!vol.Interior(i, j, k) || !any) {
                        ASSERT_EQ(got, kUntouched);
                    } else if (vol.at(i, j, k) == 1) {
                        ASSERT_EQ(got, 0.0);
                    } else {
                        // The first-order update goes as low as 1/sqrt(3) of the finest
                        // spacing next to sources on three axes.
                        ASSERT_TRUE(std::isfinite(got) && got >= finest / std::sqrt(3.0) - 1e-12)
                            << got;
                    }
                }
    }
}

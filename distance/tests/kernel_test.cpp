#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <random>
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

std::vector<double> Transform(const Volume& vol, kernelkit::InterruptQuery interrupt = nullptr) {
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

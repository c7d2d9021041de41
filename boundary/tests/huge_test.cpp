// The kernel on a volume of more than 2^31 voxels (about 4.3 GB with its mask and
// 17 s): a program of its own, label "huge", so that the unit layer stays quick.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "binary_boundary_detection.hpp"
#include "memory_room.hpp"
#include "never_interrupted.hpp"

namespace {

// 3 x 3 x 238609295 voxels: just over 2^31, so linear indices pass 32 bits.
TEST(BinaryBoundaryDetection, IndexesVolumesBeyondTwoToThe31) {
    const int depth = 238609295;
    const size_t n = size_t{9} * depth;
    ASSERT_GT(n, size_t{1} << 31);
    REQUIRE_MEMORY_ROOM(2 * n, 2 * n);  // the volume and the mask
    std::vector<std::uint8_t> volume(n, 0), mask(n, 0);
    const size_t centre = 4;  // (1, 1) within a slice
    const int k = depth - 2;  // the last interior slice
    volume[centre + size_t{9} * k] = 1;
    EXPECT_TRUE(
        BinaryBoundaryDetection(volume.data(), 3, 3, depth, 1, mask.data(), &NeverInterrupted));
    EXPECT_EQ(mask[centre + size_t{9} * k], 1);
    mask[centre + size_t{9} * k] = 0;
    volume[centre + size_t{9} * k] = 0;
    volume[centre + size_t{9} * (k + 1)] =
        1;  // a 1 on the last face: its neighbour is marked by label 0
    BinaryBoundaryDetection(volume.data(), 3, 3, depth, 0, mask.data());
    EXPECT_EQ(mask[centre + size_t{9} * k], 1);
    size_t marked = 0;
    for (auto b : mask) marked += b;
    EXPECT_EQ(marked, 1u);
}

}  // namespace

// The transform on a volume of more than 2^31 voxels: a program of its own,
// label "huge", so that the unit layer stays quick.
//
// Sized to fit a machine of 24 GB (7.1 GB resident, 25 s here): a line of interior voxels,
// dimensions (d0, 3, 3), whose only interior row (j = k = 1) runs from linear
// index 4*d0 + 1 to 5*d0 - 2, across 2^31. The input and the output are mapped
// without memory behind them, so only what the transform touches becomes
// resident: the state array (9*d0 bytes, 3.9 GB), the row of the output that it
// writes (8*d0 bytes, 3.4 GB), and the one page of the input that holds the
// source; the input's other pages are read as the system's zero page.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "distance_transform_3d.hpp"
#include "memory_room.hpp"
#include "never_interrupted.hpp"
#include "reference_transform.hpp"

namespace {

// Zero-filled pages, resident only once touched.
template <class T>
class Mapped {
public:
    explicit Mapped(std::size_t n) : bytes_(n * sizeof(T)) {
        void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
    }
    ~Mapped() { munmap(data_, bytes_); }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    T& operator[](std::size_t i) { return data_[i]; }
    T* data() { return data_; }

private:
    std::size_t bytes_;
    T* data_;
};

TEST(DistanceTransform, IndexesVolumesBeyondTwoToThe31) {
    const int d0 = 429496800;
    const std::int64_t row = 4 * std::int64_t{d0};  // linear index of (0, 1, 1)
    const std::int64_t two31 = std::int64_t{1} << 31;
    ASSERT_LT(row, two31);
    ASSERT_GT(row + d0 - 2, two31);
    const std::size_t n = std::size_t{9} * d0;
    // Resident: the state array and the row of the output written; mapped: the
    // input, the output and the state array.
    REQUIRE_MEMORY_ROOM(std::uint64_t{17} * d0, std::uint64_t{90} * d0);
    Mapped<unsigned char> volume(n);
    Mapped<double> distance(n);
    // Sources every 2^20 voxels, so that every distance stays far below the
    // missing-neighbour value 1e7; one of them 1000 voxels before 2^31.
    const std::int64_t spacing = std::int64_t{1} << 20;
    const std::int64_t source = two31 - 1000 - row;  // i of that one
    const std::int64_t first = source % spacing;
    ASSERT_GE(first, 1);
    for (std::int64_t i = first; i <= source; i += spacing) {
        volume[static_cast<std::size_t>(row + i)] = 1;
    }
    const int dims[3] = {d0, 3, 3};
    const bool complete = DistanceTransform3D<unsigned char, double>(volume.data(), distance.data(),
                                                                     dims, &NeverInterrupted);
    ASSERT_TRUE(complete);

    // The reference on a shorter line with one source as far from both ends of
    // a window across 2^31 (the row ends 350 voxels past it) as that source is
    // here: along a line, every value is the distance to the nearest source.
    constexpr int kBefore = 3000, kAfter = 1300, kShort = kBefore + kAfter + 3;
    std::vector<unsigned char> short_volume(std::size_t{9} * kShort, 0);
    std::vector<double> short_distance(short_volume.size(), 0.0);
    const int short_row = 4 * kShort, short_source = 1 + kBefore;
    short_volume[short_row + short_source] = 1;
    const int short_dims[3] = {kShort, 3, 3};
    reference::Transform(short_volume.data(), short_distance.data(), short_dims,
                         reference::UnlimitedCapacity(short_dims));
    for (int i = 1; i <= kShort - 2; ++i) {
        const std::int64_t at = row + source - short_source + i;
        ASSERT_EQ(distance[static_cast<std::size_t>(at)], short_distance[short_row + i])
            << "linear index " << at;
    }
    // The ends of the row and a point halfway between two sources; the border
    // around the row never written.
    EXPECT_EQ(distance[static_cast<std::size_t>(row + 1)], static_cast<double>(first - 1));
    EXPECT_EQ(distance[static_cast<std::size_t>(row + first + spacing / 2)],
              static_cast<double>(spacing / 2));
    EXPECT_EQ(distance[static_cast<std::size_t>(row + d0 - 2)],
              static_cast<double>(d0 - 2 - source));
    for (const std::int64_t border : {row, row + d0 - 1, row + source - d0, row + source + d0,
                                      row + source + 3 * std::int64_t{d0}}) {
        EXPECT_EQ(distance[static_cast<std::size_t>(border)], 0.0) << "linear index " << border;
    }
}

}  // namespace

// The boundary rule voxel by voxel: the reference that the kernel test and the fuzzer
// check the shipped kernel against. It tests each voxel's position against the faces
// of the volume instead of looping over the interior alone, as the kernel does.
#ifndef BOUNDARY_TESTS_REFERENCE_BOUNDARY_HPP
#define BOUNDARY_TESTS_REFERENCE_BOUNDARY_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

// 1 for each voxel off the faces of the volume that holds label and has a face
// neighbour holding the opposite value (1 for label 0, else 0); 0 everywhere else.
// A label outside 0..255 marks nothing.
//   volume: d0 * d1 * d2 bytes, column-major (i + j*d0 + k*d0*d1); read only.
inline std::vector<std::uint8_t> ReferenceBoundary(const std::uint8_t* volume, std::int64_t d0,
                                                   std::int64_t d1, std::int64_t d2, int label) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(d0 * d1 * d2), 0);
    if (mask.empty()) return mask;  // the other dimensions may be huge
    const int opposite = label == 0 ? 1 : 0;
    const std::int64_t column = d0, slice = d0 * d1;
    for (std::int64_t k = 0; k < d2; ++k)
        for (std::int64_t j = 0; j < d1; ++j)
            for (std::int64_t i = 0; i < d0; ++i) {
                const bool interior =
                    i >= 1 && i <= d0 - 2 && j >= 1 && j <= d1 - 2 && k >= 1 && k <= d2 - 2;
                const std::int64_t p = i + j * column + k * slice;
                if (!interior || volume[p] != label) continue;
                for (std::int64_t step :
                     {-std::int64_t{1}, std::int64_t{1}, -column, column, -slice, slice})
                    if (volume[p + step] == opposite) mask[static_cast<std::size_t>(p)] = 1;
            }
    return mask;
}

#endif

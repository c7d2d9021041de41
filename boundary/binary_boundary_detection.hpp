// Six-neighbour boundary marking of one label in a 3-D volume of bytes.
#ifndef BOUNDARY_BINARY_BOUNDARY_DETECTION_HPP
#define BOUNDARY_BINARY_BOUNDARY_DETECTION_HPP

#include <cstdint>

#include "interrupt_poll.hpp"

// Marks every interior voxel that holds `label` and has a face neighbour holding
// the opposite value (1 when label is 0, else 0). Dimensions may exceed 2^31
// voxels in all: indices are 64-bit. A label outside 0..255 marks nothing.
// Dimensions whose bytes no array here can hold (addressable.hpp: on a 32-bit
// platform past 2 GiB) throw std::bad_alloc before anything is read or written.
//   volume: height*width*depth bytes, column-major (height along consecutive bytes); read only.
//   mask:   same size and layout; zero-filled by the caller on entry (never cleared here);
//           on exit 1 at each marked voxel, every other byte unchanged.
//   interrupt: asked now and then (null: never); when it says stop, the scan returns
//           false at once, leaving the marks made so far.
// Returns true when every voxel has been examined.
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool BinaryBoundaryDetection(const std::uint8_t* volume, std::int32_t height, std::int32_t width,
                             std::int32_t depth, std::int32_t label, std::uint8_t* mask,
                             base::InterruptQuery interrupt = nullptr);

#endif

// Least-cost propagation from one seed pixel over a 2-D cost image on the
// 8-connected grid, within a bounded number of expansions.
#ifndef PATHMAP_PATH_MAP_HPP
#define PATHMAP_PATH_MAP_HPP

#include <cstdint>

#include "interrupt_poll.hpp"
#include "scratch.hpp"

// Step weights indexed by whether the step is straight (1) or diagonal (0).
constexpr float kStepWeight[2] = {1.0f, 0.71f};

// The choice of the next pixel to expand ranks costs at or above this one, and NaN,
// after every cost below it and level with one another.
constexpr float kSearchStart = 1e15f;

// The most pixels a radius lets the propagation expand: (3.14 * radius) * radius + 0.5
// truncated toward zero, at most `pixels`. A value beyond the 64-bit range (or a NaN
// radius) allows every pixel.
std::int64_t expansion_limit(double radius, std::int64_t pixels);

// Expands pixels in order of least accumulated cost from the seed, at most
// expansion_limit(radius, rows * cols) of them. A tie goes to the pixel first in the
// active list, where a pixel is appended when first reached and the last entry takes
// the place of the one expanded; a cost at or above kSearchStart (or NaN) is never the
// least, and when no cost is below it the first entry is expanded. Sizes and
// coordinates are 64-bit, so images of any shape work;
// an image with no pixels is left alone whatever the seed, and one whose doubles no
// array here can hold (addressable.hpp: on a 32-bit platform past 2 GiB) is
// std::bad_alloc before anything is read or written. Scratch: 12 bytes a pixel for
// the part of the image within expansion_limit steps of the seed, framed by one pixel on
// every side (written only in the columns the propagation comes next to), and 32 bytes
// an entry for the active list, which grows as needed; an
// exception from scratch.allocate (or std::bad_alloc for a list past 2^31 entries)
// passes through after every block taken has been released.
//   image:  rows*cols doubles, column-major (row y, column x at y + x*rows); read only.
//   seed_x, seed_y: column and row of the seed, from 0, inside the image when it has pixels.
//   dx, dy: rows*cols bytes each, zero-filled by the caller; on exit, for each reached
//           pixel other than the seed, the column and the row step (-1, 0 or +1) to the
//           pixel whose expansion gave it its cost; every other byte unchanged.
//   scratch: where the scratch blocks come from; they must be zero-filled (a host's
//           calloc).
//   interrupt: asked now and then (null: never); when it says stop, the propagation
//           releases its scratch and returns false, leaving the steps written so far.
// Returns true when the propagation is complete.
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool fSeededPathMap(const double* image, std::int64_t rows, std::int64_t cols, std::int64_t seed_x,
                    std::int64_t seed_y, double radius, std::int8_t* dx, std::int8_t* dy,
                    const base::ScratchAllocator& scratch,
                    base::InterruptQuery interrupt = nullptr);

#endif

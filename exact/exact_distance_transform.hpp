// Exact Euclidean distance transform of a 1-D, 2-D or 3-D array, with nearest features.
#ifndef EXACT_EXACT_DISTANCE_TRANSFORM_HPP
#define EXACT_EXACT_DISTANCE_TRANSFORM_HPP

#include <cstdint>

#include "interrupt_poll.hpp"

// For every element, the Euclidean distance to the nearest feature (a nonzero
// element; NaN counts as nonzero, -0 as zero) and, optionally, which feature that is.
// Separable: the squared distance along dimension 1, then the lower envelope of
// parabolas along dimension 2 and along dimension 3, each pass a line at a time;
// a dimension of length 1 is skipped.
//   volume:   d0*d1*d2 elements, column-major (d0 along consecutive elements); read only.
//             Integer types stand for their signed twins too (only zero matters).
//   dims:     d0, d1, d2, each 0 or more; counts and indices are 64-bit.
//   spacing:  null for unit spacing; else the element's size along d0, d1, d2, each
//             positive and finite.
//   distance: d0*d1*d2 doubles, same layout; written throughout (whatever it held on
//             entry). Without spacing, the correctly rounded square root of the exact
//             integer squared distance (computed in 64-bit integers). With spacing, the
//             square root of the least ((di*s0)^2 + (dj*s1)^2) + (dk*s2)^2 over the
//             features, each operation in double in that order (the envelope in
//             doubles assumes two parabolas' rounded values change order at most once
//             along a line: so while lines are below about 10^7 elements times that
//             dimension's spacing over the largest). 0 at features; +Inf
//             where no feature is (everywhere when there is none), and where a squared
//             distance overflows a double.
//   nearest:  null, or d0*d1*d2 indices, same layout: the 1-based linear index of a
//             nearest feature, 0 where distance is +Inf. Of several nearest features,
//             the one with the smallest linear index (with spacing: of those whose sums
//             are least before the last addition's rounding). Written throughout.
//   interrupt: asked between lines (null: never); when it says stop, the transform
//             returns false, leaving both outputs partly written.
// Returns true when the transform is complete.
// Scratch: none per element (distance holds the squared distances between passes):
// the first pass sweeps a column 4096 elements at a time, the others take
// blocks of up to 16 neighbouring lines and an envelope of one line, at most about
// 700 bytes per element of a line. Dimensions of length 1 are left out first, so a
// row is a column.
// Arrays whose bytes no array here can hold (addressable.hpp: on a 32-bit platform
// past 2 GiB) throw std::bad_alloc before anything is read or written; so does
// scratch that cannot be had, with every block released.
// Instantiated for TElement uint8_t, uint16_t, uint32_t, uint64_t, float and double,
// and TIndex uint32_t (for fewer than 2^32 elements) and uint64_t.
template <class TElement, class TIndex>
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool ExactDistanceTransform(const TElement* volume, const std::int64_t* dims, const double* spacing,
                            double* distance, TIndex* nearest,
                            base::InterruptQuery interrupt = nullptr);

// The correctly rounded square root of an integer (what the unit-spacing distances
// are made of): for n below 2^53 the double square root of n; above, that root
// corrected by exact comparisons with the squares of its neighbours' midpoints.
double rounded_square_root(std::uint64_t n);

#endif

// Fast-marching distance transform of a 3-D volume of bytes.
#ifndef DISTANCE_DISTANCE_TRANSFORM_3D_HPP
#define DISTANCE_DISTANCE_TRANSFORM_3D_HPP

#include "interrupt_poll.hpp"

// Distances, in voxel units, from every interior voxel to the nearest interior
// voxel holding exactly 1, by first-order fast marching on the six face
// neighbours. Voxels are made final in the order of a binary min-heap keyed by
// the distance of the neighbour that queued them plus 1; ties and stale entries
// are resolved by the heap's rules, and the output depends on that order.
// Border voxels (a coordinate at 0 or at its dimension minus 1) are never read
// as sources nor written. Without any source nothing is written.
//   volume:   d0*d1*d2 voxels, column-major (d0 along consecutive voxels); read only.
//   distance: d0*d1*d2 values, same layout; on entry whatever the caller put there
//             (zeros from the host); on exit the sources hold 0, every interior
//             voxel reached its distance, every other element is unchanged.
//   dims:     d0, d1, d2, each 0 or more.
//   interrupt: asked now and then (null: never); when it says stop, the transform
//             returns false at once, leaving the distances it has written so far.
// Returns true when the transform is complete.
// Linear indices and counts are 64-bit: any volume that fits in memory works.
// Dimensions whose distances no array here can hold (addressable.hpp: on a
// 32-bit platform past 2 GiB) throw std::bad_alloc before anything is read or written.
// Scratch: a state byte per voxel and a heap of 16-byte entries that grows with
// the entries queued (about one per voxel on the front between reached and
// unreached voxels; up to about six per voxel when sources are dense). Scratch
// memory that cannot be had throws std::bad_alloc; all scratch is released on
// every way out. Where the system takes the advice (Linux), the output's pages
// are advised to be huge pages before the first write; that changes no value in it.
// Instantiated for unsigned char voxels and double distances only.
template <class TVoxel, class TDistance>
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool DistanceTransform3D(const TVoxel* volume, TDistance* distance, const int* dims,
                         base::InterruptQuery interrupt = nullptr);

// The same transform in physical units: spacing holds the voxel's size along d0,
// d1 and d2, each positive and finite, the largest below 1e100 times the
// smallest; distance then holds lengths in those units. A voxel is queued with
// the distance of its neighbour plus the spacing along that step's axis, and
// made final with the first-order upwind update, the larger root of the sum
// over the contributing axes of (u - m)^2 / s^2 = 1, where an axis contributes
// only while the root exceeds its m. Equal spacings s give exactly s times the
// transform above (the same march in voxel units, each distance multiplied by s
// at the end), so a spacing of 1 gives its result bit for bit. Unequal spacings
// march in units of the smallest, in which a missing neighbour is infinitely far
// (no distance stands for one), and are multiplied by it at the end; they queue
// a voxel again only below the least priority it is already queued with, which
// its distance element holds until it is made final (an interrupted call may
// leave such values).
// A null spacing is 1 on every axis.
template <class TVoxel, class TDistance>
// NOLINTNEXTLINE(readability-identifier-naming): a name the callers fix
bool DistanceTransform3DSpaced(const TVoxel* volume, TDistance* distance, const int* dims,
                               const TDistance* spacing, base::InterruptQuery interrupt = nullptr);

#endif

// The reference propagation, step by step on the linear searches fFindMinG and
// fFindLinInd of active_list.hpp: what the fast kernel is tested and timed against.
#ifndef PATHMAP_TESTS_REFERENCE_PATH_MAP_HPP
#define PATHMAP_TESTS_REFERENCE_PATH_MAP_HPP

#include <cstdint>

// Same contract as fSeededPathMap for images of at most 32767 rows and columns.
// The active list starts with 10000 entries and doubles when full, so large radii
// run to the end.
//   image:  rows*cols doubles, column-major; read only.
//   dx, dy: rows*cols bytes, zero-filled by the caller; on exit the column and row
//           step from each reached pixel to its predecessor, 0 elsewhere.
void fSeededPathMapReference(const double* image, std::int16_t rows, std::int16_t cols,
                             std::int16_t seedX, std::int16_t seedY, double radius, std::int8_t* dx,
                             std::int8_t* dy);

#endif

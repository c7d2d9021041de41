// The reference active list: its record and the two linear searches whose answers
// decide the order of expansion. reference_path_map.cpp propagates on them; the shipped
// kernel (path_map.cpp) keeps its own ActiveList and is tested to choose as they do.
#ifndef PATHMAP_TESTS_ACTIVE_LIST_HPP
#define PATHMAP_TESTS_ACTIVE_LIST_HPP

#include <cstdint>

#include "path_map.hpp"

// One pixel that has been reached and not yet expanded.
struct SEntry {
    std::int16_t x;       // column, from 0
    std::int16_t y;       // row, from 0
    std::int64_t linInd;  // x * rows + y
    float g;              // accumulated cost from the seed
};
// 24 bytes (2 + 2, padding, 8, 4, padding); 16 where a 64-bit integer is aligned to 4
// bytes (i386), which leaves no padding before linInd.
static_assert(sizeof(SEntry) == (alignof(std::int64_t) == 8 ? 24 : 16),
              "an entry is its fields and the padding that their alignment asks");

// Position of the first entry with the least g below kSearchStart; 0 when no entry
// is below it and when count <= 0.
//   list: count entries, read only.
std::int64_t fFindMinG(const SEntry* list, std::int64_t count);

// First position whose linInd equals linInd; -1 when none does and when count <= 0.
//   list: count entries, read only.
std::int64_t fFindLinInd(const SEntry* list, std::int64_t count, std::int64_t linInd);

#endif
